#!/usr/bin/env bash
# The bash completion offers the options, the material codes, the formats,
# the wire series and file names where each belongs, and the options it
# offers are the ones the program takes.
# Usage: completion_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
src=$3
. "$(dirname "$0")/lib/checks.sh"
. "$src/completions/shuntcalc"

# complete_words <word>...: the completions of the last word, sorted, one line.
complete_words() {
    COMP_WORDS=(shuntcalc "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _shuntcalc
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || fail "completing '$*' gave '$got', not '$want'"
}
# The material codes are the program's own list: the one on PATH here.
PATH=$(dirname "$bin"):$PATH
expect 'al constantan cu manganin ni pr st' -m ''
expect 'al constantan cu manganin ni pr st' --material ''
expect 'constantan cu' --material c
expect 'manganin' --material m
expect 'al constantan cu manganin ni pr st' --material = ''
expect 'awg r20' --list-wires ''
expect '' --density ''
# A program that cannot be run offers no codes, and no error shows.
COMP_WORDS=(/nonexistent/shuntcalc -m '')
COMP_CWORD=2
COMPREPLY=(stale)
errors=$(mktemp)
_shuntcalc 2> "$errors"
[ ! -s "$errors" ] && [ "${#COMPREPLY[@]}" -eq 0 ] || fail "an unrunnable program: '$(cat "$errors")', ${COMPREPLY[*]}"
rm -f "$errors"
expect 'csv json text' --format ''
expect 'json' --format = j
expect 'awg r20' --wire ''
expect '' --rh ''
expect '--resistance --resistivity' --res
expect '--th --thickness' --rh 1 --th
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/rows.csv"
expect "$work/rows.csv" --batch "$work/r"

# Every long option offered is one the program knows: none is refused as unknown.
for option in $(complete_words --); do
    [[ $option == --* ]] || continue
    "$bin" "$option" 2>&1 | grep -q "unknown option" && fail "the completion offers $option, which the program refuses"
done
for option in --resistance --rh --current --ih --overheating --th --thickness --hh --diameter --dh --width --wh \
              --material --resistivity --ro --tempco --density --format --wire --batch --list-materials \
              --list-wires --help --version; do
    grep -qw -- "$option" <<< "$(complete_words --)" || fail "the completion lacks $option"
done

finish "completion"
