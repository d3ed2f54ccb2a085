#!/usr/bin/env bash
# Builds and runs every test, step by step: the optimised and the sanitizer
# builds with their tests, a Release build of the program with warnings as
# errors, the browser build's unit tests under node, a bounded fuzz run,
# the arm64 and armhf cross builds with their tests under qemu-user, the
# Debian packages of all three built from clean clones and
# tested as installed, and the web page typed at in headless Chromium.
# Installs the Debian packages all of this needs when run as root (adding the
# arm64 and armhf architectures to dpkg for the targets' runtime); otherwise
# names them in one line before any work starts. Each step's output goes to a log in
# build/logs/; the terminal gets the steps, the failures and the summary.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
logs=build/logs
mkdir -p "$logs"

if ! package_installed chromium; then
  fresh_note
fi
need_packages --arch arm64 --arch armhf --log "$logs/packages.log" \
  "${program_packages[@]}" "${web_packages[@]}" "${test_packages[@]}"
need_usable_node web/package.json

jobs=$(nproc)
failed_steps=()
. scripts/lib/steps.sh

# -k 0: every compiler error of the step is in its log, not only the first.
build() { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs" -- -k 0; }
tests() { ctest --preset "$1" -j "$jobs" --output-on-failure; }

for preset in default asan; do
  build_then_test "$preset"
done

# The program as a Release build, at -O3, with warnings as errors: GCC
# warns at -O3 of code it does not at the presets' -O2. The program alone,
# about 25 s on 2 cores: its tests are the default build's.
release_build() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHUNTCALC_WERROR=ON \
    -DSHUNTCALC_TESTS=OFF -DSHUNTCALC_BENCH=OFF && cmake --build build/release -j "$jobs" -- -k 0
}
step release-build release_build

# The shared code as the browser build compiles it, with Emscripten's libc++
# and C library (the number format and reader on their own conversions),
# its unit tests run under node.
step web-unit-build build web-tests
step_after web-unit-build web-unit-tests tests web-tests

# The fuzzers side by side, each for a bounded time.
fuzz() {
  local target name corpus pids=() status=0
  for target in build/fuzz/fuzz/*_fuzz; do
    name=$(basename "$target")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    "$target" -max_total_time="${SHUNTCALC_FUZZ_SECONDS:-20}" -timeout=5 -rss_limit_mb=2048 \
      -print_final_stats=0 "$corpus" "tests/fuzz/seeds/$name" >"$logs/fuzz-$name.log" 2>&1 &
    pids+=("$!:$name")
  done
  ((${#pids[@]})) || { echo "no fuzz targets were built"; return 1; }
  for entry in "${pids[@]}"; do
    if wait "${entry%%:*}"; then
      echo "${entry#*:}: no failure"
    else
      echo "${entry#*:} failed:"
      tail -n 40 "$logs/fuzz-${entry#*:}.log"
      status=1
    fi
  done
  return $status
}
# Only the fuzzers: the preset's unit tests, tools and benchmarks run in the
# other builds, and compiling them again with clang's instrumentation took
# half of this step.
fuzz_build() {
  local targets=() source
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
  cmake --preset fuzz && cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}" -- -k 0
}
step fuzz-build fuzz_build
step_after fuzz-build fuzz fuzz

# The cross builds after the native ones: the same tests under emulation,
# except those the configure step names as skipped (and says why).
for preset in arm64 armhf; do
  build_then_test "$preset"
done

# The Debian packages of all three architectures from fresh clones, built
# twice to compare, and the autopkgtest tests against the installed package.
step debian-packages tests/packaging/debian_package_test.sh

# The same program as a web page: built with Emscripten (scripts/web.sh,
# which also fetches the page's npm packages as locked) and typed at in
# Debian's Chromium, against the terminal program built above.
browser_tests() {
  SHUNTCALC_WEB_REQUIRED=1 SHUNTCALC_NATIVE="$PWD/build/default/bin/shuntcalc" \
    node --test tests/web/*.test.mjs
}
step web-build scripts/web.sh
step_after web-build web-browser-tests browser_tests

# The tests ctest and node ran, added up over every step.
if ((${#failed_steps[@]})); then
  echo "SOME STEPS FAILED: ${failed_steps[*]} (logs in $logs/)"
  count_tests "$logs"/*-tests.log
  exit 1
fi
echo "ALL TESTS PASSED (logs in $logs/)"
count_tests "$logs"/*-tests.log
