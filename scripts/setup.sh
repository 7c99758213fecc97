#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, testing and running the project.
set -euo pipefail
# The dialogs draw with Liberation Sans (fonts-liberation2); fonts-wine holds a free copy of
# the design's own dialog font, MS Sans Serif, against whose widths the tests measure captions.
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libcairo2-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2 fonts-wine libpng-dev
  zlib1g-dev libfreetype-dev
  libgdal-dev gdal-bin
  qt6-base-dev qt6-qpa-plugins xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages (install them as root): ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
