#!/usr/bin/env bash
# The table of exit statuses is the same in the README and in the manual
# page, and every row of it holds for the built program: each row is matched
# to the ways of reaching that end below, which run the program and compare
# its status with the one the table gives. A row without a case, or a case
# without a row, fails too, so the documents and the program cannot drift
# apart. The interactive ends run on a pseudo-terminal (lib/pty_session.py)
# and, where the table says so, with keys from a pipe.
# Usage: exit_status_test.sh <shuntcalc> <build dir> <source dir>
set -u
bin=$1
builddir=$2
srcdir=$3
here=$(dirname "$0")
. "$here/lib/scripted_session.sh"
command -v python3 > /dev/null || give_up "python3 is missing (Debian package python3): it drives the pseudo-terminal"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# The pseudo-terminals of these runs are xterm-like whatever terminal, if
# any, the tests were started from (TERM=dumb in an editor's shell or a
# chroot would be refused).
export TERM=xterm-256color

# --- the two tables, as "status<TAB>run<TAB>when" lines ---
# The README's table under "## Exit status"; code spans lose their backticks.
awk -F'|' '
    /^## / { inside = ($0 == "## Exit status"); next }
    inside && /^\| *[0-9]+ *\|/ {
        for (i = 2; i <= 4; i++) { gsub(/^ +| +$/, "", $i); gsub(/`/, "", $i) }
        print $2 "\t" $3 "\t" $4
    }' "$srcdir/README.md" > "$work/readme.tsv"
# The manual page's table under EXIT STATUS, its text blocks read as a reader
# sees them: font macros joined as they print, escapes turned into characters.
python3 - "$srcdir/doc/shuntcalc.1.in" > "$work/manpage.tsv" <<'EOF'
import re, shlex, sys

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
start = lines.index('.SH "EXIT STATUS"')
table = lines[lines.index(".TS", start) + 1:lines.index(".TE", start)]
table = table[table.index("_") + 1:]

def words(line):
    macro, _, rest = line.partition(" ")
    args = shlex.split(rest.replace("\\", "\\\\"))
    if macro in (".B", ".I"):
        return " ".join(args)
    if macro in (".BR", ".RB", ".IR", ".RI", ".BI", ".IB"):
        return "".join(args)
    raise SystemExit("unexpected request in the exit status table: " + line)

escapes = {r"\-": "-", r"\(aq": "'", r"\(mu": "×", r"\e": "\\", r"\&": ""}
row = None
for line in table:
    if row is None:
        status, run, block = line.split(";")
        assert block == "T{", line
        row, text = (status, run), []
    elif line == "T}":
        when = " ".join(text)
        for escape, char in escapes.items():
            when = when.replace(escape, char)
        print("%s\t%s\t%s" % (row[0], row[1], re.sub(r" +", " ", when)))
        row = None
    else:
        text.append(words(line) if line.startswith(".") else line)
EOF
[ "$(wc -l < "$work/readme.tsv")" -gt 0 ] || give_up "README.md has no table of exit statuses under '## Exit status'"
[ -s "$work/manpage.tsv" ] || give_up "the manual page has no table of exit statuses"
diff -u "$work/readme.tsv" "$work/manpage.tsv" > "$work/tables.diff" ||
    fail "the README's and the manual page's tables of exit statuses differ:
$(cat "$work/tables.diff")"

# --- --help gives the command line's rows of the same table, word for word ---
"$bin" --help | awk '/^Exit status:$/ { inside = 1; next } inside && /^$/ { exit } inside' |
    tr -s ' \n' '  ' > "$work/help-statuses"
[ -s "$work/help-statuses" ] || fail "--help has no exit statuses"
while IFS=$'\t' read -r status run when; do
    [ "$run" = options ] || [ "$run" = both ] || continue
    grep -qF -- " $status $when" "$work/help-statuses" ||
        fail "--help lacks the table's row '$status $run: $when'; it says: $(cat "$work/help-statuses")"
done < "$work/readme.tsv"

# --- each way of reaching an end, run against the status the table gives ---
pty() { timeout 60 python3 "$here/lib/pty_session.py" "$@"; }

# expect <what> <wanted status> <command...>
expect() {
    local what=$1 want=$2 got=0
    shift 2
    "$@" > "$work/out" 2> "$work/err" || got=$?
    [ "$got" = "$want" ] || fail "$what: status $got, the table says $want (stderr: $(head -c 300 "$work/err"))"
}
piped() { printf '%s' "$1" | timeout 20 "$bin" > /dev/null; }

end_esc() {
    expect "Esc at the menu, on a terminal" "$1" \
        pty 'wait:Ом =' 'send:0.001\r10\r50\r0\rcu' 'wait:ESC' 'send:\033' -- "$bin"
    expect "Esc at the menu, keys piped" "$1" piped "$example_keys"
}
end_fault() {
    # A zero overheating divides by zero in the first calculation.
    expect "a fault, on a terminal" "$1" pty 'wait:Ом =' 'send:0.001\r10\r0\r0\rcu' -- "$bin"
    expect "a fault, keys piped" "$1" piped $'0.001\r10\r0\r0\rcu'
}
end_break() {
    # After "Hit any key" it must still be waiting; then any key ends it.
    expect "Ctrl+C at a prompt and a key, on a terminal" "$1" \
        pty 'wait:Ом =' 'send:0.001\003' 'wait:Hit any key to return to system' 'alive:0.5' 'repeat:x' -- "$bin"
    expect "Ctrl+C at a prompt, keys piped" "$1" piped $'0.001\003'
}
end_input_ended() {
    expect "keys that run out" "$1" piped $'0.001\r10\r'
    grep -qx 'shuntcalc: keyboard input ended' "$work/err" ||
        fail "keys that run out left no message on stderr: $(cat "$work/err")"
}
end_no_cursor() {
    # The one line goes to stderr, here a file: the terminal gets nothing.
    expect "TERM=dumb" "$1" env TERM=dumb \
        python3 "$here/lib/pty_session.py" -- sh -c 'exec "$0" 2> "$1"' "$bin" "$work/dumb.err"
    [ ! -s "$work/out" ] || fail "TERM=dumb: the terminal got output: $(head -c 200 "$work/out" | od -c | head -5)"
    [ "$(wc -l < "$work/dumb.err")" -eq 1 ] || fail "TERM=dumb: stderr does not hold one line: $(cat "$work/dumb.err")"
}
end_unusable_charset() {
    expect "a UTF-7 locale, on a terminal" "$1" env LC_ALL=ko_KR.UTF-7 python3 "$here/lib/pty_session.py" -- "$bin"
    expect "a UTF-7 locale, keys piped" "$1" env LC_ALL=ko_KR.UTF-7 sh -c 'printf "%s" "$1" | "$0" > /dev/null' \
        "$bin" "$example_keys"
}
end_text_unusable_charset() {
    expect "the text under a UTF-16 locale" "$1" env LC_ALL=xx_XX.UTF-16 "$bin" --rh 0.001 --ih 10 --th 50 -m cu
}
# The interactive program and the command line's text output alike.
end_any_unusable_charset() {
    end_unusable_charset "$1"
    end_text_unusable_charset "$1"
}
# A background job whose shell has gone, as `(shuntcalc &)` leaves one: the
# program's process group is orphaned, so no shell can ever bring it to the
# foreground. The session leader stays (the terminal would hang up
# otherwise) and reports the program's status, which a helper in that group
# sends it once its own parent has gone.
orphan_py='
import os, sys
program = sys.argv[1]
status_r, status_w = os.pipe()
gone_r, gone_w = os.pipe()
group = os.fork()
if group == 0:
    os.setpgid(0, 0)
    if os.fork() == 0:
        os.close(gone_w)
        os.read(gone_r, 1)            # the end of file: the parent has ended
        while os.getppid() == group:  # and its children have gone to another
            os.sched_yield()
        job = os.fork()
        if job == 0:
            os.execv(program, [program])
        _, status = os.waitpid(job, 0)
        os.write(status_w, bytes([os.waitstatus_to_exitcode(status) & 255]))
        os._exit(0)
    os._exit(0)
os.close(status_w)
os.close(gone_r)
os.close(gone_w)
os.waitpid(group, 0)
sys.exit(os.read(status_r, 1)[0])
'
end_orphaned_background() {
    expect "a background job whose shell has gone" "$1" pty -- python3 -c "$orphan_py" "$bin"
    grep -q 'nothing can bring it to the foreground' "$work/out" ||
        fail "a background job whose shell has gone: no message: $(head -c 300 "$work/out")"
    if grep -q $'\033' "$work/out"; then fail "a background job whose shell has gone: the terminal got output"; fi
}
end_unwritable_output() {
    expect "a full disk, keys piped" "$1" sh -c 'printf "%s" "$1" | "$0" > /dev/full' "$bin" "$example_keys"
    expect "a full disk, options" "$1" sh -c '"$0" --rh 0.001 --ih 10 --th 50 -m cu > /dev/full' "$bin"
}
printf 'ih,material\n5,cu\n10,al\n' > "$work/good.csv"
printf 'ih,material\n5,cu\n10,zz\n' > "$work/bad_row.csv"
printf 'ih,material\n5,cu\n"10,al\n' > "$work/unterminated.csv"
options() { timeout 20 "$bin" "$@"; }
end_results() {
    expect "options: one calculation" "$1" options --rh 0.001 --ih 10 --th 50 -m cu
    expect "options: a batch of good rows" "$1" options --batch "$work/good.csv" --rh 0.001 --th 50
}
end_cannot_compute() {
    expect "options: a zero overheating" "$1" options --rh 0.001 --ih 10 --th 0 -m cu
    expect "options: a batch with a failed row" "$1" options --batch "$work/bad_row.csv" --rh 0.001 --th 50
    expect "options: a batch file that cannot be read on" "$1" options --batch "$work/unterminated.csv" --rh 0.001 --th 50
    expect "options: a missing batch file" "$1" options --batch "$work/none.csv" --rh 0.001 --th 50
    grep -q "No such file or directory" "$work/err" || fail "a missing batch file without the reason: $(cat "$work/err")"
    grep -q "Try" "$work/err" && fail "a missing batch file with a hint that cannot help: $(cat "$work/err")"
    expect "options: a directory as the batch file" "$1" options --batch "$work" --rh 0.001 --th 50
    grep -q "Is a directory" "$work/err" || fail "a directory as the batch file without the reason: $(cat "$work/err")"
}
end_usage() {
    expect "options: an unknown option" "$1" options --bogus
    grep -qxF "Try 'shuntcalc --help'." "$work/err" || fail "a usage error without the hint: $(cat "$work/err")"
    expect "options: an unreadable value" "$1" options --rh 0.001 --ih ten --th 50 -m cu
    expect "options: a conflicting pair" "$1" options --rh 0.001 --ih 10 --th 50 --dh 1 -m cu
    expect "options: a missing input" "$1" options --rh 0.001 --th 50 -m cu
    expect "options: an empty value" "$1" options --rh "" --ih 10 --th 50 -m cu
    expect "options: an option given twice" "$1" options --rh 0.001 --ih 10 --th 50 -m cu --format csv --format json
}
end_out_of_memory() {
    # The sanitizers reserve terabytes of address space at start and
    # qemu-user the target's whole one: neither starts under ulimit -v.
    use_build_runner "$builddir"
    if ((${#runner[@]})) || grep -q '^SHUNTCALC_SANITIZE:BOOL=ON' "$builddir/CMakeCache.txt"; then
        echo "note: memory that runs out is not tried in a sanitizer or a cross build"
        return
    fi
    # Just above what the program needs to start (tried in steps of 1 MiB):
    # the million values of the range take four more.
    local limit
    for ((limit = 2048; limit < 262144; limit += 1024)); do
        (ulimit -v "$limit" && exec "$bin" --version) > /dev/null 2>&1 && break
    done
    expect "options: memory that runs out" "$1" sh -c 'ulimit -v "$1" && exec "$0" --rh 0.001 --th 50 -m cu --ih 1:1000000:1 > /dev/null' \
        "$bin" $((limit + 1024))
    grep -qx 'shuntcalc: out of memory' "$work/err" || fail "memory that runs out: stderr says $(head -c 300 "$work/err")"
}
end_internal_error() {
    # Nothing a user gives the program reaches this end; the unit test
    # tests/cli_guard_test.cpp throws into the command line's guard and sees
    # it, with kInternalErrorStatus, which must be the table's.
    grep -q "kInternalErrorStatus = $1;" "$srcdir/src/base/program_end.h" ||
        fail "an internal error: the table says status $1, src/base/program_end.h another"
}

# run<TAB>a phrase of the row's text<TAB>the function that reaches that end
cases="interactive	after Esc as the first key	end_esc
interactive	after an arithmetic fault	end_fault
interactive	after Ctrl+C or Ctrl+Break at a prompt	end_break
interactive	when piped keyboard input ends	end_input_ended
interactive	a terminal that cannot position its cursor	end_no_cursor
both	ASCII does not stay ASCII	end_any_unusable_charset
interactive	started in the background of a shell that has gone	end_orphaned_background
both	the output cannot be written	end_unwritable_output
options	the results were written	end_results
options	a calculation cannot be carried out	end_cannot_compute
options	a usage error	end_usage
options	when memory runs out	end_out_of_memory
options	an internal error	end_internal_error"

declare -A used=()
while IFS=$'\t' read -r status run when; do
    found=()
    while IFS=$'\t' read -r case_run phrase function; do
        [ "$case_run" = "$run" ] && [[ $when == *"$phrase"* ]] && found+=("$function")
    done <<< "$cases"
    if [ "${#found[@]}" -ne 1 ]; then
        fail "the row '$status $run $when' matches ${#found[@]} cases; give it one in $(basename "$0")"
        continue
    fi
    used[${found[0]}]=1
    "${found[0]}" "$status"
done < "$work/readme.tsv"
while IFS=$'\t' read -r _ phrase function; do
    [ -n "${used[$function]:-}" ] || fail "no row of the table is '$phrase', but the program has that end"
done <<< "$cases"

finish "exit statuses"
