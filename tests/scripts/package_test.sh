#!/usr/bin/env bash
# `cpack -G DEB` builds a Debian package with the right control fields and
# files, and the program unpacked from it runs a scripted session.
# Usage: package_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
builddir=$2
. "$(dirname "$0")/lib/scripted_session.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" > /dev/null || fail "$tool is missing (Debian packages cmake, dpkg, dpkg-dev)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$builddir" && cpack -G DEB -B "$scratch/out" --config CPackConfig.cmake) > "$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 30 "$scratch/cpack.log")"

version=$(configured_version "$builddir")
arch=$(dpkg --print-architecture)
deb=$scratch/out/shuntcalc_${version}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = shuntcalc ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project is $version"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "shuntcalc developers <shuntcalc@localhost>" ] || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=$(field Depends)
for lib in libc6 libstdc++6; do
    tr ',|' '\n\n' <<< "$depends" | sed 's/^ *//; s/[ (].*//' | grep -qxF "$lib" ||
        fail "Depends '$depends' lacks $lib"
done

listing=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in ./usr/bin/shuntcalc ./usr/share/man/man1/shuntcalc.1 ./usr/share/bash-completion/completions/shuntcalc; do
    grep -qxF "$file" <<< "$listing" || fail "the package lacks $file; it holds:
$listing"
done

root=$scratch/root
dpkg -x "$deb" "$root"
if command -v file > /dev/null; then
    file -L "$root/usr/bin/shuntcalc" | grep -q ', stripped' || fail "the packaged binary is not stripped"
fi
run_example "$root/usr/bin/shuntcalc" "$scratch/results.txt"
check_example_results "$scratch/results.txt"
echo "package: ok ($(basename "$deb"), Depends: $depends)"
