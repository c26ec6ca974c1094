#!/usr/bin/env bash
# The command line of the built program, run without any display: --help and
# --version print and exit 0; each refusal prints exactly one line on standard
# error and exits 2. None opens a window (without a display that would end the
# program abnormally) and none writes anything: the folder it runs in keeps
# exactly what the case put there.
#   CommandLineTest.sh PROGRAM VERSION
set -u
program=$1
version=$2
failures=0

root=$(mktemp -d)
trap 'chmod -R u+rwx "$root"; rm -rf "$root"' EXIT

# Each case runs in a fresh folder holding a file, a symbolic link to itself
# and a folder nobody may enter.
fresh() {
    work=$(mktemp -d "$root/case-XXXXXX")
    echo x >"$work/a-file"
    ln -s loop "$work/loop"
    mkdir "$work/locked"
    chmod 000 "$work/locked"
}

# expect NAME STATUS STREAM LINE ARGS...: STREAM (out or err) must be exactly
# LINE, possibly followed by more lines for out; the other stream is empty.
expect() {
    local name=$1 wanted=$2 stream=$3 line=$4
    shift 4
    local before after status out err
    before=$(ls -A "$work")
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>"$root/err")
    status=$?
    err=$(cat "$root/err")
    after=$(ls -A "$work")
    local problem=""
    [ "$status" -eq "$wanted" ] || problem="status $status, wanted $wanted"
    if [ -z "$problem" ] && [ "$stream" = err ]; then
        [ "$err" = "$line" ] || problem="standard error is '$err', wanted '$line'"
        [ -z "$out" ] || problem="standard output is not empty: $out"
    elif [ -z "$problem" ]; then
        [ "$(head -n 1 <<<"$out")" = "$line" ] || problem="output begins '$(head -n 1 <<<"$out")', wanted '$line'"
        [ -z "$err" ] || problem="standard error is not empty: $err"
    fi
    [ -n "$problem" ] || [ "$before" = "$after" ] || problem="the folder changed: '$before' -> '$after'"
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

p=sorvane-config
fresh; expect Help 0 out "Usage: $p [options] [GAME_DIR]" --help
fresh; expect HelpShort 0 out "Usage: $p [options] [GAME_DIR]" -h
fresh; expect HelpWinsOverMistakes 0 out "Usage: $p [options] [GAME_DIR]" --help missing
fresh; expect Version 0 out "$p $version" --version
fresh; expect VersionShort 0 out "$p $version" -v
fresh; expect UnknownOption 2 err "$p: unknown option '--bogus' (see --help)" --bogus
fresh; expect UnknownShortOption 2 err "$p: unknown option '-q' (see --help)" -q .
fresh; expect TwoGameFolders 2 err "$p: only one game folder can be given, not 2: '.', 'a b'" . "a b"
fresh; expect MissingFolder 2 err "$p: the game folder 'missing' does not exist" missing
fresh; expect MissingParent 2 err "$p: the game folder 'a-file/sub' does not exist" a-file/sub
fresh; expect FolderIsAFile 2 err "$p: the game folder 'a-file' is not a folder" a-file
fresh; expect EmptyFolderName 2 err "$p: the game folder '' does not exist" ""
fresh; expect FolderLoops 2 err \
    "$p: the game folder 'loop' cannot be entered: Too many levels of symbolic links" loop
if [ "$(id -u)" -ne 0 ]; then  # root enters any folder
    fresh; expect FolderLocked 2 err "$p: the game folder 'locked' cannot be entered: Permission denied" locked
fi
fresh; expect LogWithoutFile 2 err "$p: missing value after '--log'" . --log
fresh; expect LogEmptyName 2 err "$p: --log needs a file name" --log ""
fresh; expect LogInMissingFolder 2 err \
    "$p: cannot open the log file 'none/x.log': No such file or directory" --log none/x.log .
fresh; expect LogIsAFolder 2 err "$p: cannot open the log file 'locked': Is a directory" --log locked .
# The game folder is checked first, so a log that could be opened is not created.
fresh; expect LogNotCreatedForBadFolder 2 err "$p: the game folder 'missing' does not exist" \
    --log new.log missing

exit $((failures > 0))
