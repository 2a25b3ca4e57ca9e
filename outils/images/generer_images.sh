#!/usr/bin/env bash
# Draws the application's pictures (launcher icon, splash, logo, drawer header) into
# app/assets/images with ImageMagick, and the Windows program's icon into runner/win32
# with Python's standard library. The results are committed; run again only to change
# them.
set -euo pipefail
cd "$(dirname "$0")/../.."
sortie=app/assets/images
mkdir -p "$sortie"
bleu='#0494DA'
vert='#1B5E20'
# Launcher icon: a white cross on a rounded blue square.
convert -size 192x192 xc:none -fill "$bleu" -draw "roundrectangle 0,0 191,191 40,40" \
  -fill white -draw "rectangle 76,36 116,156" -draw "rectangle 36,76 156,116" \
  "$sortie/ic_launcher.png"
# Splash: the icon above the product name.
convert -size 480x480 xc:none \
  \( "$sortie/ic_launcher.png" -resize 240x240 \) -gravity north -geometry +0+40 -composite \
  -fill "$bleu" -font DejaVu-Sans-Bold -pointsize 72 -gravity south -annotate +0+60 'Sorvane' \
  "$sortie/splash.png"
# Colour logo: icon and name side by side.
convert -size 720x200 xc:none \
  \( "$sortie/ic_launcher.png" -resize 160x160 \) -gravity west -geometry +20+0 -composite \
  -fill "$vert" -font DejaVu-Sans-Bold -pointsize 96 -gravity west -annotate +210+0 'Sorvane' \
  "$sortie/sorvane_logo_color.png"
# Drawer header: a blue-to-green band with the name.
convert -size 800x300 gradient:"$bleu"-"$vert" \
  -fill white -font DejaVu-Sans-Bold -pointsize 80 -gravity center -annotate +0+0 'Sorvane' \
  -quality 85 "$sortie/sorvane_menu.jpg"
# White logo (the facility pages tint it): the colour logo with its white parts cut out and
# every other part white.
convert "$sortie/sorvane_logo_color.png" -fuzz 10% -transparent white -fill white -colorize 100 \
  "$sortie/logowhite2.png"
# The Windows program's icon (resource 101 of tolva.exe): the launcher icon's drawing in
# nine sizes, from 16 to 256 pixels.
python3 outils/images/icone_windows.py runner/win32/tolva.ico
