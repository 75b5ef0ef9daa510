#!/usr/bin/env bash
# The game window's icon: _NET_WM_ICON lists the game's SVG icon at 16, 32, 48, 64 and 128
# pixels, and each is that artwork (the same pixels as rsvg-convert renders now).
# Usage: window_icon.sh GAME DATA_DIR SVG
set -euo pipefail
game=$1
data=$2
svg=$3
source "$(dirname "$0")/x_desktop.sh"
start_desktop 1024x768
export SDL_AUDIODRIVER=dummy

start_game "$game" "$data"
window=$(find_window '^Kvim3$')
# One number a line: width, height, then width * height pixels 0xAARRGGBB, for each size.
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*=//' | tr ',' '\n' |
  tr -d ' ' | sed '/^$/d' >"$work/icon.txt"
[ -s "$work/icon.txt" ] || fail "the window has no _NET_WM_ICON"
sizes=$(awk 'skip > 0 { skip--; next } { w = $1; getline; printf "%s%dx%d", sep, w, $1; sep = " ";
                                          skip = w * $1 }' "$work/icon.txt")
[ "$sizes" = "16x16 32x32 48x48 64x64 128x128" ] || fail "the icon's sizes are '$sizes'"

for size in 16 32 48 64 128; do
  # The pixels of this size from the property, and from the SVG rendered here.
  awk -v want="$size" 'skip > 0 { skip--; if (take) print; next }
                       { w = $1; getline; take = (w == want); skip = w * $1 }' \
    "$work/icon.txt" >"$work/shown-$size.txt"
  rsvg-convert -w "$size" -h "$size" "$svg" | convert png:- -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$work/svg-$size.txt"
  cmp -s "$work/shown-$size.txt" "$work/svg-$size.txt" ||
    fail "the ${size}x$size icon differs from $svg rendered at that size"
done
# Not an empty picture: the artwork has opaque pixels of several colours.
colours=$(awk '$1 >= 4278190080' "$work/shown-32.txt" | sort -u | wc -l)
[ "$colours" -ge 8 ] || fail "the 32x32 icon has only $colours opaque colours"

echo "window icon: 5 sizes of $svg: ok"
