#!/usr/bin/env bash
# A demo of a scripted game shown in a real window (kvim3 --play) under the viewer's keys: the
# window's title gives the demo's recorded time and its length; Space pauses it (the time
# stands) and goes on, Right twice makes it x4 (the time goes about four times as fast), Esc
# stops it.
set -euo pipefail
game=$1
data=$2
replay=$3
script=$4

source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

hold_key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }

mkdir "$work/replay"
for entry in $(data_entries); do ln -s "$data/$entry" "$work/replay/$entry"; done
"$replay" --dir "$work/replay" --script "$script" --record "$work/game.k3d" ||
  fail "the harness could not record the scripted game"
"$replay" --dir "$work/replay" --demo "$work/game.k3d" --trace "$work/trace.csv" ||
  fail "the harness could not play the scripted game's demo"
last_ms=$(tail -n1 "$work/trace.csv" | cut -d, -f2)

title() { xdotool getwindowname "$window" 2>/dev/null || true; }
# The title's recorded time or length (1: time, 2: length) in seconds.
seconds() {
  local t
  t=$(title | sed -nE 's|^Kvim3 replay ([0-9]+):([0-9]{2}) / ([0-9]+):([0-9]{2}).*|\1 \2 \3 \4|p')
  [ -n "$t" ] || fail "the title is '$(title)'"
  read -r m s lm ls <<<"$t"
  if [ "$1" = 1 ]; then echo $((10#$m * 60 + 10#$s)); else echo $((10#$lm * 60 + 10#$ls)); fi
}
title_is() { [[ "$(title)" =~ $1 ]]; }

start_game "$game" "$data" --play "$work/game.k3d"
window=$(find_window "^$kvim3_window\$")
activate "$kvim3_window"
wait_for title_is '^Kvim3 replay 0:0[1-9] / [0-9]+:[0-9]{2}$' ||
  fail "no recorded time in the title: '$(title)'"
length=$(seconds 2)
[ "$length" -eq $((last_ms / 1000)) ] ||
  fail "the title gives a length of $length s, the harness played $last_ms ms"
echo "title while playing: $(title)"

hold_key space
wait_for title_is ' paused$' || fail "Space did not pause: '$(title)'"
paused_at=$(seconds 1)
sleep 2.5
[ "$(seconds 1)" -eq "$paused_at" ] || fail "the time went on while paused: '$(title)'"
echo "title while paused: $(title)"
hold_key space
wait_for title_is '[0-9]$' || fail "Space did not go on: '$(title)'"

hold_key Right
hold_key Right
wait_for title_is ' x4$' || fail "Right twice is not x4: '$(title)'"
from=$(seconds 1)
began=$(date +%s%N)
sleep 4
to=$(seconds 1)
took_ms=$((($(date +%s%N) - began) / 1000000))
echo "x4: $((to - from)) recorded seconds in $took_ms ms: $(title)"
# A guard that x4 is neither x2 nor x8 (the title counts whole seconds), not a measure of speed.
[ $(((to - from) * 1000)) -ge $((took_ms * 5 / 2)) ] && [ $(((to - from) * 1000)) -le $((took_ms * 6)) ] ||
  fail "x4 went from $from s to $to s in $took_ms ms"

hold_key Escape
expect_clean_exit "$game_pid"
grep -q "game.k3d: stopped at frame" "$work/game.log" ||
  fail "Esc did not stop the playback: $(cat "$work/game.log")"
echo "Esc stopped it: $(cat "$work/game.log")"
