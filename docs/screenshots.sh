#!/usr/bin/env bash
# Takes the README's screenshots (docs/*.png) from the real program on a
# virtual X display: each visible page of the main window and the About box,
# with the Japanese Gothic font the window falls back to.
#   docs/screenshots.sh [PROGRAM]     PROGRAM defaults to build/default/ui/sorvane-config
# Needs Xvfb, xdotool and ImageMagick; installs what is missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out="$repo/docs"
program=${1:-$repo/build/default/ui/sorvane-config}

"$repo/scripts/install-deps.sh" xvfb xdotool imagemagick

if [ ! -x "$program" ]; then
    (cd "$repo" && cmake --preset default >/dev/null && cmake --build --preset default --target sorvane-config)
fi

# The window opens at 178,100 with a 388 x 499 client area; without a window
# manager on the virtual display that is exactly where its pixels land.
win_x=178
win_y=100
crop="388x499+${win_x}+${win_y}"

work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 800x700x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A settings file with a few non-default values, so the pages show something.
printf '%s\r\n' SHOT=0 BOMB=1 CHANGE=2 REVERSE=3 PAUSE=4 SSHOT=5 FORMTYPE=0 WINDOW=0 FRAMESKIP=0 \
    ANTIALIAS=1 FRAMEVIEW=1 SCREENSHOT=2 STARTUP=0 VIEWCAPSULE=1 MUSICVOLUME=100 SEVOLUME=80 \
    VOICE=2 SSCOUNT=12 >"$work/Sorvane.inf"
(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)
sleep 2

shoot() { import -window root -crop "$crop" +repage "$out/$1"; echo "wrote docs/$1"; }
click() { xdotool mousemove $((win_x + $1)) $((win_y + $2)) click 1; sleep 0.6; }

# Tab centres within the window (the tab bar sits just below the buttons).
shoot page-window.png
click 95 125
shoot page-input.png
click 152 125
shoot page-sound.png
click 214 125
shoot page-other.png

# The banner opens the About box, centred over the window (321 x 129). It is
# taken on its own, with a thin border, since no window manager frames it here.
about_crop="321x129+$((win_x + (388 - 321) / 2))+$((win_y + (499 - 129) / 2))"
shoot_about() {
    import -window root -crop "$about_crop" +repage "$work/about.png"
    convert "$work/about.png" -bordercolor '#808080' -border 1 "$out/$1"
    echo "wrote docs/$1"
}
close_about() { xdotool mousemove $((win_x + 33 + 92)) $((win_y + 185 + 116)) click 1; sleep 0.6; }

click 40 125
click 200 30
shoot_about about.png
close_about
# Shift and Ctrl held while the mouse moves over the banner: the other picture.
xdotool mousemove $((win_x + 150)) $((win_y + 40))
xdotool keydown shift keydown ctrl mousemove $((win_x + 160)) $((win_y + 45)) keyup ctrl keyup shift
sleep 0.3
click 160 45
shoot_about about-alt.png
close_about
