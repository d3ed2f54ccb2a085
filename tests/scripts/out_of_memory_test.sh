#!/usr/bin/env bash
# Memory that runs out on the command line's path ends the program with
# "shuntcalc: out of memory" on standard error and status 1, not with an
# abort. The address space is limited (ulimit -v) to just above what the
# program needs to start, found by trying, so that the million values of a
# range cannot be allocated.
# Usage: out_of_memory_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
builddir=$2
. "$(dirname "$0")/lib/scripted_session.sh"

# The sanitizers reserve terabytes of address space at start, and qemu-user
# the target's whole address space: neither starts under a small ulimit -v.
if grep -q '^SHUNTCALC_SANITIZE:BOOL=ON' "$builddir/CMakeCache.txt"; then
    echo "skipped: a sanitizer build, which cannot run under ulimit -v"
    exit 77
fi
use_build_runner "$builddir"
if ((${#runner[@]})); then
    echo "skipped: a cross build, whose emulator cannot run under ulimit -v"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# limited <KiB> <argument>...: the program under that limit, its status;
# standard output into $work/out, where `out` names no other place (the
# million rows of a range go to /dev/null).
limited() {
    local limit=$1
    shift
    (ulimit -v "$limit" && exec "$bin" "$@") > "${out:-$work/out}" 2> "$work/err"
}

# The smallest limit, in steps of 1 MiB, under which the program starts and
# writes its version.
start=0
for ((limit = 2048; limit <= 262144; limit += 1024)); do
    if limited "$limit" --version && grep -q '^shuntcalc ' "$work/out"; then
        start=$limit
        break
    fi
done
((start > 0)) || give_up "the program did not start under any limit up to 256 MiB"

# One more MiB: the range's values alone take four.
status=0
out=/dev/null limited $((start + 1024)) --rh 0.001 --th 50 -m cu --ih 1:1000000:1 || status=$?
[ "$status" -eq 1 ] || fail "out of memory (ulimit -v $((start + 1024))): status $status, not 1 ($(head -c 300 "$work/err"))"
[ "$(cat "$work/err")" = "shuntcalc: out of memory" ] ||
    fail "out of memory: standard error holds '$(head -c 300 "$work/err")', not the one line 'shuntcalc: out of memory'"

# The same run with room enough succeeds: the limit, not the command, failed it.
status=0
out=/dev/null limited $((start + 65536)) --rh 0.001 --th 50 -m cu --ih 1:1000000:1 || status=$?
[ "$status" -eq 0 ] || fail "with 64 MiB more the range failed too: status $status ($(head -c 300 "$work/err"))"

finish "out of memory"
