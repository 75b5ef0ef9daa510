# Sourced by the real-window scripts: a private X desktop of a given size (Xvfb with the
# openbox window manager; without one a desktop-full-screen window gets wrong coordinates),
# a scratch folder in $work, and helpers to look at windows, the pointer and screenshots.
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# KVIM_SMOKE_KEEP names a folder that receives the screenshots, also those of a failed run.
keep_shots() {
  if [ -n "${KVIM_SMOKE_KEEP:-}" ]; then cp "$work"/*.png "$KVIM_SMOKE_KEEP"/ 2>/dev/null || true; fi
}
fail() {
  keep_shots
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# start_desktop WIDTHxHEIGHT (also kept in desktop_w and desktop_h)
start_desktop() {
  read -r desktop_w desktop_h <<<"${1/x/ }"
  # Xvfb takes the lowest free display, so often one whose last server is still going away;
  # that one can take the new server's socket with it, and openbox then cannot connect. A new
  # server and window manager is the way out.
  for _ in 1 2 3; do try_desktop "$1" && return; done
  fail "openbox could not connect to Xvfb: $(cat "$work/openbox.log")"
}

# One try: Xvfb, then openbox until it answers; returns 1 when openbox gives up.
try_desktop() {
  local xvfb wm
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  pids+=($xvfb)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  pids+=($wm)
  # A hang guard: a machine busy with builds has taken over 10 s to bring openbox up.
  for _ in $(seq 300); do
    xdotool get_desktop >/dev/null 2>&1 && return
    if ! kill -0 "$wm" 2>/dev/null; then
      kill "$xvfb" 2>/dev/null || true
      wait "$xvfb" 2>/dev/null || true
      return 1
    fi
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# wait_for COMMAND...: retries the command for up to 20 seconds, until it succeeds.
wait_for() {
  for _ in $(seq 200); do "$@" && return; sleep 0.1; done
  return 1
}

# Prints the id of the first window whose name matches the pattern, once there is one.
# (xdotool's own --sync gives up with an X error when a window it looks at vanishes meanwhile,
# as SDL's short-lived helper windows do.)
find_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n1) && [ -n "$id" ] && echo "$id" && return
    sleep 0.1
  done
  fail "no window named '$1' appeared"
}

# The game's data files (their paths in its data folder), from the game's one list of them, and
# what the data folder holds at its top.
data_list="$(dirname "${BASH_SOURCE[0]}")/../../game/data_files.txt"
[ -s "$data_list" ] || fail "no list of the game's data files at $data_list"
data_files() { awk '!/^#/ && NF { print $2 }' "$data_list"; }
data_entries() { data_files | cut -d/ -f1 | sort -u; }

# start_game GAME DATA_DIR [ARGS...]: the game in a scratch folder holding links to the data, its
# output in game.log. Sets game_pid and returns once the game's window exists.
# The game's window, by its name: "Kvim3", or while it shows a demo, where the demo is
# ("Kvim3 replay 0:12 / 1:31").
kvim3_window='Kvim3( replay .*)?'

start_game() {
  mkdir "$work/run"
  for entry in $(data_entries); do ln -s "$2/$entry" "$work/run/$entry"; done
  (cd "$work/run" && exec "$1" "${@:3}") >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
  find_window "^$kvim3_window\$" >/dev/null
}

# Waits until the game's menu shows, by its magenta title; the game reads keys from then on
# (its input devices are made just before the first frame). Leaves the screenshot in menu.png.
wait_for_menu() {
  for _ in $(seq 100); do
    shot menu
    [ "$(convert "$work/menu.png" -fuzz 4% -fill black +opaque '#FF00FF' -format '%[max]' info:)" != 0 ] &&
      return
    sleep 0.2
  done
  fail "the menu never showed: $(cat "$work/game.log")"
}

# Prints "x y width height" of the window with the given name.
window_rect() {
  local id
  id=$(find_window "^$1\$")
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                            /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Waits until the named window has the given geometry; fails with what it has instead.
expect_window_rect() {
  local name=$1 want=$2 have
  for _ in $(seq 200); do
    have=$(window_rect "$name")
    [ "$have" = "$want" ] && return
    sleep 0.1
  done
  fail "window '$name' is at '$have', expected '$want'"
}

# expect_framed_window NAME WxH: waits until the named window is decorated (the window
# manager's frame around it) and its inside, of the given size, is centred on the desktop
# together with the frame; leaves its inside as "x y width height" in framed_rect.
expect_framed_window() {
  local name=$1 w h id l r t b
  read -r w h <<<"${2/x/ }"
  id=$(find_window "^$name\$")
  for _ in $(seq 50); do
    read -r l r t b <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')"
    [ "${t:-0}" -gt 0 ] && break
    sleep 0.1
  done
  [ "${t:-0}" -gt 0 ] || fail "window '$name' has no frame"
  framed_rect="$(((desktop_w - w - l - r) / 2 + l)) $(((desktop_h - h - t - b) / 2 + t)) $w $h"
  expect_window_rect "$name" "$framed_rect"
}

# Moves the pointer, lets the program answer (the position holds still for 0.3 s), prints
# "x y".
pointer_after_move() {
  xdotool mousemove "$1" "$2"
  local last="" now still=0
  for _ in $(seq 40); do
    sleep 0.1
    now=$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
    if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$now
    [ "$still" -ge 3 ] && break
  done
  echo "$last"
}

# Waits until the named window has the keyboard focus.
expect_active() {
  for _ in $(seq 200); do
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ] && return
    sleep 0.1
  done
  fail "window '$1' never got the focus"
}

# Waits for the game (started in the background as PID, its output in game.log) to end after
# the player asked it to quit, and checks that it ended well.
expect_clean_exit() {
  local pid=$1 status=0
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end after F10: $(cat "$work/game.log")"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
}

shot() { import -window root "$work/$1.png"; }

# Gives the focus to the named window (its name a pattern) once it exists, asking again while
# the window manager is still taking the window on.
activate() {
  local id
  id=$(find_window "^$1\$")
  for _ in $(seq 40); do
    xdotool windowactivate "$id" 2>/dev/null || true
    for _ in $(seq 5); do
      [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" =~ ^$1$ ]] && return
      sleep 0.1
    done
  done
  fail "window '$1' never got the focus"
}

# Run as a program, it serves the C++ real-window tests (tests/smoke/x_session.h):
#   x_desktop.sh serve WIDTHxHEIGHT  starts a desktop, prints its DISPLAY, and keeps it until its
#                                    standard input closes (the test ended, or died);
#   x_desktop.sh activate NAME       gives the focus to the named window, as above.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    serve) start_desktop "$2"; echo "$DISPLAY"; cat >/dev/null ;;
    activate) activate "$2" ;;
    *) echo "usage: $0 serve WIDTHxHEIGHT | activate NAME" >&2; exit 2 ;;
  esac
fi
