#!/usr/bin/env bash
# Scripted runs: keys piped in, plain-text pages out, as a user would run
# shuntcalc from a script. Usage: scripted_run.sh <shuntcalc> <builddir> <srcdir>
set -u
bin=$1
. "$(dirname "$0")/lib/checks.sh"
src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The typical session: start-up, first results, ESC.
printf '0.001\r10\r50\r0\rcu\033' | LANG=C.UTF-8 "$bin" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "typical run exited with $status"
[ -s "$work/err" ] && fail "typical run wrote to stderr: $(cat "$work/err")"
cmp -s "$work/out" "$src/tests/scripts/expected/typical.txt" ||
  { fail "typical run pages differ"; diff "$src/tests/scripts/expected/typical.txt" "$work/out"; }
if grep -q $'\033' "$work/out"; then fail "control sequences in plain-text output"; fi

# Keys from a here-doc or printf '...\n': a line feed ends a line as Enter
# does, and CR LF (a file written on Windows) is one Enter. The same pages.
for ends in 'LF|\n' 'CR LF|\r\n'; do
  name=${ends%%|*}
  nl=${ends#*|}
  printf "0.001${nl}10${nl}50${nl}0${nl}cu\033" | LANG=C.UTF-8 "$bin" >"$work/out-nl" 2>"$work/err-nl"
  status=$?
  [ "$status" -eq 0 ] || fail "lines ended by $name: exited with $status: $(cat "$work/err-nl")"
  cmp -s "$work/out-nl" "$src/tests/scripts/expected/typical.txt" ||
    { fail "lines ended by $name: pages differ"; diff "$src/tests/scripts/expected/typical.txt" "$work/out-nl"; }
done
# Each line feed is a line of its own: 12, then 3 at the next prompt.
printf '12\n3\n\n0\ncu\033' | LANG=C.UTF-8 "$bin" >"$work/out-lines" 2>/dev/null
grep -qxF ' Сопpотивление шунта, Ом = 12' "$work/out-lines" || fail "12 LF 3: the resistance line is '$(head -n 1 "$work/out-lines")'"
grep -qxF ' Расчетный ток чеpез шунт, A = 3' "$work/out-lines" || fail "12 LF 3: 3 is not the current"

# Under the C locale the output is still UTF-8.
printf '0.001\r10\r50\r0\rcu\033' | LC_ALL=C "$bin" >"$work/out-c" 2>/dev/null
cmp -s "$work/out-c" "$src/tests/scripts/expected/typical.txt" || fail "C locale output differs from UTF-8"

# A KOI8-R terminal user gets KOI8-R pages (when iconv knows the charset).
if locale -a 2>/dev/null | grep -qi '^ru_RU\.koi8r$'; then
  printf '0.001\r10\r50\r0\rcu\033' | LC_ALL=ru_RU.KOI8-R "$bin" >"$work/out-koi8" 2>/dev/null
  iconv -f KOI8-R -t UTF-8 "$work/out-koi8" | cmp -s - "$src/tests/scripts/expected/typical.txt" ||
    fail "KOI8-R output does not convert back to the expected pages"
fi

# Input that runs out before the program ends: a non-zero status and a message.
printf '0.001\r10\r50\r0\rcu' | "$bin" >"$work/out2" 2>"$work/err2"
status=$?
[ "$status" -ne 0 ] || fail "running out of input exited with 0"
grep -q 'input' "$work/err2" || fail "no message on stderr when the input ran out: $(cat "$work/err2")"
grep -q 'Для выхода' "$work/out2" || fail "the last screen was not written when the input ran out"

# A fault (zero overheating): the start-up page, then the empty screen; status 0.
printf '0.001\r10\r0\r0\rcu' | "$bin" >"$work/out3" 2>"$work/err3"
status=$?
[ "$status" -eq 0 ] || fail "fault exit exited with $status"
[ -s "$work/err3" ] && fail "fault exit wrote a message: $(cat "$work/err3")"
head -n 7 "$work/out3" | cmp -s - <(head -n 7 "$src/tests/scripts/expected/typical.txt" | sed 's/шунта, гpад.C = 50/шунта, гpад.C = 0/') ||
  fail "fault run: start-up page differs"
grep -q 'Медь' "$work/out3" && fail "fault run drew a results screen"

# Ctrl+C at a prompt with output to a file: ends right after *Break*, status 0.
printf '0.001\r12\003' | "$bin" >"$work/out4" 2>"$work/err4"
status=$?
[ "$status" -eq 0 ] || fail "break exited with $status"
tail -n 1 "$work/out4" | grep -q '= 12\*Break\*$' || fail "break: last line is '$(tail -n 1 "$work/out4")'"
grep -q 'Hit any key' "$work/out4" && fail "break asked for a key with output to a file"

# Esc as the first material character: the second is still read, then the
# program ends with the start-up dialog as its only page. In a script Esc
# before a letter is the Esc key, never Alt with that letter.
printf '0.001\r10\r50\r0\r\033c' | "$bin" >"$work/out6" 2>"$work/err6"
status=$?
[ "$status" -eq 0 ] || fail "Esc at start-up exited with $status: $(cat "$work/err6")"
head -n 7 "$src/tests/scripts/expected/typical.txt" | cmp -s - "$work/out6" ||
  { fail "Esc at start-up: the page is not the start-up dialog"; cat "$work/out6"; }

# A bad line, then a second pass through the edit dialog.
printf 'abc\r0.001\r10\r50\r0\rcuih20\r\033' | "$bin" >"$work/out5" 2>/dev/null
status=$?
[ "$status" -eq 0 ] || fail "edit run exited with $status"
grep -q '^Redo from start$' "$work/out5" || fail "no Redo from start for abc"
grep -q 'Расчетный ток = 20 A;' "$work/out5" || fail "the edited current is not on the last page"
[ "$(grep -c $'^\f$' "$work/out5")" -eq 2 ] || fail "expected three pages for two passes"

finish "scripted runs"
