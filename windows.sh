#!/usr/bin/env bash
# Installs what is missing, builds the Windows edition (kvim3.exe, with SDL and the C++ runtime
# inside) and packs the player's zip; prints the zip's path. Copy the zip to a Windows machine,
# unpack it and start kvim3.exe.
set -euo pipefail
cd "$(dirname "$0")"
scripts/windows-build.sh
(cd build-windows && cpack -G ZIP >/dev/null)
zip=$(ls -t "$PWD"/build-windows/kvim3-*-win64.zip | head -1)
echo "Kvim3 for Windows: $zip"
