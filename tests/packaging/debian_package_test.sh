#!/usr/bin/env bash
# The Debian packages, built as Debian builds them: `dpkg-buildpackage -us -uc
# -b` in a fresh clone of this checkout (which runs the upstream tests), the
# same in a second clone in another folder without the tests, whose packages
# must be byte-identical, and `dpkg-buildpackage -a arm64` and `-a armhf`
# with the cross compilers. Each package has the control fields, files and
# dependencies its architecture needs, lintian finds nothing in it but the
# placeholder maintainer address, hardening-check passes on its program, its
# changelog is debian/changelog, and its program runs the example session
# (under qemu-user for arm64 and armhf) with the pages the upstream tests
# expect. Last, the autopkgtest tests run against the amd64 package installed
# on this machine (as root; otherwise against the unpacked package).
# It commits nothing: what it builds is the committed tree.
# Usage: tests/packaging/debian_package_test.sh [source dir]
# pipefail: a `| grep -q` would fail whenever grep stops reading early, so
# such checks read their input from a here-string instead.
set -euo pipefail
srcdir=$(realpath "${1:-$(dirname "$0")/../..}")
. "$srcdir/tests/scripts/lib/scripted_session.sh"

for tool in git dpkg-buildpackage dh lintian hardening-check autopkgtest readelf file qemu-aarch64 qemu-arm; do
    command -v "$tool" > /dev/null ||
        give_up "$tool is missing (Debian packages git, dpkg-dev, debhelper, lintian, devscripts, autopkgtest, binutils, file, qemu-user)"
done
if [ -n "$(git -C "$srcdir" status --porcelain --untracked-files=no)" ]; then
    echo "note: the checkout has uncommitted changes; the clones, and so this test, have only what is committed"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
native=$(dpkg --print-architecture)
version=$(sed -n 's/^## \[\([0-9]*\.[0-9]*\.[0-9]*\)\] - .*/\1/p' "$srcdir/CHANGELOG.md" | head -n 1)
[ -n "$version" ] || give_up "CHANGELOG.md has no release heading"

# build <clone folder> <log name> [dpkg-buildpackage option]...: a fresh
# clone, built; the packages land in the clone's parent folder.
build() {
    local clone=$1 name=$2
    shift 2
    echo "building: $name ($*)"
    mkdir -p "$(dirname "$clone")"
    git clone -q "$srcdir" "$clone"
    (cd "$clone" && dpkg-buildpackage -us -uc -b "$@") > "$work/$name.log" 2>&1 ||
        give_up "dpkg-buildpackage $* failed; the end of its log:
$(tail -n 40 "$work/$name.log")"
    echo "built: $name ($(grep -m1 -o '[0-9]*% tests passed.*' "$work/$name.log" || echo 'no tests run'))"
}

