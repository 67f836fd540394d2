#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages that are missing,
# then configures and builds into build/. Sourced, not run.
set -euo pipefail

ZQ_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libfontconfig-dev
  libqt6sql6-sqlite libsqlite3-dev sqlite3
  espeak-ng sox fonts-dejavu-core fonts-liberation
  pulseaudio pulseaudio-utils libpulse-dev
  xvfb xauth imagemagick xdotool faketime
  dpkg-dev desktop-file-utils appstream lintian man-db groff-base
  poppler-utils
  qt6-translations-l10n
  libzint-dev zbar-tools
  libqt6sql6-psql postgresql libpq-dev
)

zq_install_missing() {
  local missing=()
  for p in "${ZQ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

zq_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs"
}

zq_install_missing
zq_build
