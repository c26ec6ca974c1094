#!/bin/sh
# The cross builds' emulator: runs a Windows program of the build under Wine,
# never in the user's own prefix (~/.wine), which Wine would otherwise create,
# boot or update. A session that chose its prefix (test.sh's Windows step,
# or WINEPREFIX set by hand) keeps it; anything else (a test or a discovery
# run outside a session) runs in the prefix the build tree keeps for it,
# PREFIX, which Wine creates on first use.
# Usage: wine-emulator.sh PREFIX PROGRAM [ARGUMENTS...]
prefix=$1
shift
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$prefix
  export WINEPREFIX
fi
exec wine "$@"
