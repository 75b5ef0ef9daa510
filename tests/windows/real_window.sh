#!/usr/bin/env bash
# kvim3.exe under Wine in a real X window (Xvfb with openbox), driven with xdotool like a
# player would: started from another folder, it finds its data and writes the score file in
# its own. Menu, Space starts a game, a click fires, Esc back to the menu, Space again, the
# result screen after the 90-second clock, Enter writes Frags.frg, F10 ends it with status 0.
#   real_window.sh KVIM3_EXE DATA_DIR
set -euo pipefail
exe=$1
data=$2
wine_run=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/wine-run.sh

source "$(dirname "$0")/../smoke/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

hold_key() { xdotool keydown "$1"; sleep 0.25; xdotool keyup "$1"; sleep 0.25; }
deviation() { convert "$work/$1.png" -format '%[fx:standard_deviation]' info:; }

# The player's folder, as the zip unpacks: the program and its data side by side.
mkdir -p "$work/Kvim3" "$work/elsewhere"
cp "$exe" "$work/Kvim3/kvim3.exe"
for entry in $(data_entries); do cp -r "$data/$entry" "$work/Kvim3/"; done

start=$(date +%s%N)
(cd "$work/elsewhere" && exec "$wine_run" ../Kvim3/kvim3.exe) >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
find_window '^Kvim3$' >/dev/null
wait_for_menu
echo "FIGURE wine_start_to_menu_ms $((($(date +%s%N) - start) / 1000000))"
activate Kvim3
hold_key space
game_start=$(date +%s)
sleep 1
shot play
xdotool mousemove 512 300 mousedown 1; sleep 0.05; shot fire; sleep 0.15; xdotool mouseup 1
sleep 0.3
hold_key Escape
shot menu-again
# The play field is far more colourful than the menu's text on black.
awk -v p="$(deviation play)" -v m="$(deviation menu)" 'BEGIN { exit !(p > m) }' ||
  fail "the play field looks no different from the menu"
awk -v a="$(deviation menu-again)" -v p="$(deviation play)" 'BEGIN { exit !(a < p) }' ||
  fail "Esc did not go back to the menu"
# The shot flashes the weapon: the frame taken while the button was down is not the play one.
[ "$(compare -metric AE "$work/play.png" "$work/fire.png" null: 2>&1 || true)" != 0 ] ||
  fail "a click changed nothing on the screen"
hold_key space
# The clock kept running on the menu; after it, the result screen.
sleep $((game_start + 93 - $(date +%s)))
test -e "$work/Kvim3/Frags.frg" && fail "the score file exists before Enter"
hold_key Return
hold_key F10
expect_clean_exit "$game_pid"
test -s "$work/Kvim3/Frags.frg" || fail "Enter on the result screen wrote no Frags.frg beside kvim3.exe: $(cat "$work/game.log")"
test -e "$work/elsewhere/Frags.frg" && fail "the score file went to the folder the game was started in"
keep_shots
echo "real window under Wine: menu, play, fire, menu, result, score file, quit: ok"
