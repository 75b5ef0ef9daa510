#!/usr/bin/env bash
# Runs a Windows program under Wine in the Windows build's own prefix (build-windows/wine),
# quietly: CTest's emulator for the Windows build and the scripts' way to start its programs.
# WINEPREFIX, when set, picks another prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No "install Mono/Gecko?" dialogs and no menu entries when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
exec wine "$@"
