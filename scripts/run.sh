#!/usr/bin/env bash
# Builds the program (optimised, with debug info) and starts it.
#
# It configures build/default with the default preset exactly as the preset
# says (tests and benchmarks on), the one build folder every command of the
# README names, and builds only the program itself: so it stays quick, and a
# later `cmake --build --preset default`, `ctest --preset default` or
# benchmark finds the folder set up for it rather than a cache with them
# switched off. Configuring the tests needs GoogleTest's headers, hence
# libgtest-dev below; packages the rest only needs (benchmarks, libvterm for
# the end-to-end tests) are found when present and left out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ pkg-config libncurses-dev nlohmann-json3-dev libgtest-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    # A minimal Debian has no sudo: say what to run as root.
    install="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root: su -c '$install'" >&2
    echo "(or with sudo where it is set up: sudo sh -c '$install')" >&2
    exit 1
  fi
fi
cmake --preset default >/dev/null
cmake --build --preset default --target shuntcalc >/dev/null
exec build/default/bin/shuntcalc "$@"
