#!/usr/bin/env bash
# Draws the maker's account pictures that the cross-promotion falls back to (ImageMagick).
set -euo pipefail
out="$(dirname "$0")/../content/promo"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$out"
convert -size 256x256 gradient:'#ff9a1e-#e0402a' \
  \( -size 256x256 xc:none -fill white -draw 'roundrectangle 0,0 255,255 48,48' \) -compose DstIn -composite \
  -font "$font" -fill white -stroke '#00000060' -strokewidth 3 -pointsize 120 -gravity center -annotate +0-10 'HW' \
  -stroke none -pointsize 26 -annotate +0+84 'GAMES' -strip -depth 8 "PNG32:$out/account_icon.png"
convert -size 640x360 gradient:'#1d2a6b-#0c1030' \
  -fill '#ffb43a' -draw 'polygon 0,300 640,180 640,230 0,350' \
  -fill '#ff6a2a' -draw 'polygon 0,320 640,205 640,215 0,330' \
  -font "$font" -fill '#ffc828' -pointsize 54 -gravity north -annotate +0+60 'HIGHWIRE GAMES' \
  -fill white -pointsize 30 -annotate +0+150 'Stunt racing and more' -strip -depth 8 "PNG24:$out/account_promo.png"
