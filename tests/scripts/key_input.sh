#!/usr/bin/env bash
# Keys from a file or a pipe, as a script feeds them: sequences that a read
# boundary cuts in two, and letters in the locale's character set.
# Usage: key_input.sh <shuntcalc> <builddir> <srcdir>
set -u
bin=$1
. "$(dirname "$0")/lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A regular file is read 4096 bytes at a time. After 4093 Ctrl+U the Left
# key (Esc [ D) of "12 Left 3" is cut after its Esc: the line must still
# read 13, and the run must go on to the results and end with Esc.
{
  head -c 4093 /dev/zero | tr '\0' '\025'
  printf '12\033[D3\r10\r50\r0\rcu\033'
} >"$work/keys"
LC_ALL=C.UTF-8 timeout 20 "$bin" <"$work/keys" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "keys from a file: exit status $status, stderr: $(cat "$work/err")"
grep -qxF ' Сопpотивление шунта, Ом = 13' "$work/out" ||
  fail "keys from a file: the resistance line is '$(head -n 1 "$work/out")'"
grep -q 'Redo from start' "$work/out" && fail "keys from a file: a line was refused"
grep -qF ' Rшунта = 13 Ом;' "$work/out" || fail "keys from a file: no results for 13 ohm"

# Piped letters are in the locale's character set, as typed letters are:
# under KOI8-R the byte 0xC4 is д, so "д1" is no number. The locale is made
# here (the locales package has its source), since few machines have it.
# Unset LC_ALL, or it would win over LANG.
mkdir -p "$work/locales"
if localedef -i ru_RU -f KOI8-R "$work/locales/ru_RU.KOI8-R" >"$work/localedef.log" 2>&1 &&
   [ "$(LOCPATH="$work/locales" LC_ALL=ru_RU.KOI8-R locale charmap 2>/dev/null)" = KOI8-R ]; then
  # glibc's newlocale keeps the list it made of LOCPATH: a leak of its own
  # that the sanitizer build would report; nothing else is excused. The
  # frame is __argz_add_sep with libc6-dbg and argz_add_sep without; the
  # pattern matches both.
  printf 'leak:argz_add_sep\n' >"$work/lsan.supp"
  printf '\3041\r0.001\r10\r50\r0\rcu\033' |
    env -u LC_ALL -u LC_CTYPE LOCPATH="$work/locales" LANG=ru_RU.KOI8-R LSAN_OPTIONS="suppressions=$work/lsan.supp" \
      timeout 20 "$bin" >"$work/koi8" 2>"$work/koi8.err"
  status=$?
  [ "$status" -eq 0 ] || fail "KOI8-R keys: exit status $status, stderr: $(cat "$work/koi8.err")"
  iconv -f KOI8-R -t UTF-8 "$work/koi8" >"$work/koi8.txt"
  grep -qxF ' Сопpотивление шунта, Ом = д1' "$work/koi8.txt" ||
    fail "KOI8-R keys: the first line is '$(head -n 1 "$work/koi8.txt")'"
  grep -qx 'Redo from start' "$work/koi8.txt" || fail "KOI8-R keys: д1 was not refused"
  grep -qF ' Rшунта = .001 Ом;' "$work/koi8.txt" || fail "KOI8-R keys: the run did not go on after the refusal"
else
  fail "could not make the ru_RU.KOI8-R locale (is the locales package installed?): $(cat "$work/localedef.log")"
fi

# In a UTF-8 locale the same letter comes as its UTF-8 bytes.
printf 'д1\r0.001\r10\r50\r0\rcu\033' | LC_ALL=C.UTF-8 timeout 20 "$bin" >"$work/utf8" 2>"$work/utf8.err"
status=$?
[ "$status" -eq 0 ] || fail "UTF-8 keys: exit status $status, stderr: $(cat "$work/utf8.err")"
grep -qxF ' Сопpотивление шунта, Ом = д1' "$work/utf8" || fail "UTF-8 keys: the first line is '$(head -n 1 "$work/utf8")'"
grep -qx 'Redo from start' "$work/utf8" || fail "UTF-8 keys: д1 was not refused"

# A byte that is no UTF-8 (KOI8-R's ю, on the Russian layout's "." key, from
# a terminal set to the wrong charset) is a "?" there, as a byte the 8-bit
# charsets lack is: "1?5" is refused, never read as 15.
printf '1\3005\r0.001\r10\r50\r0\rcu\033' | LC_ALL=C.UTF-8 timeout 20 "$bin" >"$work/bad" 2>"$work/bad.err"
status=$?
[ "$status" -eq 0 ] || fail "a byte that is no UTF-8: exit status $status, stderr: $(cat "$work/bad.err")"
grep -qxF ' Сопpотивление шунта, Ом = 1?5' "$work/bad" ||
  fail "a byte that is no UTF-8: the first line is '$(head -n 1 "$work/bad")'"
grep -qx 'Redo from start' "$work/bad" || fail "a byte that is no UTF-8: 1?5 was not refused"
grep -qF ' Rшунта = .001 Ом;' "$work/bad" || fail "a byte that is no UTF-8: the run did not go on after the refusal"

finish "key input"
