#!/usr/bin/env bash
# The Debian package, end to end: builds it with the one command the README
# gives, checks its fields and contents with dpkg-deb, installs it with
# apt-get, starts the installed program on Qt's offscreen platform in an empty
# folder and checks that it keeps running until it is ended, then removes the
# package again. Needs root (or sudo) and changes the system's packages, so it
# runs from test.sh on a throwaway machine, not from CTest.
#   tests/package/PackageTest.sh [ci]   (from anywhere; exits non-zero on failure)
# With `ci` the package is made from the ci preset's build tree (built first
# if it is not up to date) instead of the package preset's own: the program
# is compiled with the same flags in both, and test.sh, which has just built
# and tested the ci tree, saves compiling everything a second time.
set -u
from=${1:-}
case "$from" in
    "" | ci) ;;
    *) echo "PackageTest.sh: unknown argument '$from' (ci or nothing)" >&2; exit 2 ;;
esac
repo=$(cd "$(dirname "$0")/../.." && pwd)
id=io.github.sorvane.Config
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# Another apt-get (scripts/install-deps.sh of a parallel build) may hold the lock for a while.
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"; }

echo "--- building the package"
# A workflow builds with one job unless told otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
# Never a package left from an earlier run in place of this one's.
rm -f "$repo"/build/package/sorvane-config_*.deb
if [ "$from" = ci ]; then
    if ! (cd "$repo" && cmake --preset ci >/dev/null && cmake --build --preset ci && cpack --preset ci); then
        fail "cpack --preset ci"
        exit 1
    fi
elif ! (cd "$repo" && cmake --workflow --preset package); then
    fail "cmake --workflow --preset package"
    exit 1
fi
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^project(sorvane_config VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
deb=$repo/build/package/sorvane-config_${version}_${arch}.deb
if [ -f "$deb" ]; then ok "FileName $(basename "$deb")"; else fail "FileName: no $deb"; exit 1; fi

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {  # name, wanted value
    local got
    got=$(field "$1")
    [ "$got" = "$2" ] && ok "Field $1" || fail "Field $1: '$got', wanted '$2'"
}
check_field Package sorvane-config
check_field Version "$version"
check_field Architecture "$arch"
check_field Section utils
depends=$(field Depends)
depends_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
# The font, Qt's translations and SDL (loaded by the joypad layer) by hand;
# Qt and the C and C++ libraries found by dpkg-shlibdeps.
for wanted in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-2.0-0 libc6 libstdc++6; do
    grep -qxF "$wanted" <<<"$depends_names" && ok "Depends $wanted" ||
        fail "Depends $wanted: $depends"
done
description=$(field Description)
# The summary, then a long description that does not repeat it.
summary="settings editor for the shooting game Sorvane"
[ "$(head -n 1 <<<"$description")" = "$summary" ] && [ "$(wc -l <<<"$description")" -gt 1 ] &&
    ! tail -n +2 <<<"$description" | grep -qF "$summary" && ok Description ||
    fail "Description: $description"

# The files, under /usr; folders aside.
expected=$(sort <<EOF_FILES
./usr/bin/sorvane-config
./usr/share/applications/$id.desktop
./usr/share/doc/sorvane-config/changelog.gz
./usr/share/doc/sorvane-config/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/man/man1/sorvane-config.1.gz
./usr/share/metainfo/$id.metainfo.xml
EOF_FILES
)
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$contents" = "$expected" ] && ok Contents || fail "Contents:"$'\n'"$contents"

echo "--- installing it"
if apt_get install -y -qq "$deb" >/dev/null; then ok Install; else fail Install; exit 1; fi
status=$(dpkg-query -W -f='${Status}' sorvane-config 2>/dev/null)
[ "$status" = "install ok installed" ] && ok Installed || fail "Installed: $status"
program=$(command -v sorvane-config)
[ "$program" = /usr/bin/sorvane-config ] && ok OnPath || fail "OnPath: '$program'"
[ "$(sorvane-config --version)" = "sorvane-config $version" ] && ok InstalledVersion ||
    fail InstalledVersion

echo "--- starting the installed program"
game=$(mktemp -d)
(cd "$game" && exec env QT_QPA_PLATFORM=offscreen /usr/bin/sorvane-config) >"$game.out" 2>&1 &
pid=$!
# Long enough to be past start-up and into the event loop, where it stays.
sleep 5
if kill -0 "$pid" 2>/dev/null; then
    ok KeepsRunning
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
else
    wait "$pid"
    fail "KeepsRunning: it ended with status $? and said: $(cat "$game.out")"
fi
[ -z "$(ls -A "$game")" ] && ok NothingWrittenAtStart || fail "NothingWrittenAtStart: $(ls -A "$game")"
rm -rf "$game" "$game.out"

echo "--- removing it"
if apt_get remove -y -qq --purge sorvane-config >/dev/null; then ok Remove; else fail Remove; fi
[ ! -e /usr/bin/sorvane-config ] && [ ! -e "/usr/share/applications/$id.desktop" ] && ok Removed ||
    fail "Removed: files are left"

exit $((failures > 0))
