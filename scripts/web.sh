#!/usr/bin/env bash
# Builds the browser page into build/web/ (Debian's Emscripten; xterm.js from
# the npm registry, as pinned in web/package-lock.json) and, with --serve,
# serves it on http://localhost:8080/ (PORT overrides the port). Installs the
# Debian packages it needs when run as root; otherwise names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

packages=(cmake ninja-build emscripten)
((serve)) && packages+=(python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from elsewhere than Debian (Debian's npm conflicts
# with such a node): only when there is none at all are Debian's wanted.
command -v node >/dev/null || missing+=(nodejs)
if [ -f web/package-lock.json ] && ! command -v npm >/dev/null; then missing+=(npm); fi
if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: su -c 'apt-get install ${missing[*]}'" >&2
    exit 1
  fi
fi

# The page's npm packages, exactly as locked; again only when the lock
# file has changed since they were installed.
if [ -f web/package-lock.json ]; then
  if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    npm ci --prefix web --no-audit --no-fund
  fi
fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "The page: build/web/index.html"

if ((serve)); then
  port=${PORT:-8080}
  echo "Serving build/web on http://localhost:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
