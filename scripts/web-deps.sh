#!/usr/bin/env bash
# Installs what the web edition needs, and the three browsers its tests play it in (Chromium;
# Firefox, driven over its own WebDriver BiDi; WebKitGTK's MiniBrowser under Xvfb), and links
# build-web/prefix to SDL2, FreeType and SDL2_ttf built for WebAssembly from Debian's source
# packages (Emscripten's own ports would download them, which Debian's frozen Emscripten
# cannot); they are built once per machine, in the library cache (scripts/lib/source-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/lib/install-packages.sh emscripten nodejs chromium chromium-driver python3-selenium \
  python3-pil python3 dpkg-dev fonts-dejavu-core cmake make g++ pkg-config \
  firefox-esr python3-websocket webkit2gtk-driver xvfb
scripts/lib/source-libs.sh web build-web/prefix
