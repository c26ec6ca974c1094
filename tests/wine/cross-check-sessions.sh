#!/usr/bin/env bash
# The joypad numbers' cross-check (cross-check.sh) in two Wine sessions of
# its own: a fresh prefix in Wine's defaults, then one with "Map Controllers"
# set to 0, each with the pad host in Wine's joystick driver, on a virtual
# display. For a Wine other than the one test.sh's Windows step runs, e.g.
# Wine 10.0 in scripts/check-debian13.sh --cross-check's chroot. Besides
# test.sh's sets it reads the ones that take too long for every run
# (data/cross-check-sets-more.txt).
# Usage: cross-check-sessions.sh NATIVE_BUILD WINDOWS_PAD_NUMBERS_EXE
#   NATIVE_BUILD  a native build of this tree (the ci preset's) with the
#                 targets sorvane_pad_host and pad_numbers built
# Exits non-zero when either session's cross-check fails.
set -uo pipefail

native=$1 windows_reader=$2
here=$(cd "$(dirname "$0")" && pwd)
pads=$native/tests/wine
for needed in "$pads/pad_numbers" "$pads/padhost/libSDL2-2.0.so.0" "$windows_reader"; do
  [ -e "$needed" ] || { echo "cross-check-sessions: $needed is missing" >&2; exit 2; }
done
for tool in wine wineserver Xvfb; do
  command -v "$tool" >/dev/null || { echo "cross-check-sessions: no $tool" >&2; exit 2; }
done

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
work=$(mktemp -d)
xvfb=""
finish() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/home" "$work/base"
echo "cross-check-sessions: $(wine --version), booting a prefix"
(export WINEPREFIX=$work/base HOME=$work/home && wineboot -i && wineserver -w) >"$work/boot.log" 2>&1 ||
  { cat "$work/boot.log"; exit 1; }
display=$((90 + RANDOM % 400))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -nolisten tcp -screen 0 640x480x24 >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 600); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=:$display

status=0
for map in default 0; do
  prefix=$work/prefix-$map
  cp -a "$work/base" "$prefix"
  if [ "$map" = 0 ]; then
    # The driver reads its key when it starts: written before the session.
    # Prefixes of Wine 10 keep it under ControlSet001, which
    # CurrentControlSet links to.
    sed -i -E '/^\[System\\\\(CurrentControlSet|ControlSet001)\\\\Services\\\\winebus\]/a "Map Controllers"=dword:00000000' \
      "$prefix/system.reg"
    grep -q '"Map Controllers"=dword:00000000' "$prefix/system.reg" ||
      { echo "cross-check-sessions: no winebus key in the prefix's system.reg" >&2; exit 1; }
  fi
  echo "=== cross-check, Map Controllers: $map"
  (
    export WINEPREFIX=$prefix HOME=$work/home SORVANE_PAD_CONTROL=$prefix/pads.control \
      LD_LIBRARY_PATH=$pads/padhost${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
    : >"$SORVANE_PAD_CONTROL"
    wineserver -p
    # The services start here, with their output away from the cross-check's.
    wine cmd /c exit >"$prefix.services.log" 2>&1
    start=$SECONDS
    "$here/cross-check.sh" "$pads/pad_numbers" "$windows_reader" "$here/data/cross-check-pads.txt" \
      "$here/data/cross-check-sets.txt" "$here/data/cross-check-sets-more.txt"
    rc=$?
    echo "cross-check-sessions: $((SECONDS - start)) s"
    wineserver -k
    exit $rc
  ) || status=1
done
exit $status
