#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  cmake make g++ googletest
  g++-mingw-w64-x86-64 wine wine64
  xvfb xdotool imagemagick fonts-liberation fonts-wine x11-utils
  clang libclang-rt-14-dev
  zlib1g-dev libssl-dev libz-mingw-w64-dev zip unzip p7zip-full osslsigncode openssl time gnuplot-nox
  python3-jsonschema python3-yaml
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
