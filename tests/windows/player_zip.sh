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
x86_64-w64-mingw32-objdump -h "$game/kvim3.exe" | grep -q '\.rsrc' || fail "kvim3.exe has no resources"
echo "$name.zip: $(stat -c %s "$zip") bytes; kvim3.exe $(stat -c %s "$game/kvim3.exe") bytes"
