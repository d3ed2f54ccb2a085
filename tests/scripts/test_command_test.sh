#!/usr/bin/env bash
# The README's two commands as a newcomer meets them when something goes
# wrong: scripts/run.sh shows the compiler's error of a failed build, and
# scripts/test.sh's steps (scripts/lib/steps.sh) count skipped tests apart
# from passed ones, run no tests after a failed build and show how far a
# long step has got; and the README gives the figures of a fresh machine
# that test.sh tells a newcomer.
#
# run.sh builds a copy of the source with an error planted in src/main.cpp,
# natively with the default preset, so a cross build and the sanitizer
# builds skip this test (status 77), as they skip the README's.
# Usage: test_command_test.sh <shuntcalc> <build dir> <source dir>
set -u
builddir=$2
srcdir=$(realpath "$3")
. "$(dirname "$0")/lib/scripted_session.sh"

only_from_default_build "$builddir" "scripts/run.sh builds"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- scripts/run.sh and a build error ---
mkdir "$work/tree"
tar -C "$srcdir" --exclude=./build --exclude=./.git --exclude=./web/node_modules -cf - . | tar -C "$work/tree" -xf -
printf '\nint planted_error(  ;\n' >> "$work/tree/src/main.cpp"
status=0
timeout 600 "$work/tree/scripts/run.sh" < /dev/null > "$work/run.out" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    fail "scripts/run.sh ended with status 0 on a source that cannot compile"
fi
grep -q 'main\.cpp.*error' "$work/run.out" ||
    fail "scripts/run.sh does not show the compiler's error; it printed:
$(head -n 20 "$work/run.out")"
grep -q 'planted_error' "$work/run.out" ||
    fail "scripts/run.sh does not show the line in error; it printed:
$(head -n 20 "$work/run.out")"

# --- the steps of scripts/test.sh ---
. "$srcdir/scripts/lib/steps.sh"
logs=$work/logs
mkdir "$logs"

# A ctest log with every kind of result line, and a node log.
cat > "$logs/one-tests.log" <<'LOG'
      Start  1: A.Passes
 1/6 Test  #1: A.Passes .........................   Passed    0.01 sec
 2/6 Test  #2: A.IsSkipped ......................***Skipped   0.00 sec
 3/6 Test  #3: A.Fails ..........................***Failed    0.02 sec
 4/6 Test  #4: A.TimesOut .......................***Timeout 120.01 sec
 5/6 Test  #5: A.WasNotBuilt ....................***Not Run   0.00 sec
 6/6 Test  #6: A.Crashes ........................***Exception: SegFault  0.05 sec

67% tests passed, 4 tests failed out of 6
LOG
cat > "$logs/two-tests.log" <<'LOG'
# tests 7
# suites 0
# pass 4
# fail 1
# cancelled 0
# skipped 2
# todo 0
LOG
counted=$(count_tests "$logs"/*-tests.log)
[ "$counted" = "tests: 5 passed, 5 failed, 3 skipped" ] ||
    fail "the closing count reads '$counted' instead of 'tests: 5 passed, 5 failed, 3 skipped'"

# A failed build: its step fails, its tests do not run.
failed_steps=()
build() { echo "error: the planted one" >&2; return 1; }
tests() { touch "$work/tests-ran"; }
output=$(build_then_test planted 2>&1)
[ ! -e "$work/tests-ran" ] || fail "the tests of a failed build were run"
grep -q '^planted-build *FAILED' <<< "$output" || fail "the failed build is not shown as FAILED:
$output"
grep -q '^planted-tests *not run: its build failed' <<< "$output" ||
    fail "the tests of a failed build are not shown as not run:
$output"
grep -q 'error: the planted one' <<< "$output" || fail "the failed build's log is not shown:
$output"

# A passing build runs its tests.
build() { echo "[1/1] Linking"; }
output=$(build_then_test good 2>&1)
[ -e "$work/tests-ran" ] || fail "the tests of a passing build were not run:
$output"

# A long step shows how far it has got, while it runs.
slow_tests() {
    local i
    for i in 1 2 3; do
        printf ' %d/3 Test  #%d: Slow.Test%d ..........   Passed    1.00 sec\n' "$i" "$i" "$i"
        sleep 1.2
    done
}
output=$(SHUNTCALC_PROGRESS_SECONDS=1 step slow-tests slow_tests 2>&1)
grep -qE '[12] of 3 tests done' <<< "$output" || fail "a running step shows no progress:
$output"

# --- what a fresh machine takes: the README's table is test.sh's figures ---
. "$srcdir/scripts/lib/packages.sh"
table=$(fresh_table)
readme=$(cat "$srcdir/README.md")
[[ $readme == *"$table"* ]] || fail "the README's table of a fresh machine is not the one scripts/lib/packages.sh makes:
$table"

finish "the test command's steps"
