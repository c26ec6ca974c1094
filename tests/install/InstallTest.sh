#!/usr/bin/env bash
# `cmake --install` of a build into a temporary prefix: every file a desktop
# needs is where freedesktop and Debian look for it, and the validators
# (desktop-file-validate, appstreamcli, man) accept them.
#   InstallTest.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
id=io.github.sorvane.Config
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"
    rm -f "$prefix.log"
    fail "cmake --install"
    exit 1
fi
rm -f "$prefix.log"

# Every installed file, and nothing else (no libraries, headers or test programs);
# the copyright and changelog are the ones a Debian package must carry.
expected=$(sort <<EOF_FILES
bin/sorvane-config
share/applications/$id.desktop
share/doc/sorvane-config/changelog.gz
share/doc/sorvane-config/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/man/man1/sorvane-config.1.gz
share/metainfo/$id.metainfo.xml
EOF_FILES
)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$actual" = "$expected" ]; then ok Files; else fail "Files: got"$'\n'"$actual"; fi

[ -x "$prefix/bin/sorvane-config" ] && ok ProgramIsExecutable || fail ProgramIsExecutable

# Each icon has the size its folder names (a PNG's width and height are the
# big-endian words at bytes 16 and 20).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 32 48 128; do
    got=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$got" = "${size}x${size}" ] && ok "Icon$size" || fail "Icon$size: $got"
done

desktop=$prefix/share/applications/$id.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && ! grep -qE '(error|warning):' <<<"$out"; then
    ok DesktopEntryValid
else
    fail "DesktopEntryValid: $out"
fi
# What the menu starts, with which icon, and which window it belongs to.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "sorvane-config --choose-folder" ] && ok DesktopExec || fail "DesktopExec: $(entry Exec)"
[ "$(entry Icon)" = "$id" ] && ok DesktopIcon || fail "DesktopIcon: $(entry Icon)"
[ "$(entry Categories)" = "Game;Settings;" ] && ok DesktopCategories || fail "DesktopCategories"
[ "$(entry StartupWMClass)" = "sorvane-config" ] && ok DesktopWMClass || fail "DesktopWMClass"
[ -n "$(entry 'Name\[ja\]')" ] && [ -n "$(entry 'Comment\[ja\]')" ] && ok DesktopJapanese ||
    fail DesktopJapanese

metainfo=$prefix/share/metainfo/$id.metainfo.xml
# The validator fails on errors and warnings, not on its infos and pedantic
# hints. Since appstream 1.0 (Debian 13) a missing homepage is a warning; the
# tool has no public homepage, which is the case the validator lets exactly
# this hint be lowered for. Older validators (0.16, Debian 12) have no such
# hint and refuse to override a tag they do not know, so they go without.
overrides=(--override=url-homepage-missing=info)
if LC_ALL=C appstreamcli validate --no-net "${overrides[@]}" "$metainfo" 2>&1 |
    grep -qF "tag 'url-homepage-missing' is not recognized"; then
    overrides=()
fi
if out=$(appstreamcli validate --no-net "${overrides[@]}" "$metainfo" 2>&1); then
    ok MetainfoValid
else
    fail "MetainfoValid: $out"
fi
grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" &&
    grep -q "<release version=\"$version\"" "$metainfo" && ok MetainfoNames || fail MetainfoNames

man=$prefix/share/man/man1/sorvane-config.1.gz
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null)
page=$(MANWIDTH=80 man -E UTF-8 -l "$man" 2>/dev/null)
if [ -z "$warnings" ] && [ -n "$page" ]; then ok ManPageRenders; else fail "ManPageRenders: $warnings"; fi
# The page lists the whole command line and the files the tool reads and writes.
missing=""
for word in --choose-folder --log --help --version GAME_DIR Sorvane.inf sorvane-config.conf "sorvane-config $version"; do
    grep -qF -- "$word" <<<"$page" || missing="$missing $word"
done
[ -z "$missing" ] && ok ManPageContents || fail "ManPageContents: missing$missing"

exit $((failures > 0))
