#!/usr/bin/env bash
# The source folders depend on each other one way only. Below the program's
# own folders, the console is layered: the screen model knows nothing above
# it, the keyboard may use the screen model, the prompt may use both, and the
# outside ends (terminal, pipe) sit on top of all three. The calculation knows
# nothing of the console or the screens, and only the command line and
# main know the command line.
# Usage: layout_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
src=$3/src

status=0
# forbid <folder> <included folder>...: no file in <folder> may include a
# header from any of the others.
forbid() {
    local folder=$1
    shift
    for other in "$@"; do
        local hits
        hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$other/" "$src/$folder" || true)
        if [ -n "$hits" ]; then
            echo "$folder must not depend on $other:" >&2
            echo "$hits" >&2
            status=1
        fi
    done
}

forbid console/screen console/keyboard console/prompt console/ends screens
forbid console/keyboard console/prompt console/ends screens
forbid console/prompt console/ends screens
forbid console/ends screens
forbid compute console screens
# The command line sits on top of everything; nothing below knows of it.
forbid control cli
forbid compute cli
forbid screens cli
forbid console/screen cli
forbid console/keyboard cli
forbid console/prompt cli
forbid console/ends cli

# Every header and source of the console lives in one of its layers.
stray=$(find "$src/console" -maxdepth 1 -type f)
if [ -n "$stray" ]; then
    echo "files outside the console's layers: $stray" >&2
    status=1
fi
exit $status
