#!/usr/bin/env bash
# Builds SDL2, FreeType and SDL2_ttf from Debian's source packages for another target (the
# browser, Windows) into the machine's library cache, once per machine: the cache folder is
# named by the target, the three source versions and the compiler's version, so a second
# clone, or CI after a first run, finds them built. Links LINK to the installed prefix.
#   source-libs.sh TARGET LINK
# TARGET picks the compiler: "web" (Emscripten) or "windows" (MinGW-w64). The cache is
# $KVIM3_LIB_CACHE, by default ~/.cache/kvim3/libs.
set -euo pipefail
target=$1 link=$2
here=$(cd "$(dirname "$0")" && pwd)
cache=${KVIM3_LIB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kvim3/libs}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

case "$target" in
  web)
    compiler="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
    configure=(emcmake cmake)
    export NODE_PATH=/usr/share/nodejs
    ;;
  windows)
    compiler="mingw-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
    configure=(cmake -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64.cmake")
    ;;
  *) echo "usage: $0 web|windows LINK" >&2; exit 2 ;;
esac

# Source packages come from the archive and suites the machine already uses, listed in a
# sources file of their own so the machine's lists stay as they are.
src_list=/etc/apt/sources.list.d/kvim3-src.sources
if [ ! -f "$src_list" ]; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    grep -q 'deb.debian.org\|debian' "$f" || continue
    grep -q '^Types: deb-src' "$f" && continue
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

# The versions apt-get source would fetch, which are the desktop's own.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
versions=""
for p in libsdl2 freetype libsdl2-ttf; do
  v=$(source_version "$p")
  [ -n "$v" ] || { echo "source-libs: no source package $p (is the deb-src entry in $src_list reachable?)" >&2; exit 1; }
  versions+="-$p-$v"
done
prefix=$cache/$target$versions-$compiler
ttf_pc=$prefix/lib/pkgconfig/SDL2_ttf.pc
mkdir -p "$(dirname "$link")"
# A checkout from before the cache holds its own libraries there.
[ -L "$link" ] || rm -rf "$link"
ln -sfn "$prefix" "$link"
[ -f "$ttf_pc" ] && exit 0

mkdir -p "$cache"
work=$(mktemp -d "$cache/building.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "source-libs: building SDL2, FreeType and SDL2_ttf for $target into $prefix"
(cd "$work" && apt-get source -qq libsdl2 freetype libsdl2-ttf >/dev/null 2>&1) ||
  { echo "source-libs: apt-get source failed (is the deb-src entry in $src_list reachable?)" >&2; exit 1; }

# Static libraries, optimised. SDL2_ttf's pkg-config file, written last, marks the prefix
# complete; a build that stopped half way is done again over it.
build_lib() {  # NAME SOURCE_DIR CMAKE_OPTIONS...
  local name=$1 dir=$2
  shift 2
  echo "source-libs: building $name"
  nice -n 10 "${configure[@]}" -S "$dir" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$work/$name.log" 2>&1 &&
    nice -n 10 cmake --build "$work/build-$name" -j"$(nproc)" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { cp "$work/$name.log" "$cache/$target-$name.log"
      echo "source-libs: building $name failed; see $cache/$target-$name.log" >&2; exit 1; }
}
start=$(date +%s)
build_lib sdl2 "$(ls -d "$work"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
if [ "$target" = windows ]; then
  # The programs have their own main() and each picks its subsystem (a console for the tests
  # and tools, a window for the game): no SDL_main in place of main, and no -mwindows.
  sed -i -E 's/ -lmingw32 -lSDL2main| -mwindows| -Dmain=SDL_main//g' "$prefix/lib/pkgconfig/sdl2.pc"
fi
build_lib freetype "$(ls -d "$work"/freetype-2*/)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# A cross toolchain looks for packages in its own sysroot only; SDL2 and FreeType are here.
ttf_src=$(ls -d "$work"/libsdl2-ttf-2*/)
build_lib sdl2_ttf "$ttf_src" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DCMAKE_FIND_ROOT_PATH="$prefix"
# SDL2_ttf writes its pkg-config file only when built shared; the game's build reads one.
ttf_version=$(basename "$ttf_src" | sed -E 's/^libsdl2-ttf-([0-9.]+).*/\1/')
cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_ttf
Description: TrueType fonts for SDL2 (static, $target)
Version: $ttf_version
Requires: sdl2 freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
PC
echo "source-libs: built in $(($(date +%s) - start)) s"
