#!/usr/bin/env bash
# The README's set-up as a newcomer meets it, on a fresh Debian of the given
# release: a minimal root made by debootstrap, the README's git step (this
# checkout's committed tree as the repository), then scripts/test.sh, as
# root or, with --user, as an ordinary user who is first told the one line
# of packages to install as root. It prints what the README says of a fresh
# machine, measured: the packages downloaded and their size installed, the
# time of the run on how many cores, and the disk the checkout then takes.
# Run as root, with debootstrap installed; it takes the network to Debian's
# packages and the time of a whole test run.
# Usage: scripts/fresh_debian.sh RELEASE [--cpus LIST] [--user] [--keep]
#   RELEASE   bookworm (Debian 12) or trixie (Debian 13)
#   --cpus    run the tests on these of the machine's cores only (taskset's
#             list, as 0-1 or 4-9), as on a smaller machine
#   --user    run as an ordinary user
#   --keep    leave the root in build/fresh/RELEASE afterwards
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:?usage: scripts/fresh_debian.sh RELEASE [--cpus LIST] [--user] [--keep]}
shift
cpus=0-$(($(nproc) - 1))
as_user=no
keep=no
while (($#)); do
  case $1 in
    --cpus) cpus=$2; shift 2 ;;
    --user) as_user=yes; shift ;;
    --keep) keep=yes; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "run as root: it makes a root with debootstrap and mounts into it" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }
src=$PWD
root=$src/build/fresh/$release
log=$src/build/fresh/$release.log

unmount_all() {
  local dir
  for dir in src dev/shm dev/pts dev sys proc; do
    mountpoint -q "$root/$dir" 2>/dev/null && umount -l "$root/$dir"
  done
  return 0
}
finish() {
  unmount_all
  [ "$keep" = yes ] || rm -rf "$root"
}
unmount_all
rm -rf "$root"
mkdir -p "$root"
trap finish EXIT

echo "debootstrap --variant=minbase $release (log: $log)"
debootstrap --variant=minbase "$release" "$root" >"$log" 2>&1 ||
  { tail -n 20 "$log" >&2; echo "debootstrap failed" >&2; exit 1; }
for dir in proc sys dev dev/pts; do
  mount --bind "/$dir" "$root/$dir"
done
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mkdir -p "$root/src"
mount --bind "$src" "$root/src"
mount -o remount,ro,bind "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's own certificate authorities, where it has any (a network
# that reaches the npm registry through a proxy of its own): the root's
# ca-certificates takes them in, and node is pointed at the result, as on
# the machine itself.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
extra_ca=${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt}

# TERM=dumb, as where no terminal is (CI, a chroot): the tests make their own.
inside() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb LANG=C.UTF-8 $extra_ca bash -c "$1"; }

# The README's git step, as root; the clone lands where the newcomer is.
home=/root
if [ "$as_user" = yes ]; then
  inside 'useradd --create-home --shell /bin/bash newcomer'
  home=/home/newcomer
fi
inside 'apt-get update -q && apt-get install -y -q --no-install-recommends git ca-certificates' >>"$log" 2>&1
# The repository is this checkout, owned by root: an ordinary user clones a
# copy of it that is the user's own, as from a server, where git would
# refuse a folder of someone else's.
if [ "$as_user" = yes ]; then
  inside 'git -c safe.directory="*" clone -q --bare /src /srv/shuntcalc.git && chown -R newcomer /srv/shuntcalc.git'
  inside "su newcomer -c 'cd $home && git clone -q /srv/shuntcalc.git shuntcalc'"
else
  inside "cd $home && git -c safe.directory='*' clone -q /src shuntcalc"
fi

limit="taskset -c $cpus"
cores=$(taskset -c "$cpus" nproc)
started=$SECONDS
if [ "$as_user" = yes ]; then
  # The ordinary user is told the line to run as root, runs it, then tries
  # again.
  status=0
  inside "su newcomer -c 'cd ~/shuntcalc && scripts/test.sh'" >"$log.first" 2>&1 || status=$?
  line=$(sed -n "s/.*install them as root, then run this again: su -c '\(.*\)'\$/\1/p" "$log.first")
  [ "$status" -ne 0 ] && [ -n "$line" ] ||
    { cat "$log.first" >&2; echo "the ordinary user was not told one line to install as root" >&2; exit 1; }
  echo "told to run as root: $line"
  inside "export DEBIAN_FRONTEND=noninteractive; ${line/apt-get install/apt-get install -y}" >"$log.packages" 2>&1 ||
    { tail -n 20 "$log.packages" >&2; echo "the line the user was given does not install" >&2; exit 1; }
  packages_log=$log.packages
  run="su newcomer -c 'cd ~/shuntcalc && $limit scripts/test.sh'"
else
  packages_log=$root$home/shuntcalc/build/logs/packages.log
  run="cd ~/shuntcalc && $limit scripts/test.sh"
fi
set +e
inside "$run" 2>&1 | tee "$log.tests"
status=${PIPESTATUS[0]}
set -e
minutes=$(((SECONDS - started + 30) / 60))

echo
echo "Debian $release ($(sed -n 's/^VERSION_ID="\(.*\)"/\1/p' "$root/etc/os-release")), as $([ "$as_user" = yes ] && echo 'an ordinary user' || echo root)," \
  "on $cores of the $(nproc) cores of $(uname -m) $(hostname), $(date +%Y-%m-%d):"
sed -n 's/^\([0-9]*\) upgraded, \([0-9]*\) newly installed.*/  packages newly installed: \2/p' "$packages_log" | tail -n 1
sed -n 's/^Need to get \(.*\) of archives\./  downloaded: \1/p' "$packages_log" | tail -n 1
sed -n 's/^After this operation, \(.*\) of additional disk space will be used\./  installed: \1/p' "$packages_log" | tail -n 1
echo "  scripts/test.sh: status $status, $minutes minutes (the downloads included)"
echo "  the checkout with its builds: $(du -sh "$root$home/shuntcalc" | cut -f 1)"
grep -E '^tests: ' "$log.tests" | tail -n 1 | sed 's/^/  /'
exit "$status"
