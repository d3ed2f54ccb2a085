#!/usr/bin/env bash
# Makes docs/screenshot.png: the program in an 80x25 xterm on a virtual X
# server, after the sizing of a round copper wire, with the menu below the
# results. tmux sits between xterm and the program so that the keys can be
# typed from this script into a real terminal.
#
# Usage: docs/make_screenshot.sh [binary]   (default build/default/bin/shuntcalc)
# Needs Xvfb, xterm, tmux, ImageMagick's import, xwininfo and the DejaVu
# fonts; installs them when run as root. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
export LANG=C.UTF-8 LC_ALL=C.UTF-8
binary=$(realpath -m "${1:-build/default/bin/shuntcalc}")
out=docs/screenshot.png

. scripts/lib/packages.sh
need_packages xvfb xterm tmux imagemagick x11-utils fonts-dejavu-core

if [ ! -x "$binary" ]; then
  cmake --preset default -DSHUNTCALC_TESTS=OFF -DSHUNTCALC_BENCH=OFF >/dev/null
  cmake --build --preset default --target shuntcalc >/dev/null
fi

# A display number nobody uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
socket=shuntcalc-screenshot-$$
xvfb_pid=
xterm_pid=
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -z "$xterm_pid" ] || kill "$xterm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done

# The program runs inside tmux at exactly 80x25 with no status line.
tmux -L "$socket" -f /dev/null -u new-session -d -s shot -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; sleep 30"
tmux -L "$socket" set-option -g status off
tmux -L "$socket" set-option -g default-terminal xterm-256color >/dev/null

# The standard PC text-mode palette, in the terminal's colour order.
palette=(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
         555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF)
resources=()
for i in "${!palette[@]}"; do
  resources+=(-xrm "XTerm*color$i: #${palette[$i]}")
done
DISPLAY=":$display" LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -geometry 80x25+0+0 -b 0 \
  -fa 'DejaVu Sans Mono' -fs 13 -u8 -tn xterm-256color -T shuntcalc \
  "${resources[@]}" -xrm 'XTerm*cursorColor: #FFFF55' \
  -e tmux -L "$socket" -u attach-session -t shot >/dev/null 2>&1 &
xterm_pid=$!

# Waits until the pane shows a text, at most ten seconds.
wait_for() {
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t shot | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "The screen never showed '$1'; it reads:" >&2
  tmux -L "$socket" capture-pane -p -t shot >&2
  exit 1
}

wait_for ', Ом ='
for answer in 0.001 10 50 0; do
  tmux -L "$socket" send-keys -t shot "$answer" Enter
  sleep 0.3
done
tmux -L "$socket" send-keys -t shot c u
wait_for 'ESC'
sleep 1  # let xterm paint the last update

window=$(DISPLAY=":$display" xwininfo -name shuntcalc | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
[ -n "$window" ] || { echo "xterm window not found" >&2; exit 1; }
DISPLAY=":$display" import -window "$window" "$out"
tmux -L "$socket" send-keys -t shot Escape
echo "Wrote $out ($(identify -format '%wx%h' "$out"))"
