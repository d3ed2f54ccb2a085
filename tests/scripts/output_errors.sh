#!/usr/bin/env bash
# Output that cannot be written, through the real program: on a full disk or
# a closed standard output the program says why and exits with status 1,
# whichever way it ends, instead of losing the results in silence. A pipe
# whose reader has gone ends it by SIGPIPE, with nothing to say; with
# SIGPIPE ignored it is a failed write like the others.
# Usage: output_errors.sh <shuntcalc> <builddir> <srcdir>
set -u
bin=$1
. "$(dirname "$0")/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|keys: the end by Esc, by Esc at start-up (only the last page is
# written, when the program ends), by a fault and by a break.
runs=(
  $'esc|0.001\r10\r50\r0\rcu\033'
  $'esc at start-up|0.001\r10\r50\r0\r\033c'
  $'fault|0.001\r10\r0\r0\rcu'
  $'break|0.001\r12\003'
)
for run in "${runs[@]}"; do
  name=${run%%|*}
  keys=${run#*|}
  printf '%s' "$keys" | LANG=C.UTF-8 "$bin" >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$name, full disk: exited with $status"
  grep -qx 'shuntcalc: cannot write the output: No space left on device' "$work/err" ||
    fail "$name, full disk: message is '$(cat "$work/err")'"

  printf '%s' "$keys" | LANG=C.UTF-8 "$bin" >&- 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$name, closed output: exited with $status"
  grep -qx 'shuntcalc: cannot write the output: Bad file descriptor' "$work/err" ||
    fail "$name, closed output: message is '$(cat "$work/err")'"
done

# Keys running out before the first page, and a full disk for the last one:
# both are said.
printf '0.001\r10\r' | "$bin" >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "input ended, full disk: exited with $status"
grep -q 'input ended' "$work/err" || fail "input ended, full disk: no word of the input: $(cat "$work/err")"
grep -q 'No space left on device' "$work/err" || fail "input ended, full disk: no word of the disk: $(cat "$work/err")"

# A reader that has gone before the first page: SIGPIPE, as for any filter,
# and no message. The keys wait until `true` has surely ended.
{ { sleep 0.5; printf '0.001\r10\r50\r0\rcuih20\r\033'; } | "$bin" 2>"$work/err"; echo $? >"$work/status"; } | true
status=$(cat "$work/status")
[ "$status" -eq 141 ] || fail "closed pipe: exited with $status"
[ -s "$work/err" ] && fail "closed pipe: wrote '$(cat "$work/err")'"

# The same with SIGPIPE ignored: the results are lost all the same, so the
# program says so and exits with status 1, whichever way it ends. The reader
# has surely gone before the program starts: its process is waited for.
exec {gone}> >(:)
wait $!
for run in "${runs[@]}"; do
  name=${run%%|*}
  keys=${run#*|}
  (trap '' PIPE; printf '%s' "$keys" | LANG=C.UTF-8 "$bin" >&"$gone" 2>"$work/err")
  status=$?
  [ "$status" -eq 1 ] || fail "$name, closed pipe with SIGPIPE ignored: exited with $status"
  grep -qx 'shuntcalc: cannot write the output: Broken pipe' "$work/err" ||
    fail "$name, closed pipe with SIGPIPE ignored: message is '$(cat "$work/err")'"
done

# A batch of endless rows stops at its first failed write, with the reason
# and status 1, instead of reading and computing on for ever; the timeout
# only ends a run that does not stop by itself. yes is kept quiet: with
# SIGPIPE ignored it says so itself once shuntcalc has stopped reading.
endless_batch() { { echo ih; yes 5 2>/dev/null; } | timeout 20 "$bin" --batch - --rh 0.001 --th 50 -m cu "$@"; }
for format in csv json; do
  endless_batch --format "$format" >/dev/full 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "endless batch ($format), full disk: exited with $status"
  [ "$(cat "$work/err")" = 'shuntcalc: cannot write the output: No space left on device' ] ||
    fail "endless batch ($format), full disk: message is '$(cat "$work/err")'"

  endless_batch --format "$format" >&- 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "endless batch ($format), closed output: exited with $status"
  [ "$(cat "$work/err")" = 'shuntcalc: cannot write the output: Bad file descriptor' ] ||
    fail "endless batch ($format), closed output: message is '$(cat "$work/err")'"

  (trap '' PIPE; endless_batch --format "$format" >&"$gone" 2>"$work/err")
  status=$?
  [ "$status" -eq 1 ] || fail "endless batch ($format), closed pipe with SIGPIPE ignored: exited with $status"
  [ "$(cat "$work/err")" = 'shuntcalc: cannot write the output: Broken pipe' ] ||
    fail "endless batch ($format), closed pipe with SIGPIPE ignored: message is '$(cat "$work/err")'"
done

# The command line's own writes, --help and --version among them, fail as
# every other write does: the reason, the same words, status 1.
cli_runs=(
  '--help'
  '--version'
  '--rh 0.001 --ih 10 --th 50 -m cu'
  '--rh 0.001 --ih 10 --th 50 -m cu --format json'
  '--rh 0.001 --ih 10 --th 50 -m cu --format csv --wire awg'
)
# how the output is lost|the reason
losses=('full disk|No space left on device' 'closed output|Bad file descriptor' 'closed pipe with SIGPIPE ignored|Broken pipe')
for args in "${cli_runs[@]}"; do
  for loss in "${losses[@]}"; do
    how=${loss%%|*}
    # shellcheck disable=SC2086 # the options are words without blanks
    case $how in
      'full disk') LANG=C.UTF-8 "$bin" $args >/dev/full 2>"$work/err" ;;
      'closed output') LANG=C.UTF-8 "$bin" $args >&- 2>"$work/err" ;;
      *) (trap '' PIPE; LANG=C.UTF-8 "$bin" $args >&"$gone" 2>"$work/err") ;;
    esac
    status=$?
    [ "$status" -eq 1 ] || fail "$args, $how: exited with $status"
    [ "$(cat "$work/err")" = "shuntcalc: cannot write the output: ${loss#*|}" ] ||
      fail "$args, $how: message is '$(cat "$work/err")'"
  done
done
exec {gone}>&-

finish "output errors"
