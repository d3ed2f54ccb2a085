#!/usr/bin/env bash
# The page's files reach the site folder whenever their content changes,
# even when a source keeps its time stamp (two edits within the same second
# on a file system with one-second times, a checkout, touch -r): the site
# never keeps a stale file. Runs the build's copy step on a page of its own.
# Usage: web_page_copy_test.sh <shuntcalc> <build dir> <source dir>
set -u
srcdir=$3
. "$(dirname "$0")/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/web/fonts"
copy() { cmake -DSOURCE="$work/web" -DDESTINATION="$work/site" -P "$srcdir/cmake/copy_web_page.cmake" > /dev/null; }
printf 'one\n' > "$work/web/page.js"
printf 'glyphs 1\n' > "$work/web/fonts/font.css"
touch -d '2026-12-31 12:00:00' "$work/web/page.js" "$work/web/fonts/font.css"
copy || give_up "the copy step failed"
[ "$(cat "$work/site/page.js")" = one ] || fail "the first copy: page.js holds '$(cat "$work/site/page.js")'"

# The same size and the same time stamp, another content.
printf 'two\n' > "$work/web/page.js"
printf 'glyphs 2\n' > "$work/web/fonts/font.css"
touch -d '2026-12-31 12:00:00' "$work/web/page.js" "$work/web/fonts/font.css"
copy || give_up "the second copy step failed"
[ "$(cat "$work/site/page.js")" = two ] || fail "a changed page.js with its old time stamp stayed stale in the site"
[ "$(cat "$work/site/fonts/font.css")" = "glyphs 2" ] ||
    fail "a changed fonts/font.css with its old time stamp stayed stale in the site"

# An unchanged file is not written again: its copy keeps its own time.
before=$(stat -c %Y "$work/site/page.js")
touch -d '2027-01-01 00:00:00' "$work/web/page.js"
copy || give_up "the third copy step failed"
[ "$(stat -c %Y "$work/site/page.js")" = "$before" ] || fail "an unchanged page.js was written again"

finish "web page copy"
