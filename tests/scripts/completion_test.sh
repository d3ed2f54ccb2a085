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
expect 'al cu ni pr st' -m ''
expect 'al cu ni pr st' --material ''
expect 'cu' --material c
expect 'al cu ni pr st' --material = ''
expect 'csv json text' --format ''
expect 'json' --format = j
expect 'awg r20' --wire ''
expect '' --rh ''
expect '' --drop ''
expect '' --keep ''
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
              --material --resistivity --ro --tempco --format --wire --batch --help --version --drop --meter --keep; do
    grep -qw -- "$option" <<< "$(complete_words --)" || fail "the completion lacks $option"
done

finish "completion"
