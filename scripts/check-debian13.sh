#!/usr/bin/env bash
# Tries the tool on Debian 13 (trixie) from a Debian 12 machine, in chroots:
#   1. a build chroot: installs the build dependencies with
#      scripts/install-deps.sh, builds the ci preset (warnings as errors) from
#      the source tree, mounted read-only, and runs its tests with ctest;
#   2. a clean chroot: installs the .deb that `cmake --workflow --preset
#      package` builds on this machine with apt-get, so that its Depends are
#      resolved from trixie's archive, starts the installed program on a
#      virtual display in an empty game folder, takes a screenshot and checks
#      that the window appeared.
# The chroots come from one `debootstrap --variant=minbase trixie` of the
# mirror this machine's apt uses; the build chroot is kept and reused (its
# packages and build tree make the next run quicker), the clean one is made
# afresh from the bootstrap every run.
#
# Usage (as root): scripts/check-debian13.sh [options] [DIR]
#   DIR               where the chroots live, never inside the repository
#                     (default $SORVANE_TRIXIE_DIR, else /var/tmp/sorvane-trixie)
#   --skip-build      leave out the build chroot's build and tests
#   --skip-install    leave out the package's install and start
#   --wine            also set up Wine in the build chroot (a prefix booted
#                     in /root/.wine) and print its version
#   --cross-check     the joypad numbers' cross-check under the chroot's Wine
#                     (10.0): the pad host and the Linux pad_numbers built in
#                     the build chroot against its SDL, the Windows
#                     pad_numbers.exe built on this machine (the windows
#                     preset), both map modes (tests/wine/cross-check-sessions.sh);
#                     installs the build dependencies, builds nothing else:
#                     --skip-build --skip-install --cross-check
#   --run CMD         then run CMD in the build chroot, from the source (mounted
#                     read-only at /src; /build is the chroot's own), e.g.
#                     --skip-build --skip-install --run 'wine --version'
#   --keep-screenshots
#                     after the tests, copy the window pictures that differed
#                     from the kept ones (drawn by trixie's Qt) into the
#                     source's tests/ui/screenshots/qtX.Y/: the way to make or
#                     renew that Qt's set, to be looked at before committing
#   --fresh           throw the kept chroots away and bootstrap again
# The summary lists each step, passed or failed, with its time; the exit
# status is non-zero when any step failed. Not a step of ./test.sh: it needs
# root, the network to Debian's archive and a few GB under DIR.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${SORVANE_TRIXIE_DIR:-/var/tmp/sorvane-trixie}
skip_build=0 skip_install=0 wine=0 fresh=0 keep_screenshots=0 run_cmd="" cross_check=0
while [ $# -gt 0 ]; do
  case $1 in
    --skip-build) skip_build=1 ;;
    --skip-install) skip_install=1 ;;
    --wine) wine=1 ;;
    --cross-check) cross_check=1 ;;
    --run) run_cmd=${2:?--run needs a command}; shift ;;
    --fresh) fresh=1 ;;
    --keep-screenshots) keep_screenshots=1 ;;
    -h | --help) sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "check-debian13.sh: unknown option $1" >&2; exit 2 ;;
    *) dir=$1 ;;
  esac
  shift
done

die() { echo "check-debian13.sh: $*" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot, mount)"
mkdir -p "$dir" || die "cannot create $dir"
dir=$(cd "$dir" && pwd -P)
case "$dir/" in "$(cd "$repo" && pwd -P)/"*) die "$dir is inside the repository; choose a folder outside it" ;; esac

base=$dir/base      # the bootstrap, never changed after it
build=$dir/build    # the build chroot, kept between runs
clean=$dir/clean    # the clean chroot, made anew every run
jobs=${SORVANE_JOBS:-2}

