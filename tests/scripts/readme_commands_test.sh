#!/usr/bin/env bash
# Every command the README shows in its set-up, usage, install, packaging,
# benchmark and platform sections works as written, run as a newcomer runs
# them: in a fresh clone of this checkout, one after the other in the
# README's order, each from where the one before left off (the first clones
# and changes into the checkout). So the install and package commands run
# after `scripts/run.sh` and the benchmarks alone, as a reader who skips the
# tests would run them. Then the examples of `shuntcalc --help` run where the
# README's commands left off, with the files those made (ranges.csv).
#
# Which commands: the indented code blocks of the sections named below
# (fenced blocks hold output, not commands). In a block with lines that begin
# with "$ ", those lines are the commands and the lines under each are what
# it prints; that output must match, unless it is abridged with "...". In
# any other block every line is a command (a trailing backslash joins the
# next line). Sections added elsewhere in the README are not run.
#
# Every command reads the keys of the README's example from standard input,
# so one that starts the interactive program gets them as from a pipe.
# Commands that install packages (apt-get, dpkg) run only as root and are
# skipped with a message otherwise; scripts/test.sh is what runs this test,
# so it is skipped too, and so are the commands that build a whole preset
# or run ctest: those are the steps scripts/test.sh takes one by one, and
# here they would run this test inside itself. In the clone
# `<repository-url>` is this checkout, and HOME an empty folder (so that
# `~/.local` is one of the test's own).
#
# The clone builds natively with the default preset, so a cross build and
# the sanitizer builds skip this test (status 77): it runs once, from the
# default build. It commits nothing: what it runs is the committed tree.
# Usage: readme_commands_test.sh <shuntcalc> <build dir> <source dir>
set -u
builddir=$2
srcdir=$(realpath "$3")
. "$(dirname "$0")/lib/scripted_session.sh"

only_from_default_build "$builddir" "the README's commands run"
command -v git > /dev/null || give_up "git is missing (Debian package git): it makes the fresh clone"
if ! git -C "$srcdir" rev-parse --verify -q HEAD > /dev/null; then
    echo "skipped: $srcdir is no git checkout, so there is no clone to run the README's commands in"
    exit 77
fi
if [ -n "$(git -C "$srcdir" status --porcelain --untracked-files=no)" ]; then
    echo "note: the checkout has uncommitted changes; the clone, and so this test, has only what is committed"
fi

sections=("Set-up on a fresh Debian machine" "Using it" "Scripted use" "Command line" "Building and testing by hand"
          "Benchmarks" "Platforms")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readme=$(git -C "$srcdir" show HEAD:README.md) || give_up "no README.md committed in $srcdir"
for section in "${sections[@]}"; do
    grep -qxF "## $section" <<< "$readme" || fail "the README has no section '## $section' any more"
done

