#!/usr/bin/env bash
# The bash completion offers the options, the material codes, the formats,
# the wire series and file names where each belongs, and the options it
# offers are the ones the program takes.
# Usage: completion_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
builddir=$2
. "$(dirname "$0")/lib/checks.sh"
# The completion the build made from the option table, as it is installed.
completion=$builddir/completions/shuntcalc
[ -f "$completion" ] || give_up "$completion was not made from completions/shuntcalc.in"
. "$completion"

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
expect '' --drop ''
expect '' --keep ''
expect '--resistance --resistivity' --res
expect '--th --thickness' --rh 1 --th
# An abbreviated long option is the option it begins, as the program takes
# it; one that begins several is none of them.
expect 'al constantan cu manganin ni pr st' --mat ''
expect 'constantan cu' --ma = c
expect 'csv json text' --form ''
expect 'awg r20' --rh 1 --wir ''
expect '' --res ''
# After "--" nothing is an option, nor the value of one.
expect '' -- -
expect '' --rh 1 -- --mat ''
expect '' -- -m ''
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/rows.csv"
expect "$work/rows.csv" --batch "$work/r"

# File names after --batch stay whole, whatever they hold: each name is one
# reply, neither split at blanks nor expanded as a pattern. Each case: what
# is typed after the folder, then every reply as a name in that folder,
# separated by '|' (which none of these names holds).
mkdir "$work/dir with blank"
for name in 'my rows.csv' 'two  blanks.csv' $'tab\there.csv' "it's.csv" 'star*.csv' starling.csv \
            'dir with blank/in it.csv'; do
    touch "$work/$name"
done
batch_cases=(
    'my r'             'my rows.csv'
    'two'              'two  blanks.csv'
    'tab'              $'tab\there.csv'
    'it'               "it's.csv"
    'star'             'star*.csv|starling.csv'
    'star*'            'star*.csv'
    'dir w'            'dir with blank'
    'dir with blank/'  'dir with blank/in it.csv'
)
for ((i = 0; i < ${#batch_cases[@]}; i += 2)); do
    typed=${batch_cases[i]}
    IFS='|' read -r -a names <<< "${batch_cases[i + 1]}"
    COMP_WORDS=(shuntcalc --batch "$work/$typed")
    COMP_CWORD=2
    COMPREPLY=()
    _shuntcalc
    want=() got=()
    for name in "${names[@]}"; do want+=("$work/$name"); done
    mapfile -t got < <(printf '%s\n' "${COMPREPLY[@]}" | sort)
    mapfile -t want < <(printf '%s\n' "${want[@]}" | sort)
    shown_got=$(declare -p got) shown_want=$(declare -p want)
    [ "${shown_got#*=}" = "${shown_want#*=}" ] ||
        fail "completing --batch '$work/$typed' gave ${#COMPREPLY[@]} replies ${shown_got#*=}, not ${shown_want#*=}"
done

# Every long option offered is one the program knows: none is refused as unknown.
for option in $(complete_words --); do
    [[ $option == --* ]] || continue
    # The refusal is on standard error; --help's text may speak of one.
    "$bin" "$option" 2>&1 >/dev/null | grep -q "unknown option" && fail "the completion offers $option, which the program refuses"
done
# Every option --help lists (whose option lines the build makes from the
# same table) is offered.
options=$("$bin" --help | grep -E '^ {2,8}-' | sed -E 's/^ +//; s/  .*//' | grep -oE -- '--?[a-z][a-z-]*')
[ -n "$options" ] || give_up "found no option lines in --help"
offered=" $(complete_words -) "
for option in $options; do
    [[ $offered == *" $option "* ]] || fail "the completion lacks $option"
done

finish "completion"
