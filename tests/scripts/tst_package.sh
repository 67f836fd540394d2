#!/usr/bin/env bash
# The Debian package as CPack makes it: the program folder under
# /usr/lib/zovev-quelva with its store shipped read-only and the hall's guide,
# the commands on the path, the manual pages in Spanish and English (each
# rendered by man), the desktop entry, the icon at the theme's sizes and the
# AppStream metadata, each passing its validator, lintian reporting no error
# and only the warnings the README names, the description in both languages
# and the dependencies that apt-get must pull in.
#
# tst_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zovev-quelva_*_*.deb)
check "one package named zovev-quelva_<version>_<arch>.deb" test -f "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libpulse0 libzint fonts-dejavu-core qt6-translations-l10n; do
  check "depends on $needed" has "$depends" "$needed"
done

listing=$(dpkg-deb -c "$deb")
folder=./usr/lib/zovev-quelva
check "the program under /usr/lib" has "$listing" " $folder/zovev-quelva\$"
check "the store shipped read-only" has "$listing" "^-r--r--r-- .* $folder/db/zovev.db\$"
check "the package's mark beside the program" has "$listing" " $folder/zovev-quelva.package\$"
check "the sounds" has "$listing" " $folder/son/90.wav\$"
check "the pictures" has "$listing" " $folder/img/zovev.svg\$"
check "QtSvg, which draws them, in Depends" has "$(dpkg-deb -f "$deb" Depends)" 'libqt6svg6'
check "the guide" has "$listing" " $folder/guia/guia.md\$"
check "the guide's pictures" has "$listing" " $folder/guia/img/principal.png\$"
check "the program among the games" has "$listing" " ./usr/games/zovev-quelva -> ../lib/zovev-quelva/zovev-quelva\$"
for tool in zovev-cartones zovev-central zovev-fairness zovev-sesion; do
  check "$tool on the path" has "$listing" " ./usr/bin/$tool -> ../lib/zovev-quelva/$tool\$"
done
check "the copyright file" has "$listing" " ./usr/share/doc/zovev-quelva/copyright\$"

description=$(dpkg-deb -f "$deb" Description)
check "the description in English" has "$description" "The interface and the"
check "the description in Spanish" has "$description" "La interfaz y la guía"

# Lintian: no error, and each warning left is one the README names and
# explains (under "Debian's checks").
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
check "lintian finds no error (and runs)" equal "$lintian_status" 0
check "lintian names no error" bash -c "! grep '^E: ' '$work/lintian.log'"
[ "$failures" -eq 0 ] || cat "$work/lintian.log"
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$work/lintian.log" | sort -u); do
  check "the lintian warning $tag is named in the README" grep -q -F "\`$tag\`" "$source_dir/README.md"
done

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
# What the first paint does not need is opened when first wanted, or never.
needed_libraries=$(objdump -p "$root/usr/lib/zovev-quelva/zovev-quelva" | sed -n 's/^ *NEEDED *//p')
for later in libpq libpulse libzint libQt6Multimedia; do
  check "the program starts without $later" test -z "$(grep -- "$later" <<<"$needed_libraries")"
done
entry="$root/usr/share/applications/zovev-quelva.desktop"
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "its command is the installed program" test -x "$root$exec_line"
check "its category is Game" grep -q '^Categories=Game;' "$entry"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
check "the metadata passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "the metadata launches the desktop entry" grep -q '<launchable type="desktop-id">zovev-quelva.desktop<' "$metainfo"
check "the metadata's identifier is the project's own" \
  grep -q '<id>io.github.zovevquelva.ZovevQuelva</id>' "$metainfo"
check "the metadata's summary in Spanish too" grep -q '<summary xml:lang="es">' "$metainfo"

# Each manual page, Spanish and English, renders without a complaint.
for page in man6/zovev-quelva.6 man1/zovev-cartones.1 man1/zovev-central.1 man1/zovev-fairness.1 man1/zovev-sesion.1; do
  for language in "" es/; do
    file="$root/usr/share/man/$language$page.gz"
    name=$(basename "$page" | cut -d. -f1)
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$work/man.err" || true)
    check "man -l renders ${language:-en/}$page" has "$rendered" "^ *$name "
    check "man -l says nothing of ${language:-en/}$page" test ! -s "$work/man.err"
  done
done
check "the Spanish page is Spanish" has "$(LC_ALL=C.UTF-8 man -l "$root/usr/share/man/es/man1/zovev-cartones.1.gz")" "EJEMPLOS"
check "the English page is English" has "$(LC_ALL=C.UTF-8 man -l "$root/usr/share/man/man1/zovev-cartones.1.gz")" "EXAMPLES"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/zovev-quelva.png"
  check "the ${size} pixel icon" has "$(identify -format '%wx%h' "$icon" 2>&1)" "^${size}x${size}$"
done
check "the shipped store is empty" test "$(sqlite3 -readonly "$root/usr/lib/zovev-quelva/db/zovev.db" 'SELECT COUNT(*) FROM juegos')" = 0

checks_done
