#!/usr/bin/env bash
# The joypads the game sees and their button numbers, for the same sets of
# virtual pads read two ways, must agree: by the Linux build through its
# numbering model, and by the Windows build through Wine's DirectInput (which
# is what the game reads under Wine). Per set: which pad is each joypad (the
# first is the one the tool binds), which pads are not offered, and every
# pad's button count and numbers.
# Runs inside a Wine session whose joystick driver loads the pad host (see
# test.sh's Windows step: WINEPREFIX, SORVANE_PAD_CONTROL); the Linux half
# reads the same prefix's "Map Controllers" option and numbers the pads for
# the Wine that runs the Windows half (`wine --version`). Every difference is
# named, with the set, the joypad or pad and the button, and fails the run;
# so does a set either half cannot read.
# Usage: cross-check.sh [--hidraw] LINUX_PAD_NUMBERS WINDOWS_PAD_NUMBERS_EXE PADFILE [SETFILE...]
# With --hidraw, the session reads PlayStation pads through hidraw
# (check-hidraw.sh runs such a session), and the Linux half numbers the pads
# for a Wine that does (pad_numbers --hidraw).
set -uo pipefail

hidraw=()
if [ "${1:-}" = --hidraw ]; then hidraw=(--hidraw); shift; fi
linux_reader=$1 windows_reader=$2 pads=$3
shift 3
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
wine_version=$(WINEDEBUG=-all wine --version 2>/dev/null | head -n 1)
# The Linux half looks for the prefix from its game folder: an empty one, so
# that WINEPREFIX decides.
mkdir "$work/game"
if [ ${#hidraw[@]} -gt 0 ]; then linux_runtime=("${hidraw[@]}"); else linux_runtime=(--wine "$wine_version"); fi
(cd "$work/game" && "$linux_reader" "${linux_runtime[@]}" "$pads" "$@") >"$work/linux" || exit 1
wine "$windows_reader" "${hidraw[@]}" "$pads" "$@" | tr -d '\r' >"$work/wine" || exit 1

map=$(grep -s '"Map Controllers"' "$WINEPREFIX/system.reg" | head -n 1)
echo "cross-check: $wine_version, Map Controllers ${map:-not set, the default}"
# Lines are "SET joypad J PAD", "SET PAD count N", "SET PAD button B game G"
# and "SET PAD absent" (tests/wine/PadNumbers.cpp); compared set by set, in
# the order the lines first came.
awk '
  { side = FILENAME == ARGV[1] ? 1 : 2 }
  {
    set = $1
    if (!(set in seen)) { seen[set] = 1; sets[++nsets] = set }
    if ($2 == "joypad") {
      at[side, set, $3] = $4; slot[side, set, $4] = $3
      if ($3 + 1 > joypads[set]) joypads[set] = $3 + 1
      pad = $4
    } else {
      pad = $2
      if ($3 != "absent") {
        key = set SUBSEP pad SUBSEP $3 " " ($3 == "button" ? $4 : "")
        value[side, key] = $NF
        if (!(key in known)) { known[key] = 1; keys[set, ++nkeys[set]] = key }
      }
    }
    if (!((set, pad) in listed)) { listed[set, pad] = 1; pads[set, ++npads[set]] = pad }
  }
  function shown(s, v) { return (s, v) in value ? value[s, v] : "nothing" }
  function order(s, set,   j, text) {
    text = ""
    for (j = 0; j < joypads[set]; j++)
      if ((s, set, j) in at) text = text (text == "" ? "" : " ") at[s, set, j]
    return text == "" ? "none" : text
  }
  END {
    bad = 0; compared = 0
    for (n = 1; n <= nsets; n++) {
      set = sets[n]
      linux = order(1, set); wine = order(2, set)
      if (linux == wine) printf "cross-check: set %s: joypads %s\n", set, linux
      else printf "cross-check: set %s: joypads %s (Linux build), %s (Wine'"'"'s DirectInput)\n", set, linux, wine
      for (j = 0; j < joypads[set]; j++) {
        compared++
        a = (1, set, j) in at ? at[1, set, j] : "nothing"
        b = (2, set, j) in at ? at[2, set, j] : "nothing"
        if (a != b) {
          printf "MISMATCH set %s, joypad %d%s: Linux build %s, Wine'"'"'s DirectInput %s\n", set, j,
                 j == 0 ? " (the first)" : "", a, b
          bad++
        }
      }
      for (p = 1; p <= npads[set]; p++) {
        pad = pads[set, p]
        inl = (1, set, pad) in slot; inw = (2, set, pad) in slot
        if (inl != inw) {
          printf "MISMATCH set %s, pad %s: offered %s, not %s\n", set, pad,
                 inl ? "as joypad " slot[1, set, pad] " by the Linux build" : "as joypad " slot[2, set, pad] " by Wine'"'"'s DirectInput",
                 inl ? "by Wine'"'"'s DirectInput" : "by the Linux build"
          bad++
        } else if (!inl) {
          printf "cross-check: set %s: %s offered by neither\n", set, pad
        }
      }
      for (k = 1; k <= nkeys[set]; k++) {
        key = keys[set, k]
        split(key, part, SUBSEP); split(part[3], what, " ")
        # A pad one half does not offer has been named once above.
        if (!((1, set, part[2]) in slot) || !((2, set, part[2]) in slot)) continue
        compared++
        if (shown(1, key) != shown(2, key)) {
          printf "MISMATCH set %s, pad %s, %s: Linux build %s, Wine'"'"'s DirectInput %s\n", set, part[2],
                 what[1] == "count" ? "button count" : "SDL button " what[2], shown(1, key), shown(2, key)
          bad++
        }
      }
    }
    # What Wine showed, pad by pad: its count, then the game number of each
    # SDL button in order ("-": none).
    for (n = 1; n <= nsets; n++) {
      set = sets[n]
      for (p = 1; p <= npads[set]; p++) {
        pad = pads[set, p]
        if (!((2, set, pad) in slot)) continue
        key = set SUBSEP pad SUBSEP
        line = "cross-check: set " set ", " pad ": Wine " shown(2, key "count ") " buttons,"
        for (b = 0; (2, key "button " b) in value; b++) line = line " " b "=" value[2, key "button " b]
        print line
      }
    }
    printf "cross-check: %d sets, %d lines compared, %d differences\n", nsets, compared, bad
    exit bad > 0
  }
' "$work/linux" "$work/wine"
