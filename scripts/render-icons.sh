#!/usr/bin/env bash
# Renders the PNG icons kept in dist/ from the hand-drawn dist/tersify.svg (needs rsvg-convert,
# Debian package librsvg2-bin). Run it after changing the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../dist"
for size in 48 256; do
    rsvg-convert -w "$size" -h "$size" tersify.svg -o "tersify-$size.png"
done
