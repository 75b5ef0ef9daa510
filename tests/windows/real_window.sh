#!/usr/bin/env bash
# kvim3.exe under Wine in a real X window (Xvfb with openbox), driven with xdotool like a
# player would. Without its data it shows a message box. Started from another folder, it finds
# its data and writes the score file in its own: menu, Alt+Enter to a window and back, Space
# starts a game, a click fires, Esc back to the menu, Space a fresh game, the result screen
# after its 90-second clock, Enter writes Frags.frg, F10 ends it with status 0. The session is
# recorded (--record, a name relative to the folder it was started in), and the Linux harness
# plays the demo to the same score.
#   real_window.sh KVIM3_EXE DATA_DIR LINUX_REPLAY
set -euo pipefail
exe=$1
data=$2
linux_replay=$3
wine_run=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/wine-run.sh

source "$(dirname "$0")/../smoke/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

hold_key() { xdotool keydown "$1"; sleep 0.25; xdotool keyup "$1"; sleep 0.25; }
deviation() { convert "$work/$1.png" -format '%[fx:standard_deviation]' info:; }

# Without its data the game cannot start: it says so in a message box, and on stderr.
mkdir "$work/empty"
cp "$exe" "$work/empty/kvim3.exe"
# start_without_data NAME COMMAND...: starts the game in the folder without data, answers its
# message box, and waits for the game to end.
start_without_data() {
  (cd "$work/empty" && exec "${@:2}") >"$work/$1.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  find_window '^Error$' >/dev/null
  activate Error
  xdotool key Return
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end after its message box ($1)"
  return 0
}
start_without_data empty "$wine_run" kvim3.exe
grep -q 'Error init application' "$work/empty.log" || fail "no message on stderr: $(cat "$work/empty.log")"
test -e "$work/empty/kvim3.log" && fail "kvim3.log written although stderr was open"
# Started as Explorer or a shortcut starts it, with no standard handles and no console to
# attach to, it writes the same to kvim3.log beside kvim3.exe.
start_without_data shell "$wine_run" start /wait /unix "$work/empty/kvim3.exe"
grep -q 'Error init application' "$work/empty/kvim3.log" ||
  fail "no message in kvim3.log beside kvim3.exe: $(cat "$work/empty/kvim3.log" 2>&1)"

# The player's folder, as the zip unpacks: the program and its data side by side.
mkdir -p "$work/Kvim3" "$work/elsewhere"
cp "$exe" "$work/Kvim3/kvim3.exe"
for entry in $(data_entries); do cp -r "$data/$entry" "$work/Kvim3/"; done

start=$(date +%s%N)
(cd "$work/elsewhere" && exec "$wine_run" ../Kvim3/kvim3.exe --record game.k3d) >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
window=$(find_window '^Kvim3$')
wait_for_menu
echo "FIGURE wine_start_to_menu_ms $((($(date +%s%N) - start) / 1000000))"
# The window shows the program's icon (Windows gives it the first icon of the resources).
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' || fail "the game's window has no icon"
activate Kvim3
# Full screen; Alt+Enter gives a framed window of the picture's size, and back.
expect_window_rect Kvim3 "0 0 1024 768"
xdotool key alt+Return
expect_framed_window Kvim3 640x480
xdotool key alt+Return
expect_window_rect Kvim3 "0 0 1024 768"
activate Kvim3
hold_key space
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
# Space on the menu starts a fresh game; after its 90-second clock, the result screen.
hold_key space
sleep 92
shot result
test -e "$work/Kvim3/Frags.frg" && fail "the score file exists before Enter"
hold_key Return
hold_key F10
expect_clean_exit "$game_pid"
awk -v r="$(deviation result)" -v p="$(deviation play)" 'BEGIN { exit !(r < p) }' ||
  fail "no result screen after the game's clock"
test -s "$work/Kvim3/Frags.frg" || fail "Enter on the result screen wrote no Frags.frg beside kvim3.exe: $(cat "$work/game.log")"
test -e "$work/elsewhere/Frags.frg" && fail "the score file went to the folder the game was started in"
# The demo, where it was asked for, plays on Linux to the score kept.
test -s "$work/elsewhere/game.k3d" || fail "no demo in the folder the game was started in"
mkdir "$work/linux"
for entry in $(data_entries); do cp -r "$data/$entry" "$work/linux/"; done
"$linux_replay" --dir "$work/linux" --demo "$work/elsewhere/game.k3d" --trace "$work/demo.csv" ||
  fail "the Linux harness did not play the Windows demo through"
score=$(od -An -tu4 "$work/Kvim3/Frags.frg" | tr -d ' ')
last=$(tail -n1 "$work/demo.csv" | cut -d, -f9)
[ "$last" = "$score" ] ||
  fail "the demo played on Linux ends with score $last; the game under Wine kept $score"
echo "FIGURE windows_demo_bytes $(wc -c <"$work/elsewhere/game.k3d")"
keep_shots
echo "real window under Wine: message box, menu, window and back, play, fire, menu, result, score file, quit, demo: ok"
