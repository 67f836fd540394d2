#!/bin/sh
# make_voice.sh CATALOGUE OUTDIR
# Speaks each line of CATALOGUE ("name.wav text to say") into OUTDIR/name.wav
# with espeak-ng, for the files that are missing or empty only: recordings that
# a hall puts in OUTDIR under a catalogue name are never overwritten. To make a
# file again after changing its text, delete it and run this again.
#
# Every file it makes sounds alike in a hall: with sox, the silence before and
# after the word is cut, and the word is brought to one loudness (RMS of
# TARGET_RMS dBFS, peaks below full scale), as 22050 Hz mono 16-bit PCM.
# OUTDIR/.made lists the files this script made, as it made them; a file
# listed there is made again when the way of making them changes (RECIPE),
# unless the hall has replaced it since.
set -eu

TARGET_RMS=-21.5
RECIPE="espeak-ng es-419; sox: trimmed, RMS $TARGET_RMS dBFS, 22050 Hz mono 16-bit"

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

need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "make_voice.sh: $1 is needed to make $outdir/$name (apt-get install $2)" >&2
  exit 1
}

# Speaks "$text" into $1, as espeak-ng says it.
speak() {
  if ! espeak-ng -v es-419 -w "$1" "$text"; then
    rm -f "$1"
    echo "make_voice.sh: espeak-ng could not make $outdir/$name" >&2
    exit 1
  fi
}

stamp="$outdir/.made"
newstamp="$outdir/.made.part"
# Folders made by an earlier version of this script have no list: there a
# file is the script's own when it is exactly what espeak-ng says.
first_list=no
[ -f "$stamp" ] || first_list=yes
old_recipe=""
[ -f "$stamp" ] && old_recipe=$(sed -n '1s/^recipe //p' "$stamp")
printf 'recipe %s\n' "$RECIPE" > "$newstamp"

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
      rm -f "$newstamp"
      echo "make_voice.sh: $catalogue:$lineno: '$name' is not a plain file name" >&2
      exit 1 ;;
    *.wav) ;;
    *)
      rm -f "$newstamp"
      echo "make_voice.sh: $catalogue:$lineno: '$name' does not end in .wav" >&2
      exit 1 ;;
  esac
  if [ -z "$text" ]; then
    rm -f "$newstamp"
    echo "make_voice.sh: $catalogue:$lineno: no text to say for $name" >&2
    exit 1
  fi

  target="$outdir/$name"
  # Written aside and moved in, so an interrupted run never leaves a cut-off
  # file that later runs would take for a finished one.
  raw="$outdir/.$name.raw"
  tmp="$outdir/.$name.part"
  if [ -s "$target" ]; then
    sum=$(cksum < "$target")
    if grep -qxF -- "$name $sum" "$stamp" 2>/dev/null; then
      if [ "$old_recipe" = "$RECIPE" ]; then
        printf '%s %s\n' "$name" "$sum" >> "$newstamp"
        continue
      fi
      # Made here the old way: made again below.
    elif [ "$first_list" = yes ]; then
      need espeak-ng espeak-ng
      speak "$raw"
      if ! cmp -s "$raw" "$target"; then
        rm -f "$raw"
        continue # the hall's own recording
      fi
    else
      continue # the hall's own recording
    fi
  fi

  need espeak-ng espeak-ng
  need sox sox
  [ -s "$raw" ] || speak "$raw"
  # Cut the silence at both ends, keep 10 ms before the word and 50 ms after
  # it, then bring the whole file to the one loudness. No dither: silence
  # stays silent.
  if ! sox -D "$raw" -r 22050 -c 1 -b 16 -e signed-integer "$tmp.wav" \
        silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse pad 0.01 0.05; then
    rm -f "$raw" "$tmp.wav"
    echo "make_voice.sh: sox could not trim $outdir/$name" >&2
    exit 1
  fi
  rms=$(sox "$tmp.wav" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }')
  gain=$(awk -v t="$TARGET_RMS" -v r="$rms" 'BEGIN { printf "%.2f", t - r }')
  if ! sox -D "$tmp.wav" -t wav "$tmp" gain "$gain"; then
    rm -f "$raw" "$tmp.wav" "$tmp"
    echo "make_voice.sh: sox could not set the loudness of $outdir/$name" >&2
    exit 1
  fi
  rm -f "$raw" "$tmp.wav"
  mv -f "$tmp" "$target"
  printf '%s %s\n' "$name" "$(cksum < "$target")" >> "$newstamp"
  made=$((made + 1))
done < "$catalogue"
mv -f "$newstamp" "$stamp"

if [ "$made" -gt 0 ]; then
  echo "make_voice.sh: made $made file(s) in $outdir"
fi
