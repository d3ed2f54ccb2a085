# Sourced by scripts/test.sh: its steps, each with its output in a log of
# its own, their progress while they run, and the tests they ran added up.
#
#   step NAME COMMAND...     runs the command, its output in $logs/NAME.log;
#                            a failed step's name goes into $failed_steps
#   step_after EARLIER NAME COMMAND...
#                            step NAME, only if step EARLIER (its build)
#                            passed; otherwise NAME is shown as not run
#   build_then_test PRESET   step PRESET-build (the caller's `build PRESET`),
#                            then step_after it PRESET-tests (the caller's
#                            `tests PRESET`)
#   count_tests LOG...       "tests: N passed, N failed, N skipped" over the
#                            ctest and node logs given
#
# The caller sets `logs` (the folder of the logs) and `failed_steps=()`.

# How far a step has got, from its log: the last of ctest's "12/470 Test
# #12: ..." or ninja's "[12/203] ..." lines, else the count of node's "ok"
# lines, else the log's last line, cut short and rid of control characters.
step_progress() {
  local log=$1 line done_tests
  [ -s "$log" ] || return 0
  line=$(tail -n 400 "$log" | tac | grep -m 1 -E '^ *[0-9]+/[0-9]+ Test +#|^\[[0-9]+/[0-9]+\] ' || true)
  if [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test ]]; then
    echo "${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} tests done"
  elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    echo "${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} build steps done"
  elif done_tests=$(grep -c -E '^ *(not )?ok [0-9]+ ' "$log") && ((done_tests > 0)); then
    # node numbers each file's subtests anew: count them all.
    echo "$done_tests tests done"
  else
    tail -n 1 "$log" | tr -d '\000-\037\177' | cut -c 1-60
  fi
}

# Shows the step's progress every few seconds while the process runs: on a
# terminal in place on the step's line, elsewhere (a CI log) as a line of
# its own whenever it has changed, and once a minute while it has not.
watch_step() {
  local pid=$1 log=$2 name=$3 shown="" now elapsed=0
  # How often, in seconds.
  local every=${SHUNTCALC_PROGRESS_SECONDS:-5}
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    elapsed=$((elapsed + 1))
    ((elapsed % every == 0)) || continue
    now=$(step_progress "$log")
    [ -n "$now" ] || continue
    if [ -t 1 ]; then
      printf '\r\033[K%-28s%s' "$name" "… $now ($elapsed s)"
    elif [ "$now" != "$shown" ] || ((elapsed % 60 == 0)); then
      printf '\n    … %s (%d s)' "$now" "$elapsed"
    fi
    shown=$now
  done
  if [ -n "$shown" ]; then
    if [ -t 1 ]; then printf '\r\033[K%-28s' "$name"; else printf '\n%-28s' "$name"; fi
  fi
}

# ctest's and node's closing lines, and the tests ctest lists as failed or
# skipped.
step_summary() {
  grep -E '^[0-9]+% tests passed|^The following tests|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|Not Run|Skipped|Subprocess)|^# (pass|fail|skipped) ' "$1" |
    sed 's/^/    /' || true
}

step() {
  local name=$1
  shift
  local log="$logs/$name.log" started=$SECONDS status=0 pid
  printf '%-28s' "$name"
  "$@" >"$log" 2>&1 &
  pid=$!
  watch_step "$pid" "$log" "$name"
  wait "$pid" || status=$?
  if ((status == 0)); then
    echo "ok ($((SECONDS - started)) s)"
    step_summary "$log"
  else
    echo "FAILED ($((SECONDS - started)) s; log: $log)"
    step_summary "$log"
    tail -n 30 "$log" | sed 's/^/    | /'
    failed_steps+=("$name")
  fi
}

# A failed build says so and its tests are not run: each of them would only
# report that it was not built, around the one real error. The skipped step
# counts as failed too.
step_after() {
  local earlier=$1 name=$2
  shift
  if [[ " ${failed_steps[*]} " == *" $earlier "* ]]; then
    printf '%-28s%s\n' "$name" "not run: its build failed"
    echo "not run: its build failed" >"$logs/$name.log"
    failed_steps+=("$name")
  else
    step "$@"
  fi
}

build_then_test() {
  step "$1-build" build "$1"
  step_after "$1-build" "$1-tests" tests "$1"
}

# Every test's result line in the logs given, counted: ctest writes one per
# test ("Passed", "***Skipped", "***Failed", "***Timeout", "***Not Run",
# "***Exception: ..."), node's runner its closing counts ("# pass 3").
count_tests() {
  local passed=0 failed=0 skipped=0 log line word number
  for log in "$@"; do
    [ -f "$log" ] || continue
    while IFS= read -r line; do
      case $line in
        *'***Skipped'* | *'***Not Run (Disabled)'*) skipped=$((skipped + 1)) ;;
        *'***'*) failed=$((failed + 1)) ;;
        *' Passed '*) passed=$((passed + 1)) ;;
        *) failed=$((failed + 1)) ;;
      esac
    done < <(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log")
    while read -r word number; do
      case $word in
        pass) passed=$((passed + number)) ;;
        skipped | todo) skipped=$((skipped + number)) ;;
        fail | cancelled) failed=$((failed + number)) ;;
      esac
    done < <(sed -n -E 's/^# (pass|fail|cancelled|skipped|todo) ([0-9]+)$/\1 \2/p' "$log")
  done
  echo "tests: $passed passed, $failed failed, $skipped skipped"
}
