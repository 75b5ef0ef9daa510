#!/usr/bin/env bash
# An install into a temporary prefix, started through its launcher from another folder: the
# game runs in the player's folder under $XDG_DATA_HOME (or ~/.local/share) with links to the
# installed data, and the menu entry and icon lie where freedesktop desktops look.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/x_desktop.sh"
prefix="$work/the prefix"  # a space, as a user's folder may have
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

for f in bin/kvim3 libexec/kvim3/kvim3; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in $(data_files); do
  cmp -s "$prefix/share/kvim3/$f" "$build/data/$f" || fail "share/kvim3/$f is not the generated file"
done
desktop=$prefix/share/applications/kvim3.desktop
[ -f "$desktop" ] || fail "no menu entry in share/applications"
grep -qx "Exec=\"$prefix/bin/kvim3\"" "$desktop" || fail "the menu entry does not start the launcher: $(grep Exec "$desktop")"
grep -qx 'Icon=kvim3' "$desktop" || fail "the menu entry names no icon"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/kvim3.svg" || fail "no icon in the hicolor theme"

# Without a display the launcher still prepares the default folder, and the game says why it
# cannot start.
mkdir "$work/home" "$work/elsewhere"
status=0
(cd "$work/elsewhere" && env -u DISPLAY -u XDG_DATA_HOME -u WAYLAND_DISPLAY HOME="$work/home" \
   "$prefix/bin/kvim3") >"$work/nodisplay.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the game reported success without a display"
grep -q 'display' "$work/nodisplay.log" || fail "no clear message without a display: $(cat "$work/nodisplay.log")"
[ "$(readlink "$work/home/.local/share/kvim3/gfx")" = "$prefix/bin/../share/kvim3/gfx" ] ||
  fail "~/.local/share/kvim3/gfx does not lead to the installed data"

# On a display, through a relative path to the launcher, from another folder.
start_desktop 1280x720
export SDL_AUDIODRIVER=dummy
folder=$work/xdg/kvim3
cd "$work/elsewhere"
XDG_DATA_HOME="$work/xdg" "../the prefix/bin/kvim3" >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
find_window '^Kvim3$' >/dev/null
expect_window_rect Kvim3 "0 0 1280 720"
expect_active Kvim3
for entry in $(data_entries); do
  [ -L "$folder/$entry" ] && [ -e "$folder/$entry" ] || fail "$folder/$entry is not a working link"
done
[ "$(readlink -f "/proc/$game_pid/cwd")" = "$(readlink -f "$folder")" ] ||
  fail "the game runs in $(readlink -f "/proc/$game_pid/cwd"), not in $folder"
[ "$(readlink -f "/proc/$game_pid/exe")" = "$(readlink -f "$prefix/libexec/kvim3/kvim3")" ] ||
  fail "the launcher did not start the installed game"
wait_for_menu
xdotool keydown F10; sleep 0.3; xdotool keyup F10
expect_clean_exit "$game_pid"
echo "install into a prefix, started through the launcher: ok"
