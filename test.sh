#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all the tests, in a plain build,
# in a sanitizer build, in the web edition and in the Windows edition (under Wine).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
# The code's style (.clang-format) holds in every file.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)"
ctest --preset plain -j"$(nproc)"
# The same tests again, built with the address and undefined-behaviour sanitizers.
scripts/sanitize.sh
# The web edition, built with Emscripten and played in a headless Chromium.
scripts/web-build.sh
# WebKit's page process crashes in some long games on this machine (README): its run is by hand.
(cd build-web/game && ctest --output-on-failure -E 'web_(page|watch)_webkit')
# The Windows edition, built with MinGW-w64 and run under Wine; its harness and data are
# compared with the plain build's.
scripts/windows-test.sh
