#!/usr/bin/env bash
# A demo goes both ways between Linux and Windows: each harness plays one script and keeps it
# as a demo (--record), each plays the other's demo (--demo), and the four traces agree row
# for row.
#   same_demo.sh LINUX_REPLAY WINDOWS_REPLAY DATA_DIR SCRIPT
set -euo pipefail
linux=$(realpath "$1") windows=$(realpath "$2") data=$(realpath "$3") script=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/lib/wine-run.sh
[ -x "$linux" ] || { echo "$linux is missing: build the plain preset first (./test.sh does)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kvim3-same-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/script.txt"
# Each run in a fresh copy of the data: a game writes its score file there.
run() {
  local side=$1 name=$2
  shift 2
  rm -rf "$work/data"
  cp -r "$data" "$work/data"
  if [ "$side" = linux ]; then
    (cd "$work" && "$linux" --dir data --trace "$name.csv" "$@")
  else
    (cd "$work" && "$wine_run" "$windows" --dir data --trace "$name.csv" "$@")
    # The Windows runtime writes CR LF line ends in text mode; the rows are what must agree.
    tr -d '\r' <"$work/$name.csv" >"$work/$name.rows" && mv "$work/$name.rows" "$work/$name.csv"
  fi
}
run linux linux_script --script script.txt --record linux.k3d
run windows windows_script --script script.txt --record windows.k3d
run linux linux_plays_windows --demo windows.k3d
run windows windows_plays_linux --demo linux.k3d
for trace in windows_script linux_plays_windows windows_plays_linux; do
  if ! cmp -s "$work/linux_script.csv" "$work/$trace.csv"; then
    echo "$trace differs from the Linux harness's trace of the script:"
    diff "$work/linux_script.csv" "$work/$trace.csv" | head -20
    exit 1
  fi
done
echo "the same $(($(wc -l <"$work/linux_script.csv") - 1)) trace rows four ways;" \
  "demos: Linux $(wc -c <"$work/linux.k3d") bytes, Windows $(wc -c <"$work/windows.k3d") bytes"
