#!/usr/bin/env bash
# Packs the player's zip (cpack -G ZIP) into a scratch folder and checks it: one folder named
# like the zip, holding kvim3.exe, every data file where game/data_files.txt puts it, the text
# for players and the licences; and kvim3.exe needs no DLL but Windows' own (those of
# system32 in a fresh Wine prefix).
#   player_zip.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kvim3-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "player_zip.sh: $*" >&2; exit 1; }

name=kvim3-$version-win64
(cd "$build" && cpack -G ZIP -B "$work/pack" >"$work/cpack.log") || fail "cpack failed: $(cat "$work/cpack.log")"
zip=$work/pack/$name.zip
[ -f "$zip" ] || fail "no $name.zip: $(ls "$work/pack")"
unzip -q "$zip" -d "$work/unpacked"
[ "$(ls "$work/unpacked")" = "$name" ] || fail "the zip holds $(ls "$work/unpacked"), not one folder $name"
game=$work/unpacked/$name

expected=$( (echo kvim3.exe README.txt LICENSE.txt DejaVu-LICENSE.txt | tr ' ' '\n'
             awk '!/^#/ && NF { print $2 }' "$here/../../game/data_files.txt") | sort)
actual=$(cd "$game" && find . -type f | sed 's|^\./||' | sort)
[ "$expected" = "$actual" ] || fail "the zip's files differ from what it should hold:
$(diff <(echo "$expected") <(echo "$actual"))"
grep -q 'Frags.frg' "$game/README.txt" || fail "README.txt does not say where the score is kept"
grep -q $'\r$' "$game/README.txt" || fail "README.txt has no CR LF line ends"

system32=${WINEPREFIX:-$here/../../build-windows/wine}/drive_c/windows/system32
[ -d "$system32" ] || fail "no Wine prefix at $system32 to compare with"
for dll in $(x86_64-w64-mingw32-objdump -p "$game/kvim3.exe" | sed -n 's/^\s*DLL Name: //p'); do
  [ -e "$system32/${dll,,}" ] || fail "kvim3.exe needs $dll, which is not Windows' own"
done
# Its resources: an icon (its group, 14, and images, 3) and the version information (16),
# whose numbers are the project's.
types=$(x86_64-w64-mingw32-objdump -p "$game/kvim3.exe" |
  awk '/Type Table/ { t = 1 } t && /^[0-9a-f]+   Entry: ID:/ { sub(/,$/, "", $4); print $4 }' |
  sort -u | tr '\n' ' ')
for type in 0x000003 0x00000e 0x000010; do
  [[ " $types" == *" $type "* ]] || fail "kvim3.exe has no resource of type $type (it has: $types)"
done
exe_version=$(python3 - "$game/kvim3.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(struct.pack('<I', 0xFEEF04BD))  # VS_FIXEDFILEINFO
ms, ls = struct.unpack_from('<II', data, at + 8)
print('%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16) if at >= 0 else 'none')
PY
)
[ "$exe_version" = "$version" ] || fail "kvim3.exe's version information says $exe_version, not $version"
echo "$name.zip: $(stat -c %s "$zip") bytes; kvim3.exe $(stat -c %s "$game/kvim3.exe") bytes"