# --- the commands, in order: $work/commands/NNN, expected output NNN.out ---
mkdir "$work/commands"
count=0
new_command() {
    count=$((count + 1))
    current=$work/commands/$(printf '%03d' "$count")
    printf '%s' "$1" > "$current"
}
# flush_block: turns the indented block collected in `block` into commands.
flush_block() {
    local line dollar=0 joined=""
    ((${#block[@]})) || return 0
    for line in "${block[@]}"; do [[ $line == '$ '* ]] && dollar=1; done
    if ((dollar)); then
        current=""
        for line in "${block[@]}"; do
            if [[ $line == '$ '* ]]; then
                new_command "${line#\$ }"
                : > "$current.out"
            elif [ -n "$current" ] && [ -f "$current.out" ]; then
                printf '%s\n' "$line" >> "$current.out"
            fi
        done
        # Output abridged with "..." is not compared.
        for line in "$work"/commands/*.out; do
            grep -qE '^ *\.\.\.|\.\.\.$' "$line" && rm "$line"
        done
    else
        for line in "${block[@]}"; do
            if [[ $line == *'\' ]]; then
                joined+="${line%\\}"
            else
                [ -n "$joined$line" ] && new_command "$joined$line"
                joined=""
            fi
        done
    fi
    block=()
}
block=()
running=0 fenced=0
while IFS= read -r line; do
    if [[ $line == '```'* ]]; then
        fenced=$((1 - fenced))
        continue
    fi
    ((fenced)) && continue
    if [[ $line == '## '* ]]; then
        flush_block
        running=0
        for section in "${sections[@]}"; do [ "$line" = "## $section" ] && running=1; done
        continue
    fi
    ((running)) || continue
    if [[ $line == '    '* ]]; then
        block+=("${line#    }")
    elif [ -n "$line" ]; then
        flush_block
    fi
done <<< "$readme"
flush_block
((count)) || give_up "found no commands in the README's sections: ${sections[*]}"

# --- run them ---
printf '%s' "$example_keys" > "$work/keys"
# The README's apt-get lines are typed by a person, who answers apt's
# question; here nobody can, and another install may hold dpkg's lock.
printf 'APT::Get::Assume-Yes "true";\nDPkg::Lock::Timeout "300";\n' > "$work/apt.conf"
# The native package's build runs the whole test suite once more inside it;
# the Debian package step of scripts/test.sh runs that build with its tests,
# so here the package commands are checked to work as written, without them
# (three minutes of a two-core machine).
mkdir "$work/home"
echo "$work/home" > "$work/cwd"
for file in "$work"/commands/[0-9][0-9][0-9]; do
    command=$(cat "$file")
    words=($command)
    case ${words[0]} in
        scripts/test.sh)
            echo "skipped: $command (it is what runs this test)"
            continue ;;
        apt-get|dpkg|su|sudo)
            if [ "$(id -u)" -ne 0 ] && [[ $command != 'dpkg -x '* ]]; then
                echo "skipped: $command (installs packages; this test runs them only as root)"
                continue
            fi ;;
    esac
    if [[ $command == *ctest* ]] || { [[ $command == *'cmake --build --preset'* ]] && [[ $command != *--target* ]]; }; then
        echo "skipped: $command (a whole build or test run, which scripts/test.sh makes as a step of its own)"
        continue
    fi
    command=${command//<repository-url>/$srcdir}
    echo "+ $command"
    started=$SECONDS
    # apt-get update waits for no one: while another apt-get on the machine
    # holds the package lists' lock it fails at once, and a person would try
    # again a little later, as this does for up to five minutes.
    for attempt in $(seq 30); do
        status=0
        (cd "$(cat "$work/cwd")" &&
            HOME="$work/home" APT_CONFIG="$work/apt.conf" DEBIAN_FRONTEND=noninteractive DEB_BUILD_OPTIONS=nocheck timeout 900 bash -c "$command"$'\n''status=$?; pwd > "$1"; exit $status' readme "$work/cwd") \
            < "$work/keys" > "$work/output" 2>&1 || status=$?
        [ "$status" -ne 0 ] && [[ ${words[0]} == apt-get ]] && grep -q '^E: Could not get lock /var/lib/apt/lists/lock' "$work/output" || break
        echo "  (the package lists are locked by another apt-get; attempt $attempt, again in 10 s)"
        sleep 10
    done
    echo "  ($((SECONDS - started)) s)"
    if [ "$status" -ne 0 ]; then
        fail "'$command' ended with status $status; its last lines:
$(tail -n 20 "$work/output")"
    elif [ -f "$file.out" ] && ! diff -u "$file.out" "$work/output" > "$work/output.diff"; then
        fail "'$command' prints something else than the README shows:
$(cat "$work/output.diff")"
    fi
done

# --- the examples of --help, where the README's commands left off ---
# The README makes the files they name (its ranges.csv), and the program
# is the clone's, as the README built it.
cwd=$(cat "$work/cwd")
clone_binary=$work/home/shuntcalc/build/default/bin/shuntcalc
if [ ! -x "$clone_binary" ]; then
    fail "the README's commands built no $clone_binary, whose --help examples this test runs"
else
    "$clone_binary" --help > "$work/help" 2>&1 || fail "shuntcalc --help ended with status $?"
    examples=$(sed -n '/^Examples:$/,/^$/{/^  /s/^  //p}' "$work/help")
    [ -n "$examples" ] || fail "shuntcalc --help shows no examples under 'Examples:'"
    while IFS= read -r command; do
        [ -n "$command" ] || continue
        echo "+ $command   (an example of --help, in $cwd)"
        status=0
        (cd "$cwd" && PATH=$(dirname "$clone_binary"):$PATH timeout 60 bash -c "$command") \
            < /dev/null > "$work/output" 2>&1 || status=$?
        if [ "$status" -ne 0 ]; then
            fail "the --help example '$command' ended with status $status, after the README's commands; its last lines:
$(tail -n 20 "$work/output")"
        fi
    done <<< "$examples"
fi

# What the commands wrote in the checkout is all named in .gitignore, so
# that it never turns up as a change to commit.
clone=$work/home/shuntcalc
if [ -d "$clone/.git" ]; then
    left=$(git -C "$clone" status --porcelain --untracked-files=all)
    [ -z "$left" ] || fail "the README's commands leave files in the checkout that .gitignore does not name:
$left"
fi

finish "README commands"
