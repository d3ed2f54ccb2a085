#!/usr/bin/env bash
# Time and peak memory of the real binary on batch files of 100,000 and
# 1,000,000 rows: the time grows with the rows, the memory must not (the
# batch is streamed). Needs GNU time (Debian package time).
# Usage: bench/batch_memory.sh [shuntcalc binary]
set -euo pipefail
bin=${1:-build/default/bin/shuntcalc}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Currents of a meter's ranges, every material, round wire and strips.
make_rows() {
    awk -v n="$1" 'BEGIN {
        split("cu al st ni pr", m, " "); split("0 0.1 0.5 1", h, " ")
        print "ih,material,hh"
        for (i = 0; i < n; i++) printf "%d.%d,%s,%s\n", 1 + i % 997, i % 10, m[1 + i % 5], h[1 + int(i / 5) % 4]
    }'
}

for rows in 100000 1000000; do
    make_rows "$rows" > "$work/rows.csv"
    for format in csv json; do
        /usr/bin/time -f "%e %M" -o "$work/time" \
            "$bin" --batch "$work/rows.csv" --rh 0.001 --th 50 --format "$format" > /dev/null
        read -r seconds kib < "$work/time"
        printf '%8d rows, %-4s  %6.2f s  peak RSS %6d KiB\n' "$rows" "$format" "$seconds" "$kib"
    done
done
