#!/usr/bin/env bash
# Builds and runs every test: the optimised build, the sanitizer build and a
# bounded fuzz run. Installs the Debian packages the tests need when run as
# root; otherwise names what is missing. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev libncurses-dev ncurses-bin screen libmpfr-dev man-db groff-base
          dpkg-dev file lintian chromium emscripten)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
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
