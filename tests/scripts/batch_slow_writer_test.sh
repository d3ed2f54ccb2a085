#!/usr/bin/env bash
# A batch fed by a slow writer, as `tail -f log.csv | shuntcalc --batch -`
# feeds it: each row's output comes while the writer pauses before its next
# line, not once a whole write has gathered or the input has ended, and the
# program sleeps while it waits. The writer pauses half a second after each
# line and the row must come within that pause: the program takes far less
# than the 100 ms it is allowed, so a loaded machine still passes.
# Usage: batch_slow_writer_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
. "$(dirname "$0")/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

pause=0.5
# The program's CPU time so far, in clock ticks (user and system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

coproc batch { exec "$bin" --batch - --rh 0.001 --th 50 -m cu 2> "$work/err"; }
to=${batch[1]}
from=${batch[0]}
pid=$batch_PID

# The header line goes out as soon as the program waits for the first row;
# a start under a sanitizer or an emulator may take a while.
printf 'ih\n' >&"$to"
read -r -t 20 -u "$from" header || give_up "no output header while the program waits for its first row"
[[ $header == line,case,* ]] || fail "output header: $header"

start=$EPOCHREALTIME
ticks=$(cpu_ticks "$pid")
line=1
for current in 1 2 x 3 4; do
    line=$((line + 1))
    printf '%s\n' "$current" >&"$to"
    if ! read -r -t "$pause" -u "$from" row; then
        fail "line $line: no row within $pause s of its input"
        continue
    fi
    if [ "$current" = x ]; then
        want="$line,,*,current: 'x' is not a number (Redo from start)"
    else
        want="$line,round_wire_design,cu,0.001,$current,50,*"
    fi
    [[ $row == $want ]] || fail "line $line: row $row"
    sleep "$pause"
done
# Waiting between lines costs no CPU time: a program that polled in a loop
# would spend about as much as the wall time that passed.
spent=$(($(cpu_ticks "$pid") - ticks))
waited=$(awk -v a="$start" -v b="$EPOCHREALTIME" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%d", (b - a) * hz }')
[ $((spent * 4)) -lt "$waited" ] || fail "the program spent $spent ticks of CPU time in $waited ticks of waiting for its input"

exec {to}>&-
rest=$(timeout 20 cat <&"$from")
wait "$pid"
status=$?
[ -z "$rest" ] || fail "output after the input ended: $rest"
[ "$status" -eq 1 ] || fail "status $status for a run with one bad row"
[ "$(cat "$work/err")" = "shuntcalc: 1 of 5 rows failed" ] || fail "stderr: $(cat "$work/err")"

finish "a batch from a slow writer"
