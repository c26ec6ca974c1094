#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, testing and running
# the tool need. Packages already installed are skipped; nothing is installed
# when everything is present. Works on Debian 12 and 13: a package whose name
# carries the release's LLVM version is named after the release's clang.
# Usage: scripts/install-deps.sh [extra packages...]
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() {
  [ "$updated" = 1 ] && return
  $SUDO apt-get update -qq
  updated=1
}

# The major version of the release's default clang (the `clang` package
# depends on clang-<major>): 14 on Debian 12, 19 on Debian 13. Read from the
# installed package when there is one, so that a machine with everything in
# place needs no package lists.
find_llvm() {
  local depends
  depends=$(dpkg-query -W -f='${Depends}' clang 2>/dev/null || true)
  if [ -z "$depends" ]; then
    depends=$(apt-cache show clang 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1)
    if [ -z "$depends" ]; then
      apt_update
      depends=$(apt-cache show clang | sed -n 's/^Depends: //p' | head -n 1)
    fi
  fi
  llvm=$(sed -n 's/^clang-\([0-9][0-9]*\).*/\1/p' <<<"$depends")
}
find_llvm
[ -n "$llvm" ] || { echo "install-deps.sh: cannot tell the release's clang version" >&2; exit 1; }

packages=(
  build-essential cmake pkg-config clang clang-format
  # the linker of the clang builds (asan, fuzz); they fall back on the
  # system's linker without it
  lld
  # the sanitizers' and libFuzzer's runtimes of that clang
  "libclang-rt-$llvm-dev"
  libgtest-dev libgmock-dev libbenchmark-dev libinih-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # translations: Qt Linguist's CMake functions, lupdate and lrelease, and
  # Qt's own texts in other languages
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libsdl2-dev
  # the program loads the fonts' configuration ahead (fontconfig)
  libfontconfig-dev
  # the start-up bench watches the X server's root window itself
  libxcb1-dev
  fonts-ipafont-gothic
  # installing and packaging: the validators, man, and what CPack's DEB
  # generator runs (file, dpkg-shlibdeps)
  desktop-file-utils appstream man-db file dpkg-dev lintian
  # the core and the joypads cross-built for Windows and their tests run
  # under Wine, on a virtual display, with virtual pads in Wine's joystick
  # driver (patchelf renames the copy of SDL2 the pad host links against)
  g++-mingw-w64-x86-64-posix wine wine64 xvfb patchelf
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
apt_update
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
