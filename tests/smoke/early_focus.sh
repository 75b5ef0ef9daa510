#!/usr/bin/env bash
# The focus leaves while the game is still starting (its window is there, its input devices
# are not yet) and comes back: keys and clicks work from then on, as they do after any other
# return of the focus.
# Usage: early_focus.sh GAME DATA_DIR
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

xmessage -geometry +10+10 "another program" >/dev/null 2>&1 &
pids+=($!)
find_window '^xmessage$' >/dev/null
start_game "$game" "$data"
# At once: the game loads its pictures and sounds before it makes its input devices.
activate xmessage
sleep 3
activate Kvim3
wait_for_menu
xdotool keydown space; sleep 0.25; xdotool keyup space
sleep 1
xdotool mousemove 512 100 click 1
sleep 0.3
shot play
play_sd=$(convert "$work/play.png" -format '%[fx:standard_deviation]' info:)
menu_sd=$(convert "$work/menu.png" -format '%[fx:standard_deviation]' info:)
awk -v p="$play_sd" -v m="$menu_sd" 'BEGIN { exit !(p > m) }' ||
  fail "after an early focus loss Space started no game"
xdotool keydown Escape; sleep 0.25; xdotool keyup Escape
sleep 0.5
xdotool keydown F10; sleep 0.25; xdotool keyup F10
expect_clean_exit "$game_pid"
keep_shots
echo "focus lost while starting and given back: keys work: ok"
