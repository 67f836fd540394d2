#!/usr/bin/env bash
# The program folder outside the build: laid out by scripts/layout.sh (what
# run.sh does) and by "cmake --install", it keeps every stored game and every
# recording through rebuilds and through "rm -rf build".
#
# tst_homefolder.sh SOURCE_DIR BUILD_DIR PROGRAM_DIR
# Works in a temporary folder only: HOME is pointed there too.
set -euo pipefail

source_dir=$1
build_dir=$2
program_dir=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

source "$(dirname "$0")/checks.sh"
games() { sqlite3 "$1" "SELECT COUNT(*) FROM juegos"; }
store_game() { sqlite3 "$1" "INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES('2026-12-15',100,40,50,187.5,12.5,250,9,40)"; }
same_file() { cmp -s "$1" "$2"; }

# A build of its own to delete: a copy of the program folder the build made,
# with a store from the schema holding one game played from the build.
fake_build() {
  rm -rf "$work/build"
  mkdir -p "$work/build/zovev-quelva/db"
  cp "$program_dir"/zovev-* "$work/build/zovev-quelva/"
  cp -r "$program_dir/img" "$program_dir/son" "$work/build/zovev-quelva/"
  sqlite3 "$work/build/zovev-quelva/db/zovev.db" < "$source_dir/assets/db/schema.sql"
}

home="$work/sala/bingo" # a ZQ_HOME of the hall's choosing
fake_build
store_game "$work/build/zovev-quelva/db/zovev.db"
"$source_dir/scripts/layout.sh" "$home" "$work/build/zovev-quelva" >/dev/null

check "the program is laid out" test -x "$home/zovev-quelva"
check "the pictures are laid out" test -s "$home/img/zovev.svg"
for tool in zovev-cartones zovev-central zovev-fairness zovev-sesion; do
  check "$tool is laid out beside the program" test -x "$home/$tool"
done
check "every sound is laid out" equal "$(ls "$home/son" | grep -c '\.wav$')" 98
check "the games played from the build carry over" equal "$(games "$home/db/zovev.db")" 1
check "the store may be written" test -w "$home/db/zovev.db"

# The hall plays, records its own voice for 7 and loses 8.
store_game "$home/db/zovev.db"
printf 'grabación de la sala' > "$home/son/7.wav"
rm "$home/son/8.wav"

# A rebuild: a new program and a new picture, a build store with other games.
fake_build
printf 'x' >> "$work/build/zovev-quelva/zovev-quelva"
printf '<!-- x -->' >> "$work/build/zovev-quelva/img/zovev.svg"
store_game "$work/build/zovev-quelva/db/zovev.db"
store_game "$work/build/zovev-quelva/db/zovev.db"
store_game "$work/build/zovev-quelva/db/zovev.db"
"$source_dir/scripts/layout.sh" "$home" "$work/build/zovev-quelva" >/dev/null

check "a rebuild updates the program" same_file "$home/zovev-quelva" "$work/build/zovev-quelva/zovev-quelva"
check "a rebuild updates the pictures" same_file "$home/img/zovev.svg" "$work/build/zovev-quelva/img/zovev.svg"
check "a rebuild keeps the store" equal "$(games "$home/db/zovev.db")" 2
check "a rebuild keeps a recording" equal "$(cat "$home/son/7.wav")" 'grabación de la sala'
check "a rebuild brings back a lost sound" same_file "$home/son/8.wav" "$program_dir/son/8.wav"

rm -rf "$work/build"
check "rm -rf build leaves the store" equal "$(games "$home/db/zovev.db")" 2
check "rm -rf build leaves the program" test -x "$home/zovev-quelva"
fake_build
"$source_dir/scripts/layout.sh" "$home" "$work/build/zovev-quelva" >/dev/null
check "a fresh build finds every game" equal "$(games "$home/db/zovev.db")" 2

# The default place is ~/zovev-quelva; run.sh names it when ZQ_HOME is unset.
check "run.sh lays out ZQ_HOME or ~/zovev-quelva" grep -q 'home=${ZQ_HOME:-$HOME/zovev-quelva}' "$source_dir/run.sh"

# "cmake --install" lays out the same folder under a prefix, as before, and
# nothing of the package's desktop files.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
installed="$work/prefix/zovev-quelva"
check "install lays out the program" test -x "$installed/zovev-quelva"
check "install makes an empty store" equal "$(games "$installed/db/zovev.db")" 0
check "the installed store may be written" test -w "$installed/db/zovev.db"
check "install lays out no package mark: the folder stays the store's place" test ! -e "$installed/zovev-quelva.package"
check "install lays out every sound" equal "$(ls "$installed/son" | grep -c '\.wav$')" 98
store_game "$installed/db/zovev.db"
printf 'grabación' > "$installed/son/1.wav"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
check "installing again keeps the store" equal "$(games "$installed/db/zovev.db")" 1
check "installing again keeps a recording" equal "$(cat "$installed/son/1.wav")" 'grabación'
check "install adds no desktop files" test ! -e "$work/prefix/usr"

checks_done
