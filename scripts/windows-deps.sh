#!/usr/bin/env bash
# Installs what the Windows edition needs (MinGW-w64, Wine, the desktop's build for the data
# generator) and links build-windows/prefix to SDL2, FreeType and SDL2_ttf built for Windows
# from Debian's source packages, once per machine (scripts/lib/source-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
scripts/lib/install-packages.sh g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev \
  googletest librsvg2-bin imagemagick
scripts/lib/source-libs.sh windows build-windows/prefix
