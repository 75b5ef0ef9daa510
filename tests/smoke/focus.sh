#!/usr/bin/env bash
# Focus in a real window, through the focus probe (the game's frame loop with a log): in full
# screen another window taking the focus loses the display's surfaces and the engine restores
# them, and they are lost and restored again on return; in a window nothing is lost and the
# loop keeps running. In both, keys typed while away never reach the input devices, and keys
# reach them again after the return; a pointer passing over the window while away is ignored.
# In the window the first click only holds the pointer; the next one reaches the game.
# Usage: focus.sh FOCUS_PROBE
set -euo pipefail
probe=$1
source "$(dirname "$0")/x_desktop.sh"
start_desktop 1280x720
export SDL_AUDIODRIVER=dummy
log=$work/probe.log

restores() { grep -c '^restored' "$log" || true; }
frames() { grep '^frame' "$log" | tail -n1 | cut -d' ' -f2; }
seen_key() { grep -q "^key $1\$" "$log"; }
restores_are() { [ "$(restores)" -eq "$1" ]; }
frames_pass() { [ "$(frames)" -gt "$1" ]; }
# The window manager calls the probe active before the probe has taken in its focus event, and
# keys before that are rightly not read: type the key again until it is.
typed_key_seen() { xdotool key "$1"; sleep 0.1; seen_key "$2"; }

# away: another window takes the focus; back: the probe gets it again.
away() { activate xmessage; }
back() { activate "Kvim3 focus probe"; }

"$probe" 100000 >"$log" 2>&1 &
probe_pid=$!
pids+=($probe_pid)
find_window '^Kvim3 focus probe$' >/dev/null
expect_window_rect "Kvim3 focus probe" "0 0 1280 720"
wait_for grep -q '^ready' "$log" || fail "the probe did not start: $(cat "$log")"
expect_active "Kvim3 focus probe"
xdotool key a
wait_for seen_key 0x1E || fail "a key typed into the probe was not read"
restores_are 0 || fail "surfaces were restored before any focus change: $(cat "$log")"

xmessage -geometry +10+10 "another program" >/dev/null 2>&1 &
pids+=($!)
find_window '^xmessage$' >/dev/null
expect_active xmessage
wait_for restores_are 1 || fail "full screen: leaving did not lose and restore the surfaces"
xdotool key b
sleep 0.5
seen_key 0x30 && fail "full screen: a key typed into another window reached the probe"
back
wait_for restores_are 2 || fail "full screen: the return did not lose and restore the surfaces"
xdotool key c
wait_for seen_key 0x2E || fail "full screen: keys are not read after the return"

xdotool key alt+Return
expect_framed_window "Kvim3 focus probe" 640x480
read -r wx wy _ _ <<<"$framed_rect"
away
running=$(frames)
wait_for frames_pass $((running + 20)) || fail "window: the loop stopped while away"
xdotool key d
sleep 0.5
seen_key 0x20 && fail "window: a key typed into another window reached the probe"
# The pointer passing over the window while away is not game input.
moves=$(grep -c '^move' "$log" || true)
xdotool mousemove 500 300 sleep 0.2 mousemove 700 400 sleep 0.5
[ "$(grep -c '^move' "$log" || true)" -eq "$moves" ] ||
  fail "window: pointer moves over the window reached the form while away"
back
wait_for typed_key_seen e 0x12 || fail "window: keys are not read after the return"
xdotool mousemove $((wx + 280)) $((wy + 180)) click 1
wait_for grep -q '^move 280 180$' "$log" || fail "window: pointer moves are not read after the return"
sleep 0.5
grep -q '^pressed 0' "$log" && fail "window: the click that holds the pointer reached the game"
xdotool click 1
wait_for grep -q '^pressed 0' "$log" || fail "window: clicks are not read after the return"
restores_are 2 || fail "window: surfaces were lost although the display stayed ours"

xdotool key F10
wait "$probe_pid" || fail "the probe failed: $(cat "$log")"
echo "focus in full screen and in a window: ok"
