#!/usr/bin/env bash
# The game on a desktop of a given size: full screen, then a window (Alt+Enter), then full
# screen again. Checks where the picture lies (4:3, black bars, whole-number window scale),
# that scaling adds no colours (nearest-neighbour), and that the pointer is held in the
# current band and off the black bars: in full screen always, in the window (decorated and
# centred with its frame) only after a click into it, until Ctrl+Alt or a focus loss.
# Usage: display_modes.sh GAME DATA_DIR DESKTOP FULLSCREEN_PICTURE WINDOW
#   DESKTOP and WINDOW (the window's inside) are WxH; FULLSCREEN_PICTURE is
#   "x y width height" on the desktop.
set -euo pipefail
game=$1
data=$2
desktop=$3
want_fs=$4
want_window=$5
source "$(dirname "$0")/x_desktop.sh"
start_desktop "$desktop"
export SDL_AUDIODRIVER=dummy
read -r dw dh <<<"${desktop/x/ }"

# The picture's bounding box on a screenshot of the play field, as "x y width height", within
# the given area of the screen (where nothing else is lit; the whole screen by default).
picture_rect() {
  local x y w h
  read -r x y w h <<<"${2:-0 0 $dw $dh}"
  convert "$work/$1.png" -crop "${w}x${h}+${x}+${y}" +repage -trim -format '%X %Y %w %h' info: |
    tr -d '+' | awk -v x="$x" -v y="$y" '{ print $1 + x, $2 + y, $3, $4 }'
}
# expect_picture NAME "x y width height" [AREA]: screenshots (NAME.png) until the picture lies
# there.
expect_picture() {
  for _ in $(seq 30); do
    shot "$1"
    [ "$(picture_rect "$1" "${3:-}")" = "$2" ] && return
    sleep 0.2
  done
  fail "$1: the picture is at '$(picture_rect "$1" "${3:-}")', expected '$2'"
}
# The pointer, moved to a point, stays there: nothing holds it.
expect_free_pointer() {
  local got
  got=$(pointer_after_move "$2" "$3")
  [ "$got" = "$2 $3" ] || fail "$1: the pointer moved to '$2 $3' is at '$got': still held"
}
expect_title() {
  local have=""
  for _ in $(seq 50); do
    have=$(xdotool getwindowname "$game_window" 2>/dev/null) || true
    [ "$have" = "$1" ] && return
    sleep 0.1
  done
  fail "the window's title is '$have', expected '$1'"
}
colours() { convert "$work/$1.png" -crop "$2" +repage -format '%k' info:; }
# check_pointer NAME "x y width height": the pointer is held in band 0, then in band 1, and
# kept off the bars.
check_pointer() {
  local name=$1 px py pw ph
  read -r px py pw ph <<<"$2"
  local cx=$((px + pw / 2)) cy=$((py + ph / 2))
  # Screen row of a display row: the game warps to the middle of that row's pixels.
  row() { awk -v y="$1" -v top="$py" -v h="$ph" 'BEGIN { print top + int((y + 0.5) * h / 480) }'; }
  local got want
  got=$(pointer_after_move "$cx" $((dh - 1)))
  want="$cx $(row 150)"
  [ "$got" = "$want" ] || fail "$name: pointer below band 0 is at '$got', expected '$want'"
  local x y
  read -r x y <<<"$(pointer_after_move 0 "$cy")"
  awk -v x="$x" -v l="$px" -v w="$pw" 'BEGIN { exit !(x >= l && x < l + w / 640 + 1) }' ||
    fail "$name: pointer left of the picture is at x $x, expected $px"
  read -r x y <<<"$(pointer_after_move $((dw - 1)) "$cy")"
  awk -v x="$x" -v r=$((px + pw)) -v w="$pw" 'BEGIN { exit !(x < r && x >= r - w / 640 - 1) }' ||
    fail "$name: pointer right of the picture is at x $x, expected $((px + pw - 1))"
  xdotool click 3  # the next band
  sleep 1
  got=$(pointer_after_move "$cx" 0)
  want="$cx $(row 150)"
  [ "$got" = "$want" ] || fail "$name: pointer above band 1 is at '$got', expected '$want'"
  got=$(pointer_after_move "$cx" $((dh - 1)))
  want="$cx $(row 300)"
  [ "$got" = "$want" ] || fail "$name: pointer below band 1 is at '$got', expected '$want'"
  xdotool click 3 click 3  # back to band 0
  sleep 1
}

start_game "$game" "$data"
game_window=$(find_window '^Kvim3$')
expect_window_rect Kvim3 "0 0 $dw $dh"
expect_active Kvim3
wait_for_menu
# The play field fills the picture once the game has started.
xdotool key space
expect_picture fullscreen "$want_fs"
check_pointer "full screen" "$want_fs"

xdotool key alt+Return
expect_framed_window Kvim3 "$want_window"
window_at=$framed_rect
read -r wx wy ww wh <<<"$window_at"
sleep 1  # the window manager has placed it; let a few frames land in the new size
expect_picture window "$window_at" "$window_at"
# Free until a click into the window; that click holds it (and does not shoot).
expect_free_pointer "window before a click" 3 3
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)) click 1
expect_title "Kvim3 - Ctrl+Alt releases the pointer"
check_pointer "window" "$window_at"
xdotool key ctrl+alt
expect_title Kvim3
expect_free_pointer "window after Ctrl+Alt" 3 3
# Held again, then let go when another window takes the focus.
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)) click 1
expect_title "Kvim3 - Ctrl+Alt releases the pointer"
xlogo -geometry 100x100+0+0 &
other=$!
pids+=($other)
expect_title Kvim3
expect_free_pointer "window after a focus loss" $((dw - 2)) $((dh - 2))
kill "$other"
wait "$other" 2>/dev/null || true
xdotool windowactivate --sync "$game_window"

# Nearest-neighbour scaling shows only colours of the frame; a smoothing filter would blend
# thousands of new ones along every edge.
read -r fx fy fw fh <<<"$want_fs"
fs_colours=$(colours fullscreen "${fw}x${fh}+${fx}+${fy}")
window_colours=$(colours window "${ww}x${wh}+${wx}+${wy}")
awk -v f="$fs_colours" -v w="$window_colours" 'BEGIN { exit !(f < 3 * w && w < 3 * f) }' ||
  fail "scaling changed the colours: $fs_colours in full screen, $window_colours in a window"

xdotool key alt+Return
expect_window_rect Kvim3 "0 0 $dw $dh"
xdotool key Escape
sleep 1
xdotool key F10
expect_clean_exit "$game_pid"
keep_shots
echo "display modes on $desktop: full screen, window, pointer bands: ok"
