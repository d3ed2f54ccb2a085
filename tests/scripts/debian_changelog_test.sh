#!/usr/bin/env bash
# The version and the changelog stand in CHANGELOG.md alone, and everything
# else agrees with it: debian/changelog is what tools/debian_changelog.pl
# makes of it (so a release cut or a new maintainer cannot leave it behind),
# its entries hold every word of CHANGELOG.md's releases, semicolons and all,
# without Markdown's escapes, and the build and the program carry the newest
# release's version. The generator itself is checked on a table of inputs.
# Usage: debian_changelog_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1 builddir=$2 srcdir=$3
. "$(dirname "$0")/lib/scripted_session.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generator=$srcdir/tools/debian_changelog.pl

# --- the generator on small inputs: input, then the changelog it must give ---
printf 'Source: demo\nMaintainer: A Packager <a@example.org>\n\nPackage: demo\n' > "$work/control"
cases=(
"semicolons, escapes and a link are text; [Unreleased] is no release" \
'# Changelog

## [Unreleased]

- Not released yet.

## [2.0.0] - 2024-02-29

### Fixed

- One; two; three: \*Break\* and \`code\` and a [link](https://example.org/x).' \
'demo (2.0.0) unstable; urgency=medium

  [ Fixed ]
  * One; two; three: *Break* and `code` and a link (https://example.org/x).

 -- A Packager <a@example.org>  Thu, 29 Feb 2024 00:00:00 +0000
'
"newest first, a paragraph of the entry's own, items filled to 78 columns" \
'## [1.1.0] - 2026-12-24

What the release holds.

### Added

- A first item long enough to be filled over more than one line of the Debian
  changelog, its continuation indented under the text.
- A second item.

### Changed

- A third item.

## [1.0.0] - 2026-12-22

The first release.' \
'demo (1.1.0) unstable; urgency=medium

  What the release holds.

  [ Added ]
  * A first item long enough to be filled over more than one line of the
    Debian changelog, its continuation indented under the text.
  * A second item.

  [ Changed ]
  * A third item.

 -- A Packager <a@example.org>  Thu, 24 Dec 2026 00:00:00 +0000

demo (1.0.0) unstable; urgency=medium

  The first release.

 -- A Packager <a@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
    printf '%s\n' "${cases[i + 1]}" > "$work/in.md"
    printf '%s' "${cases[i + 2]}" > "$work/expected"
    if ! perl "$generator" "$work/in.md" "$work/control" > "$work/out" 2> "$work/err"; then
        fail "generator, ${cases[i]}: failed: $(cat "$work/err")"
    elif ! diff -u "$work/expected" "$work/out" > "$work/diff"; then
        fail "generator, ${cases[i]}:
$(cat "$work/diff")"
    fi
done
printf '# Changelog\n\n## [Unreleased]\n\n- Nothing yet.\n' > "$work/in.md"
perl "$generator" "$work/in.md" "$work/control" > /dev/null 2>&1 &&
    fail "generator: a changelog without a release gives a Debian changelog"

# --- debian/changelog is the generator's output for CHANGELOG.md ---
if ! perl "$generator" "$srcdir/CHANGELOG.md" "$srcdir/debian/control" > "$work/changelog" 2> "$work/err"; then
    fail "the generator fails on CHANGELOG.md: $(cat "$work/err")"
elif ! diff -u "$srcdir/debian/changelog" "$work/changelog" > "$work/diff"; then
    fail "debian/changelog is not made from CHANGELOG.md and debian/control; run
    tools/debian_changelog.pl CHANGELOG.md debian/control > debian/changelog
$(head -n 40 "$work/diff")"
fi

# --- every word of CHANGELOG.md's releases, in order, in debian/changelog ---
# The words of the Markdown after the first release heading, headings' and
# items' marks and backslash escapes left out; and the words of the Debian
# entries' text, between each entry's first line and its trailer.
awk '/^## \[[0-9]+\.[0-9]+\.[0-9]+\] - / { on = 1; next } /^## / { on = 0 } on' "$srcdir/CHANGELOG.md" |
    sed -e 's/^### //' -e 's/^- //' -e 's/\[\([^]]*\)\](\([^)]*\))/\1 (\2)/g' -e 's/\\\([[:punct:]]\)/\1/g' | tr -s ' \n' '\n\n' | sed '/^$/d' > "$work/markdown.words"
awk '/^[a-z0-9.+-]+ \(/ { next } /^ -- / { next } { print }' "$srcdir/debian/changelog" |
    sed -e 's/^  \[ \(.*\) \]$/\1/' -e 's/^  \* //' | tr -s ' \n' '\n\n' | sed '/^$/d' > "$work/debian.words"
diff -u "$work/markdown.words" "$work/debian.words" > "$work/diff" ||
    fail "debian/changelog does not read as CHANGELOG.md (words: - CHANGELOG.md, + debian/changelog):
$(head -n 30 "$work/diff")"
grep -q ';' "$work/debian.words" || fail "debian/changelog has not a single semicolon"

# --- one version: CHANGELOG.md's newest release, the build, the program ---
newest=$(sed -n 's/^## \[\([0-9]*\.[0-9]*\.[0-9]*\)\] - .*/\1/p' "$srcdir/CHANGELOG.md" | head -n 1)
packaged=$(sed -n '1s/^[a-z0-9.+-]* (\([^)]*\)).*/\1/p' "$srcdir/debian/changelog")
built=$(configured_version "$builddir")
program=$("$bin" --version | head -n 1)
[ -n "$newest" ] || fail "CHANGELOG.md has no release heading"
[ "$packaged" = "$newest" ] || fail "debian/changelog's version is '$packaged', CHANGELOG.md's newest release $newest"
[ "$built" = "$newest" ] || fail "the build's project version is '$built', CHANGELOG.md's newest release $newest"
[ "$program" = "shuntcalc $newest" ] || fail "--version prints '$program', CHANGELOG.md's newest release is $newest"

finish "debian changelog (version $newest)"
