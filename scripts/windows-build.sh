#!/usr/bin/env bash
# Installs what is missing and builds the Windows edition: the libraries once per machine
# (scripts/windows-deps.sh), then the game, its tools and tests with the CMake preset "windows"
# into build-windows/. (./windows.sh packs the player's zip from it.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j2
