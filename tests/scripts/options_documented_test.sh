#!/usr/bin/env bash
# The four places that list the command line's options name the same ones:
# the option lines of `shuntcalc --help`, the OPTIONS section of the manual
# page, the README's "Command line" section and the words the bash
# completion offers after a dash. The build makes the first, second and
# fourth from the option table, so this checks that it made them all from
# the same table (tests/option_docs_test.cpp checks that --help has every
# row), and that the README, which is written by hand, keeps up. An option
# one of them lacks is named with the places that lack it, and every option
# any of them names is one the program takes.
# Usage: options_documented_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
builddir=$2
src=$3
. "$(dirname "$0")/lib/checks.sh"

page=$builddir/doc/shuntcalc.1
[ -f "$page" ] || give_up "$page was not made from doc/shuntcalc.1.in"
[ -f "$src/README.md" ] || give_up "no README.md in $src"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# options <file>: the distinct option names (-x or --name) in the text on
# standard input, one a line, sorted, into the file.
options() {
    grep -oE '(^|[^A-Za-z0-9_-])--?[a-z][a-z0-9-]*' | sed 's/^[^-]*//' | sort -u > "$1"
}

# --help: the lines that begin with an option, up to the two blanks before
# its description (a description's own options, as in "(with --thickness)",
# are no option lines).
"$bin" --help > "$work/help.txt" 2>&1 || give_up "shuntcalc --help ended with status $?"
grep -E '^ {2,8}-' "$work/help.txt" | sed -E 's/^ +//; s/  .*//' | options "$work/help"

# The manual page: the tags of the OPTIONS section's tagged paragraphs (the
# line after each .TP), with groff's \- as a dash.
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed -n '/^\.TP/{n;p}' | sed 's/\\-/-/g' | options "$work/manual"

# The README's "Command line" section: the first cells of its option table.
# Its prose and examples may name options that do not exist, to show how a
# misspelt one is answered (--frmat, -rh).
sed -n '/^## Command line$/,/^## /p' "$src/README.md" | sed -n 's/^| *\(`-[^|]*\)|.*/\1/p' | options "$work/readme"

# The completion the build made: what it offers after a lone dash.
[ -f "$builddir/completions/shuntcalc" ] || give_up "$builddir/completions/shuntcalc was not made from completions/shuntcalc.in"
. "$builddir/completions/shuntcalc"
COMP_WORDS=(shuntcalc -)
COMP_CWORD=1
COMPREPLY=()
_shuntcalc
printf '%s\n' "${COMPREPLY[@]}" | options "$work/completion"

places=(help manual readme completion)
declare -A where=(
    [help]="the option lines of --help"
    [manual]="the manual page's OPTIONS section"
    [readme]="the README's option table (Command line)"
    [completion]="the completion's words"
)
for place in "${places[@]}"; do
    [ -s "$work/$place" ] || fail "found no options in ${where[$place]}"
done
cat "${places[@]/#/$work/}" | sort -u > "$work/all"

while IFS= read -r option; do
    lacking=()
    for place in "${places[@]}"; do
        grep -qxF -- "$option" "$work/$place" || lacking+=("${where[$place]}")
    done
    if ((${#lacking[@]})); then
        named=()
        for place in "${places[@]}"; do
            grep -qxF -- "$option" "$work/$place" && named+=("${where[$place]}")
        done
        fail "$option is missing from $(printf '%s; ' "${lacking[@]}" | sed 's/; $//') (it is in $(printf '%s; ' "${named[@]}" | sed 's/; $//'))"
    fi
    # A name in the documents that the program refuses is a typing error in
    # them, or an option that went away.
    "$bin" "$option" < /dev/null > /dev/null 2> "$work/refused" || true
    grep -q 'unknown option' "$work/refused" && fail "$option is named in the documents, but the program refuses it: $(head -n 1 "$work/refused")"
done < "$work/all"

finish "options documented"
