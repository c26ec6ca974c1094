#!/usr/bin/env bash
# Takes the README's screenshots (docs/*.png) from the real program on a
# virtual X display: each visible page of the main window and the About box,
# with the Japanese Gothic font the window falls back to, on a Japanese
# desktop (page-*.png, about*.png) and on an English one (*-en.png); and the
# folder chooser of the desktop menu entry on both (chooser-ja.png,
# chooser-en.png).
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
shoot() { import -window root -crop "$crop" +repage "$out/$1"; echo "wrote docs/$1"; }
click() { xdotool mousemove $((win_x + $1)) $((win_y + $2)) click 1; sleep 0.6; }
# The next page, as Ctrl+Tab does: the tabs' widths follow their captions.
next_page() { xdotool mousemove $((win_x + 200)) $((win_y + 300)) key ctrl+Tab; sleep 0.6; }

# The banner opens the About box, centred over the window (321 x 129). It is
# taken on its own, with a thin border, since no window manager frames it here.
about_crop="321x129+$((win_x + (388 - 321) / 2))+$((win_y + (499 - 129) / 2))"
shoot_about() {
    import -window root -crop "$about_crop" +repage "$work/about.png"
    convert "$work/about.png" -bordercolor '#808080' -border 1 "$out/$1"
    echo "wrote docs/$1"
}
close_about() { xdotool mousemove $((win_x + 33 + 92)) $((win_y + 185 + 116)) click 1; sleep 0.6; }

# Everything in one language: LANG as a desktop session sets it, and the
# suffix of the files.
take() {
    local lang=$1 suffix=$2
    (cd "$work" && exec env LANG="$lang" LANGUAGE= LC_ALL= LC_MESSAGES= "$program") \
        >"$work/program.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 2
    click 40 125  # the first page has the keyboard focus
    shoot "page-window$suffix.png"
    next_page
    shoot "page-input$suffix.png"
    next_page
    shoot "page-sound$suffix.png"
    next_page
    shoot "page-other$suffix.png"
    next_page

    click 200 30
    shoot_about "about$suffix.png"
    close_about
    # Shift and Ctrl held while the mouse moves over the banner: the other picture.
    xdotool mousemove $((win_x + 150)) $((win_y + 40))
    xdotool keydown shift keydown ctrl mousemove $((win_x + 160)) $((win_y + 45)) keyup ctrl keyup shift
    sleep 0.3
    click 160 45
    shoot_about "about-alt$suffix.png"
    close_about
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The chooser the menu entry opens first, taken whole from the display.
take_chooser() {
    local lang=$1 name=$2
    (cd "$work" && exec env LANG="$lang" LANGUAGE= LC_ALL= LC_MESSAGES= HOME="$work" \
        XDG_CONFIG_HOME="$work/config" "$program" --choose-folder) >"$work/chooser.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 2.5
    import -window root -trim +repage "$out/$name"
    echo "wrote docs/$name"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

take ja_JP.UTF-8 ""
take en_US.UTF-8 "-en"
take_chooser ja_JP.UTF-8 chooser-ja.png
take_chooser en_US.UTF-8 chooser-en.png
