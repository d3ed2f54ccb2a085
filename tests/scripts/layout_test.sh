#!/usr/bin/env bash
# The source folders depend on each other one way only, in the order of the
# README's table of folders: a file includes headers of its own folder and of
# folders listed above its own, never of one listed below. main.cpp and
# web_main.cpp, directly in src/, sit on top and may include any folder.
#
# Two checks, each of which would catch the other's fault on its own:
#  - the folder include graph has no cycle (coreutils' tsort names the loop);
#  - every include runs up the README's order, and every folder holding
#    sources is in the table, so that the order the README states is the one
#    the code keeps.
# The test then plants two upward includes into a copy of the sources, one
# that closes a cycle and one that only breaks the order, and fails unless
# the checks catch both: a layout check that cannot fail proves nothing.
#
# Usage: layout_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "Usage: $(basename "$0") <built binary> <build dir> <source dir>" >&2
    echo "(only the source dir is read: its src/ and README.md)" >&2
    exit 2
fi
. "$(dirname "$0")/lib/checks.sh"
root=$3
[ -d "$root/src" ] || give_up "no src/ in $root"
[ -f "$root/README.md" ] || give_up "no README.md in $root"

# The folders in the README's order: the first column of the table under
# "| Folder |", each a `src/.../` path, written without src/ and the slash.
readme_folders() {
    awk '/^\| Folder \|/ { table = 1; next }
         table && !/^\|/ { exit }
         table && match($0, /^\| `src\/[^`]*\/`/) {
             print substr($0, RSTART + 7, RLENGTH - 9)
         }' "$1"
}

# "<folder> <included folder>" for every include between two folders of src/
# (the top-level files as "."), once each.
include_edges() {
    local src=$1 file folder target
    while IFS= read -r file; do
        folder=$(dirname "${file#"$src"/}")
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while IFS= read -r target; do
                target=$(dirname "$target")
                [ "$target" = "$folder" ] || echo "$folder $target"
            done
    done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
}

# check_layout <source root>: prints each fault and returns 1 when there is one.
check_layout() {
    local root=$1 faults=0 edges loop folder target
    local -a order
    local -A rank
    mapfile -t order < <(readme_folders "$root/README.md")
    if ((${#order[@]} == 0)); then
        echo "the README has no table of folders under '| Folder |'"
        return 1
    fi
    for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
    rank[.]=${#order[@]}

    edges=$(include_edges "$root/src" | sort -u)
    if ! loop=$(tsort <<< "$edges" 2>&1 >/dev/null) || [ -n "$loop" ]; then
        echo "the folders include each other in a cycle:"
        echo "$loop"
        faults=1
    fi

    while read -r folder; do
        [ -n "${rank[$folder]+set}" ] || {
            echo "src/$folder/ holds sources but is not in the README's table of folders"
            faults=1
        }
    done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%h\n' |
             sed "s|^$root/src/\{0,1\}||; s|^$|.|" | sort -u)

    while read -r folder target; do
        [ -n "$folder" ] || continue
        if [ -z "${rank[$target]+set}" ]; then
            echo "src/$folder/ includes from src/$target/, which is not in the README's table"
            faults=1
        elif [ -n "${rank[$folder]+set}" ] && ((rank[$target] >= rank[$folder])); then
            echo "src/$folder/ includes src/$target/, which the README lists after it:"
            grep -rn --include='*.h' --include='*.cpp' "#include \"$target/[^/]*\"" "$root/src/$folder" |
                sed "s|^$root/||" || true
            faults=1
        fi
    done <<< "$edges"

    # Every header and source of the console lives in one of its layers.
    local stray
    stray=$(find "$root/src/console" -maxdepth 1 -type f)
    if [ -n "$stray" ]; then
        echo "files outside the console's layers: $stray"
        faults=1
    fi
    return $faults
}

if ! report=$(check_layout "$root"); then
    give_up "the source layout breaks its one-way order:
$report"
fi

# The plants: a copy of src/ and the README, with one upward include each.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
plant() {
    local name=$1 file=$2 include=$3
    rm -rf "${work:?}/$name"
    mkdir -p "$work/$name"
    cp -r "$root/src" "$root/README.md" "$work/$name/"
    [ -f "$work/$name/src/$file" ] || give_up "the plant's file src/$file is gone; choose another"
    printf '#include "%s"\n' "$include" >> "$work/$name/src/$file"
    if check_layout "$work/$name" > "$work/$name.report"; then
        give_up "the check passes a planted include of $include in src/$file"
    fi
    grep -q "$4" "$work/$name.report" ||
        give_up "the plant of $include in src/$file was caught, but not as '$4':
$(cat "$work/$name.report")"
}
# compute/ including the top closes a loop: control/ includes compute/.
plant cycle compute/round3.cpp control/program.h 'cycle'
# compute/ including the screen model is no loop, but runs down the order.
plant order compute/round3.cpp console/screen/cp866.h 'which the README lists after it'
echo "the folders include one way, in the README's order; both plants were caught"
