#!/usr/bin/env bash
# Installs what is missing and builds the Windows edition: the libraries once per machine
# (scripts/windows-deps.sh), then the game, its tools and tests with the CMake preset "windows"
# into build-windows/, and the player's zip there (cpack -G ZIP).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j2
(cd build-windows && cpack -G ZIP >/dev/null)
