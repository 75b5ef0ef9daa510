#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all the tests, in a plain build,
# in a sanitizer build and in the web edition.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
(cd build && ctest --output-on-failure -j"$(nproc)")
# The same tests again, built with the address and undefined-behaviour sanitizers.
scripts/sanitize.sh
# The web edition, built with Emscripten and played in a headless Chromium.
scripts/web-build.sh
(cd build-web/game && ctest --output-on-failure)
