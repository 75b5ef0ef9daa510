#!/usr/bin/env bash
# Installs what is missing, builds the game and its generated pictures and sounds, and starts
# it in its data folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)" --target kvim3 assets
cd build/data
exec ../game/kvim3
