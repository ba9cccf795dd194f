#!/usr/bin/env bash
# Installs the Debian packages Orvex needs to build, test and run.
# Quick when everything is already present: dpkg is asked first, apt only for what is missing.
# `install-deps.sh bench` adds what the benchmarks need beyond that (an X server without a
# screen, for timing the SDL backend's main loop, and matplotlib for the charts).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  lld                                  # the second linker a game's own main is refused by
  meson ninja-build                    # the installed engine built by a meson project (tests/consumer)
  libsdl2-dev libsdl2-ttf-dev          # window, keyboard, audio, text rendering
  libpng-dev                           # PNG screenshots and frame capture
  libxxhash-dev                        # frame hashes (its header-only form: nothing is linked)
  libx11-dev                           # a clean end when the X server goes away
  libopenmpt-dev                       # tracker module decoding for the npmod32 plug-in
  libvorbis-dev                        # OGG Vorbis sounds and music (the tests encode with it too)
  fontconfig libfontconfig-dev fonts-dejavu-core   # finding the text font
  fonts-dejavu-extra                   # the italic and single-style faces of the font tests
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

# Every dpkg state in which a package is unpacked and configured counts as installed:
# "triggers-pending" and "triggers-awaited" only wait for another package's trigger.
# Unpacked, half-installed and half-configured packages are not ready to use: apt finishes them.
# The want flag (install, hold) does not matter, nor a second architecture's line.
is_installed() {
  local state
  while read -r _ _ state; do
    case "$state" in
      installed | triggers-pending | triggers-awaited) return 0 ;;
    esac
  done < <(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null || true)
  return 1
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! is_installed "$p"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

# apt-get with a bounded wait while another apt or dpkg holds one of its locks. apt's own
# DPkg::Lock::Timeout covers only dpkg's lock (apt-get update takes the package lists' lock)
# and waits without a word under -qq, so the wait is made here: the lock's holder is named
# once, and after LOCK_WAIT seconds the script gives up with apt's message.
LOCK_WAIT=300
LOCK_POLL=5
apt_get() {
  local errors waited=0 status
  errors=$(mktemp)
  while true; do
    status=0
    $SUDO apt-get "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ "$waited" -ge "$LOCK_WAIT" ]; then
      cat "$errors" >&2
      echo "install-deps.sh: another package manager still holds the lock after $((LOCK_WAIT / 60)) minutes; run this again once it has finished" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ "$waited" -eq 0 ]; then
      echo "Waiting up to $((LOCK_WAIT / 60)) minutes for another package manager to finish: $(grep -m1 "Could not get lock" "$errors" | sed 's/^E: //')"
    fi
    sleep "$LOCK_POLL"
    waited=$((waited + LOCK_POLL))
  done
}

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
