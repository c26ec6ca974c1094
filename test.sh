#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the ci preset (the
# default build with warnings as errors) and the asan preset, runs every test
# on both, cross-builds the core and the joypads for Windows and runs their
# tests and the joypad numbers' cross-check under Wine, gives the fuzz targets
# (the settings parser and the save's merge) a short run where libFuzzer
# exists, and builds, installs, starts and removes the Debian package.
# Exits non-zero if anything fails.
#
# Usage: test.sh [STEP...]: only the steps named (in their usual order), all
# when none is: format, translations, ci, asan, windows, fuzz, package (the
# .deb and lintian's check of it). An unknown name exits with status 2.
# Whatever runs, the user's own Wine prefix (~/.wine) must come out of the
# run as it went in: absent stays absent, and a difference fails the run.
set -uo pipefail
cd "$(dirname "$0")"

all_steps=(format translations ci asan windows fuzz package)
steps=()
for arg in "$@"; do
  case " ${all_steps[*]} " in
    *" $arg "*) steps+=("$arg") ;;
    *)
      echo "test.sh: unknown step '$arg'; the steps are: ${all_steps[*]} (all when none is named)" >&2
      exit 2
      ;;
  esac
done
[ "${#steps[@]}" -gt 0 ] || steps=("${all_steps[@]}")
# wants STEP: whether this run takes STEP.
wants() { [[ " ${steps[*]} " == *" $1 "* ]]; }
# The steps run in their usual order, whatever order they were named in.
named=("${steps[@]}")
steps=()
for step in "${all_steps[@]}"; do
  [[ " ${named[*]} " == *" $step "* ]] && steps+=("$step")
done

# The user's own Wine prefix, and the menu entries Wine makes beside it: each
# "absent", or a hash of every entry's path, type, size and modification time
# (Wine's boot, update and registry saves all change some of them). Taken
# before and after the run, which must not differ. An inherited WINEPREFIX
# is dropped, so that nothing of the run can follow it into the user's prefix.
unset WINEPREFIX
user_wine_dirs=("${HOME:-~}/.wine" "${HOME:-~}/.local/share/applications/wine")
user_wine_state() {
  local dir
  for dir in "${user_wine_dirs[@]}"; do
    if [ -e "$dir" ] || [ -L "$dir" ]; then
      printf '%s %s\n' "$dir" "$(find "$dir/" -printf '%P %y %s %T@\n' 2>&1 | LC_ALL=C sort |
        sha256sum | cut -c 1-16)"
    else
      printf '%s absent\n' "$dir"
    fi
  done
}
user_wine_before=$(user_wine_state)

scripts/install-deps.sh || { echo "test.sh: installing packages failed" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
status=0
summary=()
passed=0
failed=0
timings=()

# CPU seconds used so far by finished child processes (user + system). The
# builtin runs in this shell (a subshell would count only its own children).
times_file=$(mktemp)
children_cpu() {
  times >"$times_file"
  cpu_now=$(tail -n 1 "$times_file" | tr -d s |
    awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }')
}
# step_begin / step_end NAME: the wall and CPU time of one step, for the summary.
step_begin() {
  children_cpu
  step_wall=$SECONDS step_cpu=$cpu_now
}
step_end() {
  children_cpu
  timings+=("$(printf '%-26s %5d s wall %6d s CPU' "$1" $((SECONDS - step_wall)) $((cpu_now - step_cpu)))")
}

# check_step NAME SCRIPT: a step that is one check script, passed or failed.
check_step() {
  echo "=== $1"
  step_begin
  if "$2"; then
    summary+=("$1: passed")
  else
    summary+=("$1: FAILED")
    status=1
  fi
  step_end "$1"
}

if wants format; then check_step format scripts/check-format.sh; fi

# The presets this run has built (the package step reuses the ci build).
built_presets=()
# run_preset PRESET [CTEST_JOBS]: CTEST_JOBS defaults to one more than the
# number of cores. Most cases are a process that starts, checks and ends, and
# a few wait for a timer or another process (each for a condition, never a
# fixed time); one case more than the cores keeps both busy meanwhile.
run_preset() {
  local preset=$1 ctest_jobs=${2:-$((jobs + 1))}
  echo "=== $preset: configure and build"
  step_begin
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "test.sh: $preset build failed" >&2
    summary+=("$preset: build FAILED")
    status=1
    step_end "$preset build"
    return
  fi
  step_end "$preset build"
  built_presets+=("$preset")
  step_begin
  echo "=== $preset: tests"
  local log rc
  log=$(mktemp)
  # ctest's exit status decides; its text only feeds the counts of the summary.
  ctest --preset "$preset" -j "$ctest_jobs" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -ne 0 ]; then status=1; fi
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ "$rc" -ne 0 ]; then line="${line:-no test summary} (ctest exit status $rc)"; fi
  summary+=("$preset: ${line:-no test summary}")
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
  rm -f "$log"
  step_end "$preset tests"
}

