#!/usr/bin/env bash
# Renders the two PNG pictures from their SVG drawings (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/../assets"
for name in ic_login ic_no_data; do
  convert -background none "sources/$name.svg" "PNG32:$name.png"
done
