#!/usr/bin/env bash
# Draws the toolbar's 16x16 images as Windows bitmap files (BMP3) with
# ImageMagick. The generated files are kept in the repository, so the build
# needs no ImageMagick; run this again only to change the pictures.
set -euo pipefail
cd "$(dirname "$0")"

draw() {  # name, then ImageMagick drawing arguments
  local name=$1; shift
  convert -size 16x16 xc:'#ECECEC' -strokewidth 1 "$@" -type TrueColor "BMP3:${name}.bmp"
}

# New: a blank page with a folded corner.
draw new  -fill white -stroke '#404040' -draw 'polygon 3,1 10,1 13,4 13,14 3,14' \
          -fill '#C8C8C8' -draw 'polygon 10,1 10,4 13,4'
# Open: a yellow folder.
draw open -fill '#E8B830' -stroke '#7A5A10' -draw 'polygon 1,4 6,4 7,6 14,6 14,13 1,13' \
          -fill '#F6D66A' -draw 'polygon 3,8 15,8 13,13 1,13'
# Save: a floppy disk.
draw save -fill '#3060A0' -stroke '#182E50' -draw 'rectangle 2,2 13,13' \
          -fill white -stroke none -draw 'rectangle 4,3 11,7' \
          -fill '#C0C0C0' -draw 'rectangle 5,10 10,13'
# Close: a red cross.
draw close -stroke '#B02020' -strokewidth 3 -draw 'line 3,3 12,12' -draw 'line 12,3 3,12'
# Print: a printer with a sheet.
draw print -fill white -stroke '#404040' -draw 'rectangle 4,1 11,6' \
           -fill '#A0A0A0' -draw 'rectangle 1,6 14,11' \
           -fill white -draw 'rectangle 4,10 11,14'
# Cut: scissors.
draw cut -stroke '#303030' -draw 'line 4,1 10,10' -draw 'line 11,1 5,10' \
         -fill none -stroke '#C02020' -draw 'circle 4,12 4,14' -draw 'circle 11,12 11,14'
# Copy: two overlapping pages.
draw copy -fill white -stroke '#404040' -draw 'rectangle 1,1 9,10' -draw 'rectangle 6,5 14,14'
# Paste: a clipboard with a page.
draw paste -fill '#A07040' -stroke '#503010' -draw 'rectangle 2,2 11,14' \
           -fill '#D0D0D0' -draw 'rectangle 5,1 8,3' \
           -fill white -stroke '#404040' -draw 'rectangle 7,6 14,14'
# Play: a green triangle.
draw play -fill '#20A040' -stroke '#106020' -draw 'polygon 4,2 13,8 4,14'
