#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts the program, its manual page
# and its bash completion where a user expects them, and the installed program runs a scripted
# session on its own.
# Usage: install_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
builddir=$2
. "$(dirname "$0")/lib/scripted_session.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$builddir" --prefix "$prefix" > "$scratch/install.log" 2>&1 ||
    give_up "cmake --install failed: $(cat "$scratch/install.log")"

[ -x "$prefix/bin/shuntcalc" ] || give_up "bin/shuntcalc is not installed"
# The manual page is installed compressed, as Debian keeps its pages.
[ -f "$prefix/share/man/man1/shuntcalc.1.gz" ] || give_up "share/man/man1/shuntcalc.1.gz is not installed"
page=$scratch/shuntcalc.1
gzip -dc "$prefix/share/man/man1/shuntcalc.1.gz" > "$page" || give_up "shuntcalc.1.gz is no gzip file"
for doc in changelog.gz copyright; do
    [ -f "$prefix/share/doc/shuntcalc/$doc" ] || give_up "share/doc/shuntcalc/$doc is not installed"
done
version=$(configured_version "$builddir")
[ -n "$version" ] || give_up "no project version in $builddir/CMakeCache.txt"
grep -q "^\.TH SHUNTCALC 1 .*shuntcalc $version" "$page" ||
    give_up "the installed manual page does not carry version $version: $(grep '^\.TH' "$page")"
! grep -q '@[A-Z_]*@' "$page" || give_up "the installed manual page has unfilled template fields"
! grep -q '{{' "$page" || give_up "the installed manual page has unfilled option marks"

completion=$prefix/share/bash-completion/completions/shuntcalc
[ -f "$completion" ] || give_up "share/bash-completion/completions/shuntcalc is not installed"
bash -n "$completion" || give_up "the installed completion is no valid bash"
! grep -q '{{' "$completion" || give_up "the installed completion has unfilled option marks"

# Nothing but the program, its page, its documents and its completion belongs
# in the prefix.
extra=$(cd "$prefix" && find . -type f ! -path ./bin/shuntcalc ! -path ./share/man/man1/shuntcalc.1.gz \
    ! -path ./share/doc/shuntcalc/changelog.gz ! -path ./share/doc/shuntcalc/copyright \
    ! -path ./share/bash-completion/completions/shuntcalc)
[ -z "$extra" ] || give_up "unexpected files installed: $extra"

use_build_runner "$builddir"
run_example "$prefix/bin/shuntcalc" "$scratch/results.txt"
check_example_results "$scratch/results.txt"
echo "install: ok ($prefix)"
