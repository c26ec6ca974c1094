#!/usr/bin/env bash
# The game's button numbers of the same virtual pads, read two ways, must
# agree: by the Linux build through its numbering model, and by the Windows
# build through Wine's DirectInput (which is what the game reads under Wine).
# Runs inside a Wine session whose joystick driver loads the pad host (see
# test.sh's Windows step: WINEPREFIX, SORVANE_PAD_CONTROL); the Linux half
# reads the same prefix's "Map Controllers" option. A difference names the pad
# and the button and fails the run; so does a pad either half cannot read.
# Usage: cross-check.sh LINUX_PAD_NUMBERS WINDOWS_PAD_NUMBERS_EXE PADFILE [hidraw]
# With hidraw, the Linux half numbers the pads for a Wine that reads
# PlayStation pads through hidraw (check-hidraw.sh runs such a session).
set -uo pipefail

linux_reader=$1 windows_reader=$2 pads=$3 linux_runtime=${4:-}
if [ -z "${SORVANE_PAD_CONTROL:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  echo "cross-check: needs a Wine session with the pad host (WINEPREFIX, SORVANE_PAD_CONTROL)" >&2
  exit 1
fi
if [ ! -x "$linux_reader" ]; then
  echo "cross-check: no Linux reader $linux_reader (build the ci preset's pad_numbers)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The Linux half looks for the prefix from its game folder: an empty one, so
# that WINEPREFIX decides.
mkdir "$work/game"
(cd "$work/game" && "$linux_reader" "$pads" ${linux_runtime:+"$linux_runtime"}) >"$work/linux" || exit 1
wine "$windows_reader" "$pads" | tr -d '\r' >"$work/wine" || exit 1

map=$(grep -s '"Map Controllers"' "$WINEPREFIX/system.reg" | head -n 1)
echo "cross-check: Map Controllers ${map:-not set, the default}"
# Lines are "PAD count N" and "PAD button B game G"; compared key by key.
awk '
  FNR == 1 { side++ }
  { key = $1 " " $2 " " ($2 == "count" ? "" : $3); value = $NF
    if (side == 1) linux[key] = value; else wine[key] = value; order[key] = ++n }
  END {
    bad = 0
    for (key in order) {
      if (!(key in linux) || !(key in wine) || linux[key] != wine[key]) {
        split(key, part, " ")
        what = part[2] == "count" ? "button count" : "SDL button " part[3]
        printf "MISMATCH pad %s, %s: Linux build %s, Wine'"'"'s DirectInput %s\n", part[1], what,
               (key in linux) ? linux[key] : "nothing", (key in wine) ? wine[key] : "nothing"
        bad = 1
      }
    }
    # What Wine showed, pad by pad: its count, then the number of each SDL
    # button in order ("-": none).
    for (p = 1; p <= pads; p++) {
      line = "cross-check: " names[p] ": Wine " wine[names[p] " count "] " buttons,"
      for (b = 0; (names[p] " button " b) in wine; b++) line = line " " b "=" wine[names[p] " button " b]
      print line
    }
    printf "cross-check: %d pads, %d lines compared\n", pads, length(order)
    exit bad
  }
  $2 == "count" && side == 1 { names[++pads] = $1 }
' "$work/linux" "$work/wine"
