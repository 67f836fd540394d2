#!/usr/bin/env bash
# The Debian package as CPack makes it: the program folder under
# /opt/zovev-quelva with its store shipped read-only, the desktop entry, the
# icon at the theme's sizes and the AppStream metadata, each passing its
# validator, and the dependencies that apt-get must pull in.
#
# tst_package.sh BUILD_DIR
set -euo pipefail

build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zovev-quelva_*_*.deb)
check "one package named zovev-quelva_<version>_<arch>.deb" test -f "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libpulse0 fonts-dejavu-core qt6-translations-l10n; do
  check "depends on $needed" has "$depends" "$needed"
done

listing=$(dpkg-deb -c "$deb")
check "the program under /opt" has "$listing" ' ./opt/zovev-quelva/zovev-quelva$'
check "the store shipped read-only" has "$listing" '^-r--r--r-- .* ./opt/zovev-quelva/db/zovev.db$'
check "the package's mark beside the program" has "$listing" ' ./opt/zovev-quelva/zovev-quelva.package$'
check "the sounds" has "$listing" ' ./opt/zovev-quelva/son/90.wav$'
check "the pictures" has "$listing" ' ./opt/zovev-quelva/img/zovev.svg$'
check "QtSvg, which draws them, in Depends" has "$(dpkg-deb -f "$deb" Depends)" 'libqt6svg6'

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
entry="$root/usr/share/applications/zovev-quelva.desktop"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "its command is the installed program" test -x "$root$exec_line"
check "its category is Game" grep -q '^Categories=Game;' "$entry"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
check "the metadata passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "the metadata launches the desktop entry" grep -q '<launchable type="desktop-id">zovev-quelva.desktop<' "$metainfo"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/zovev-quelva.png"
  check "the ${size} pixel icon" has "$(identify -format '%wx%h' "$icon" 2>&1)" "^${size}x${size}$"
done
check "the shipped store is empty" test "$(sqlite3 -readonly "$root/opt/zovev-quelva/db/zovev.db" 'SELECT COUNT(*) FROM juegos')" = 0

checks_done
