#!/usr/bin/env bash
# Each command-line tool, and the program itself, answers --help and
# --version in Spanish on a system set up in English: Qt's own words of the
# parser ("Uso:", "Opciones:", the help options) too, with examples and a
# pointer to its manual page. The program answers without a display: it
# opens no window for it.
#
# tst_toolhelp.sh PROGRAM_DIR VERSION
set -euo pipefail

program_dir=$1
version=$2

source "$(dirname "$0")/checks.sh"

# The program is run where a window could not be opened (the tools draw
# offscreen by themselves).
run() {
  if [ "$tool" = zovev-quelva ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"
  else
    "$@"
  fi
}
for tool in zovev-cartones zovev-central zovev-fairness zovev-sesion zovev-quelva; do
  help=$(LC_ALL=C LANG=C LANGUAGE=en run "$program_dir/$tool" --help 2>/dev/null)
  check "$tool --help: Uso" has "$help" "^Uso: "
  check "$tool --help: Opciones" has "$help" "^Opciones:"
  check "$tool --help: its help option in Spanish" has "$help" "--help  *Muestra esta ayuda"
  check "$tool --help: its version option in Spanish" has "$help" "--version  *Muestra la información de versión"
  check "$tool --help: examples" has "$help" "^Ejemplos:"
  check "$tool --help: an example of its own" has "$help" "^  $tool "
  check "$tool --help: its manual page" has "$help" "man $tool"
  check "$tool --help: no English of Qt's" bash -c '! grep -E "Usage:|Options:|Displays" <<<"$1"' _ "$help"
  check "$tool --version" equal "$(LC_ALL=C run "$program_dir/$tool" --version 2>/dev/null)" "$tool $version"
done

checks_done