# The first build runs the upstream tests; the second, elsewhere, does not,
# in another time zone, locale and umask: neither may change a byte.
first=$work/one/shuntcalc
second=$work/two/a/longer/path/shuntcalc-$version
DEB_BUILD_OPTIONS="parallel=$jobs" build "$first" native
(umask 0002 && TZ=Asia/Kolkata LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="nocheck parallel=$jobs" build "$second" native-again -Pnocheck)
for deb in "$first"/../*.deb; do
    name=$(basename "$deb")
    [ -f "$second/../$name" ] || give_up "the second build made no $name"
    cmp -s "$deb" "$second/../$name" || give_up "two builds of $name differ:
$(diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second/../$name") | head -n 20)
(contents listed; where they agree, the files' bytes differ)"
done
echo "reproducible: the two builds' packages are identical ($(cd "$first/.." && echo *.deb))"

# The cross builds, from the second clone (dpkg-buildpackage cleans it first).
for arch in arm64 armhf; do
    (cd "$second" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b -a "$arch" -Pnocheck) \
        > "$work/$arch.log" 2>&1 || give_up "dpkg-buildpackage -a $arch failed; the end of its log:
$(tail -n 40 "$work/$arch.log")"
    echo "built: $arch"
done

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
declare -A emulator=([arm64]="qemu-aarch64 -L /" [armhf]="qemu-arm -L /")

for arch in "$native" arm64 armhf; do
    [ "$arch" = "$native" ] && dir=$first/.. || dir=$second/..
    deb=$dir/shuntcalc_${version}_$arch.deb
    changes=$dir/shuntcalc_${version}_$arch.changes
    [ -f "$deb" ] || give_up "no $(basename "$deb") in $(ls "$dir")"
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = shuntcalc ] || give_up "$arch: Package is '$(field Package)'"
    [ "$(field Version)" = "$version" ] || give_up "$arch: Version is '$(field Version)', CHANGELOG.md's newest release $version"
    [ "$(field Architecture)" = "$arch" ] || give_up "$arch: Architecture is '$(field Architecture)'"
    [ "$(field Section)" = electronics ] || give_up "$arch: Section is '$(field Section)'"
    [ "$(field Maintainer)" = "shuntcalc developers <shuntcalc@localhost>" ] || give_up "$arch: Maintainer is '$(field Maintainer)'"
    [ "$(field Recommends)" = bash-completion ] || give_up "$arch: Recommends is '$(field Recommends)'"
    # The long description speaks of what the program does today.
    for words in 'interactive program' 'JSON' 'CSV' 'batch' 'standard wire'; do
        grep -q "$words" <<< "$(field Description)" || give_up "$arch: the description does not mention '$words'"
    done
    # The dependencies name the target's own packages, with no architecture
    # qualifier (libc6, not libc6:arm64) and with the least versions that
    # the binary's symbols need.
    depends=$(field Depends)
    for lib in libc6 libstdc++6; do
        awk -v want="$lib (>= " -F ', *' '{ for (i = 1; i <= NF; i++) if (index($i, want) == 1) found = 1 }
            END { exit !found }' <<< "$depends" || give_up "$arch: Depends '$depends' lacks a versioned $lib"
    done

    listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
    wanted=$(printf '%s\n' ./usr/bin/shuntcalc ./usr/share/bash-completion/completions/shuntcalc \
        ./usr/share/doc/shuntcalc/changelog.gz ./usr/share/doc/shuntcalc/copyright \
        ./usr/share/man/man1/shuntcalc.1.gz | sort)
    [ "$listing" = "$wanted" ] || give_up "$arch: the package holds
$listing
instead of
$wanted"

    # Debian's package checker: no error or warning but the placeholder
    # address, which a packager replaces in debian/control (and so in
    # debian/changelog), and among all its tags, informational ones too, no
    # hardening tag.
    lintian -I --tag-display-limit 0 "$changes" > "$work/lintian.txt" 2>&1 || true
    complaints=$(grep -v 'running with root privileges is not recommended' "$work/lintian.txt" |
        grep -E '^[EW]: ' | grep -vE '^E: shuntcalc[^:]*: bogus-mail-host(-in-debian-changelog)? .*shuntcalc@localhost' || true)
    [ -z "$complaints" ] || give_up "$arch: lintian complains about $(basename "$changes"):
$complaints"
    ! grep -E '^.: [^ ]+ hardening-' "$work/lintian.txt" ||
        give_up "$arch: lintian finds the program short of hardening"

    root=$work/root-$arch
    dpkg -x "$deb" "$root"
    program=$root/usr/bin/shuntcalc
    [ "$(elf_architecture "$program")" = "$arch" ] || give_up "$arch: the packaged program is a $(elf_architecture "$program") binary"
    grep -q ', stripped' <<< "$(file -L "$program")" || give_up "$arch: the packaged program is not stripped"
    # Stack protector, _FORTIFY_SOURCE, full RELRO, BIND_NOW and PIE, and
    # branch protection where the toolchain can give it (debian/rules says
    # why where it cannot). Not control-flow protection: neither Debian 12's
    # nor Debian 13's C library start files carry the CET mark, so no
    # program linked with them has it.
    hardening_options=(--nocfprotection)
    if grep -q -- --nobranchprotection <<< "$(hardening-check --help 2>&1)" && [ "$arch" != arm64 ]; then
        hardening_options+=(--nobranchprotection)
    fi
    hardening-check "${hardening_options[@]}" "$program" > "$work/hardening.txt" 2>&1 ||
        give_up "$arch: hardening-check fails on the packaged program:
$(cat "$work/hardening.txt")"
    # The packaged changelog is debian/changelog, byte for byte.
    cmp -s <(gzip -dc "$root/usr/share/doc/shuntcalc/changelog.gz") "$srcdir/debian/changelog" ||
        give_up "$arch: the packaged changelog is not debian/changelog"

    if [ "$arch" = "$native" ]; then runner=(); else read -r -a runner <<< "${emulator[$arch]}"; fi
    [ "$("${runner[@]}" "$program" --version | head -n 1)" = "shuntcalc $version" ] ||
        give_up "$arch: the packaged program's --version is '$("${runner[@]}" "$program" --version | head -n 1)'"
    run_example "$program" "$work/pages-$arch.txt"
    cmp -s "$work/pages-$arch.txt" "$srcdir/tests/scripts/expected/typical.txt" ||
        give_up "$arch: the packaged program's pages differ from the expected ones:
$(diff "$srcdir/tests/scripts/expected/typical.txt" "$work/pages-$arch.txt")"
    echo "package: ok ($(basename "$deb"), Depends: $depends${runner[*]:+, run under ${runner[*]}})"
done

# The autopkgtest tests, against the built package. As root the null runner
# installs it on this machine and runs debian/tests as Debian's CI would; a
# package this test installed it removes again. An ordinary user cannot
# install it: the tests that need no installed package then run with the
# unpacked program first on PATH.
deb=$first/../shuntcalc_${version}_$native.deb
if [ "$(id -u)" -eq 0 ]; then
    installed_before=$(dpkg-query -W -f '${Status}' shuntcalc 2>/dev/null || true)
    # autopkgtest's own dpkg calls do not wait for dpkg's lock: while another
    # installation holds it (apt's daily run on a fresh machine, another
    # build's tests), it fails at once. Such a run is tried again, a few
    # times, after the lock is free.
    for try in 1 2 3 4 5; do
        status=0
        autopkgtest --quiet "$deb" "$first" -- null > "$work/autopkgtest.log" 2>&1 || status=$?
        [ "$status" -ne 0 ] && grep -q 'dpkg frontend lock was locked by another process' "$work/autopkgtest.log" || break
        echo "autopkgtest: dpkg's lock was held by another installation (try $try); waiting for it"
        apt-get -q -o DPkg::Lock::Timeout=300 check > /dev/null 2>&1 || true
        sleep 5
    done
    if [[ $installed_before != *"install ok installed"* ]] &&
        grep -q 'install ok installed' <<< "$(dpkg-query -W -f '${Status}' shuntcalc 2>/dev/null)"; then
        # apt waits for a dpkg lock that another installation holds.
        DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300 purge shuntcalc > "$work/purge.log" 2>&1 ||
            give_up "could not remove the package that autopkgtest installed: $(tail -n 5 "$work/purge.log")"
    fi
    [ "$status" -eq 0 ] || give_up "autopkgtest failed (status $status):
$(tail -n 40 "$work/autopkgtest.log")"
    passed=$(grep -cE '^[a-z-]+ +PASS' "$work/autopkgtest.log" || true)
    tests=$(grep -c '^Tests:' "$srcdir/debian/tests/control")
    [ "$passed" -eq "$tests" ] || give_up "autopkgtest passed $passed of $tests tests:
$(cat "$work/autopkgtest.log")"
    echo "autopkgtest: $passed tests passed against the installed $(basename "$deb")"
else
    for test in command-line piped-session; do
        (cd "$first" && PATH="$work/root-$native/usr/bin:$PATH" AUTOPKGTEST_TMP=$(mktemp -d -p "$work") \
            sh "debian/tests/$test") > "$work/$test.log" 2>&1 ||
            give_up "debian/tests/$test fails on the unpacked package: $(cat "$work/$test.log")"
    done
    echo "autopkgtest: not run (it installs the package, which needs root); command-line and piped-session passed against the unpacked package"
fi
echo "debian packages: ok"
