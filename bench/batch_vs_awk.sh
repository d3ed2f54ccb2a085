#!/usr/bin/env bash
# The batch against the same figures scripted in awk, side by side in one
# run: 100,000 round-wire rows (rh,ih columns, --th 50 -m cu), CSV in and
# CSV out with the same columns, each run alternately, best of N. Then the
# peak resident memory of the program against a C++ iostream "hello" built
# with the same compiler, also in the same run: a batch, one calculation and
# the interactive program on a pseudo-terminal (bench/latency.py, a few edits
# of a figure). Needs mawk (or awk), GNU time and python3 (Debian packages
# mawk, time and python3); nothing else.
# Usage: bench/batch_vs_awk.sh [build dir] [runs]
set -euo pipefail
build=${1:-build/default}
runs=${2:-5}
bin=$build/bin/shuntcalc
hello=$build/bench/iostream_hello
awk_bin=$(command -v mawk || command -v awk)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
[ -x "$bin" ] || { echo "no $bin: build the program first" >&2; exit 1; }
[ -x "$hello" ] || { echo "no $hello: cmake --build --preset default --target iostream_hello" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Resistances from 10 uOhm to 0.1 Ohm and currents from 0.1 A to 1 kA, with
# the digits a measured value has; the same rows every run.
"$awk_bin" 'BEGIN { srand(20); print "rh,ih"
    for (i = 0; i < 100000; i++) printf "%.6g,%.6g\n", 10 ^ (-5 + 4 * rand()), 10 ^ (-1 + 4 * rand()) }' > "$work/rows.csv"

# The round-wire design in double precision: the formulas of the program,
# the columns of its CSV output.
cat > "$work/shunt.awk" <<'AWK'
BEGIN {
    FS = ","; pi = 3.141593; k = 2e-5; th = 50; ro = 0.0175; tc = 0.4
    print "line,case,material,resistance,current,overheating,diameter,thickness,width,length,cross_section,surface,resistivity,tempco,temperature_error,power,voltage_drop,current_density,mass,error"
}
NR > 1 {
    rh = $1; ih = $2
    d3 = ((2 * ih / pi) ^ 2) / (k * th * 1000) * ro
    dh = d3 ^ (1 / 3)
    ss = pi * dh * dh / 4
    sp = rh / (k * th) * ih * ih
    lh = sp / (dh * pi)
    printf "%d,round_wire_design,cu,%.8g,%.8g,%.8g,%.8g,,,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,\n", NR, rh, ih, th, dh, lh, ss, sp, ro, tc, tc * th, ih * ih * rh, ih * rh * 1000, ih / ss, 8.96 * ss * lh / 1000
}
AWK

seconds() {  # the elapsed time of one run of the command, output to a file
    local start=$EPOCHREALTIME
    "$@" > "$work/out" 2> /dev/null || true
    echo "$start $EPOCHREALTIME" | "$awk_bin" '{ print $2 - $1 }'
}
best_batch=999; best_awk=999
for ((run = 0; run < runs; run++)); do
    t=$(seconds "$bin" --batch "$work/rows.csv" --th 50 -m cu)
    best_batch=$(echo "$t $best_batch" | "$awk_bin" '{ print ($1 < $2 ? $1 : $2) }')
    t=$(seconds "$awk_bin" -f "$work/shunt.awk" "$work/rows.csv")
    best_awk=$(echo "$t $best_awk" | "$awk_bin" '{ print ($1 < $2 ? $1 : $2) }')
done
"$bin" --batch "$work/rows.csv" --th 50 -m cu > "$work/batch.csv"
"$awk_bin" -f "$work/shunt.awk" "$work/rows.csv" > "$work/awk.csv"
[ "$(wc -l < "$work/batch.csv")" = "$(wc -l < "$work/awk.csv")" ] || { echo "the two outputs differ in rows" >&2; exit 1; }

peak() {  # peak resident memory in KiB, best of the runs
    local best=999999999 kib
    for ((run = 0; run < runs; run++)); do
        /usr/bin/time -f "%M" -o "$work/mem" "$@" > /dev/null 2>&1 || true
        kib=$(cat "$work/mem"); [ "$kib" -lt "$best" ] && best=$kib
    done
    echo "$best"
}
# The interactive program's peak (VmHWM) as latency.py reads it before the
# program ends, best of the runs.
peak_interactive() {
    local best=999999999 kib
    for ((run = 0; run < runs; run++)); do
        kib=$(python3 "$(dirname "$0")/latency.py" "$bin" 3 | sed -n 's/.*(VmHWM \([0-9]*\) kB).*/\1/p')
        [ -n "$kib" ] && [ "$kib" -lt "$best" ] && best=$kib
    done
    echo "$best"
}
# Taking turns, so that a change in the machine's load meets all of them.
hello_kib=999999999; batch_kib=999999999; single_kib=999999999; interactive_kib=999999999
lower() { [ "$2" -lt "$1" ] && echo "$2" || echo "$1"; }
for ((round = 0; round < 2; round++)); do
    hello_kib=$(lower "$hello_kib" "$(peak "$hello")")
    batch_kib=$(lower "$batch_kib" "$(peak "$bin" --batch "$work/rows.csv" --th 50 -m cu)")
    single_kib=$(lower "$single_kib" "$(peak "$bin" --rh 0.001 --ih 10 --th 50 -m cu)")
    interactive_kib=$(lower "$interactive_kib" "$(peak_interactive)")
done

echo "100,000 round-wire rows, CSV in and out, best of $runs:"
printf '  shuntcalc --batch   %6.3f s\n' "$best_batch"
printf '  %-18s  %6.3f s\n' "$(basename "$awk_bin") (double)" "$best_awk"
echo "$best_batch $best_awk" | "$awk_bin" '{ printf "  batch / awk         %6.2f\n", $1 / $2 }'
# The goal for each of the three: at most this many times the hello's peak.
memory_goal=1.40
echo "peak resident memory, best of $((2 * runs)) (goal: at most $memory_goal x hello):"
printf '  C++ iostream hello  %6d KiB\n' "$hello_kib"
echo "$batch_kib $hello_kib" | "$awk_bin" '{ printf "  shuntcalc --batch   %6d KiB  %.2f x hello\n", $1, $1 / $2 }'
echo "$single_kib $hello_kib" | "$awk_bin" '{ printf "  shuntcalc one row   %6d KiB  %.2f x hello\n", $1, $1 / $2 }'
echo "$interactive_kib $hello_kib" | "$awk_bin" '{ printf "  shuntcalc on a pty  %6d KiB  %.2f x hello\n", $1, $1 / $2 }'
worst=$(printf '%s\n' "$batch_kib" "$single_kib" "$interactive_kib" | sort -n | tail -n 1)
echo "$worst $hello_kib $memory_goal" | "$awk_bin" '{
    if ($1 / $2 <= $3) printf "  memory goal met: the largest is %.2f x hello\n", $1 / $2
    else { printf "  MEMORY GOAL MISSED: %.2f x hello, goal %.2f\n", $1 / $2, $3; exit 1 } }'
