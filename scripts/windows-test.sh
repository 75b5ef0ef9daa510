#!/usr/bin/env bash
# Builds the Windows edition (scripts/windows-build.sh) and runs its tests as Windows programs
# under Wine. They compare the Windows harness and data with the plain build's (./test.sh
# builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/windows-build.sh
# What the tests use beside the build: a private X desktop for the real window, unzip for the
# player's zip, Python for the random games.
scripts/lib/install-packages.sh xvfb xauth openbox xdotool x11-utils imagemagick unzip python3
# One Wine prefix for the run, made before the tests start side by side, and its server and
# services kept up meanwhile: each test program then starts in well under a second instead
# of bringing Wine up and down again. The prefix is this build's own: a server an earlier run
# left on it is ended first. (The server needs the prefix's folder, which a fresh build lacks.)
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
scripts/lib/wine-run.sh wineboot --init
# Under load Wine now and then fails to start a program at all (no output, a failure at once:
# 1 test of 311 in some runs, a different one each time, never alone). A test that fails is
# run once more; a fault of the program fails both times. The plain and sanitizer builds run
# the same tests natively and only once.
ctest --preset windows -j"$(nproc)" --repeat until-pass:2
