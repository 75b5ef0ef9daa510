#!/usr/bin/env bash
# The Debian package, made by CPack from the install rules: its name, its contents, the
# dependencies dpkg-shlibdeps computed, its AppStream and menu files, and lintian's verdict:
# no error, and every warning explained in the README.
# Usage: package.sh BUILD_DIR README
set -euo pipefail
build=$1
readme=$2
source "$(dirname "$0")/x_desktop.sh"

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
debs=("$work"/out/kvim3_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kvim3 package: $(ls "$work/out")"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "kvim3_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"

dpkg-deb -c "$deb" >"$work/listing"
awk '{ print $6 }' "$work/listing" | sed 's|^\./|/|' >"$work/contents"
expect_file() { grep -qx "$1" "$work/contents" || fail "the package lacks $1"; }
for f in /usr/bin/kvim3 /usr/games/kvim3 /usr/libexec/kvim3/kvim3 /usr/share/applications/kvim3.desktop \
         /usr/share/icons/hicolor/scalable/apps/kvim3.svg /usr/share/man/man6/kvim3.6.gz \
         /usr/share/doc/kvim3/copyright /usr/share/doc/kvim3/changelog.gz; do
  expect_file "$f"
done
for f in $(data_files); do expect_file "/usr/share/kvim3/$f"; done
grep -qx '/usr/share/metainfo/.*\.metainfo\.xml' "$work/contents" || fail "the package has no AppStream file"
grep -q ' ./usr/games/kvim3 -> ../bin/kvim3$' "$work/listing" || fail "/usr/games/kvim3 does not lead to the launcher"

# Computed from the libraries the game links, with their versions, and the font by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in 'libsdl2-2.0-0 (>= ' 'libsdl2-ttf-2.0-0 (>= ' 'libc6 (>= ' 'libstdc++6 (>= ' 'fonts-dejavu-core'; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks '$dep': $depends"
done

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.log")"
desktop-file-validate "$work/root/usr/share/applications/kvim3.desktop" ||
  fail "the menu entry is not valid"
grep -qx 'Exec="/usr/bin/kvim3"' "$work/root/usr/share/applications/kvim3.desktop" ||
  fail "the menu entry does not start /usr/bin/kvim3"

lintian "$deb" >"$work/lintian.log" 2>&1 || true
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors: $(cat "$work/lintian.log")"
for tag in $(awk '/^W: / { print $3 }' "$work/lintian.log" | sort -u); do
  grep -q "$tag" "$readme" || fail "lintian's warning $tag is not explained in the README"
done
echo "Debian package $(basename "$deb"): contents, dependencies, lintian: ok"
