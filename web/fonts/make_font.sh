#!/usr/bin/env bash
# Makes the page's font: DejaVu Sans Mono (Debian fonts-dejavu-core) cut down
# to the characters the program can show, the code page 866 glyphs and the
# replacement '?', as WOFF2. The result is committed, so a build needs no font
# tools; run this again only to change the character set.
# Needs fonts-dejavu-core, python3-fonttools and python3-brotli.
set -euo pipefail
cd "$(dirname "$0")"
source=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# The glyphs of the code page's 256 bytes as the program maps them
# (src/console/screen/cp866.cpp): ASCII, the PC glyphs of the control codes,
# the Cyrillic letters, box drawing and blocks.
glyphs='☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂'
glyphs+='АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп'
glyphs+='░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'
glyphs+='рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■'
unicodes="U+0020-007E,U+00A0"
while IFS= read -r -n1 c; do
  [ -n "$c" ] && unicodes+=$(printf ',U+%04X' "'$c")
done <<<"$glyphs"
/usr/bin/python3 -m fontTools.subset "$source" --unicodes="$unicodes" --flavor=woff2 --layout-features='' \
  --no-hinting --desubroutinize --name-IDs='*' --output-file=DejaVuSansMono-cp866.woff2
cp /usr/share/doc/fonts-dejavu-core/copyright DejaVu-LICENSE.txt
echo "Wrote $(wc -c < DejaVuSansMono-cp866.woff2) bytes"
