#!/usr/bin/env bash
# Makes the pictures of the hall's guide (docs/guia/img) from the real
# program, on a private X server (Xvfb), driven with xdotool as an operator
# would drive it and captured window by window with ImageMagick's import.
#
#   scripts/guide-pictures.sh OUT_DIR [PROGRAM_DIR]
#
# PROGRAM_DIR is the program folder the build lays out (build/zovev-quelva by
# default); OUT_DIR receives the PNG files. To refresh the guide's pictures:
#
#   scripts/guide-pictures.sh docs/guia/img
#
# The same program on the same system gives the same pictures, pixel for
# pixel: the program runs on a copy of its folder with a store made here
# (the hall, its card series, three stored games and a game cut short at its
# 30th ball), on a clock fixed by faketime at 14/03/2026 21:30, in the C
# locale and UTC, at 96 dots per inch on a 1600 × 1000 screen, without sound
# files (a missing sound is silent) and with the pointer away from every
# window. Every picture is taken once the window shows what the last action
# changed and two captures in a row are the same, and never while a text
# field has the focus (its cursor blinks).
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  [ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [PROGRAM_DIR]" >&2; exit 2; }
  source_dir=$(cd "$(dirname "$0")/.." && pwd)
  out=$(mkdir -p "$1" && cd "$1" && pwd)
  program=$(cd "${2:-$source_dir/build/zovev-quelva}" && pwd)
  for tool in xvfb-run xdotool import convert compare sqlite3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96 -nolisten tcp" \
    bash "$0" --inside "$source_dir" "$out" "$program"
fi

source_dir=$2
out=$3
program=$4
work=$(mktemp -d)
running=()
cleanup() {
  for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_AUTO_SCREEN_SCALE_FACTOR=0 QT_ENABLE_HIGHDPI_SCALING=0
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE ZQ_CENTRAL ZQ_HOME
# The clock the program reads (libfaketime, loaded into the program itself);
# its timers keep the real one.
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
for candidate in /usr/lib/*/faketime/libfaketime.so.1; do
  [ -e "$candidate" ] && faketime_library=$candidate
done
[ -e "$faketime_library" ] || { echo "$0: libfaketime is missing (package faketime)" >&2; exit 1; }

# The program folder: the program, its pictures and the guide; no sounds.
folder="$work/sala"
mkdir -p "$folder/db"
cp "$program/zovev-quelva" "$program/zovev-cartones" "$folder/"
cp -r "$program/img" "$program/guia" "$folder/"
store="$folder/db/zovev.db"
sqlite3 -bail "$store" <"$source_dir/assets/db/schema.sql"
sqlite3 -bail "$store" <<'SQL'
INSERT INTO ajustes VALUES ('sala.nombre', 'Bingo La Estrella');
INSERT INTO ajustes VALUES ('sala.id', '6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b');
INSERT INTO series VALUES (1, '2026-03-10 18:00:00', 'Marzo', 10,
  X'5a51e7a20b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d6');
INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES (1, '2026-03-13', 120, 52, 180, 720, 300, 1200, 18, 52);
INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES (2, '2026-03-13', 95, 47, 142.5, 570, 237.5, 950, 21, 47);
INSERT INTO juegos(id_ju,fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) VALUES (3, '2026-03-14', 140, 55, 210, 840, 350, 1400, 16, 55);
INSERT INTO partida(id_ju,fec,vcar,cartones,trec,plin,pbin,pcaja,sincaja,linea,zovev,caja,lgana) VALUES (4, '2026-03-14', 10, 60, 600, 15, 60, 25, 0, 90, 360, 150, 0);
INSERT INTO partida_ventas VALUES (1, 1, 60);
INSERT INTO ajustes VALUES ('sesion.operador', 'Ana Ruiz');
INSERT INTO ajustes VALUES ('bote.porcentaje', '5');
INSERT INTO ajustes VALUES ('bote.bolas', '40');
INSERT INTO ajustes VALUES ('bote.tope', '1000.00');
INSERT INTO bote_movimientos(momento,id_ju,tipo,importe,motivo) VALUES ('2026-03-13 20:00:00', NULL, 'AJUSTE', 250, 'Bote de apertura');
INSERT INTO programa(orden,nombre,precio,reparto,plin,pbin,pcaja,linea,zovev,bote) VALUES (1, 'Primera', 5, 'PORCENTAJE', 15, 60, 25, 0, 0, 'SI');
INSERT INTO programa(orden,nombre,precio,reparto,plin,pbin,pcaja,linea,zovev,bote) VALUES (2, 'Segunda', 5, 'PORCENTAJE', 15, 60, 25, 0, 0, 'SI');
INSERT INTO programa(orden,nombre,precio,reparto,plin,pbin,pcaja,linea,zovev,bote) VALUES (3, 'Especial', 10, 'FIJO', 0, 0, 0, 200, 800, 'SI');
SQL

# Card 1 of the series, as the program makes it again from the series' key.
card_csv=$("$folder/zovev-cartones" csv --serie 1 --tiras 1-1 --salida "$work/tira.csv" --base "$store" >/dev/null \
  && sed -n 2p "$work/tira.csv" | tr -d '\r')
card=$(awk -F, '{ printf "%d-%06d-%s", $1, $2, $3 }' <<<"$card_csv")
# The game cut short: 30 balls in a fixed order, among them the five numbers
# of the card's first row, the last of them the 30th ball.
awk -F, -v fixed="7 62 33 18 85 41 3 56 90 24 69 12 77 38 50 9 81 27 64 45 1 72 30 58 15 87 36 66 20 49 5 79 43 11" '
  {
    n = 0
    for (i = 4; i <= 12; i++) if ($i != 0) row[++n] = $i
    for (i = 1; i <= 5; i++) inrow[row[i]] = 1
    split(fixed, order, " ")
    count = 0
    for (i = 1; count < 25; i++) if (!(order[i] in inrow)) balls[++count] = order[i]
    # the row comes out at the 4th, 10th, 17th, 23rd and 30th balls
    split("4 10 17 23 30", at, " ")
    k = 0; m = 0
    for (p = 1; p <= 30; p++) {
      if (p == at[k + 1]) print p, row[++k]
      else print p, balls[++m]
    }
  }' <<<"$card_csv" | while read -r nro bola; do
  echo "INSERT INTO temp VALUES ($nro, $bola);"
done | sqlite3 -bail "$store"
cp "$store" "$work/store.db"

# Runs until the window whose title matches the pattern is shown; its id.
window() {
  xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# Runs until no window whose title matches the pattern is shown.
gone() {
  local tries=0
  while xdotool search --onlyvisible --name "$1" >/dev/null; do
    sleep 0.1
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "the window $1 stays open" >&2; exit 1; }
  done
}

# Writes what a window shows now.
snapshot() {
  import -window "$1" "$2"
}

# Waits until the window shows something else than the snapshot `before`
# (what an action changes is painted at once, after the action), then until
# it looks the same in two captures in a row and is not blank, and writes
# it, no wider than 720 pixels and in at most 256 colours.
capture() {
  local id=$1 name=$2 before=${3:-} previous="$work/previous.png" current="$work/current.png" tries=0
  xdotool mousemove 1599 999
  if [ -n "$before" ]; then
    while [ "$(import -window "$id" "$previous" && compare -metric AE "$before" "$previous" null: 2>&1 || true)" = 0 ]; do
      sleep 0.1
      tries=$((tries + 1))
      [ "$tries" -lt 300 ] || { echo "$name: the window does not change" >&2; exit 1; }
    done
  else
    import -window "$id" "$previous"
  fi
  while :; do
    sleep 0.3
    import -window "$id" "$current"
    if [ "$(compare -metric AE "$previous" "$current" null: 2>&1 || true)" = 0 ] \
      && [ "$(convert "$current" -format '%[fx:standard_deviation > 0]' info:)" = 1 ]; then
      break
    fi
    mv "$current" "$previous"
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "$name: the window does not settle" >&2; exit 1; }
  done
  convert "$current" -resize '720x>' -dither None -colors 256 -strip \
    -define png:exclude-chunks=date,time,tIME "$out/$name"
  echo "$out/$name"
}

# Runs until the window's size is no longer `size` (a dialog that grows).
resized() {
  local tries=0
  while [ "$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p')" = "$2" ]; do
    sleep 0.1
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "the window $1 keeps its size" >&2; exit 1; }
  done
}

size_of() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

# Clicks at a point of a window (the point of the form's layout).
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

key() {
  local id=$1
  shift
  xdotool windowfocus "$id" key --clearmodifiers "$@"
}

start_program() {
  LD_PRELOAD=$faketime_library FAKETIME='@2026-03-14 21:30:00' FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$folder/zovev-quelva" >>"$work/program.log" 2>&1 &
  running+=($!)
}

stop_program() {
  kill "${running[-1]}"
  wait "${running[-1]}" 2>/dev/null || true
  unset 'running[-1]'
}

# First evening: the game cut short is left, the cash report, a new game's
# cards and the settings.
start_program
question=$(window '^Juego interrumpido$')
key "$question" alt+n
gone '^Juego interrumpido$'
main=$(window '^Video Zovev Quelva')
click "$main" 920 558 # Ver Caja
caja=$(window '^CAJA - ')
xdotool type --delay 20 '13/03/2026'
key "$caja" Tab
xdotool type --delay 20 '14/03/2026'
capture "$caja" caja.png >/dev/null # the dates typed
snapshot "$caja" "$work/dates.png"
click "$caja" 404 51 # Localizar
capture "$caja" caja.png "$work/dates.png"
key "$caja" Escape
gone '^CAJA - '
click "$main" 120 558 # Nuevo
click "$main" 808 558 # Generar
cards=$(window '^Cartones$')
capture "$cards" cartones.png
key "$cards" Escape
gone '^Cartones$'
key "$main" F2
settings=$(window '^Ajustes - ')
snapshot "$settings" "$work/settings.png"
key "$settings" shift+Tab
capture "$settings" ajustes.png "$work/settings.png"
key "$settings" Escape
gone '^Ajustes - '
key "$main" F3
programme=$(window '^Programa de la sesión - ')
capture "$programme" programa.png
key "$programme" Escape
gone '^Programa de la sesión - '
stop_program

# Second evening: the game cut short is taken up, the hall's screen, a line
# claimed with the card that has it, and the guide.
cp "$work/store.db" "$store"
start_program
question=$(window '^Juego interrumpido$')
capture "$question" interrumpido.png
main=$(window '^Video Zovev Quelva')
snapshot "$main" "$work/main.png"
key "$question" alt+s
gone '^Juego interrumpido$'
capture "$main" principal.png "$work/main.png"
key "$main" F11
hall=$(window '^Zovev Quelva - Sala$')
capture "$hall" sala.png
key "$main" F11
gone '^Zovev Quelva - Sala$'
click "$main" 352 558 # LINEA!
claim=$(window '^Se ha cantado LINEA!$')
size=$(size_of "$claim")
xdotool type --delay 20 "$card"
key "$claim" Return
resized "$claim" "$size"
capture "$claim" reclamo.png >/dev/null # the card checked
snapshot "$claim" "$work/checked.png"
key "$claim" Tab
capture "$claim" reclamo.png "$work/checked.png"
key "$claim" Escape
gone '^Se ha cantado LINEA!$'
key "$main" F1
guide=$(window '^Guía de Zovev Quelva$')
capture "$guide" guia.png
stop_program
