#!/bin/bash
# no_mutable_state.sh OBJECTS: the calculation's objects (those built from
# src/compute/) hold no writable data, so the calculation keeps no state
# between calls and reads no one else's: a global, a static member or a
# function-local static would each put bytes into .data, .bss or their
# thread-local kin. OBJECTS is the library's object list, separated by
# semicolons as CMake writes lists; the interactive program's parameter
# set, screens/session.cpp, must be found by the same test, or the test
# proves nothing.
set -u
IFS=';' read -r -a objects <<<"$1"

# Writable sections of non-zero size, but the read-only-after-relocation
# ones (vtables, typeinfo, tables of pointers) and the compiler's own
# references to the exception personality.
writable() {
    readelf -SW "$1" | sed -n 's/^ *\[ *[0-9]*\] //p' |
        awk '$1 ~ /^\.(data|bss|tdata|tbss)/ && $1 !~ /^\.data\.rel\.ro/ && $1 !~ /DW\.ref\./ && $5 !~ /^0+$/ {print $1 " (0x" $5 " bytes)"}'
}

status=0
checked=0
seen_session=0
for object in "${objects[@]}"; do
    case "$object" in
    */compute/*)
        checked=$((checked + 1))
        found=$(writable "$object")
        if [ -n "$found" ]; then
            echo "FAIL: $(basename "$object") has writable data: $found"
            status=1
        fi
        ;;
    */screens/session.cpp.o)
        seen_session=1
        if [ -z "$(writable "$object")" ]; then
            echo "FAIL: the check finds no writable data in $(basename "$object"), which holds the program's parameter set"
            status=1
        fi
        ;;
    esac
done
if [ "$checked" -eq 0 ] || [ "$seen_session" -eq 0 ]; then
    echo "FAIL: no compute objects ($checked) or no session object among: $1"
    exit 1
fi
[ "$status" -eq 0 ] && echo "ok: $checked objects of the calculation hold no writable data"
exit "$status"
