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
cmake --preset default >/dev/null
cmake --build --preset default --target shuntcalc >/dev/null
exec build/default/bin/shuntcalc "$@"
