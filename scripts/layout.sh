#!/usr/bin/env bash
# layout.sh FOLDER [BUILT]
# Lays out or updates the program folder FOLDER from the folder the build
# made, BUILT (build/zovev-quelva by default): the program and its pictures
# are replaced; the store and the hall's recordings are kept. A FOLDER without
# a store receives a copy of BUILT's, so games played from the build before
# carry over. run.sh calls it with ~/zovev-quelva or $ZQ_HOME.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 FOLDER [BUILT]" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
to=$1
from=${2:-$source_dir/build/zovev-quelva}

if [ ! -x "$from/zovev-quelva" ]; then
  echo "layout.sh: no program in $from: build first" >&2
  exit 1
fi
cmake -DZQ_FROM="$from" -DZQ_TO="$to" \
      -DZQ_SQLITE3="$(command -v sqlite3)" \
      -DZQ_SCHEMA="$source_dir/assets/db/schema.sql" \
      -DZQ_SON_CATALOGUE="$source_dir/assets/son/catalogue.txt" \
      -DZQ_STORE_FROM="$from/db/zovev.db" \
      -P "$source_dir/assets/layout.cmake"
