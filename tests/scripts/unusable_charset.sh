#!/usr/bin/env bash
# Keys piped in and pages written out under a locale whose character set the
# program cannot work in: a message naming it, status 1, no pages.
# Usage: unusable_charset.sh <shuntcalc> <builddir> <srcdir>
set -u
bin=$1
. "$(dirname "$0")/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for charset in UTF-7 UTF-16 ISO-2022-KR; do
  printf '0.001\r10\r50\r0\rcu\033' | LC_ALL=ko_KR.$charset "$bin" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$charset: exited with $status"
  grep -q "character set $charset cannot be used" "$work/err" || fail "$charset: message is '$(cat "$work/err")'"
  [ -s "$work/out" ] && fail "$charset: pages were written"
done

# The charsets it works in still work.
for charset in UTF-8 KOI8-R CP866 ISO-8859-5; do
  printf '0.001\r10\r50\r0\rcu\033' | LC_ALL=ru_RU.$charset "$bin" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$charset: exited with $status: $(cat "$work/err")"
  [ -s "$work/out" ] || fail "$charset: no pages"
done

finish "unusable charsets"