# --- The English translation ---------------------------------------------------
# Every text the window shows has its finished English (lupdate over the
# sources, then lrelease).
if wants translations; then check_step translations scripts/check-translations.sh; fi

if wants ci; then run_preset ci; fi
if wants asan; then run_preset asan; fi

# --- Windows: the core and the joypads under Wine ----------------------------
# The settings store, CP932, the log and the input devices, cross-built with
# mingw-w64 (the windows preset), their suites run under Wine, and the
# cross-check of the game's button numbers: the same virtual pads read by the
# Linux build (ci, above) and through Wine's DirectInput.
#
# Where the time went: one Wine process per test case (each waits for Wine to
# start), a fresh prefix per run (half a minute on 2 cores) and the build.
# Now each suite program runs once and GoogleTest's output gives the cases;
# one prefix is booted while the preset builds and copied for each Wine
# session; each session's server and services start once (wineserver -p) and
# are ended with everything they run (wineserver -k).
#
# The virtual pads live in Wine's joystick driver: it loads the ci build's
# stand-in for libSDL2 (tests/wine/PadHost.cpp) from LD_LIBRARY_PATH, which
# follows the session's control file. The suites' window must be in front, so
# Wine draws on a virtual display (Xvfb).
if wants windows; then
  echo "=== windows: build, and the core's and the joypads' tests under Wine"
  windows_start=$SECONDS
  windows_cases_passed=0
  windows_cases_failed=0
  # wine_session NAME MAP_CONTROLLERS CTEST_ARGS...: a copy of the booted prefix
  # ("Map Controllers" set to 0 unless MAP_CONTROLLERS is 1), its server and
  # services started, ctest run in it; adds the cases to the counts.
  wine_session() {
    local name=$1 map=$2 prefix log rc
    shift 2
    prefix=$(mktemp -d)
    cp -a "$wine_base/." "$prefix/"
    if [ "$map" = 0 ]; then
      # The driver reads its key when it starts: written before the session.
      sed -i '/^\[System\\\\CurrentControlSet\\\\Services\\\\winebus\]/a "Map Controllers"=dword:00000000' \
        "$prefix/system.reg"
    fi
    log=$(mktemp)
    (
      export WINEPREFIX=$prefix HOME=$wine_home SORVANE_PAD_CONTROL=$prefix/pads.control \
        LD_LIBRARY_PATH=$PWD/build/ci/tests/wine/padhost${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
      : >"$SORVANE_PAD_CONTROL"
      wineserver -p
      # The services start here, with their output away from ctest's pipes.
      wine cmd /c exit >"$prefix.services.log" 2>&1
      ctest --preset windows -j 3 -V "$@" >"$log" 2>&1
      rc=$?
      wineserver -k
      exit $rc
    )
    rc=$?
    # The cases, from GoogleTest's own lines; the cross-check counts as one.
    local ok bad
    ok=$(grep -oE '\[  PASSED  \] [0-9]+ test' "$log" | awk '{ s += $4 } END { print s + 0 }')
    bad=$(grep -oE '\[  FAILED  \] [0-9]+ tests?, listed' "$log" | awk '{ s += $4 } END { print s + 0 }')
    ok=$((ok + $(grep -cE 'wine_pad_numbers_cross_check \.+ +Passed' "$log")))
    bad=$((bad + $(grep -cE 'wine_pad_numbers_cross_check \.+.*(Failed|Timeout|Exception)' "$log")))
    windows_cases_passed=$((windows_cases_passed + ok))
    windows_cases_failed=$((windows_cases_failed + bad))
    grep -E 'tests passed|cross-check:|MISMATCH|\[  FAILED  \] |pad_numbers:' "$log" | sed "s/^/  $name: /"
    if [ "$rc" -ne 0 ]; then
      status=1
      echo "test.sh: windows ($name) failed; its ctest output:" >&2
      cat "$log" >&2
      summary+=("windows ($name): $ok cases passed, $bad failed (ctest exit status $rc)")
    else
      summary+=("windows ($name): $ok cases passed, $bad failed")
    fi
    rm -rf "$prefix" "$prefix.services.log" "$log"
  }
  if command -v wine >/dev/null && command -v x86_64-w64-mingw32-g++-posix >/dev/null &&
    command -v Xvfb >/dev/null; then
    # No menu entries (winemenubuilder), no .NET or HTML engine to install.
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Every Wine process of the step runs in a prefix of the run's own and
    # with a home of its own, so that nothing Wine makes lands in the user's.
    wine_home=$(mktemp -d)
    wine_base=$(mktemp -d)
    step_begin
    (export WINEPREFIX=$wine_base HOME=$wine_home && wineboot -i && wineserver -w) >"$wine_base.log" 2>&1 &
    wine_boot=$!
    # A display of our own for Wine's windows, while the prefix boots.
    display_number=$((90 + RANDOM % 400))
    while [ -e "/tmp/.X11-unix/X$display_number" ]; do display_number=$((display_number + 1)); done
    Xvfb ":$display_number" -nolisten tcp -screen 0 640x480x24 >/dev/null 2>&1 &
    xvfb=$!
    cmake --preset windows >/dev/null && cmake --build --preset windows -j "$jobs" >/dev/null
    build_rc=$?
    # The pad host and the Linux half of the cross-check come from the ci
    # build: built here when the ci step did not run (a no-op when it did).
    echo "--- windows: the ci build's pad host and pad_numbers"
    cmake --preset ci >/dev/null && cmake --build --preset ci -j "$jobs" --target sorvane_pad_host pad_numbers >/dev/null
    pads_rc=$?
    if ! wait "$wine_boot"; then cat "$wine_base.log"; fi
    step_end "windows prefix, build"
    for _ in $(seq 1 600); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
    export DISPLAY=:$display_number
    if [ "$build_rc" -ne 0 ]; then
      summary+=("windows: build FAILED")
      status=1
    elif [ "$pads_rc" -ne 0 ]; then
      summary+=("windows: build of the ci preset's pad host FAILED")
      status=1
    else
      step_begin
      wine_session "Wine's defaults" 1
      step_end "windows tests"
      step_begin
      wine_session "Map Controllers 0" 0 -R wine_pad_numbers_cross_check
      step_end "windows cross-check, map 0"
    fi
    passed=$((passed + windows_cases_passed))
    failed=$((failed + windows_cases_failed))
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    unset WINEDEBUG WINEDLLOVERRIDES DISPLAY
    rm -rf "$wine_base" "$wine_base.log" "$wine_home"
  else
    summary+=("windows: FAILED (no mingw-w64, Wine or Xvfb; scripts/install-deps.sh installs them)")
    status=1
  fi
  summary+=("windows: step took $((SECONDS - windows_start)) s")
fi

if wants fuzz; then
  # A short, bounded fuzz run of the settings parser and of the save's merge
  # (clang's libFuzzer): 20 s of fuzzing in all, shared evenly between the
  # targets, which run side by side.
  if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "=== fuzz: build, and fuzz for 20 s in all"
    step_begin
    if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs"; then
      fuzz_targets=()
      for target in build/fuzz/fuzz/*/sorvane_fuzz_*; do
        [ -x "$target" ] && fuzz_targets+=("$target")
      done
      if [ "${#fuzz_targets[@]}" -eq 0 ]; then
        summary+=("fuzz: FAILED (no target built)")
        status=1
      else
        fuzz_share=$((20 / ${#fuzz_targets[@]}))
        [ "$fuzz_share" -ge 1 ] || fuzz_share=1
      fi
      # Each target on a core of its own, all at once; then their results
      # in order.
      fuzz_corpora=()
      fuzz_pids=()
      for target in "${fuzz_targets[@]}"; do
        corpus_src="fuzz/$(basename "$(dirname "$target")")/corpus"
        corpus=$(mktemp -d)
        [ -d "$corpus_src" ] && cp -r "$corpus_src"/. "$corpus"/
        echo "--- $(basename "$target"): $fuzz_share s"
        "$target" -max_total_time="$fuzz_share" -timeout=10 "$corpus" >"$corpus.log" 2>&1 &
        fuzz_pids+=($!)
        fuzz_corpora+=("$corpus")
      done
      for i in "${!fuzz_targets[@]}"; do
        target=${fuzz_targets[$i]} corpus=${fuzz_corpora[$i]}
        if wait "${fuzz_pids[$i]}"; then
          summary+=("fuzz $(basename "$target") (${fuzz_share} s): $(grep -E '^Done' "$corpus.log" | tail -n 1)")
        else
          tail -n 40 "$corpus.log"
          summary+=("fuzz $(basename "$target") (${fuzz_share} s): FAILED")
          status=1
        fi
        rm -rf "$corpus" "$corpus.log"
      done
    else
      summary+=("fuzz: build FAILED")
      status=1
    fi
    step_end fuzz
  else
    summary+=("fuzz: skipped (no clang libFuzzer)")
  fi
fi

if wants package; then
  # --- The Debian package ------------------------------------------------------
  # Made from the ci build when this run built it (the program's flags are the
  # package preset's), else with the package preset's workflow as the README
  # says; then the .deb is installed with apt-get, the installed program
  # started without a display and the package removed again, so it changes the
  # machine's packages (CI is a throwaway machine and runs as root).
  echo "=== package: build, check, install, start and remove the .deb"
  step_begin
  package_from=()
  [[ " ${built_presets[*]} " == *" ci "* ]] && package_from=(ci)
  if tests/package/PackageTest.sh "${package_from[@]}"; then
    summary+=("package: passed")
    passed=$((passed + 1))
  else
    summary+=("package: FAILED")
    failed=$((failed + 1))
    status=1
  fi
  step_end package

  # --- lintian on the .deb ------------------------------------------------------
  # The package the block above built, as a distribution would check it: any
  # error or warning fails (informational tags may stay).
  echo "=== lintian: the .deb"
  step_begin
  debs=(build/package/sorvane-config_*.deb)
  if [ -f "${debs[0]}" ] && lintian --fail-on error,warning "${debs[@]}"; then
    summary+=("lintian: passed")
    passed=$((passed + 1))
  else
    summary+=("lintian: FAILED")
    failed=$((failed + 1))
    status=1
  fi
  step_end lintian
fi

# The user's own Wine prefix, as it was before the run (see the top).
user_wine_after=$(user_wine_state)
if [ "$user_wine_after" = "$user_wine_before" ]; then
  summary+=("user's Wine prefix: untouched ($(printf '%s' "$user_wine_before" | head -n 1))")
else
  summary+=("user's Wine prefix: FAILED, the run (or a program beside it) changed it:")
  while IFS= read -r line; do summary+=("  before: $line"); done <<<"$user_wine_before"
  while IFS= read -r line; do summary+=("  after:  $line"); done <<<"$user_wine_after"
  status=1
fi

echo "=== summary"
echo "steps: ${steps[*]}"
printf '%s\n' "${summary[@]}"
echo "time per step (CPU counts every core):"
printf '  %s\n' "${timings[@]}"
echo "total: $SECONDS s wall"
rm -f "$times_file"
echo "tests: $passed passed, $failed failed"
exit $status
