#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder outside the
# build (~/zovev-quelva, or the folder named by ZQ_HOME) and starts the caller
# from there: the hall's store never lives in build/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
home=${ZQ_HOME:-$HOME/zovev-quelva}
scripts/layout.sh "$home"
exec "$home/zovev-quelva"