# --- mounts and processes, undone on every exit ------------------------------
mounts=()
chroots=()
cleanup() {
  local root pid p
  # Whatever still runs inside our chroots was started by this script.
  for root in "${chroots[@]}"; do
    for p in /proc/[0-9]*; do
      pid=${p#/proc/}
      [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -TERM "$pid" 2>/dev/null
    done
  done
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null ||
      echo "check-debian13.sh: could not unmount ${mounts[i]}" >&2
  done
  mounts=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mount_at() {  # mount_at TARGET MOUNT-ARGS...: mounts and remembers the target
  local target=$1
  shift
  mkdir -p "$target"
  mount "$@" "$target" && mounts+=("$target")
}
# enter_chroot ROOT: the kernel's file systems inside ROOT.
enter_chroot() {
  local root=$1
  chroots+=("$root")
  mount_at "$root/proc" -t proc proc &&
    mount_at "$root/sys" --bind -o ro /sys &&
    mount_at "$root/dev" --bind /dev &&
    mount_at "$root/dev/pts" --bind /dev/pts &&
    mount_at "$root/dev/shm" -t tmpfs -o mode=1777 shm &&
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}
# leave_chroot ROOT: its mounts undone (the ones under ROOT, latest first).
leave_chroot() {
  local root=$1 keep=() m i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    m=${mounts[i]}
    if [[ $m == "$root"/* ]]; then
      umount "$m" 2>/dev/null || umount -l "$m"
    fi
  done
  for m in "${mounts[@]}"; do [[ $m == "$root"/* ]] || keep+=("$m"); done
  mounts=("${keep[@]}")
}
# in_chroot ROOT CMD...: CMD as root inside ROOT with a plain environment.
in_chroot() {
  local root=$1
  shift
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    TERM=dumb DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"
}

# --- the summary -------------------------------------------------------------
summary=()
status=0
step() {  # step NAME CMD...: runs CMD, records passed/failed and the time
  local name=$1 start=$SECONDS rc
  shift
  echo "=== $name"
  "$@"
  rc=$?
  if [ $rc -eq 0 ]; then
    summary+=("$(printf '%-44s passed %5d s' "$name" $((SECONDS - start)))")
  else
    summary+=("$(printf '%-44s FAILED %5d s (status %d)' "$name" $((SECONDS - start)) $rc)")
    status=1
  fi
  return $rc
}
print_summary() {
  echo "=== summary (chroots in $dir)"
  printf '  %s\n' "${summary[@]}"
  echo "  total $SECONDS s"
}

# --- the mirror ----------------------------------------------------------------
# The first Debian archive (not the security one) that this machine's apt lists,
# from sources.list or the deb822 .sources files.
find_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i; break } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }' "$f"
  done
}
mirror=$(find_mirror | grep -E '/debian/?$' | grep -v security | head -n 1)
[ -n "$mirror" ] || die "no Debian mirror in /etc/apt/sources.list or sources.list.d"

# --- 0. the bootstrap ----------------------------------------------------------
bootstrap() {
  if [ "$fresh" = 1 ]; then rm -rf "$base" "$build" "$clean"; fi
  if [ -f "$base/.sorvane-bootstrapped" ]; then
    echo "reusing $base"
    return 0
  fi
  command -v debootstrap >/dev/null ||
    apt-get -o DPkg::Lock::Timeout=300 install -y -qq debootstrap >/dev/null || return 1
  rm -rf "$base.partial" "$build"
  echo "debootstrap --variant=minbase trixie $base $mirror"
  nice -n 15 debootstrap --variant=minbase trixie "$base.partial" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
    { tail -n 20 "$dir/debootstrap.log"; return 1; }
  # Only what is needed; the package names the install scripts ask for decide.
  printf 'APT::Install-Recommends "false";\n' >"$base.partial/etc/apt/apt.conf.d/90sorvane-no-recommends"
  touch "$base.partial/.sorvane-bootstrapped"
  mv "$base.partial" "$base"
}
step "bootstrap trixie (minbase)" bootstrap || { print_summary; exit 1; }

# --- 1. build and test in the build chroot -------------------------------------
build_chroot() {
  if [ ! -f "$build/.sorvane-bootstrapped" ]; then
    rm -rf "$build"
    cp -a "$base" "$build" || return 1
  fi
  enter_chroot "$build" || return 1
  # The source read-only: nothing the build or the tests do may write into it.
  mount_at "$build/src" --bind "$repo" && mount -o remount,bind,ro "$build/src" || return 1
}
install_deps() {
  in_chroot "$build" /src/scripts/install-deps.sh >"$dir/install-deps.log" 2>&1
  local rc=$?
  grep -E '^Installing:' "$dir/install-deps.log"
  [ $rc -eq 0 ] || tail -n 30 "$dir/install-deps.log"
  return $rc
}
# build_ci [TARGET...]: the ci preset, every target or the ones named.
build_ci() {
  # The ci preset with its build tree in the chroot, not in the source; make
  # keeps going past a failed file, so that one run shows every error. The
  # tree is kept for one source tree only: make goes by file times, and a
  # header of another checkout that is older than the objects built from the
  # first would leave them stale (objects of another class layout).
  local stamp="$build/build/ci-source" targets=""
  [ $# -gt 0 ] && targets="--target $*"
  if [ -d "$build/build/ci" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$repo" ]; then
    rm -rf "$build/build/ci"
  fi
  mkdir -p "$build/build" && printf '%s\n' "$repo" >"$stamp"
  in_chroot "$build" sh -c "cd /src && nice -n 15 cmake --preset ci -B /build/ci >/build-ci-configure.log 2>&1 ||
      { cat /build-ci-configure.log; exit 1; }
    nice -n 15 cmake --build /build/ci -j $jobs $targets -- -k"
}
drawn=$build/build/ci/tests/ui/screenshots
test_ci() {
  # As the ci test preset: a case that fails shows its output, 300 s at most each.
  # The pictures a comparison left from an earlier run go first, so that those
  # left afterwards are this run's.
  rm -rf "$drawn"
  in_chroot "$build" sh -c "cd /build/ci && nice -n 15 ctest -j $jobs --output-on-failure --timeout 300 --no-tests=error"
}
keep_screenshots() {
  # The suite reads the set of the Qt it runs with (qt6.8 for 6.8.2).
  local qt set
  qt=$(in_chroot "$build" qtpaths6 --qt-version 2>/dev/null) || return 1
  set=$repo/tests/ui/screenshots/qt$(echo "$qt" | cut -d. -f1,2)
  if [ -z "$(ls "$drawn"/*.png 2>/dev/null)" ]; then
    echo "every picture is as kept in $set"
    return 0
  fi
  mkdir -p "$set" && cp -v "$drawn"/*.png "$set/" || return 1
  # Owned as the rest of the checkout, not by root.
  chown --reference="$repo/tests/ui" -R "$set"
}
setup_wine() {
  in_chroot "$build" sh -c 'command -v wine >/dev/null || apt-get install -y -qq wine wine64 >/dev/null || exit 1
    wine --version
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 && wineserver -w'
}
# The Windows half of the cross-check, built here: the chroot's Wine runs it.
windows_reader=build/windows/tests/wine/pad_numbers.exe
windows_pad_numbers() {
  (cd "$repo" && nice -n 15 cmake --preset windows >"$dir/windows-configure.log" 2>&1 &&
    nice -n 15 cmake --build --preset windows -j "$jobs" --target pad_numbers >"$dir/windows-build.log" 2>&1) ||
    { tail -n 30 "$dir/windows-configure.log" "$dir/windows-build.log"; return 1; }
  x86_64-w64-mingw32-objdump -p "$repo/$windows_reader" | sed -n 's/^\tDLL Name: /  needs /p'
}
cross_check() {
  in_chroot "$build" sh -c "/src/tests/wine/cross-check-sessions.sh /build/ci /src/$windows_reader"
}
if [ "$skip_build" = 0 ] || [ "$wine" = 1 ] || [ -n "$run_cmd" ] || [ "$cross_check" = 1 ]; then
  if [ "$cross_check" = 1 ]; then step "windows pad_numbers.exe: built on this machine" windows_pad_numbers; fi
  if step "build chroot: mount" build_chroot; then
    if [ "$skip_build" = 0 ] &&
      step "build chroot: scripts/install-deps.sh" install_deps &&
      step "build chroot: ci build (-Werror)" build_ci; then
      step "build chroot: ci tests (ctest)" test_ci
      if [ "$keep_screenshots" = 1 ]; then step "build chroot: keep the drawn pictures" keep_screenshots; fi
      in_chroot "$build" sh -c 'echo "  g++ $(g++ -dumpfullversion), $(clang --version | head -n 1), Qt $(qtpaths6 --qt-version 2>/dev/null)"'
    fi
    if [ "$wine" = 1 ]; then step "build chroot: Wine" setup_wine; fi
    if [ "$cross_check" = 1 ] && { [ "$skip_build" = 0 ] || step "build chroot: scripts/install-deps.sh" install_deps; } &&
      step "build chroot: pad host and pad_numbers" build_ci sorvane_pad_host pad_numbers; then
      step "build chroot: cross-check under $(in_chroot "$build" wine --version 2>/dev/null)" cross_check
    fi
    if [ -n "$run_cmd" ]; then step "build chroot: $run_cmd" in_chroot "$build" sh -c "cd /src && $run_cmd"; fi
  fi
  leave_chroot "$build"
fi

# --- 2. install and start the package in a clean chroot ------------------------
deb=""
package_build() {
  # As the README says, on this machine (Debian 12).
  (cd "$repo" && CMAKE_BUILD_PARALLEL_LEVEL=$jobs nice -n 15 cmake --workflow --preset package >"$dir/package-build.log" 2>&1) ||
    { tail -n 30 "$dir/package-build.log"; return 1; }
  deb=$(ls -t "$repo"/build/package/sorvane-config_*.deb 2>/dev/null | head -n 1)
  [ -n "$deb" ] && echo "$deb"
}
clean_chroot() {
  rm -rf "$clean" && cp -a "$base" "$clean" && enter_chroot "$clean" &&
    cp "$deb" "$clean/tmp/"
}
install_deb() {
  # Its Depends from trixie's archive; the display, the screenshot and a look
  # at the window tree are the check's own.
  in_chroot "$clean" sh -c "apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$deb") >/tmp/install.log 2>&1 ||
      { tail -n 30 /tmp/install.log; exit 1; }
    apt-get install -y -qq xvfb xauth imagemagick x11-utils >/tmp/install-check.log 2>&1 ||
      { tail -n 30 /tmp/install-check.log; exit 1; }
    dpkg-query -W sorvane-config"
}
screenshot=$dir/trixie-window.png
start_program() {
  rm -f "$screenshot"
  # The program in an empty game folder on a virtual display; the window is
  # there once the X server lists a window with its title. Its log shows what
  # it did, should it fail.
  in_chroot "$clean" timeout 180 xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    game=$(mktemp -d /tmp/game.XXXXXX)
    # C.UTF-8 speaks Japanese, as the C locale does, without Qt warning about it.
    cd "$game" && LANG=C.UTF-8 sorvane-config --log /tmp/sorvane.log "$game" >/tmp/program.out 2>&1 &
    program=$!
    found=0
    for _ in $(seq 1 600); do
      if ! kill -0 $program 2>/dev/null; then break; fi
      if xwininfo -root -tree 2>/dev/null | grep -qF "\"[Sorvane]Configuration tool\""; then found=1; break; fi
      sleep 0.1
    done
    # The window is mapped; let it paint before the picture.
    [ $found = 1 ] && sleep 2
    import -window root /tmp/window.png
    xwininfo -root -tree | grep -F "Sorvane" | sed "s/^ */  /"
    echo "  face for Japanese: $(fc-match -f "%{family} (%{file})" ":lang=ja")"
    kill $program 2>/dev/null; wait $program 2>/dev/null
    echo "  program output:"; sed "s/^/    /" /tmp/program.out
    [ $found = 1 ] && [ -z "$(ls -A "$game")" ] || { echo "  no window, or the game folder was written"; exit 1; }'
  local rc=$?
  cp "$clean/tmp/window.png" "$screenshot" 2>/dev/null && echo "screenshot: $screenshot"
  return $rc
}
if [ "$skip_install" = 0 ]; then
  step "package: built on this machine" package_build &&
    step "clean chroot: set up" clean_chroot &&
    step "clean chroot: apt-get install ./the.deb" install_deb &&
    step "clean chroot: start under Xvfb, screenshot" start_program
  leave_chroot "$clean"
fi

cleanup
print_summary
exit $status
