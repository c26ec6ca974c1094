#!/usr/bin/env bash
# The command line of the built program, run without any display: --help and
# --version print and exit 0; each refusal prints exactly one line on standard
# error and exits 2; a command line that would open the window says in one
# line that there is no display and exits 3. None writes anything: the folder
# it runs in keeps exactly what the case put there, down to the bytes of an
# old log file.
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
# A folder name that is not UTF-8 (Shift-JIS bytes) is the folder of that name,
# shown with U+FFFD for each byte that is not UTF-8.
sjis=$'sjis\x93\xfa\x96\x7b'
fresh; expect MissingFolderNotUtf8 2 err "$p: the game folder 'sjis"$'\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd'"{' does not exist" "$sjis"

# no_display NAME LINE ENV -- ARGS...: run with the environment ENV (on top of
# one without any display), expect status 3 and exactly LINE on standard
# error; the folder, its old log and the user's configuration stay unchanged.
no_display() {
    local name=$1 line=$2
    shift 2
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    local config="$work/.config" before after status out err problem=""
    echo "an earlier run" >"$work/pads.log"
    before=$(cd "$work" && ls -AR && cat pads.log)
    out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        XDG_CONFIG_HOME="$config" "${environment[@]}" "$program" "$@" 2>"$root/err")
    status=$?
    err=$(cat "$root/err")
    after=$(cd "$work" && ls -AR && cat pads.log)
    [ "$status" -eq 3 ] || problem="status $status, wanted 3"
    [ -n "$problem" ] || [ "$err" = "$line" ] || problem="standard error is '$err', wanted '$line'"
    [ -n "$problem" ] || [ -z "$out" ] || problem="standard output is not empty: $out"
    [ -n "$problem" ] || [ "$before" = "$after" ] || problem="the folder changed: '$before' -> '$after'"
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
nd="$p: no display:"
unset_line="$nd neither DISPLAY nor WAYLAND_DISPLAY is set"
fresh; no_display NoDisplay "$unset_line" -- --log pads.log .
fresh; no_display NoDisplayNoArguments "$unset_line" --
fresh; no_display NoDisplayChooser "$unset_line" -- --choose-folder --log pads.log
fresh; mkdir "$work/$sjis"; no_display NoDisplayFolderNotUtf8 "$unset_line" -- "$sjis"
fresh; no_display DisplayUnreachable "$nd could not connect to display :4242" DISPLAY=:4242 -- --log pads.log
fresh; no_display PlatformUnknown \
    "$nd Qt could not start the window system 'nowhere' (QT_QPA_PLATFORM)" QT_QPA_PLATFORM=nowhere -- .

exit $((failures > 0))
