#!/usr/bin/env bash
# Builds the program (optimised, with debug info) and starts it.
#
# It configures build/default with the default preset exactly as the preset
# says (tests and benchmarks on), the one build folder every command of the
# README names, and builds only the program itself: so it stays quick, and a
# later `cmake --build --preset default`, `ctest --preset default` or
# benchmark finds the folder set up for it rather than a cache with them
# switched off. Configuring the tests needs GoogleTest's headers, hence
# libgtest-dev in its list (scripts/lib/packages.sh); packages the rest only
# needs (benchmarks, libvterm for the end-to-end tests) are found when
# present and left out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
need_packages --log build/logs/run-packages.log "${program_packages[@]}"
# The build's output goes to a log, so that a good build leaves the screen
# to the program; a failed one shows its errors (from ninja's first FAILED
# line, or the end of CMake's output) and where the whole log is.
log=build/logs/run-build.log
mkdir -p "$(dirname "$log")"
if ! { cmake --preset default && cmake --build --preset default --target shuntcalc; } >"$log" 2>&1; then
  if grep -q '^FAILED: ' "$log"; then
    sed -n '/^FAILED: /,$p' "$log" | head -n 150 >&2
  else
    tail -n 60 "$log" >&2
  fi
  echo "The build failed (its whole output: $log)." >&2
  exit 1
fi
exec build/default/bin/shuntcalc "$@"
