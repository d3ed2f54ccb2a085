#!/usr/bin/env bash
# Builds and runs every test: the optimised build, the sanitizer build, a
# bounded fuzz run, then the arm64 and armhf cross builds with their tests
# under qemu-user. Installs the Debian packages the tests need when run as
# root (adding the arm64 and armhf architectures to dpkg for the targets' C and
# C++ runtime); otherwise names what is missing. Exits non-zero when anything
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# The cross builds compile with Debian's cross compilers; their tests and the
# packaged binaries run under qemu-user against the targets' own C and C++
# runtime (multiarch libc6:arm64 and so on, which also bring the character
# set converters the charset tests need, and the symbols files dpkg-shlibdeps
# reads for the packages' dependencies). git, python3 and time are for the
# test that runs the README's commands in a fresh clone, benchmarks included.
# Recommended packages are left out: the tests need none of them.
cross_archs=(arm64 armhf)
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev libncurses-dev ncurses-bin screen libmpfr-dev nlohmann-json3-dev man-db groff-base
          dpkg-dev file lintian locales binutils g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user
          git python3 time chromium emscripten)
for arch in "${cross_archs[@]}"; do
  packages+=("libc6:$arch" "libstdc++6:$arch" "libncurses-dev:$arch")
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  new_archs=()
  for arch in "${cross_archs[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || new_archs+=("$arch")
  done
  if [ "$(id -u)" -eq 0 ]; then
    for arch in "${new_archs[@]}"; do
      echo "Adding the dpkg architecture $arch"
      dpkg --add-architecture "$arch"
    done
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    # A minimal Debian has no sudo: say what to run as root.
    install=""
    for arch in "${new_archs[@]}"; do
      install+="dpkg --add-architecture $arch && "
    done
    install+="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root: su -c '$install'" >&2
    echo "(or with sudo where it is set up: sudo sh -c '$install')" >&2
    exit 1
  fi
fi

jobs=$(nproc)
status=0
for preset in default asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset" -j "$jobs" || status=1
done

# The shared code as the browser build compiles it, with Emscripten's libc++
# and C library (the number format and reader on their own conversions),
# its unit tests run under node.
echo "=== web build's unit tests under node ==="
cmake --preset web-tests >/dev/null
cmake --build --preset web-tests -j "$jobs"
ctest --preset web-tests -j "$jobs" || status=1

echo "=== fuzz (bounded) ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
shopt -s nullglob
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "--- $name"
  if ! "$target" -max_total_time="${SHUNTCALC_FUZZ_SECONDS:-20}" -timeout=5 -rss_limit_mb=2048 \
       -print_final_stats=0 "$corpus" tests/fuzz/seeds/"$name" > "build/fuzz/$name.log" 2>&1; then
    tail -n 40 "build/fuzz/$name.log"
    status=1
  fi
done

# The cross builds after the native ones: the same tests under emulation,
# except those the configure step names as skipped (and says why).
for preset in arm64 armhf; do
  echo "=== $preset cross build ==="
  configure_log=$(cmake --preset "$preset")
  grep -i 'skipped' <<< "$configure_log" || true
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests under qemu-user ==="
  ctest --preset "$preset" -j "$jobs" || status=1
done

# The same program as a web page: built with Emscripten (scripts/web.sh,
# which also fetches the page's npm packages as locked) and typed at in
# Debian's Chromium, against the terminal program built above.
echo "=== web page in a browser ==="
if scripts/web.sh; then
  SHUNTCALC_WEB_REQUIRED=1 SHUNTCALC_NATIVE="$PWD/build/default/bin/shuntcalc" \
    node --test tests/web/*.test.mjs || status=1
else
  echo "The web build failed" >&2
  status=1
fi

if ((status)); then
  echo "SOME TESTS FAILED"
else
  echo "ALL TESTS PASSED"
fi
exit $status
