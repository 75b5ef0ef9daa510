#!/usr/bin/env bash
# Installs what the web edition needs and builds SDL2, FreeType and SDL2_ttf for WebAssembly
# from Debian's source packages into build-web/prefix. Emscripten's own ports would download
# them, which Debian's frozen Emscripten cannot. Everything is cached in build-web/: a rerun
# with the libraries in place does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build-web
prefix=$root/prefix
src=$root/src

packages=(emscripten nodejs chromium chromium-driver python3-selenium python3-pil python3 dpkg-dev
          fonts-dejavu-core cmake make g++ pkg-config)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

ttf_pc=$prefix/lib/pkgconfig/SDL2_ttf.pc
[ -f "$ttf_pc" ] && exit 0

# Source packages come from the archive and suites the machine already uses, listed in a
# sources file of their own so the machine's lists stay as they are.
src_list=/etc/apt/sources.list.d/kvim3-web-src.sources
if [ ! -f "$src_list" ]; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    grep -q 'deb.debian.org\|debian' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" >>"$tmp"; echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb\s' /etc/apt/sources.list | grep debian |
      sed -E 's/^deb\s+/Types: deb-src\nURIs: /; s/^(URIs: \S+)\s+(\S+)\s+(.*)$/\1\nSuites: \2\nComponents: \3\n/' >>"$tmp" || true
  fi
  $sudo install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  $sudo apt-get update -qq
fi

mkdir -p "$src"
for p in libsdl2 freetype libsdl2-ttf; do
  [ -f "$src/$p.unpacked" ] && continue
  (cd "$src" && apt-get source -qq "$p" >/dev/null 2>&1) ||
    { echo "web-deps: apt-get source $p failed (is the deb-src entry in $src_list reachable?)" >&2; exit 1; }
  touch "$src/$p.unpacked"
done

# Static libraries, optimised, no threads (the page runs the game on its main thread).
export NODE_PATH=/usr/share/nodejs
build_lib() {  # NAME SOURCE_DIR CMAKE_OPTIONS...
  local name=$1 dir=$2
  shift 2
  [ -f "$root/lib-build/$name.done" ] && return 0
  echo "web-deps: building $name for WebAssembly"
  nice -n 10 emcmake cmake -S "$dir" -B "$root/lib-build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$root/lib-build/$name.log" 2>&1 &&
    nice -n 10 cmake --build "$root/lib-build/$name" -j2 >>"$root/lib-build/$name.log" 2>&1 &&
    cmake --install "$root/lib-build/$name" >>"$root/lib-build/$name.log" 2>&1 ||
    { echo "web-deps: building $name failed; see $root/lib-build/$name.log" >&2; exit 1; }
  touch "$root/lib-build/$name.done"
}
mkdir -p "$root/lib-build"
start=$(date +%s)
build_lib sdl2 "$(ls -d "$src"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_lib freetype "$(ls -d "$src"/freetype-2*/)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Emscripten's toolchain looks for packages in its own sysroot only; SDL2 and FreeType are here.
ttf_src=$(ls -d "$src"/libsdl2-ttf-2*/)
build_lib sdl2_ttf "$ttf_src" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DCMAKE_FIND_ROOT_PATH="$prefix"
# SDL2_ttf writes its pkg-config file only when built shared; the game's build reads one.
ttf_version=$(basename "$ttf_src" | sed -E 's/^libsdl2-ttf-([0-9.]+).*/\1/')
cat >"$ttf_pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_ttf
Description: TrueType fonts for SDL2 (static, WebAssembly)
Version: $ttf_version
Requires: sdl2 freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
PC
echo "web-deps: libraries built in $(($(date +%s) - start)) s"
