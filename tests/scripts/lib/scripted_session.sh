# Sourced by the script tests: a scripted session of the program, fed from a
# pipe with its screens written to a file, and the checks on what it wrote.

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# Copper, 0.001 ohm, 10 A, 50 degrees C, round wire, then Esc: the example
# of the manual page.
readonly example_keys=$'0.001\r10\r50\r0\rcu\033'

# The version that project() gave the build, as the configure step cached it.
configured_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# The command that runs the build's binaries: nothing for a native build, the
# emulator (qemu-user) for a cross build, as its configure step cached it.
# Sets the array `runner`, which run_example puts before the binary.
runner=()
use_build_runner() {
    local emulator
    emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$1/CMakeCache.txt")
    IFS=';' read -r -a runner <<< "$emulator"
}

# only_from_default_build <build dir> <what>: ends a test that builds the
# source natively itself with status 77 (skipped) in a cross build and in
# the sanitizer builds, so that it runs once, from the default build.
only_from_default_build() {
    use_build_runner "$1"
    if ((${#runner[@]})); then
        echo "skipped: a cross build; $2 natively, from the default build"
        exit 77
    fi
    if grep -q '^SHUNTCALC_SANITIZE:BOOL=ON' "$1/CMakeCache.txt"; then
        echo "skipped: a sanitizer build; $2 once, from the default build"
        exit 77
    fi
}

# run_example <binary> <output file>: runs the example with stdin and stdout
# redirected; fails the test unless it ends with status 0 and a quiet stderr.
run_example() {
    local binary=$1 out=$2 status=0
    printf '%s' "$example_keys" | LC_ALL=C.UTF-8 timeout 20 "${runner[@]}" "$binary" > "$out" 2> "$out.err" || status=$?
    [ "$status" -eq 0 ] || give_up "$binary exited with status $status on the example input: $(head -c 500 "$out.err")"
    [ ! -s "$out.err" ] || give_up "$binary wrote to stderr on the example input: $(head -c 500 "$out.err")"
}

# check_example_results <output file>: the last screen (screens are separated
# by a form-feed line) is the results of the example with the menu below.
check_example_results() {
    local out=$1 last
    last=$(awk 'BEGIN { RS = "\f\n" } { page = $0 } END { printf "%s", page }' "$out")
    local expected
    for expected in \
        ' Медь:   уд.сопp.= .0175 Ом*кв.мм/м' \
        ' Rшунта = .001 Ом;     Расчетный ток = 10 A;     Пеpегpев = 50 гpад.С' \
        ' Длина (lh) = 35.7 мм' \
        ' Диаметp (dh) = .892 мм' \
        " Сечение (ss) = .625 кв.мм$(printf '%13s' '') Повеpхность (sp) = 100 кв.мм" \
        ' Темпеpатуpная погpешность = 20 %' \
        ' Для выхода из пpогpаммы нажать ESC'; do
        grep -qxF -- "$expected" <<< "$last" ||
            give_up "the last screen lacks the line '$expected'; it reads:
$last"
    done
}
