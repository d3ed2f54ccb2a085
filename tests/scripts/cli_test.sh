#!/usr/bin/env bash
# The command line of the real binary: each case from options, each format,
# usage errors, faults, batch runs with bad rows and bad files, standard
# wires, and the figures of every case and material against the results
# screen of the interactive program fed the same inputs from a pipe.
# Usage: cli_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
builddir=$2
srcdir=$3
. "$(dirname "$0")/lib/scripted_session.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# The pseudo-terminals of these runs are xterm-like whatever terminal, if
# any, the tests were started from (TERM=dumb in an editor's shell or a
# chroot would be refused).
export TERM=xterm-256color

# run <name> <args...>: stdout to $work/<name>.out, stderr to .err, status in $status.
run() {
    local name=$1
    shift
    timeout 20 "$bin" "$@" > "$work/$name.out" 2> "$work/$name.err"
    status=$?
}

# --- the screen and the options agree, for every case and every material ---
# The results block of the last page the interactive program writes: rows 2
# to 8 (the page starts with the screen's empty row 1).
interactive_block() {
    printf "$1" | timeout 20 "$bin" 2>/dev/null |
        awk 'BEGIN { RS = "\f\n" } { page = $0 } END { printf "%s", page }' | sed -n '2,8p'
}
# screen_agrees <what> <keys> <options...>: the options print the block the
# screen shows for the keys, then, after an empty line, the designer's
# figures, which the screen does not have.
screen_agrees() {
    local what=$1 keys=$2 want got rows
    shift 2
    want=$(interactive_block "$keys")
    got=$(timeout 20 "$bin" "$@")
    rows=$(printf '%s\n' "$want" | wc -l)
    [ -n "$want" ] && [ "$(printf '%s\n' "$got" | head -n "$rows")" = "$want" ] || fail "$what: options give
$got
the screen shows
$want"
    printf '%s\n' "$got" | sed -n "$((rows + 1))p" | grep -q '^$' &&
        printf '%s\n' "$got" | tail -n +"$((rows + 2))" | grep -q '^ Мощность = .*Вт; *Падение напряжения = .* мВ$' ||
        fail "$what: no designer's figures below the screen's rows:
$got"
}
# what|keys on the screen|the same inputs as options, for each case; MAT
# stands for the material code.
screen_cases=(
    'round wire (case C, for 50 degrees C)|0.001\r10\r50\r0\rMAT\033|--rh 0.001 --ih 10 --th 50 --hh 0 -m MAT'
    'strip (case D, 0.5 mm thick, for 50 degrees C)|0.001\r10\r50\r0.5\rMAT\033|--rh 0.001 --ih 10 --th 50 --hh 0.5 -m MAT'
    'diameter given (case A, code dh 1.2 mm)|0.001\r10\r50\r0\rMATdh1.2\r\033|--rh 0.001 --ih 10 --dh 1.2 -m MAT'
    'width given (case B, code wh 8 mm on a 0.5 mm strip)|0.001\r10\r50\r0.5\rMATwh8\r\033|--rh 0.001 --ih 10 --hh 0.5 --wh 8 -m MAT'
)
for m in cu al st ni pr; do
    for row in "${screen_cases[@]}"; do
        IFS='|' read -r what keys options <<< "${row//MAT/$m}"
        # shellcheck disable=SC2086 # the options are words without blanks
        screen_agrees "$what, $m" "$keys" $options
    done
done
# A material of one's own: code ro, then th so that the error line is shown
# with the coefficient copper left behind.
screen_agrees "own material" '0.001\r10\r50\r0\rcuro0.02\rth50\r\033' --rh 0.001 --ih 10 --th 50 --ro 0.02 --tempco 0.4

# --- the example of the issue, as JSON ---
run json --rh 0.001 --ih 10 --th 50 --hh 0 -m cu --format json
[ "$status" -eq 0 ] || fail "json example exited with $status: $(cat "$work/json.err")"
grep -q '"diameter": {"value": 0.8917971, "shown": ".892", "unit": "mm"}' "$work/json.out" ||
    fail "json: no diameter .892: $(cat "$work/json.out")"
grep -q '"length": {"value": 35.69308, "shown": "35.7", "unit": "mm"}' "$work/json.out" ||
    fail "json: no length 35.7"
grep -q '"case": "round_wire_design"' "$work/json.out" || fail "json: no case"
grep -q '"material": "cu"' "$work/json.out" || fail "json: no material"
grep -q '"thickness"' "$work/json.out" && fail "json: a round wire has no thickness"
[ -s "$work/json.err" ] && fail "json wrote to stderr: $(cat "$work/json.err")"
# The designer's figures: 0.001 ohm at 10 A sheds 0.1 W and drops 10 mV.
run designer --rh 0.001 --ih 10 --th 50 -m cu --format json
grep -q '"power": {"value": 0.1, "shown": ".1", "unit": "W"}' "$work/designer.out" ||
    fail "json: no power of 0.1 W: $(cat "$work/designer.out")"
