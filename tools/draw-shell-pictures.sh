#!/usr/bin/env bash
# Draws the shell's PNG pictures (splash pictures, flags, menu bar background)
# with ImageMagick. The PNGs are committed; run this again only to change them.
set -euo pipefail
out="$(cd "$(dirname "$0")/../app/resources" && pwd)"
mkdir -p "$out/pictures" "$out/flags" "$out/style"
font=DejaVu-Sans-Bold

splash() { # file, second line
  convert -size 640x320 gradient:'#0e6c81-#06333d' \
    -fill none -stroke '#6db121' -strokewidth 10 -draw 'circle 150,160 150,80' \
    -stroke '#ffffff' -strokewidth 6 -draw 'line 150,100 150,220' -draw 'line 110,160 190,160' \
    -stroke none -fill '#ffffff' -font "$font" -pointsize 72 -annotate +250+165 'Orvex' \
    -fill '#cfe6ea' -pointsize 20 -annotate +254+210 "$2" \
    -define png:exclude-chunks=date,time -strip "$1"
}
splash "$out/pictures/splash.png" 'magnetic field measurement'
splash "$out/pictures/splash-5KLV.png" '5KLV sensor array'

flag() { convert -size 80x40 "${@:1:$#-1}" -define png:exclude-chunks=date,time -strip "${@: -1}"; }
# black, red, gold from the top
flag xc:'#dd0000' -fill '#000000' -draw 'rectangle 0,0 79,13' -fill '#ffce00' -draw 'rectangle 0,27 79,39' \
  "$out/flags/German.png"
flag xc:'#ffffff' -fill '#002395' -draw 'rectangle 0,0 26,39' -fill '#ed2939' -draw 'rectangle 53,0 79,39' \
  "$out/flags/French.png"
flag xc:'#aa151b' -fill '#f1bf00' -draw 'rectangle 0,10 79,29' "$out/flags/Spanish.png"
flag xc:'#012169' -stroke '#ffffff' -strokewidth 8 -draw 'line 0,0 79,39' -draw 'line 0,39 79,0' \
  -stroke '#c8102e' -strokewidth 3 -draw 'line 0,0 79,39' -draw 'line 0,39 79,0' \
  -stroke none -fill '#ffffff' -draw 'rectangle 33,0 46,39' -draw 'rectangle 0,13 79,26' \
  -fill '#c8102e' -draw 'rectangle 36,0 43,39' -draw 'rectangle 0,16 79,23' "$out/flags/English-GB.png"
us=(xc:'#ffffff' -fill '#b22234')
for i in 0 2 4 6 8 10 12; do y=$((i * 40 / 13)); us+=(-draw "rectangle 0,$y 79,$((y + 2))"); done
us+=(-fill '#3c3b6e' -draw 'rectangle 0,0 35,21' -fill '#ffffff')
for x in 5 13 21 29; do for y in 5 11 17; do us+=(-draw "circle $x,$y $((x + 1)),$y"); done; done
flag "${us[@]}" "$out/flags/English-US.png"

convert -size 8x64 gradient:'#ffffff-#d7e3e6' -define png:exclude-chunks=date,time -strip "$out/style/menubar2.png"
