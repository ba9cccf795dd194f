#!/usr/bin/env bash
# Installs the Debian packages Orvex needs to build, test and run.
# Quick when everything is already present: dpkg is asked first, apt only for what is missing.
# `install-deps.sh bench` adds what the benchmarks need beyond that (an X server without a
# screen, for timing the SDL backend's main loop, and matplotlib for the charts).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev          # window, keyboard, audio, text rendering
  libpng-dev                           # PNG screenshots and frame capture
  libxxhash-dev                        # frame hashes (its header-only form: nothing is linked)
  libx11-dev                           # a clean end when the X server goes away
  libopenmpt-dev                       # tracker module decoding for the npmod32 plug-in
  libvorbis-dev                        # OGG Vorbis sounds and music (the tests encode with it too)
  fontconfig libfontconfig-dev fonts-dejavu-core   # finding the text font
  libpugixml-dev nlohmann-json3-dev    # Tiled maps: XML (.tmx, .tsx, .tx) and JSON (.tmj, .tsj)
  zlib1g-dev libzstd-dev               # Tiled layer data: zlib, gzip and zstd compression
  libgtest-dev libbenchmark-dev        # tests and benchmarks
  tiled                                # tmxrasterizer: Tiled's own drawing of a map, to compare with
  doxygen                              # the API reference (make docs) and its warning check
)
# `install-deps.sh check` (make check, CI) and `install-deps.sh fuzz` add clang and its
# sanitizer and libFuzzer runtimes (libclang-rt-dev follows the default clang's version):
# the clang and sanitizer builds of scripts/check.sh and the libFuzzer target of tests/fuzz
# (configure with CXX=clang++) need them.
if [ "${1:-}" = "check" ] || [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi
# The format and tidy legs of `make check`; python3 runs scripts/tidy.py.
if [ "${1:-}" = "check" ]; then
  PACKAGES+=(clang-format clang-tidy python3)
fi

if [ "${1:-}" = "bench" ]; then
  PACKAGES+=(xvfb python3-matplotlib)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
