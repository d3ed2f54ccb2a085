#!/usr/bin/env bash
# Keys from a file or a pipe, as a script feeds them: sequences that a read
# boundary cuts in two. Usage: key_input.sh <shuntcalc> <builddir> <srcdir>
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A regular file is read 4096 bytes at a time. After 4093 Ctrl+U the Left
# key (Esc [ D) of "12 Left 3" is cut after its Esc: the line must still
# read 13, and the run must go on to the results and end with Esc.
{
  head -c 4093 /dev/zero | tr '\0' '\025'
  printf '12\033[D3\r10\r50\r0\rcu\033'
} >"$work/keys"
LC_ALL=C.UTF-8 timeout 20 "$bin" <"$work/keys" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "keys from a file: exit status $status, stderr: $(cat "$work/err")"
grep -qxF ' Сопpотивление шунта, Ом = 13' "$work/out" ||
  fail "keys from a file: the resistance line is '$(head -n 1 "$work/out")'"
grep -q 'Redo from start' "$work/out" && fail "keys from a file: a line was refused"
grep -qF ' Rшунта = 13 Ом;' "$work/out" || fail "keys from a file: no results for 13 ohm"

if [ "$failures" -ne 0 ]; then
  echo "$failures key input check(s) failed"
  exit 1
fi
echo "key input: all checks passed"
