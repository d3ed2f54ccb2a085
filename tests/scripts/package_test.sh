#!/usr/bin/env bash
# `cpack -G DEB` builds a Debian package with the right control fields and
# files for the architecture its binary is built for (the build machine's, or
# a cross build's target), and the program unpacked from it runs a scripted
# session, under the build's emulator for a cross build.
# Usage: package_test.sh <built binary> <build dir> <source dir>
set -euo pipefail
builddir=$2 srcdir=$3
. "$(dirname "$0")/lib/scripted_session.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
    command -v "$tool" > /dev/null || give_up "$tool is missing (Debian packages cmake, dpkg, dpkg-dev, binutils)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$builddir" && cpack -G DEB -B "$scratch/out" --config CPackConfig.cmake) > "$scratch/cpack.log" 2>&1 ||
    give_up "cpack failed: $(tail -n 30 "$scratch/cpack.log")"

# The Debian architecture of an ELF binary, from its header alone.
elf_architecture() {
    local header
    header=$(readelf -h "$1") || give_up "$1 is no ELF binary"
    case $(sed -n 's/^ *Machine: *//p' <<< "$header") in
        'Advanced Micro Devices X86-64') echo amd64 ;;
        'Intel 80386') echo i386 ;;
        AArch64) echo arm64 ;;
        ARM) if grep -q 'hard-float ABI' <<< "$header"; then echo armhf; else echo armel; fi ;;
        *) give_up "no Debian architecture known for $1: $(grep Machine: <<< "$header")" ;;
    esac
}

version=$(configured_version "$builddir")
built_arch=$(elf_architecture "$builddir/bin/shuntcalc")
use_build_runner "$builddir"
# A native build packs for the machine it runs on.
if ((${#runner[@]} == 0)) && [ "$built_arch" != "$(dpkg --print-architecture)" ]; then
    give_up "a native build made a $built_arch binary on a $(dpkg --print-architecture) machine"
fi
deb=$scratch/out/shuntcalc_${version}_$built_arch.deb
[ -f "$deb" ] || give_up "no $(basename "$deb") in $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = shuntcalc ] || give_up "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || give_up "Version is '$(field Version)', the project is $version"
[ "$(field Section)" = utils ] || give_up "Section is '$(field Section)'"
[ "$(field Maintainer)" = "shuntcalc developers <shuntcalc@localhost>" ] || give_up "Maintainer is '$(field Maintainer)'"
[ "$(field Architecture)" = "$built_arch" ] || give_up "Architecture is '$(field Architecture)' for a $built_arch binary"
[ -n "$(field Description)" ] || give_up "the package has no description"
# The dependencies name the target's own packages, with no architecture
# qualifier (libc6, not libc6:arm64) and with the least versions that the
# binary's symbols need.
depends=$(field Depends)
for lib in libc6 libstdc++6; do
    awk -v want="$lib (>= " -F ', *' '{ for (i = 1; i <= NF; i++) if (index($i, want) == 1) found = 1 }
        END { exit !found }' <<< "$depends" || give_up "Depends '$depends' lacks a versioned $lib"
done

listing=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in ./usr/bin/shuntcalc ./usr/share/man/man1/shuntcalc.1.gz ./usr/share/doc/shuntcalc/changelog.gz \
            ./usr/share/doc/shuntcalc/copyright \
            ./usr/share/bash-completion/completions/shuntcalc; do
    grep -qxF "$file" <<< "$listing" || give_up "the package lacks $file; it holds:
$listing"
done

# Debian's own package checker finds nothing to complain about but the
# placeholder maintainer address, which a packager replaces through
# SHUNTCALC_MAINTAINER.
command -v lintian > /dev/null || give_up "lintian is missing (Debian package lintian)"
lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.txt" 2>&1 || true
complaints=$(grep -v 'running with root privileges is not recommended' "$scratch/lintian.txt" |
    grep -vE '^E: shuntcalc: bogus-mail-host(-in-debian-changelog)? .*shuntcalc@localhost' || true)
[ -z "$complaints" ] || give_up "lintian complains about $(basename "$deb"):
$complaints"

root=$scratch/root
dpkg -x "$deb" "$root"
if command -v file > /dev/null; then
    file -L "$root/usr/bin/shuntcalc" | grep -q ', stripped' || give_up "the packaged binary is not stripped"
fi
[ "$(elf_architecture "$root/usr/bin/shuntcalc")" = "$built_arch" ] || give_up "the packaged binary is not the $built_arch build"
run_example "$root/usr/bin/shuntcalc" "$scratch/results.txt"
check_example_results "$scratch/results.txt"
cmp -s "$scratch/results.txt" "$srcdir/tests/scripts/expected/typical.txt" ||
    give_up "the packaged binary's pages differ from the expected ones:
$(diff "$srcdir/tests/scripts/expected/typical.txt" "$scratch/results.txt")"
echo "package: ok ($(basename "$deb"), Architecture: $built_arch, Depends: $depends${runner[*]:+, run under ${runner[*]}})"
