#!/usr/bin/env bash
# Builds the program (optimised, with debug info) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in cmake ninja-build g++ pkg-config libncurses-dev nlohmann-json3-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages: ${missing[*]} (sudo apt-get install ${missing[*]})" >&2
    exit 1
  fi
fi
cmake --preset default -DSHUNTCALC_TESTS=OFF -DSHUNTCALC_BENCH=OFF >/dev/null
cmake --build --preset default --target shuntcalc >/dev/null
exec build/default/bin/shuntcalc "$@"
