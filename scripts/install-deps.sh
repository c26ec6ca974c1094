#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building, testing and running
# the tool need. Packages already installed are skipped; nothing is installed
# when everything is present. Usage: scripts/install-deps.sh [extra packages...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format libclang-rt-14-dev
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
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
