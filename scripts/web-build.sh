#!/usr/bin/env bash
# Installs what is missing and builds the web edition: the libraries once (scripts/web-deps.sh),
# then the game with the CMake preset "web" into build-web/game; the page is in
# build-web/game/site.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