grep -q '"voltage_drop": {"value": 10, "shown": "10", "unit": "mV"}' "$work/designer.out" ||
    fail "json: no voltage drop of 10 mV"
grep -q '"current_density": {"value": [0-9.]*, "shown": "16", "unit": "A/mm²"}' "$work/designer.out" ||
    fail "json: no current density of 16 A/mm²"
grep -q '"mass": {"value": [0-9.]*, "shown": ".2", "unit": "g"}' "$work/designer.out" || fail "json: no mass of .2 g"
[ "$(sed -n 2p "$work/designer.out")" = '  "schema": 1,' ] || fail "json: the schema is not first: $(sed -n 2p "$work/designer.out")"
# A material of one's own has no mass, unless --density gives it; with
# copper's density it is copper's.
run own --rh 0.001 --ih 10 --th 50 --ro 0.0175 --format json
grep -q '"mass"' "$work/own.out" && fail "json: a mass without a density"
run owndense --rh 0.001 --ih 10 --th 50 --ro 0.0175 --tempco 0.4 --density 8.96 --format json
[ "$(grep -v '"material"' "$work/owndense.out")" = "$(grep -v '"material"' "$work/designer.out")" ] ||
    fail "json: copper's density does not give copper's figures: $(cat "$work/owndense.out")"
# The shunt alloys by name.
for alloy in manganin constantan; do
    run alloy -m "$alloy" --rh 0.001 --ih 10 --th 50 --format json
    [ "$status" -eq 0 ] || fail "-m $alloy exited with $status: $(cat "$work/alloy.err")"
    grep -q "\"material\": \"$alloy\"" "$work/alloy.out" || fail "-m $alloy: material is not $alloy"
    grep -q '"mass"' "$work/alloy.out" || fail "-m $alloy: no mass"
done

# --- CSV: a header and one row of stored values ---
run csv --rh 0.001 --ih 10 --th 50 -m cu --format csv
[ "$status" -eq 0 ] || fail "csv exited with $status"
[ "$(sed -n 1p "$work/csv.out")" = "case,material,resistance,current,overheating,diameter,thickness,width,length,cross_section,surface,resistivity,tempco,temperature_error,power,voltage_drop,current_density,mass" ] ||
    fail "csv header: $(sed -n 1p "$work/csv.out")"
# The current density and the mass as the JSON gives them.
json_value() { sed -n "s/.*\"$1\": {\"value\": \([^,]*\),.*/\1/p" "$work/designer.out"; }
[ "$(sed -n 2p "$work/csv.out")" = "round_wire_design,cu,0.001,10,50,0.8917971,,,35.69308,0.6246289,100.00001,0.0175,0.4,20,0.1,10,$(json_value current_density),$(json_value mass)" ] ||
    fail "csv row: $(sed -n 2p "$work/csv.out")"
[ "$(wc -l < "$work/csv.out")" -eq 2 ] || fail "csv: more than two rows"

# --- text is the default, in the locale's character set ---
run text --rh 0.001 --ih 10 --th 50 -m cu
[ "$(sed -n 5p "$work/text.out")" = " Диаметp (dh) = .892 мм" ] || fail "text: row 6 of the screen is '$(sed -n 5p "$work/text.out")'"
if locale -a 2>/dev/null | grep -qi '^ru_RU\.koi8r$'; then
    LC_ALL=ru_RU.KOI8-R "$bin" --rh 0.001 --ih 10 --th 50 -m cu | iconv -f KOI8-R -t UTF-8 | cmp -s - "$work/text.out" ||
        fail "text under KOI8-R does not convert back to the UTF-8 text"
fi

# refused <status> <kind> <stderr> <argument>...: the run ends with that
# status and exactly that on stderr, and writes nothing on stdout.
refused() {
    local want=$1 kind=$2 expected=$3
    shift 3
    run refused "$@"
    [ "$status" -eq "$want" ] || fail "$kind ($*) exited with $status"
    [ -s "$work/refused.out" ] && fail "$kind ($*) wrote to stdout: $(cat "$work/refused.out")"
    [ "$(cat "$work/refused.err")" = "$expected" ] || fail "$kind ($*): stderr is '$(cat "$work/refused.err")'"
}

# --- faults: exit 1, a message in words, nothing on stdout ---
fault() { refused 1 fault "$1" "${@:2}"; }
fault "shuntcalc: cannot compute the diameter: the overheating is 0 (division by zero)" --rh 0.001 --ih 10 --th 0 -m cu
fault "shuntcalc: cannot compute the diameter: the overheating is 0 (division by zero)" --rh 0.001 --ih 10 --th 0 -m cu --format json
fault "shuntcalc: cannot compute the overheating: the thickness is 0 (division by zero)" --rh 0.001 --ih 10 --wh 3 --hh 0 -m al --format csv
fault "shuntcalc: cannot compute the length: the resistivity is 0 (division by zero)" --rh 0.001 --ih 10 --dh 1 --ro 0

