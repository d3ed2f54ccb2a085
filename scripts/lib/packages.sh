# Sourced by the scripts in scripts/ and docs/: one way to find the Debian
# packages a script needs, install them as root, or name them in one line.
#
#   need_packages [--arch ARCH]... [--log FILE] PACKAGE...
#
# A PACKAGE may be written `command=package` (node=nodejs, npm=npm): it is
# then wanted only when no such command is on PATH, since node and npm may
# come from elsewhere than Debian, and Debian's npm conflicts with such a
# node. An ARCH is a foreign dpkg architecture the packages need (for
# `libc6:arm64` and the like). As root the missing packages are installed
# without recommended packages, apt's progress going to the log file; as an
# ordinary user the function prints what to run as root and exits 1, before
# any work starts.

# What each script needs, in one place. The program: a C++ compiler, CMake
# and the libraries it links; GoogleTest because the default preset
# configures the tests too.
program_packages=(cmake ninja-build g++ pkg-config libncurses-dev nlohmann-json3-dev libgtest-dev)
# The web page: Debian's Emscripten, and Debian's nodejs and npm unless a
# node and npm from elsewhere are on PATH.
web_packages=(cmake ninja-build emscripten node=nodejs npm=npm)
# Everything scripts/test.sh runs besides: clang for the fuzzers, the
# sanitizers' runtime, Google Benchmark, libvterm and GNU screen for the
# end-to-end tests, MPFR for the arithmetic check, man-db and groff for the
# manual page's test, build-essential, dpkg-dev, debhelper, devscripts
# (hardening-check), autopkgtest, file and lintian for the Debian packages'
# test, the locales' sources for the character-set tests, the cross
# compilers and qemu-user, git, python3 and time for the README's commands,
# Chromium for the browser tests. The cross builds also need each target's C and C++
# runtime and terminfo library (multiarch).
cross_archs=(arm64 armhf)
test_packages=(clang libclang-rt-dev libgmock-dev libbenchmark-dev libvterm-dev ncurses-bin screen
               libmpfr-dev man-db groff-base locales binutils file lintian
               build-essential dpkg-dev debhelper devscripts autopkgtest
               g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user git python3 time chromium)
for arch in "${cross_archs[@]}"; do
  test_packages+=("libc6:$arch" "libstdc++6:$arch" "libncurses-dev:$arch")
done

# What scripts/test.sh takes on a fresh machine of each release, as
# scripts/fresh_debian.sh measured it on the development machine (x86-64,
# 15 cores; given to test.sh on 6 of them with taskset, then on 2): the
# packages downloaded, how many, their size installed, the disk the
# checkout then takes with its builds, the minutes of a first run on 6
# cores (the downloads included) and of a run on 2 cores with the packages
# there. test.sh tells a newcomer these before it starts, and the README's
# table gives the same (a test holds the two together).
fresh_releases=(bookworm trixie)
declare -A fresh_name=([bookworm]="Debian 12 (bookworm)" [trixie]="Debian 13 (trixie)")
declare -A fresh_download=([bookworm]="655 MB" [trixie]="868 MB")
declare -A fresh_packages=([bookworm]=908 [trixie]=878)
declare -A fresh_installed=([bookworm]="3.1 GB" [trixie]="4.5 GB")
declare -A fresh_disk=([bookworm]="2.2 GiB" [trixie]="2.1 GiB")
declare -A fresh_minutes_6=([bookworm]=15 [trixie]=15)
declare -A fresh_minutes_2=([bookworm]=30 [trixie]=30)

# One row of the README's table: its label, then the cell of each release
# from the array named, with the text given after it.
fresh_row() {
  local -n cells=$2
  local row="|${1:+ $1} |" r
  for r in "${fresh_releases[@]}"; do row+=" ${cells[$r]}${3:-} |"; done
  echo "$row"
}

# The README's table of those figures, one row a figure.
fresh_table() {
  local r rule="|---|"
  local -A downloads=()
  for r in "${fresh_releases[@]}"; do
    rule+="---|"
    downloads[$r]="${fresh_download[$r]} (${fresh_packages[$r]} packages)"
  done
  fresh_row "" fresh_name
  echo "$rule"
  fresh_row "packages downloaded" downloads
  fresh_row "packages installed" fresh_installed
  fresh_row "the checkout with its builds" fresh_disk
  fresh_row "a first run on 6 cores, the downloads included" fresh_minutes_6 " minutes"
  fresh_row "a run on 2 cores, the packages there" fresh_minutes_2 " minutes"
}

# What a newcomer on this release is told before the packages are fetched.
fresh_note() {
  local release
  release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null)
  [ -n "$release" ] && [ -n "${fresh_download[$release]:-}" ] || return 0
  echo "A fresh ${fresh_name[$release]} first downloads ${fresh_download[$release]} of packages (${fresh_packages[$release]} of them,"
  echo "${fresh_installed[$release]} installed); the builds take ${fresh_disk[$release]} more. On the development machine the"
  echo "run took ${fresh_minutes_6[$release]} minutes on 6 cores with the downloads, ${fresh_minutes_2[$release]} on 2 cores without."
}

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

need_packages() {
  local archs=() missing=() new_archs=() log=/dev/null wanted
  while (($#)); do
    case "$1" in
      --arch) archs+=("$2"); shift 2 ;;
      --log) log=$2; shift 2 ;;
      *) break ;;
    esac
  done
  local -A seen=()
  for wanted in "$@"; do
    [ -z "${seen[$wanted]:-}" ] || continue
    seen[$wanted]=1
    if [[ $wanted == *=* ]]; then
      command -v "${wanted%%=*}" >/dev/null || missing+=("${wanted#*=}")
    else
      package_installed "$wanted" || missing+=("$wanted")
    fi
  done
  ((${#missing[@]})) || return 0
  local arch
  for arch in "${archs[@]}"; do
    dpkg --print-foreign-architectures 2>/dev/null | grep -qx "$arch" || new_archs+=("$arch")
  done
  local install=""
  for arch in "${new_archs[@]}"; do
    install+="dpkg --add-architecture $arch && "
  done
  install+="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    # A minimal Debian has no sudo: say what to run as root, in one line.
    echo "Missing Debian packages; install them as root, then run this again: su -c '$install'" >&2
    exit 1
  fi
  echo "Installing ${#missing[@]} Debian packages (apt's output: $log)"
  mkdir -p "$(dirname "$log")"
  {
    for arch in "${new_archs[@]}"; do
      dpkg --add-architecture "$arch"
    done
    apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  } >"$log" 2>&1 || {
    tail -n 20 "$log" >&2
    echo "Installing the packages failed: $install" >&2
    exit 1
  }
}

# Ends with one line when the node on PATH is older than the one the page's
# npm packages need (the "engines" field of the package.json given).
need_usable_node() {
  local wanted have
  wanted=$(sed -n 's/.*"node": *">=\([0-9]*\).*/\1/p' "$1" | head -n 1)
  have=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
  if [ -n "$wanted" ] && [ "$have" -lt "$wanted" ]; then
    echo "node $(node --version 2>/dev/null || echo '(none)') on PATH is too old: the page's npm packages need node $wanted or newer" >&2
    exit 1
  fi
}
