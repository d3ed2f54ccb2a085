#!/usr/bin/env bash
# The manual page renders without a single warning in the C locale and in a
# UTF-8 one, fits 80 columns in both, keeps its tables within 66, has the
# sections a user looks for in the order man-pages(7) gives them, carries the
# release's date, and what it promises holds for the built program: every
# example runs, the first one's results, and the exit status when piped
# input runs out.
# Usage: manpage_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
binary=$(realpath "$1") builddir=$2 srcdir=$3
. "$(dirname "$0")/lib/scripted_session.sh"

command -v groff > /dev/null || give_up "groff is missing (Debian package groff-base)"
command -v man > /dev/null || give_up "man is missing (Debian package man-db)"

page=$builddir/doc/shuntcalc.1
[ -f "$page" ] || give_up "$page was not made from doc/shuntcalc.1.in"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

groff -t -man -Tutf8 -ww -z "$page" 2> "$scratch/groff.err" || give_up "groff failed on $page"
[ ! -s "$scratch/groff.err" ] || give_up "groff warns about $page: $(cat "$scratch/groff.err")"

# As a reader sees it on an 80-column terminal, in the C locale (man formats
# for ASCII there) and in a UTF-8 one: not a warning (such as "table wider
# than line width"), no line wider than the terminal, and in ASCII none of
# groff's stand-ins for a character it lacks (<degree>, ^2, ...).
for locale in C C.UTF-8; do
    MANWIDTH=80 LC_ALL=$locale man --warnings -l "$page" > "$scratch/page.$locale" 2> "$scratch/man.err" ||
        give_up "man -l failed on $page in the $locale locale: $(cat "$scratch/man.err")"
    [ ! -s "$scratch/man.err" ] ||
        give_up "man --warnings complains about $page in the $locale locale: $(cat "$scratch/man.err")"
    # Drop the overstrike and escape forms of bold and underline.
    sed -e 's/\x1b\[[0-9;]*m//g' -e 's/.\x08//g' "$scratch/page.$locale" > "$scratch/plain.$locale"
    wide=$(LC_ALL=C.UTF-8 grep -E '^.{81}' "$scratch/plain.$locale" || true)
    [ -z "$wide" ] || give_up "in the $locale locale the page has lines wider than 80 columns:
$wide"
done
standins=$(grep -nE '<[a-z][a-z -]*>|\^[0-9]' "$scratch/plain.C") &&
    give_up "in the C locale the page shows stand-ins for missing characters:
$standins"
LC_ALL=C grep -nP '[^\x00-\x7f]' "$scratch/plain.C" &&
    give_up "in the C locale the page has characters beyond ASCII (above)"
cp "$scratch/plain.C.UTF-8" "$scratch/plain.txt"
# The running text in one line, words split by hyphenation joined again, for
# phrases that the filling may break anywhere.
sed -z 's/‐\n *//g' "$scratch/plain.txt" | tr -s ' \n' '  ' > "$scratch/joined.txt"

version=$(configured_version "$builddir")
grep -q "shuntcalc $version" "$scratch/plain.txt" || give_up "the page footer lacks version $version"
# The date is the release's, from the newest release heading of the
# changelog, which also gives the version.
released=$(sed -n 's/^## \[[0-9.]*\] - \([0-9-]*\)$/\1/p' "$srcdir/CHANGELOG.md" | head -n 1)
[ -n "$released" ] || give_up "CHANGELOG.md has no release heading with a date"
th=$(grep -m1 '^\.TH ' "$page")
[[ $th == ".TH SHUNTCALC 1 \"$released\" "* ]] || give_up "the page's .TH does not carry the release date $released: $th"
footer=$(grep -v '^ *$' "$scratch/plain.txt" | tail -n 1)
[[ $footer == *" $released "* ]] || give_up "the page footer shows no date $released: $footer"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'BATCH MODE' KEYS ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
    grep -qx "$section" "$scratch/plain.txt" || give_up "the page has no section $section"
done
# The sections man-pages(7) names, in its order; the page's own sections
# (BATCH MODE, KEYS) may stand anywhere between them.
ranked=(NAME SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS 'EXIT STATUS' 'RETURN VALUE' ERRORS ENVIRONMENT FILES
        ATTRIBUTES VERSIONS STANDARDS HISTORY NOTES CAVEATS BUGS EXAMPLES AUTHORS 'REPORTING BUGS' COPYRIGHT 'SEE ALSO')
last_rank=-1 last_section=
while IFS= read -r heading; do
    for rank in "${!ranked[@]}"; do
        [ "${ranked[rank]}" = "$heading" ] || continue
        ((rank > last_rank)) || fail "the section $heading stands after $last_section, which man-pages(7) puts after it"
        last_rank=$rank last_section=$heading
    done
done < <(grep -E '^[A-Z][A-Z ]*[A-Z]$' "$scratch/plain.txt")

