#!/usr/bin/env bash
# Draws the tool's artwork with ImageMagick and writes it into resources/:
#   banner.bmp           385 x 73, 24-bit BMP, the strip across the top of the main window
#   about0.png           128 x 128 with transparency, the About box's usual picture
#   about1.png           128 x 128 with transparency, its alternative picture
#   icon16/32/48.png     the program icon at three sizes, and sorvane.ico holding all three
#   icon128.png          the icon as drawn, for desktop menus and software centres
# The generated files are committed; run this again only to change the artwork.
set -euo pipefail
cd "$(dirname "$0")/.."

font_bold=$(fc-match -f '%{file}' 'Nimbus Sans:bold')
font_regular=$(fc-match -f '%{file}' 'Nimbus Sans')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# stars W H COUNT SEED: drawing arguments for a scatter of small stars, into the
# array `args`. The seed keeps the picture the same from run to run.
stars() {
    local line
    while read -r line; do
        # shellcheck disable=SC2206  # each line is "fill draw"
        local fields=($line)
        args+=(-fill "${fields[0]}" -draw "circle ${fields[1]} ${fields[2]}")
    done < <(awk -v w="$1" -v h="$2" -v n="$3" -v seed="$4" 'BEGIN {
        srand(seed)
        for (i = 0; i < n; i++) {
            x = int(rand() * w); y = int(rand() * h); r = (rand() < 0.15) ? 1.2 : 0.6
            printf "rgba(255,255,255,%.2f) %d,%d %.1f,%d\n", 0.35 + rand() * 0.6, x, y, x + r, y
        }
    }')
}

# ship HULL WING GLOW: the ship, an arrow-head hull with swept wings and an
# engine glow, pointing up, on a 128 x 128 canvas; appended to `args`.
ship() {
    args+=(-stroke none -fill "$3" -draw 'ellipse 64,80 7,16 0,360'
           -stroke 'rgba(255,255,255,0.85)' -strokewidth 2
           -fill "$2" -draw 'polygon 56,52 20,92 30,96 58,76'
           -fill "$2" -draw 'polygon 72,52 108,92 98,96 70,76'
           -fill "$1" -draw 'polygon 64,14 78,70 64,62 50,70'
           -stroke none -fill 'rgba(255,255,255,0.9)' -draw 'ellipse 64,40 3,8 0,360')
}

# --- banner -----------------------------------------------------------------
args=()
stars 385 73 70 7
convert -size 73x385 gradient:'#07123a-#4a1f7a' -rotate -90 "${args[@]}" \
    -fill 'rgba(255,255,255,0.08)' -draw 'circle 330,36 330,-30' \
    -fill 'rgba(255,255,255,0.08)' -draw 'circle 330,36 330,-6' \
    "$tmp/banner-bg.png"
args=()
ship '#d8e4ff' '#7aa0ff' '#ffb347'
convert -size 128x128 xc:none "${args[@]}" "$tmp/ship.png"
convert "$tmp/banner-bg.png" \
    \( "$tmp/ship.png" -resize 62x62 \) -geometry +299+6 -composite \
    -font "$font_bold" -pointsize 38 -kerning 2 \
    -fill 'rgba(0,0,0,0.45)' -annotate +20+44 'Sorvane' \
    -fill '#f4f0ff' -annotate +18+42 'Sorvane' \
    -font "$font_regular" -pointsize 15 -kerning 1 \
    -fill '#c9b8ff' -annotate +21+63 'Configuration tool' \
    -alpha off -type TrueColor BMP3:banner.bmp

# --- About pictures ---------------------------------------------------------
# Picture 0: the ship inside a blue ring, under a few stars kept inside the ring.
args=()
stars 128 128 25 11
ship '#e6eeff' '#6f93ff' '#ffb347'
convert -size 128x128 xc:none \
    -fill 'rgba(40,70,160,0.9)' -draw 'circle 64,64 64,4' \
    -fill none -stroke '#9fb8ff' -strokewidth 3 -draw 'circle 64,64 64,6' -stroke none \
    "${args[@]}" "$tmp/about0-raw.png"
convert "$tmp/about0-raw.png" \
    \( +clone -alpha extract \( -size 128x128 xc:black -fill white -draw 'circle 64,64 64,3' \) \
       -compose Multiply -composite \) \
    -alpha off -compose CopyOpacity -composite PNG32:about0.png

# Picture 1: the ship in gold inside an eight-pointed star burst.
args=()
ship '#fff2c4' '#ff8a3d' '#fff36b'
burst="64,2 74,44 108,20 84,54 126,64 84,74 108,108 74,84 64,126 54,84 20,108 44,74 2,64 44,54 20,20 54,44"
convert -size 128x128 xc:none \
    -fill 'rgba(120,30,110,0.9)' -stroke '#ffd27a' -strokewidth 2 -draw "polygon $burst" -stroke none \
    "${args[@]}" PNG32:about1.png

# --- icon -------------------------------------------------------------------
args=()
ship '#e6eeff' '#6f93ff' '#ffb347'
convert -size 128x128 xc:none -fill '#1c2f7a' -draw 'roundrectangle 4,4 123,123 22,22' \
    "${args[@]}" "$tmp/icon128.png"
convert "$tmp/icon128.png" PNG32:icon128.png
for s in 16 32 48; do
    convert "$tmp/icon128.png" -filter Lanczos -resize "${s}x${s}" "PNG32:icon$s.png"
done
convert icon16.png icon32.png icon48.png sorvane.ico
echo "artwork written to $(pwd)"
