#!/usr/bin/env bash
# Replays one script with the Linux harness and with the Windows harness under Wine, each in
# a fresh copy of the same data folder, and compares their traces row for row and the score
# files they leave.
#   same_trace.sh LINUX_REPLAY WINDOWS_REPLAY DATA_DIR SCRIPT
#   same_trace.sh LINUX_REPLAY WINDOWS_REPLAY DATA_DIR --random SEED MINUTES
set -euo pipefail
linux=$1 windows=$2 data=$3 script=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/lib/wine-run.sh
[ -x "$linux" ] || { echo "$linux is missing: build the plain preset first (./test.sh does)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kvim3-same-trace.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ "$script" = --random ]; then
  script=$work/random.txt
  python3 "$here/random_game.py" "$5" "$6" >"$script"
fi
for side in linux windows; do
  mkdir "$work/$side"
  cp -r "$data" "$work/$side/data"
  cp "$script" "$work/$side/script.txt"
done
(cd "$work/linux" && "$linux" --dir data --script script.txt --trace trace.csv)
(cd "$work/windows" && "$wine_run" "$windows" --dir data --script script.txt --trace trace.csv)
rows=$(($(wc -l <"$work/linux/trace.csv") - 1))
# The Windows runtime writes CR LF line ends in text mode; the rows are what must agree.
tr -d '\r' <"$work/windows/trace.csv" >"$work/windows.csv"
if ! cmp -s "$work/linux/trace.csv" "$work/windows.csv"; then
  echo "the traces differ (Linux first, Windows second):"
  diff "$work/linux/trace.csv" "$work/windows.csv" | head -20
  exit 1
fi
for side in linux windows; do
  [ -f "$work/$side/data/Frags.frg" ] && od -An -tu1 "$work/$side/data/Frags.frg" >"$work/$side.frg" ||
    echo none >"$work/$side.frg"
done
cmp -s "$work/linux.frg" "$work/windows.frg" ||
  { echo "score files differ: Linux $(cat "$work/linux.frg"), Windows $(cat "$work/windows.frg")"; exit 1; }
echo "the same $rows trace rows; score file: $(cat "$work/linux.frg")"