# --- usage errors: one line naming the option and the problem, then the hint; exit 2 ---
usage() {
    refused 2 usage "shuntcalc: $1
Try 'shuntcalc --help'." "${@:2}"
}
usage "unknown option '--frobnicate'" --frobnicate
usage "--rh: a value is missing" --rh
usage "--rh: 'abc' is not a number (Redo from start)" --rh abc
usage "--ih: '1E39' is beyond the single-precision range, about 3.4E+38 (Overflow)" --ih 1E39
usage "--ih: '40000%' does not fit its type mark (Type mismatch)" --ih 40000%
usage "--diameter cannot be used together with --thickness" --dh 1 --hh 1
usage "--overheating cannot be used together with --width" --th 1 --wh 1
usage "missing --overheating (--th): the round-wire design needs it" --rh 1 --ih 1 -m cu
usage "missing --thickness (--hh): the calculation from a width needs it" --rh 1 --ih 1 --wh 1 -m cu
usage "-m/--material: unknown material 'Cu' (cu, al, st, ni, pr, manganin or constantan, in lower case)" -m Cu
usage "--format: unknown format 'yaml' (text, json or csv)" --format yaml
usage "--wire needs a round-wire design (an overheating, no diameter or width, a thickness of 0 or none), not the strip design" \
    --rh 1 --ih 1 --th 1 --hh 1 -m cu --wire awg
# An empty value, as an unset variable gives it, is no 0 on the command line.
usage "--rh: the value is empty" --rh "" --ih 10 --th 50 -m cu
usage "--current: the value is empty" --rh 0.001 --current=" " --th 50 -m cu
usage "-m: the value is empty" --rh 0.001 --ih 10 --th 50 -m ""
usage "--format: the value is empty" --rh 0.001 --ih 10 --th 50 -m cu --format=
usage "--wire: the value is empty" --rh 0.001 --ih 10 --th 50 -m cu --wire ""
# Every option is given once, whatever it is.
usage "--format: given more than once" --rh 0.001 --ih 10 --th 50 -m cu --format csv --format json
usage "--wire: given more than once" --rh 0.001 --ih 10 --th 50 -m cu --wire awg --wire r20
usage "--batch: given more than once" --batch a.csv --batch b.csv
usage "--material: given more than once" --rh 0.001 --ih 10 --th 50 -m cu --material al
usage "--th: given more than once" --rh 0.001 --ih 10 --overheating 50 --th 40 -m cu
usage "--help: given more than once" --help --help
usage "--version: given more than once" --version --version
# The nearest names for a misspelt one; one dash before a name or a code.
usage "unknown option '--frmat'; did you mean '--format'?" --frmat json
usage "unknown option '--currnet'; did you mean '--current'?" --currnet 10
usage "unknown option '--materail'; did you mean '--material'?" --materail=cu
usage "unknown option '--rx'; did you mean '--rh' or '--ro'?" --rx 1
usage "unknown option '--voltage'" --voltage 1
usage "unknown option '-rh'; did you mean '--rh'?" -rh 0.001 --ih 10 --th 50 -m cu
usage "unknown option '-hh'; did you mean '--hh'?" --rh 0.001 --ih 10 --th 50 -hh 1 -m cu
usage "unknown option '-ih'; did you mean '--ih'?" --rh 0.001 -ih=10 --th 50 -m cu
usage "unknown option '-material'; did you mean '--material'?" --rh 0.001 --ih 10 --th 50 -material cu
run cluster --rh 0.001 --ih 10 --th 50 -mcu
[ "$status" -eq 0 ] && [ "$(sed -n 5p "$work/cluster.out")" = " Диаметp (dh) = .892 мм" ] ||
    fail "-mcu is -m cu: status $status, $(cat "$work/cluster.err")"

# --- a batch file that is not there to read: status 1, the reason, no hint ---
cannot_read() { refused 1 "unreadable batch file" "shuntcalc: $1" "${@:2}"; }
cannot_read "--batch: cannot open '$work/missing.csv': No such file or directory" --batch "$work/missing.csv"
mkdir "$work/dir.csv"
cannot_read "$work/dir.csv: line 1: the file cannot be read: Is a directory" --batch "$work/dir.csv" --rh 0.001 --th 50 -m cu
if [ "$(id -u)" -ne 0 ]; then
    printf 'ih\n5\n' > "$work/locked.csv"
    chmod 000 "$work/locked.csv"
    cannot_read "--batch: cannot open '$work/locked.csv': Permission denied" --batch "$work/locked.csv" --rh 0.001 --th 50 -m cu
fi

# --- help and version ---
run help --help
[ "$status" -eq 0 ] || fail "--help exited with $status"
for word in --resistance --rh --current --ih --overheating --th --thickness --hh --diameter --dh --width --wh \
            --material --resistivity --ro --tempco --format --batch --wire cu al st ni pr 'Exit status' Examples; do
    grep -q -- "$word" "$work/help.out" || fail "--help never mentions $word"
