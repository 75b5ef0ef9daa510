#!/usr/bin/env bash
# Installs the Debian packages that are missing: "play" for building and running the game,
# "test" for that plus everything the tests, benchmarks and fuzzers use.
set -euo pipefail

play=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libwayland-dev fonts-dejavu-core
      librsvg2-bin libpng-dev libx11-dev)
test=("${play[@]}" libgtest-dev googletest libbenchmark-dev imagemagick sox xvfb xauth
      openbox xdotool x11-apps x11-utils clang libclang-rt-14-dev weston dpkg-dev lintian
      appstream desktop-file-utils file man-db clang-format git)

case "${1:-}" in
  play) wanted=("${play[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

"$(dirname "$0")/lib/install-packages.sh" "${wanted[@]}"
