# Sourced by every script test: the one way to report a failed check and to
# end the test with the status its checks earned.

# How many checks have failed so far; kept if this file is sourced twice.
failures=${failures:-0}

# fail <message>: a check failed. The test goes on with its other checks, so
# that one run names every fault; finish ends it with status 1.
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# give_up <message>: a failure after which nothing else can be checked (a
# missing tool, a step whose output the next ones need). Ends the test now.
give_up() {
    echo "FAIL: $*" >&2
    exit 1
}

# finish <what was checked>: status 1 if any check failed, else 0.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$1: $failures check(s) failed"
        exit 1
    fi
    echo "$1: all checks passed"
    exit 0
}