done
# Every line fits an 80-column terminal without wrapping, and the text ends
# with where the full documentation is.
while IFS= read -r line; do
    [ "${#line}" -le 79 ] || fail "--help has a line of ${#line} columns: '$line'"
done < "$work/help.out"
[ "$(tail -n 1 "$work/help.out")" = "Full documentation: man shuntcalc" ] ||
    fail "--help ends with '$(tail -n 1 "$work/help.out")'"
# Where bug reports go, as --help gives it, is the address the package and
# the README name.
address=$(sed -n 's/^Report bugs to: //p' "$work/help.out")
[ -n "$address" ] || fail "--help names no address for bug reports"
for file in debian/control debian/copyright README.md; do
  grep -qF "$address" "$srcdir/$file" || fail "$file does not name the bug address $address that --help gives"
done
grep -A 2 '^\.SH "REPORTING BUGS"' "$builddir/doc/shuntcalc.1" | grep -qF "$address" ||
  fail "the manual page's REPORTING BUGS does not name $address"
run version --version
# The version, then the copyright as LICENSE has it, the licence and the
# warranty, as GNU programs give them.
copyright=$(grep -m 1 '^Copyright ' "$srcdir/LICENSE")
[ "$status" -eq 0 ] && [ "$(cat "$work/version.out")" = "shuntcalc $(configured_version "$builddir")
$copyright
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law." ] ||
    fail "--version printed '$(cat "$work/version.out")' with status $status"

# --- standard wires ---
run awg --rh 0.001 --ih 10 --th 50 -m cu --wire awg --format json
[ "$status" -eq 0 ] || fail "--wire awg exited with $status"
grep -q '"standard_wire": {' "$work/awg.out" && grep -q '"series": "awg"' "$work/awg.out" &&
    grep -q '"name": "AWG 19"' "$work/awg.out" && grep -q '"diameter": {"value": 0.9116199, "shown": ".912", "unit": "mm"}' "$work/awg.out" ||
    fail "--wire awg: $(cat "$work/awg.out")"
run r20 --rh 0.001 --ih 10 --th 50 -m cu --wire r20
grep -qx ' Стандартный провод R20 0.900 мм:' "$work/r20.out" && grep -qx ' Диаметp (dh) = .9 мм' "$work/r20.out" ||
    fail "--wire r20 text: $(cat "$work/r20.out")"
run thick --rh 0.001 --ih 10000 --th 50 -m cu --wire r20
[ "$status" -eq 1 ] && grep -q 'above the thickest wire of the series, 5.000 mm' "$work/thick.err" ||
    fail "a design thicker than the series: status $status, $(cat "$work/thick.err")"

# --- batch runs ---
printf 'ih,Material,th\n10,,\n5,al,\nx,,\n20,,0\n1,2\n\n7,ni,25\n' > "$work/rows.csv"
run batch --batch "$work/rows.csv" --rh 0.001 --th 50 -m cu
[ "$status" -eq 1 ] || fail "batch with bad rows exited with $status"
[ "$(wc -l < "$work/batch.out")" -eq 7 ] || fail "batch: expected a header and 6 rows: $(cat "$work/batch.out")"
grep -q '^2,round_wire_design,cu,0.001,10,50,0.8917971,' "$work/batch.out" || fail "batch: row 2"
grep -q '^3,round_wire_design,al,0.001,5,50,' "$work/batch.out" || fail "batch: row 3"
grep -q "^4,,.*,current: 'x' is not a number (Redo from start)$" "$work/batch.out" || fail "batch: row 4"
grep -q '^5,,.*,cannot compute the diameter: the overheating is 0 (division by zero)$' "$work/batch.out" || fail "batch: row 5"
grep -q '^6,,.*,"the row has 2 fields, the header 3"$' "$work/batch.out" || fail "batch: row 6"
grep -q '^8,round_wire_design,ni,0.001,7,25,' "$work/batch.out" || fail "batch: row 8"
[ "$(cat "$work/batch.err")" = "shuntcalc: 3 of 6 rows failed" ] || fail "batch stderr: $(cat "$work/batch.err")"

run batchjson --batch - --rh 0.001 --th 50 -m cu --format json < "$work/rows.csv"
[ "$(wc -l < "$work/batchjson.out")" -eq 6 ] || fail "batch json: expected 6 lines"
grep -q '^{"schema": 1, "line": 4, "error": "current: '"'"'x'"'"' is not a number (Redo from start)"}$' "$work/batchjson.out" ||
    fail "batch json: row 4: $(sed -n 3p "$work/batchjson.out")"

printf 'dh\n1\n' | timeout 20 "$bin" --batch - --rh 0.001 --ih 10 -m cu > "$work/ok.out" 2> "$work/ok.err"
[ "$?" -eq 0 ] && [ ! -s "$work/ok.err" ] || fail "a clean batch did not exit 0 quietly: $(cat "$work/ok.err")"
printf 'ih\n-\n' | timeout 20 "$bin" --batch - --rh 0.001 --th 50 -m cu > "$work/nodigit.out" 2> "$work/nodigit.err"
[ "$?" -eq 1 ] && grep -q "^2,,.*,current: '-' is not a number: it has no digit$" "$work/nodigit.out" ||
    fail "a batch cell with no digit: $(cat "$work/nodigit.out" "$work/nodigit.err")"

# Control characters of the input never reach the terminal through a
# message: the header's, a cell's (in the CSV error column) and the file
# name's are escaped.
printf 'ih,\033]0;TITLE\007\n5,1\n' | timeout 20 "$bin" --batch - --rh 0.001 --th 50 -m cu > "$work/esc.out" 2> "$work/esc.err"
printf 'ih\n\033]0;TITLE\007\n' | timeout 20 "$bin" --batch - --rh 0.001 --th 50 -m cu >> "$work/esc.out" 2>> "$work/esc.err"
timeout 20 "$bin" --batch "$(printf 'x\033]0;TITLE\007.csv')" >> "$work/esc.out" 2>> "$work/esc.err"
if LC_ALL=C grep -q "$(printf '[\001-\010\013-\037\177]')" "$work/esc.out" "$work/esc.err"; then
    fail "control characters of the input written: $(od -c "$work/esc.out" "$work/esc.err" | head -20)"
fi
grep -qF "unknown column '\033]0;TITLE\007'" "$work/esc.err" || fail "header: $(cat "$work/esc.err")"
grep -qF "cannot open 'x\033]0;TITLE\007.csv'" "$work/esc.err" || fail "file name: $(cat "$work/esc.err")"
grep -qF "current: '\033]0;TITLE\007' is not a number" "$work/esc.out" || fail "error column: $(cat "$work/esc.out")"

# Malformed files: a message naming the line, status 1, never a hang.
bad_file() {
    local expected=$1
    run bad --batch "$work/bad.csv" --rh 0.001 --th 50 -m cu
    [ "$status" -eq 1 ] || fail "bad file ($expected) exited with $status"
    grep -qF -- "$expected" "$work/bad.err" || fail "bad file: stderr is '$(cat "$work/bad.err")', not '$expected'"
}
printf 'ih,volts\n1,2\n' > "$work/bad.csv"; bad_file "bad.csv: line 1: unknown column 'volts'"
printf 'ih\n1\n"2\n3\n' > "$work/bad.csv"; bad_file "bad.csv: line 3: a quoted field begins here and never ends"
printf 'ih\n1\0\n' > "$work/bad.csv"; bad_file "shuntcalc: 1 of 1 rows failed"
grep -q '^2,.*,field 1 holds a NUL byte$' "$work/bad.out" || fail "NUL byte row: $(cat "$work/bad.out")"
printf 'rh,ih,th,material\n0.001,1,50,cu\n\0\n0.001,3,50,cu\n' > "$work/bad.csv"; bad_file "shuntcalc: 1 of 3 rows failed"
[ "$(cut -d, -f1,2 "$work/bad.out")" = "$(printf 'line,case\n2,round_wire_design\n3,\n4,round_wire_design')" ] &&
    grep -q '^3,.*,field 1 holds a NUL byte$' "$work/bad.out" || fail "a line of a NUL byte: $(cat "$work/bad.out")"
printf 'ih\n\xff\xfe\n' > "$work/bad.csv"; bad_file "shuntcalc: 1 of 1 rows failed"
grep -q '^2,.*,field 1 is not valid UTF-8$' "$work/bad.out" || fail "invalid UTF-8 row: $(cat "$work/bad.out")"
: > "$work/bad.csv"; bad_file "bad.csv: line 1: no header line (the file is empty)"
printf '\n\r\nih\n5\n\nx\n' > "$work/blank.csv"
run blank --batch "$work/blank.csv" --rh 0.001 --th 50 -m cu
[ "$status" -eq 1 ] && [ "$(cut -d, -f1,2 "$work/blank.out")" = "$(printf 'line,case\n4,round_wire_design\n6,')" ] ||
    fail "empty lines before the header: status $status, $(cat "$work/blank.out" "$work/blank.err")"
printf '\357\273\277"ih","material"\r\n5,"cu"\r\n' > "$work/bom.csv"
run bom --batch "$work/bom.csv" --rh 0.001 --th 50
[ "$status" -eq 0 ] && grep -q '^2,round_wire_design,cu,0.001,5,50,' "$work/bom.out" ||
    fail "a byte-order mark before a quoted header: status $status, $(cat "$work/bom.err")"
mkdir "$work/folder.csv"
run folder --batch "$work/folder.csv" --rh 0.001 --th 50 -m cu
[ "$status" -eq 1 ] && grep -qx "shuntcalc: $work/folder.csv: line 1: the file cannot be read: Is a directory" "$work/folder.err" ||
    fail "a folder as the batch file: status $status, $(cat "$work/folder.err")"

# A line of a gigabyte is refused at the limit, without reading it all.
start=$(date +%s)
{ printf 'ih\n'; head -c 1073741824 /dev/zero | tr '\0' 1; } |
    timeout 20 "$bin" --batch - --rh 0.001 --th 50 -m cu > "$work/huge.out" 2> "$work/huge.err"
status=$?
[ "$status" -eq 1 ] || fail "a 1 GB line exited with $status"
grep -qx 'shuntcalc: standard input: line 2: a record longer than 65536 bytes' "$work/huge.err" ||
    fail "a 1 GB line: stderr is '$(cat "$work/huge.err")'"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "a 1 GB line took $(( $(date +%s) - start )) s"

# --- the lists: the program's own tables, in each format ---
run materials --list-materials --format json
[ "$status" -eq 0 ] || fail "--list-materials exited with $status"
[ "$(wc -l < "$work/materials.out")" -eq 7 ] || fail "--list-materials: not seven materials: $(cat "$work/materials.out")"
grep -q '^{"schema": 1, "code": "cu", "name": "copper", "resistivity": 0.0175, "tempco": 0.4, "density": 8.96, "menu": true}$' \
    "$work/materials.out" || fail "--list-materials: copper: $(sed -n 1p "$work/materials.out")"
grep -q '^{"schema": 1, "code": "manganin", .*"menu": false}$' "$work/materials.out" || fail "--list-materials: manganin"
run materialscsv --list-materials --format csv
[ "$(tail -n +2 "$work/materialscsv.out" | cut -d, -f1 | tr '\n' ' ')" = "cu al st ni pr manganin constantan " ] ||
    fail "--list-materials csv: $(cat "$work/materialscsv.out")"
# Every code listed is one -m takes.
for code in $(tail -n +2 "$work/materialscsv.out" | cut -d, -f1); do
    run listed --rh 0.001 --ih 10 --th 50 -m "$code" --format csv
    [ "$status" -eq 0 ] || fail "-m $code, as listed, exited with $status"
done
run materialstext --list-materials
[ "$(sed -n 1p "$work/materialstext.out" | cut -c1-4)" = "code" ] && [ "$(wc -l < "$work/materialstext.out")" -eq 8 ] ||
    fail "--list-materials text: $(cat "$work/materialstext.out")"
run awg --list-wires awg --format csv
[ "$(wc -l < "$work/awg.out")" -eq 45 ] || fail "--list-wires awg: not the 44 gauges from 4/0 to 40 under a header"
[ "$(sed -n 1p "$work/awg.out")" = "name,diameter" ] || fail "--list-wires awg: header $(sed -n 1p "$work/awg.out")"
# The wire --wire picks is one of the list's.
run wirepick --rh 0.001 --ih 10 --th 50 -m cu --wire awg --format csv
picked=$(sed -n 2p "$work/wirepick.out" | cut -d, -f16,17)
grep -qx "$picked" "$work/awg.out" || fail "--wire awg picked '$picked', which --list-wires awg does not list"
run r20 --list-wires r20 --format json
grep -q '^{"schema": 1, "name": "0.900 mm", "diameter": 0.9}$' "$work/r20.out" || fail "--list-wires r20: no 0.900 mm"
usage_list() {
    run usage "$@"
    [ "$status" -eq 2 ] || fail "$*: status $status"
}
usage_list --list-wires swg
usage_list --list-materials --rh 1

# --- batch rows with a density and the shunt alloys ---
printf 'material,ro,density\nmanganin,,\n,0.0175,8.96\n,0.0175,\ncu,,1\n' > "$work/dense.csv"
run dense --batch "$work/dense.csv" --rh 0.001 --ih 10 --th 50
[ "$status" -eq 1 ] || fail "batch with densities exited with $status"
[ "$(sed -n 1p "$work/dense.out" | cut -d, -f16-20)" = "power,voltage_drop,current_density,mass,error" ] ||
    fail "batch: the designer's columns: $(sed -n 1p "$work/dense.out")"
sed -n 2p "$work/dense.out" | grep -q '^2,round_wire_design,manganin,.*,0.1,10,[0-9.e-]*,[0-9.e-]*,$' || fail "batch: manganin row: $(sed -n 2p "$work/dense.out")"
sed -n 3p "$work/dense.out" | grep -q '^3,round_wire_design,ro,.*,0.1,10,[0-9.e-]*,[0-9.e-]*,$' || fail "batch: own material with a density"
sed -n 4p "$work/dense.out" | grep -q '^4,round_wire_design,ro,.*,0.1,10,[0-9.e-]*,,$' || fail "batch: own material without a density has a mass"
sed -n 5p "$work/dense.out" | grep -q '^5,.*,material cannot be used together with density$' || fail "batch: material with density"

# --- the resistance from a meter: its voltage drop, or its range ---
for drop in 75 75mV 0.075V 75mv 75MV 0.075v; do
    run drop --drop "$drop" --ih 50 --th 50 -m cu
    [ "$status" -eq 0 ] && grep -q '^ Rшунта = .0015 Ом;' "$work/drop.out" ||
        fail "--drop $drop --ih 50: status $status, $(cat "$work/drop.out" "$work/drop.err")"
done
run meter --meter 0.5,9.5 --ih 10 --th 50 -m cu --format csv
[ "$status" -eq 0 ] && [ "$(sed -n 2p "$work/meter.out" | cut -d, -f3)" = "0.5" ] ||
    fail "--meter 0.5,9.5 --ih 10: status $status, $(cat "$work/meter.out" "$work/meter.err")"
usage "--meter: the current of 1 A does not exceed the meter's full-scale current of 1 A" --meter 1,5 --ih 1 --th 50 -m cu
usage "--drop cannot be used together with --resistance" --drop 75 --rh 0.001 --ih 50 --th 50 -m cu
usage "--rh: '0,001' is not a number: the decimal point is '.'" --rh 0,001 --ih 10 --th 50 -m cu
usage "--ih: '1,5' is not a number: the decimal point is '.' (for a list of 1 and 5, write '1, 5' or 1.0,5)" --rh 0.001 --ih 1,5 --th 50 -m cu
usage "--drop: '60mV,75mV': the unit goes once, at the end: '60, 75mV'" --drop 60mV,75mV --ih 10 --th 50 -m cu
for empty in - . + '&H' '&O'; do
    usage "--ih: '$empty' is not a number: it has no digit" --rh 0.001 --ih "$empty" --th 50 -m cu
done
usage "--ih: '16777216:16777220:1': the step is finer than the singles near 16777216 (points would repeat)" --rh 0.001 --ih 16777216:16777220:1 --th 50 -m cu
fault "shuntcalc: cannot compute the resistance: the current is 0 (division by zero)" --drop 75 --ih 0 --th 50 -m cu

# --- sweeps: every combination, one row each, as a batch writes them ---
run sweep --rh 0.001 --ih 5:20:5 --th 50 -m cu
[ "$status" -eq 0 ] && [ ! -s "$work/sweep.err" ] || fail "--ih 5:20:5: status $status, $(cat "$work/sweep.err")"
[ "$(cut -d, -f1,5 "$work/sweep.out" | tr '\n' ' ')" = "line,current 1,5 2,10 3,15 4,20 " ] ||
    fail "--ih 5:20:5 rows: $(cat "$work/sweep.out")"
run sweepjson --drop "60, 75mV" --ih 25:50:25 --th "0, 50" -m cu --format json
[ "$status" -eq 1 ] || fail "a sweep with failing rows exited with $status"
[ "$(wc -l < "$work/sweepjson.out")" -eq 8 ] || fail "2 x 2 x 2 sweep: $(cat "$work/sweepjson.out")"
grep -q '^{"schema": 1, "line": 1, "error": "cannot compute the diameter: the overheating is 0 (division by zero)"}$' "$work/sweepjson.out" ||
    fail "sweep row 1: $(sed -n 1p "$work/sweepjson.out")"
grep -q '^{"schema": 1, "line": 8, "case": "round_wire_design", "material": "cu", "resistance": {"value": 0.0015,' "$work/sweepjson.out" ||
    fail "sweep row 8: $(sed -n 8p "$work/sweepjson.out")"
[ "$(cat "$work/sweepjson.err")" = "shuntcalc: 4 of 8 rows failed" ] || fail "sweep stderr: $(cat "$work/sweepjson.err")"
usage "--ih: a list or a range cannot be used with --batch" --batch "$work/rows.csv" --ih 5,10,20

# --- kept columns go through a batch by name ---
printf 'id,ih,note\nA1,10,first\nA2,x,second\n' > "$work/kept.csv"
run kept --batch "$work/kept.csv" --keep note,id --rh 0.001 --th 50 -m cu
[ "$status" -eq 1 ] && [ "$(cut -d, -f1-5 "$work/kept.out" | sed -n 1,2p | tr '\n' ' ')" = "line,note,id,case,material 2,first,A1,round_wire_design,cu " ] ||
    fail "--keep note,id: status $status, $(cat "$work/kept.out" "$work/kept.err")"
grep -q "^3,second,A2,.*,current: 'x' is not a number (Redo from start)$" "$work/kept.out" || fail "--keep error row: $(cat "$work/kept.out")"
run keptmissing --batch "$work/kept.csv" --keep id,note,name --rh 0.001 --th 50 -m cu
[ "$status" -eq 1 ] && grep -qx "shuntcalc: $work/kept.csv: line 1: no column 'name' to keep (--keep)" "$work/keptmissing.err" ||
    fail "--keep of a column not there: status $status, $(cat "$work/keptmissing.err")"

# --- text to a terminal follows the screens' rule ---
# Under CP866 the capital letters are the bytes 0x80 to 0x9F, which a
# terminal takes for C1 controls (0x90 starts a device control string that
# swallows the rest): written to a terminal they become what the screens
# show there, while a file or a pipe keeps them.
if command -v python3 > /dev/null; then
  env LC_ALL=ru_RU.CP866 timeout 30 python3 "$(dirname "$0")/lib/pty_session.py" -- \
    "$bin" --rh 0.001 --ih 10 --th 50 -m cu --wire r20 > "$work/cp866-tty.out"
  status=$?
  [ "$status" -eq 0 ] || fail "CP866 text to a terminal: status $status"
  c1=$(LC_ALL=C tr -dc '\200-\237' < "$work/cp866-tty.out" | od -An -tx1)
  [ -z "$c1" ] || fail "CP866 text to a terminal: C1 bytes sent:$c1"
  iconv -f CP866 -t UTF-8 "$work/cp866-tty.out" | grep -q 'тандартный провод R20' || fail "CP866 text to a terminal: the text is not all there"
  env LC_ALL=ru_RU.CP866 timeout 20 "$bin" --rh 0.001 --ih 10 --th 50 -m cu > "$work/cp866-file.out"
  iconv -f CP866 -t UTF-8 "$work/cp866-file.out" | grep -q 'Медь' || fail "CP866 text to a file: not the charset's own letters"

  # A kept cell that would retitle the window and clear the screen reaches
  # a terminal escaped, as a message quotes it; a pipe gets its bytes.
  printf 'rh,ih,th,material,note\n0.001,10,50,cu,\033]0;pwned\007\033[2J\342\200\256\n' > "$work/esc.csv"
  timeout 30 python3 "$(dirname "$0")/lib/pty_session.py" -- \
    "$bin" --batch "$work/esc.csv" --keep note > "$work/esc-tty.out"
  status=$?
  [ "$status" -eq 0 ] || fail "a kept cell to a terminal: status $status"
  LC_ALL=C grep -q 'cu' "$work/esc-tty.out" || fail "a kept cell to a terminal: the row is not there"
  LC_ALL=C grep -q "^2,"'\\033]0;pwned\\007\\033\[2J\\342\\200\\256,' "$work/esc-tty.out" ||
      fail "a kept cell to a terminal is not escaped: $(od -c "$work/esc-tty.out" | sed -n 20,40p)"
  [ -z "$(LC_ALL=C tr -dc '\033\007' < "$work/esc-tty.out")" ] || fail "a kept cell to a terminal: control bytes sent"
  "$bin" --batch "$work/esc.csv" --keep note | sed -n 2p | cut -d, -f2 > "$work/esc-pipe.out"
  printf '\033]0;pwned\007\033[2J\342\200\256\n' | cmp -s - "$work/esc-pipe.out" ||
      fail "a kept cell to a pipe lost its bytes: $(od -c "$work/esc-pipe.out")"
fi

# --- the text needs a charset that keeps ASCII, as the interactive program does ---
# The locales are not installed: the charset comes from the name alone.
for charset in UTF-16 IBM037; do
  env LC_ALL=xx_XX.$charset "$bin" --rh 0.001 --ih 10 --th 50 -m cu > "$work/charset.out" 2> "$work/charset.err"
  status=$?
  [ "$status" -eq 1 ] || fail "text under $charset: status $status"
  [ -s "$work/charset.out" ] && fail "text under $charset was written: $(od -c "$work/charset.out" | head -3)"
  grep -qx "shuntcalc: the locale's character set $charset cannot be used: .*UTF-8, KOI8-R, CP866 or ISO-8859-5" \
      "$work/charset.err" || fail "text under $charset: stderr is '$(cat "$work/charset.err")'"
  # JSON and CSV are UTF-8 whatever the locale.
  for format in json csv; do
    env LC_ALL=xx_XX.$charset "$bin" --rh 0.001 --ih 10 --th 50 -m cu --format $format > "$work/charset.out"
    status=$?
    env LC_ALL=C.UTF-8 "$bin" --rh 0.001 --ih 10 --th 50 -m cu --format $format | cmp -s - "$work/charset.out" &&
        [ "$status" -eq 0 ] || fail "$format under $charset: status $status, not the bytes it is under UTF-8"
  done
done

# --- --csv-safe: cells a spreadsheet would run are written as texts ---
printf 'ih,note\n10,=1+2\n10,-5\nx,@SUM(A1)\n' > "$work/formula.csv"
run formula --batch "$work/formula.csv" --keep note --rh 0.001 --th 50 -m cu
[ "$(cut -d, -f2 "$work/formula.out" | tr '\n' ' ')" = "note =1+2 -5 @SUM(A1) " ] || fail "without --csv-safe: $(cat "$work/formula.out")"
run formula --batch "$work/formula.csv" --keep note --rh 0.001 --th 50 -m cu --csv-safe
[ "$status" -eq 1 ] && [ "$(cut -d, -f2 "$work/formula.out" | tr '\n' ' ')" = "note \"'=1+2\" -5 \"'@SUM(A1)\" " ] ||
    fail "--csv-safe: status $status, $(cat "$work/formula.out")"
usage "--csv-safe needs CSV output (--format csv; --batch and the ranges write CSV unless --format json)" \
    --batch "$work/formula.csv" --format json --csv-safe

finish "command line"
