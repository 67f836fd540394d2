#!/bin/sh
# make_voice.sh CATALOGUE OUTDIR
# Speaks each line of CATALOGUE ("name.wav text to say") into OUTDIR/name.wav
# with espeak-ng, for the files that are missing or empty only: recordings that
# a hall puts in OUTDIR under a catalogue name are never overwritten. To make a
# file again after changing its text, delete it and run this again.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 CATALOGUE OUTDIR" >&2
  exit 2
fi
catalogue=$1
outdir=$2

if [ ! -r "$catalogue" ]; then
  echo "make_voice.sh: cannot read the catalogue $catalogue" >&2
  exit 1
fi
mkdir -p "$outdir"

espeak=""
made=0
lineno=0
cr=$(printf '\r')
while IFS= read -r line || [ -n "$line" ]; do
  lineno=$((lineno + 1))
  line=${line%"$cr"}
  # Leading blanks, then the name up to the first blank, then the text.
  line=${line#"${line%%[![:space:]]*}"}
  case $line in '' | '#'*) continue ;; esac
  name=${line%%[[:space:]]*}
  text=${line#"$name"}
  text=${text#"${text%%[![:space:]]*}"}
  case $name in
    */* | *\\* | .* | *[!A-Za-z0-9_.-]* | [!A-Za-z0-9]*)
      echo "make_voice.sh: $catalogue:$lineno: '$name' is not a plain file name" >&2
      exit 1 ;;
    *.wav) ;;
    *)
      echo "make_voice.sh: $catalogue:$lineno: '$name' does not end in .wav" >&2
      exit 1 ;;
  esac
  if [ -z "$text" ]; then
    echo "make_voice.sh: $catalogue:$lineno: no text to say for $name" >&2
    exit 1
  fi
  [ -s "$outdir/$name" ] && continue

  if [ -z "$espeak" ]; then
    espeak=$(command -v espeak-ng || true)
    if [ -z "$espeak" ]; then
      echo "make_voice.sh: espeak-ng is needed to make $outdir/$name (apt-get install espeak-ng)" >&2
      exit 1
    fi
  fi
  # Written aside and moved in, so an interrupted run never leaves a cut-off
  # file that later runs would take for a finished one.
  tmp="$outdir/.$name.part"
  if ! "$espeak" -v es-419 -w "$tmp" "$text"; then
    rm -f "$tmp"
    echo "make_voice.sh: espeak-ng could not make $outdir/$name" >&2
    exit 1
  fi
  mv -f "$tmp" "$outdir/$name"
  made=$((made + 1))
done < "$catalogue"

if [ "$made" -gt 0 ]; then
  echo "make_voice.sh: made $made file(s) in $outdir"
fi