# At 66 columns (a narrow window, or a terminal beside another) every
# table still fits: tbl warns about one that does not. Only the examples
# may run wider, since their commands stay on one line to be copied.
for locale in C C.UTF-8; do
    MANWIDTH=66 LC_ALL=$locale man --warnings -l "$page" 2> "$scratch/man66.err" |
        sed -e 's/\x1b\[[0-9;]*m//g' -e 's/.\x08//g' > "$scratch/plain66.$locale"
    [ ! -s "$scratch/man66.err" ] ||
        fail "at 66 columns man --warnings complains about $page in the $locale locale: $(cat "$scratch/man66.err")"
    wide=$(sed '/^EXAMPLES$/,/^[A-Z]/{/^EXAMPLES$/!{/^[A-Z]/!d}}' "$scratch/plain66.$locale" |
        LC_ALL=C.UTF-8 grep -E '^.{67}' || true)
    [ -z "$wide" ] || fail "at 66 columns in the $locale locale the page has lines wider than 66 columns:
$wide"
done
# The material table itself, row by row, as a reader of a 66-column
# terminal sees it.
for material in 'cu +copper +0\.0175 +0\.4' 'al +aluminium +0\.028 +0\.49' 'st +steel +0\.098 +0\.62' \
                'ni +nichrome +1\.05 +0\.015' 'pr +solder +0\.15 +0\.4'; do
    grep -qE "^ +$material\$" "$scratch/plain66.C.UTF-8" ||
        fail "at 66 columns the material table has no row '$material'"
done
# The options are every long name --help lists (the build makes both from
# the option table).
long_options=$("$binary" --help | grep -E '^ {2,8}-' | sed -E 's/^ +//; s/  .*//' | grep -oE -- '--[a-z][a-z-]*')
[ -n "$long_options" ] || give_up "found no option lines in --help"
for word in rh ih th dh hh wh ro cu al st ni pr '\*\*' SHUNTCALC_ESC_DELAY SHUNTCALC_COLORS COLORTERM KOI8-R CP866 ISO-8859-5 \
            $long_options json csv awg r20 START:STOP:STEP; do
    grep -qw -- "$word" "$scratch/plain.txt" || give_up "the page never mentions $word"
done

# The example as a reader sees it, escapes and all, must be the input the
# results below are checked against.
example=$(grep -o "printf '.*' | shuntcalc > results.txt" "$scratch/plain.txt") ||
    give_up "the page shows no scripted example"
[ "$(eval "${example%% |*}")" = "$example_keys" ] ||
    give_up "the example on the page types something else: $example"
(cd "$scratch" && PATH=$(dirname "$binary"):$PATH LC_ALL=C.UTF-8 timeout 20 bash -c "$example") ||
    give_up "the example on the page fails: $example"
check_example_results "$scratch/results.txt"
grep -q '0\.892 mm diameter and 35\.7 mm length' "$scratch/joined.txt" ||
    give_up "the page's description of the example's results changed; check it against results.txt"

# Every example on the page runs as a reader copies it: each indented
# command of EXAMPLES (a trailing backslash joins the next line), in a
# folder of its own that holds the file the text before it names
# (ranges.csv with a column ih), with the built program first in PATH.
sed -n '/^EXAMPLES$/,/^[A-Z]/p' "$scratch/plain.txt" > "$scratch/examples.txt"
commands=() joined=
while IFS= read -r line; do
    [[ $line =~ ^\ {14}(.*)$ ]] || continue
    line=${BASH_REMATCH[1]}
    if [[ $line == *'\' ]]; then
        joined+="${line%\\}"
    else
        commands+=("$joined$line")
        joined=
    fi
done < "$scratch/examples.txt"
[ -z "$joined" ] || fail "an example ends in a backslash with no line after it: $joined"
((${#commands[@]})) || give_up "the page's EXAMPLES hold no commands"
grep -q 'ranges\.csv.* column ih' <(tr -s ' \n' '  ' < "$scratch/examples.txt") ||
    fail "the page no longer says what ranges.csv holds; mend the fixture below with it"
for command in "${commands[@]}"; do
    run=$(mktemp -d "$scratch/example.XXXX")
    printf 'ih\n5\n10\n20\n' > "$run/ranges.csv"
    status=0
    (cd "$run" && PATH=$(dirname "$binary"):$PATH LC_ALL=C.UTF-8 timeout 20 bash -c "$command") \
        > "$run/stdout" 2> "$run/stderr" || status=$?
    if [ "$status" -ne 0 ] || [ -s "$run/stderr" ]; then
        fail "the page's example '$command' ended with status $status: $(head -c 500 "$run/stderr")"
    fi
    # What it writes (on standard output or into the file it names) is
    # no empty page.
    output=$run/stdout
    [[ $command =~ \>\ *([^ ]+)\ *$ ]] && output=$run/${BASH_REMATCH[1]}
    [ -s "$output" ] || fail "the page's example '$command' wrote nothing"
done

# Piped keys that run out before the program ends: a message and a non-zero status.
status=0
printf '0.001\r10\r' | LC_ALL=C.UTF-8 timeout 20 "$binary" > /dev/null 2> "$scratch/ended.err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || give_up "input that runs out gave status $status"
grep -q 'keyboard input ended' "$scratch/ended.err" ||
    give_up "input that runs out left no message on stderr: $(cat "$scratch/ended.err")"
grep -qF 'shuntcalc: keyboard input ended on standard error' "$scratch/joined.txt" || give_up "the page does not quote that message"
finish "manpage"
