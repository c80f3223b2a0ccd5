#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds one tree.
# usage: tools/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake g++ make ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev nasm binutils tmux clang libclang-rt-14-dev python3 time
          vim)  # vim: the reference of bench/first_screen_bench.py
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -q "${missing[@]}" >/dev/null 2>&1 ||
    { $sudo apt-get update -q >/dev/null && $sudo apt-get install -y -q "${missing[@]}" >/dev/null; }
fi

[ $# -gt 0 ] || exit 0
build=$1; shift
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
fi
# NIB_TARGETS (space-separated) builds only those targets.
targets=()
for t in ${NIB_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}" >/dev/null || cmake --build "$build" -j1 "${targets[@]}"
