#!/usr/bin/env bash
# The real game in a real X window: under Xvfb with a window manager (openbox; without one a
# desktop-full-screen window gets wrong coordinates), driven with xdotool like a player would.
set -euo pipefail
game=$1
data=$2
probe=$3

source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

not_blank() {
  local sd
  sd=$(convert "$work/$1.png" -format '%[fx:standard_deviation]' info:)
  awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || fail "screenshot $1 is blank (deviation $sd)"
}
hold_key() { xdotool keydown "$1"; sleep 0.25; xdotool keyup "$1"; sleep 0.25; }

# 1. The input devices see xdotool's keys and clicks.
"$probe" 300 >"$work/probe.log" 2>&1 &
probe_pid=$!
pids+=($probe_pid)
find_window "^Kvim3 input probe$" >/dev/null
# Keys count from "ready" on, when its input devices exist.
wait_for grep -q '^ready$' "$work/probe.log" || fail "the input probe did not start: $(cat "$work/probe.log")"
expect_active "Kvim3 input probe"
hold_key space
hold_key F10
xdotool mousemove 300 300 mousedown 1; sleep 0.25; xdotool mouseup 1; sleep 0.25
xdotool mousedown 3; sleep 0.25; xdotool mouseup 3; sleep 0.25
wait "$probe_pid" || fail "the input probe failed: $(cat "$work/probe.log")"
for line in "key 0x39 down" "key 0x39 up" "key 0x44 down" "pressed 0" "pressed 2"; do
  grep -q "^$line\$" "$work/probe.log" || fail "the input probe did not see '$line': $(cat "$work/probe.log")"
done

# 2. The game: menu, a game with a shot, Esc back to the menu, F10.
start_game "$game" "$data"
wait_for_menu
hold_key space
sleep 1
xdotool mousemove 512 100 mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 0.3
shot play
hold_key Escape
shot menu-again
hold_key F10
expect_clean_exit "$game_pid"
test -e "$work/run/Frags.frg" && fail "nothing should have written the score file"
for s in menu play menu-again; do not_blank "$s"; done
# The play field is far more colourful than the menu's text on black.
play_sd=$(convert "$work/play.png" -format '%[fx:standard_deviation]' info:)
menu_sd=$(convert "$work/menu.png" -format '%[fx:standard_deviation]' info:)
awk -v p="$play_sd" -v m="$menu_sd" 'BEGIN { exit !(p > m) }' || fail "the play field looks no different from the menu"
keep_shots
echo "real window: menu, play, menu, quit: ok"
