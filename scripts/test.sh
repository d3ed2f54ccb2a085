#!/usr/bin/env bash
# Builds and runs every test, step by step: the optimised and the sanitizer
# builds with their tests, the browser build's unit tests under node, a
# bounded fuzz run, the arm64 and armhf cross builds with their tests under
# qemu-user, the Debian packages of all three built from clean clones and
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
  echo "A fresh machine first downloads about 650 MB of Debian packages (5.6 GiB of disk"
  echo "with the builds); the run takes 10 minutes on 15 cores, about 18 on 2 cores."
fi
need_packages --arch arm64 --arch armhf --log "$logs/packages.log" \
  "${program_packages[@]}" "${web_packages[@]}" "${test_packages[@]}"
need_usable_node web/package.json

jobs=$(nproc)
failed=()

# Runs one step with its output in build/logs/NAME.log. A test step's
# summary lines are shown; a failed step shows the end of its log.
step() {
  local name=$1
  shift
  local log="$logs/$name.log" started=$SECONDS
  printf '%-28s' "$name"
  if "$@" >"$log" 2>&1; then
    echo "ok ($((SECONDS - started)) s)"
    summary "$log"
  else
    echo "FAILED ($((SECONDS - started)) s; log: $log)"
    summary "$log"
    tail -n 30 "$log" | sed 's/^/    | /'
    failed+=("$name")
  fi
}

# ctest's and node's closing lines, and the tests ctest lists as failed.
summary() {
  grep -E '^[0-9]+% tests passed|^The following tests|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|Not Run|Skipped|Subprocess)|^# (pass|fail|skipped) ' "$1" |
    sed 's/^/    /' || true
}

build() { cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; }
tests() { ctest --preset "$1" -j "$jobs" --output-on-failure; }

for preset in default asan; do
  step "$preset-build" build "$preset"
  step "$preset-tests" tests "$preset"
done

# The shared code as the browser build compiles it, with Emscripten's libc++
# and C library (the number format and reader on their own conversions),
# its unit tests run under node.
step web-unit-build build web-tests
step web-unit-tests tests web-tests

# The four fuzzers side by side, each for a bounded time.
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
step fuzz-build build fuzz
step fuzz fuzz

# The cross builds after the native ones: the same tests under emulation,
# except those the configure step names as skipped (and says why).
for preset in arm64 armhf; do
  step "$preset-build" build "$preset"
  step "$preset-tests" tests "$preset"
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
step web-browser-tests browser_tests

# The tests ctest and node ran, added up over every step.
count() {
  local passed=0 failed_tests=0 total failures
  while read -r failures total; do
    passed=$((passed + total - failures))
    failed_tests=$((failed_tests + failures))
  done < <(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$logs"/*-tests.log)
  while read -r word number; do
    if [ "$word" = pass ]; then passed=$((passed + number)); else failed_tests=$((failed_tests + number)); fi
  done < <(sed -n 's/^# \(pass\|fail\) \([0-9]*\)$/\1 \2/p' "$logs/web-browser-tests.log" 2>/dev/null)
  echo "tests: $passed passed, $failed_tests failed"
}

if ((${#failed[@]})); then
  echo "SOME STEPS FAILED: ${failed[*]} (logs in $logs/)"
  count
  exit 1
fi
echo "ALL TESTS PASSED (logs in $logs/)"
count
