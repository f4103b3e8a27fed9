#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG pictures from their SVG drawings: the two in-program pictures, each
# also at twice the size ("@2x", for dense screens and scale factors above 1), and the
# desktop icon in the sizes the icon theme asks for (librsvg,
# which draws the logo's rounded shapes faithfully at every size).
set -euo pipefail
cd "$(dirname "$0")/.."
for name in ic_login ic_no_data; do
  convert -background none "assets/sources/$name.svg" "PNG32:assets/$name.png"
  # Drawn at twice the density rather than enlarged, so the edges stay crisp.
  convert -density 192 -background none "assets/sources/$name.svg" "PNG32:assets/$name@2x.png"
done
for size in 48 128 256; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --output "packaging/icons/${size}x${size}/ravelmoor-kds.png" \
    assets/kdsLogo.svg
done
