#!/usr/bin/env bash
# The guide's pictures come back the same from the script that makes them
# from the program: each committed picture equals, pixel for pixel, the one
# the script makes now. The script fixes what would change from run to run
# (the clock, the locale, the screen, the store, the pointer; see its head),
# so a difference is the program's windows or the guide having changed: run
# scripts/guide-pictures.sh docs/guia/img and look at the new pictures. Each
# picture the guide shows is committed, and each committed one is shown.
#
# tst_guidepictures.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail

source_dir=$1
program_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

committed="$source_dir/docs/guia/img"
"$source_dir/scripts/guide-pictures.sh" "$work/made" "$program_dir" >"$work/script.log" 2>&1 \
  || { cat "$work/script.log"; exit 1; }

shown=$(grep -o '](img/[^)]*)' "$source_dir/docs/guia/guia.md" | sed 's/^](img\///; s/)$//' | sort -u)
check "the guide shows pictures" test -n "$shown"
for picture in $shown; do
  check "$picture is committed" test -f "$committed/$picture"
done
for file in "$committed"/*.png; do
  picture=$(basename "$file")
  check "$picture is shown in the guide" has "$shown" "^$picture\$"
  if [ -f "$work/made/$picture" ]; then
    differing=$(compare -metric AE "$file" "$work/made/$picture" null: 2>&1 || true)
    check "$picture comes back the same from the program" equal "$differing" 0
  else
    check "the script makes $picture" false
  fi
done
size=$(du -cb "$committed"/*.png | tail -n 1 | cut -f1)
check "the pictures stay small (under 400 kB together)" test "$size" -lt 400000

checks_done
