#!/usr/bin/env bash
# The manual page renders without a single warning in the C locale and in a
# UTF-8 one, fits 80 columns in both, has the sections a user looks for, and what it promises holds for the built program: the example's
# results and the exit status when piped input runs out.
# Usage: manpage_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
binary=$(realpath "$1") builddir=$2
. "$(dirname "$0")/lib/scripted_session.sh"

command -v groff > /dev/null || give_up "groff is missing (Debian package groff-base)"
command -v man > /dev/null || give_up "man is missing (Debian package man-db)"

page=$builddir/doc/shuntcalc.1
[ -f "$page" ] || give_up "$page was not generated from doc/shuntcalc.1.in"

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
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'BATCH MODE' KEYS ENVIRONMENT 'EXIT STATUS' EXAMPLES; do
    grep -qx "$section" "$scratch/plain.txt" || give_up "the page has no section $section"
done
for word in rh ih th dh hh wh ro cu al st ni pr '\*\*' SHUNTCALC_ESC_DELAY SHUNTCALC_COLORS COLORTERM KOI8-R CP866 ISO-8859-5 \
            --resistance --current --overheating --thickness --diameter --width --material --resistivity \
            --tempco --format --wire --batch --help --version json csv awg r20 --drop --meter --keep START:STOP:STEP; do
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

# Piped keys that run out before the program ends: a message and a non-zero status.
status=0
printf '0.001\r10\r' | LC_ALL=C.UTF-8 timeout 20 "$binary" > /dev/null 2> "$scratch/ended.err" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || give_up "input that runs out gave status $status"
grep -q 'keyboard input ended' "$scratch/ended.err" ||
    give_up "input that runs out left no message on stderr: $(cat "$scratch/ended.err")"
grep -qF 'shuntcalc: keyboard input ended on standard error' "$scratch/joined.txt" || give_up "the page does not quote that message"
echo "manpage: ok"
