#!/usr/bin/env bash
# Builds the browser page into build/web/site/ (Debian's Emscripten; xterm.js
# from the npm registry, as pinned in web/package-lock.json), the folder to
# copy to a web server, and with --serve serves that folder on
# http://localhost:8080/ (PORT overrides the port). Installs the Debian
# packages it needs when run as root; otherwise names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

. scripts/lib/packages.sh
packages=("${web_packages[@]}")
((serve)) && packages+=(python3)
need_packages --log build/logs/web-packages.log "${packages[@]}"
need_usable_node web/package.json

# The page's npm packages, exactly as locked; again only when the lock
# file has changed since they were installed.
if [ -f web/package-lock.json ]; then
  if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    npm ci --prefix web --no-audit --no-fund
  fi
fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
if [ -f build/web/site/index.html ]; then
  echo "The page: build/web/site/ (the folder to publish)"
else
  echo "Built build/web/site/shuntcalc.js and shuntcalc.wasm; there is no web/index.html to go with them" >&2
fi

if ((serve)); then
  port=${PORT:-8080}
  echo "Serving build/web/site on http://localhost:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
