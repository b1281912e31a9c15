#!/bin/sh
# Draws the program's icon in white on a transparent 256 x 256 square: a small flowchart of a
# start block, a decision with a loop back, and a statement block. Run from this folder with
# ImageMagick to redraw ND_IKONA_BIALA.png.
set -e
convert -size 256x256 xc:none -fill white -stroke none \
  -draw "roundrectangle 76,14 180,62 24,24" \
  -draw "polygon 128,92 190,138 128,184 66,138" \
  -draw "roundrectangle 76,206 180,248 8,8" \
  -fill none -stroke white -strokewidth 12 \
  -draw "line 128,62 128,96" \
  -draw "line 128,180 128,208" \
  -draw "line 186,138 232,138" -draw "line 232,138 232,227" -draw "line 232,227 182,227" \
  -draw "line 70,138 24,138" -draw "line 24,138 24,74" -draw "line 24,74 116,74" \
  -stroke none -fill white -draw "rectangle 226,132 238,144" -draw "rectangle 226,221 238,233" \
  -draw "rectangle 18,132 30,144" -draw "rectangle 18,68 30,80" \
  -define png:color-type=6 PNG32:ND_IKONA_BIALA.png
