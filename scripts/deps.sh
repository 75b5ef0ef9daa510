#!/usr/bin/env bash
# Installs the Debian packages that are missing: "play" for building and running the game and
# the hall of fame server, "test" for that plus everything the tests, benchmarks and fuzzers use.
set -euo pipefail

# The game's own libraries, and what configuring the build looks for beside them: the hall of
# fame server's (hall/: its HTTP front, database, demo packing and hashing, and the confinement
# of its verifications) and the tests' and benchmarks' libraries.
play=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libwayland-dev fonts-dejavu-core
      librsvg2-bin libpng-dev libx11-dev
      libmicrohttpd-dev libsqlite3-dev nlohmann-json3-dev libzstd-dev libssl-dev libseccomp-dev
      libgtest-dev libbenchmark-dev libcurl4-openssl-dev)
test=("${play[@]}" googletest imagemagick sox xvfb xauth openbox xdotool x11-apps x11-utils
      clang libclang-rt-14-dev weston dpkg-dev lintian appstream desktop-file-utils file man-db
      clang-format git wrk time)

case "${1:-}" in
  play) wanted=("${play[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

"$(dirname "$0")/lib/install-packages.sh" "${wanted[@]}"
