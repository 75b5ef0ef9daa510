#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all the tests, in a plain build,
# in a sanitizer build, in the web edition and in the Windows edition.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)"
ctest --preset plain -j"$(nproc)"
# The same tests again, built with the address and undefined-behaviour sanitizers.
scripts/sanitize.sh
# The web edition, built with Emscripten and played in a headless Chromium.
scripts/web-build.sh
(cd build-web/game && ctest --output-on-failure)
# The Windows edition, built with MinGW-w64; its tests run under Wine.
scripts/windows-test.sh
