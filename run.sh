#!/usr/bin/env bash
# Installs what is missing, builds the tool (default preset) and starts it in
# GAME_DIR, where it reads and writes Sorvane.inf.
#   ./run.sh [GAME_DIR]     GAME_DIR defaults to the directory you run this from.
set -euo pipefail

repo=$(cd "$(dirname "$0")" && pwd)

usage() { echo "usage: $0 [GAME_DIR]" >&2; }

if [ $# -gt 1 ]; then
    usage
    exit 2
fi
case "${1:-}" in -h | --help) usage; exit 0 ;; esac

game_dir=${1:-$PWD}
if [ ! -d "$game_dir" ]; then
    echo "run.sh: the game directory '$game_dir' does not exist (or is not a directory)." >&2
    usage
    exit 1
fi
game_dir=$(cd "$game_dir" && pwd)

# The tool is a desktop window; without a display there is nothing to show it on.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    echo "        Start it from a desktop session, or set QT_QPA_PLATFORM to choose a Qt platform." >&2
    exit 1
fi

"$repo/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
(cd "$repo" && cmake --preset default >/dev/null && cmake --build --preset default -j "$jobs" --target sorvane-config)

program="$repo/build/default/ui/sorvane-config"
echo "run.sh: settings file: $game_dir/Sorvane.inf"
# A display that cannot be opened makes Qt stop the program; no core file for that.
ulimit -c 0
status=0
"$program" "$game_dir" || status=$?
if [ "$status" -eq 134 ]; then
    echo "run.sh: the tool stopped abnormally; if it never showed its window, the display could not be opened." >&2
elif [ "$status" -gt 128 ]; then
    echo "run.sh: the tool was ended by signal $((status - 128))." >&2
fi
exit "$status"
