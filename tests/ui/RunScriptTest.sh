#!/usr/bin/env bash
# Checks that run.sh refuses, before installing or building anything, when it
# cannot start the tool: no display, a game directory that does not exist,
# too many arguments. Each must end with a message and a non-zero status.
set -u
run_sh=$1
failures=0

expect() {  # name, wanted status ("nonzero" or a number), message pattern, command...
    local name=$1 wanted=$2 pattern=$3
    shift 3
    local output status
    output=$("$@" 2>&1)
    status=$?
    if { [ "$wanted" = nonzero ] && [ "$status" -eq 0 ]; } ||
       { [ "$wanted" != nonzero ] && [ "$status" -ne "$wanted" ]; }; then
        echo "FAIL $name: status $status"; failures=$((failures + 1)); return
    fi
    if ! grep -q -- "$pattern" <<<"$output"; then
        echo "FAIL $name: message not found in: $output"; failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

existing=$(mktemp -d)
trap 'rm -rf "$existing"' EXIT

expect NoDisplay nonzero "no display found" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$run_sh" "$existing"
expect MissingGameDir nonzero "does not exist" \
    env DISPLAY=:0 "$run_sh" "$existing/missing"
expect GameDirIsAFile nonzero "not a directory" \
    env DISPLAY=:0 "$run_sh" "$run_sh"
expect TooManyArguments 2 "usage" "$run_sh" "$existing" extra

exit $((failures > 0))
