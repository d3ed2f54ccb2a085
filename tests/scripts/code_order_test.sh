#!/usr/bin/env bash
# Every entry of cmake/code_order.txt, the linker's order of the functions
# a run executes, still names a function of the built program. An entry
# whose function was renamed or given other parameters orders nothing, and
# the linker says nothing of it: the program only spreads its code again,
# which no other test sees.
#
# The list names the functions as one kind of build emits them (the
# compiler's clones, what it inlines at that optimisation), the one
# scripts/code_order.py measured; so a build without gold, which lays out
# no code by the list, and a build of another kind skip, saying which.
# The test then plants a stale entry, the first one's function with one
# parameter more as an old signature would read, into a copy of the list,
# and fails unless the check names it: a check that cannot fail proves
# nothing.
#
# Usage: code_order_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/lib/checks.sh"
builddir=$2
root=$3
list=$root/cmake/code_order.txt
check=$root/scripts/code_order.py
[ -f "$builddir/code_order_use.txt" ] ||
    give_up "no $builddir/code_order_use.txt: src/CMakeLists.txt says there what the build makes of the list"
# Both skips are told apart here, without python3, which a Debian package
# build (a build of another kind) does not have.
read -r use kind < "$builddir/code_order_use.txt"
if [ "$use" != ordered ]; then
    echo "skipped: this build lays out no code by the list, since $kind"
    exit 77
fi
measured=$(sed -n 's/^# measured on a build of: //p' "$list")
[ -n "$measured" ] || give_up "cmake/code_order.txt does not say what build it was measured on: write it anew with scripts/code_order.py"
if [ "$measured" != "$kind" ]; then
    echo "skipped: the list was measured on a build of $measured, this is a build of $kind, whose compiler names and inlines the functions its own way"
    exit 77
fi
command -v python3 >/dev/null || give_up "needs python3 (scripts/code_order.py checks the list)"

report=$(python3 "$check" --check "$list" "$builddir") ||
    give_up "cmake/code_order.txt is stale; build the default preset and write it anew with scripts/code_order.py:
$report"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
planted=$(grep -m 1 '^\.text\._Z' "$list")i
{ cat "$list"; echo "$planted"; } > "$work/code_order.txt"
status=0
report=$(python3 "$check" --check "$work/code_order.txt" "$builddir") || status=$?
[ "$status" -eq 1 ] || give_up "the check ends with status $status on a list with a stale entry, $planted:
$report"
grep -qF -- "$planted" <<< "$report" || give_up "the check does not name the planted entry $planted:
$report"
echo "all $(grep -c '^\.text' "$list") entries of cmake/code_order.txt name functions of the program; the planted stale one was caught"
