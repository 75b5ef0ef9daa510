#!/usr/bin/env bash
# The game native on Wayland: weston (its X11 backend, in a window of a private Xvfb desktop)
# is the compositor, SDL's Wayland driver is the only one the game may use, and xdotool types
# and clicks into weston's window, which hands the input on to the game. Then weston without
# any seat (its headless backend), where SDL 2.26's Wayland driver would crash: the game says
# so in one line and fails, or plays on X when there is one.
# Usage: wayland.sh GAME DATA_DIR INPUT_PROBE
# Exit status 77 (skipped) only when weston itself cannot run here.
set -euo pipefail
game=$1
data=$2
probe=$3
source "$(dirname "$0")/x_desktop.sh"
command -v weston >/dev/null || { echo "weston is not installed: skipped"; exit 77; }
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR=$work/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"

# start_weston SOCKET BACKEND_ARGS...: weston (pixman: no GL to emulate) with its socket ready;
# sets weston_pid.
start_weston() {
  local socket=$1
  shift
  weston --socket="$socket" --use-pixman --shell=kiosk-shell.so --idle-time=0 "$@" \
    >"$work/weston-$socket.log" 2>&1 &
  weston_pid=$!
  pids+=($weston_pid)
  wait_for test -S "$XDG_RUNTIME_DIR/$socket" || {
    echo "weston could not start here: skipped: $(tail -n3 "$work/weston-$socket.log")"
    exit 77
  }
}
# weston_in_x SOCKET: weston in an X window that has the focus; sets wx, wy, its output's
# place on the screen. Each client gets a weston of its own: weston 10 sometimes fails an
# assertion (maybe_warp_confined_pointer) when a client that confined the pointer goes away.
weston_in_x() {
  start_weston "$1" --backend=x11-backend.so --width=800 --height=600
  wait_for find_weston || fail "weston's window did not appear"
  xdotool windowactivate --sync "$weston_window" 2>/dev/null || true
  read -r wx wy <<<"$(xwininfo -id "$weston_window" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
}
# Weston's window has no WM_NAME that xdotool finds, only its class.
find_weston() {
  weston_window=$(xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n1)
  [ -n "$weston_window" ]
}
stop_weston() {
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
}
# Screen position of a point of weston's output.
at() { echo $((wx + $1)) $((wy + $2)); }
# on_wayland SOCKET COMMAND...: the command as a Wayland client only, in the scratch folder.
on_wayland() {
  local socket=$1
  shift
  (cd "$work/run" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" "$@")
}
mkdir "$work/run"
for entry in $(data_entries); do ln -s "$data/$entry" "$work/run/$entry"; done

# 1. Keys and clicks typed into weston's window reach the input devices.
weston_in_x kvim-probe
on_wayland kvim-probe env SDL_VIDEODRIVER=wayland "$probe" 400 >"$work/probe.log" 2>&1 &
probe_pid=$!
pids+=($probe_pid)
wait_for grep -q '^ready$' "$work/probe.log" || fail "the input probe did not start on Wayland: $(cat "$work/probe.log")"
xdotool mousemove $(at 400 300)
sleep 0.5
xdotool key space
xdotool click 1
xdotool key F10
wait "$probe_pid" || fail "the input probe failed on Wayland: $(cat "$work/probe.log")"
for line in "key 0x39 down" "key 0x44 down" "pressed 0"; do
  grep -q "^$line\$" "$work/probe.log" || fail "on Wayland the input probe did not see '$line': $(cat "$work/probe.log")"
done
stop_weston

# 2. The game: menu, a game with a shot, F10 from the menu, exit status 0.
weston_in_x kvim-game
on_wayland kvim-game env SDL_VIDEODRIVER=wayland "$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
wait_for_menu
xdotool mousemove $(at 400 300)
xdotool key space
sleep 1
xdotool click 1
sleep 0.3
shot play
xdotool key Escape
sleep 0.5
xdotool key F10
expect_clean_exit "$game_pid"
play_sd=$(convert "$work/play.png" -format '%[fx:standard_deviation]' info:)
menu_sd=$(convert "$work/menu.png" -format '%[fx:standard_deviation]' info:)
awk -v p="$play_sd" -v m="$menu_sd" 'BEGIN { exit !(p > m) }' ||
  fail "on Wayland the play field looks no different from the menu"
stop_weston

# 3. A compositor without a seat: one line naming it, a failing status, no crash; with X at
# hand as well the game plays there.
start_weston kvim-seatless --backend=headless-backend.so
for driver in "" wayland; do
  status=0
  on_wayland kvim-seatless env ${driver:+SDL_VIDEODRIVER=$driver} "$game" >"$work/seatless.log" 2>&1 ||
    status=$?
  [ "$status" -eq 1 ] || fail "without a seat (driver '$driver') the game ended with $status: $(cat "$work/seatless.log")"
  [ "$(wc -l <"$work/seatless.log")" -eq 1 ] && grep -q '^kvim3: .*kvim-seatless.*seat' "$work/seatless.log" ||
    fail "without a seat (driver '$driver') no one clear line: $(cat "$work/seatless.log")"
done
(cd "$work/run" && exec env WAYLAND_DISPLAY=kvim-seatless "$game") >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
find_window '^Kvim3$' >/dev/null
expect_active Kvim3
wait_for_menu
xdotool key F10
expect_clean_exit "$game_pid"
keep_shots
echo "Wayland: probe, menu, play, quit; a seatless compositor: ok"
