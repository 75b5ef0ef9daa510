#!/usr/bin/env bash
# Installs what the web edition needs and links build-web/prefix to SDL2, FreeType and SDL2_ttf
# built for WebAssembly from Debian's source packages (Emscripten's own ports would download
# them, which Debian's frozen Emscripten cannot); they are built once per machine, in the
# library cache (scripts/lib/source-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/lib/install-packages.sh emscripten nodejs chromium chromium-driver python3-selenium \
  python3-pil python3 dpkg-dev fonts-dejavu-core cmake make g++ pkg-config
scripts/lib/source-libs.sh web build-web/prefix
