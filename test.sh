#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the ci preset (the
# default build with warnings as errors) and the asan preset, runs every test
# on both, gives the fuzz targets (the settings parser and the save's merge) a
# short run where libFuzzer exists, and builds, installs, starts and removes
# the Debian package.
# Exits non-zero if anything fails.
set -uo pipefail
cd "$(dirname "$0")"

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

echo "=== format"
step_begin
if scripts/check-format.sh; then
  summary+=("format: passed")
else
  summary+=("format: FAILED")
  status=1
fi
step_end format

# run_preset PRESET [CTEST_JOBS]: CTEST_JOBS defaults to the number of cores.
run_preset() {
  local preset=$1 ctest_jobs=${2:-$jobs}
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
echo "=== translations"
step_begin
if scripts/check-translations.sh; then
  summary+=("translations: passed")
else
  summary+=("translations: FAILED")
  status=1
fi
step_end translations

run_preset ci
run_preset asan

# --- Windows: the core under Wine --------------------------------------------
# The settings store, CP932 and the log, cross-built with mingw-w64 (the
# windows-core preset), and their suites run under Wine. The Wine prefix is
# made afresh in a temporary folder and thrown away afterwards; making it
# takes half a minute, so it is made while the preset builds. One Wine server
# runs for the whole step (wineserver -p), so that each test program starts
# quickly, and is ended with everything it runs (wineserver -k).
echo "=== windows-core: build, and the core's tests under Wine"
windows_start=$SECONDS
if command -v wine >/dev/null && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  wine_prefix=$(mktemp -d)
  export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver -p
  step_begin
  wineboot -i >"$wine_prefix.log" 2>&1 &
  wine_boot=$!
  cmake --preset windows-core >/dev/null && cmake --build --preset windows-core -j "$jobs" >/dev/null
  if ! wait "$wine_boot"; then
    cat "$wine_prefix.log"
  fi
  step_end "windows-core prefix, build"
  # Configures and builds again (nothing left to do), then runs and counts.
  # A case is one Wine process that mostly waits for Wine to start it, so
  # several run at once.
  run_preset windows-core 6
  wineserver -k
  unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  rm -rf "$wine_prefix" "$wine_prefix.log"
else
  summary+=("windows-core: FAILED (no mingw-w64 or Wine; scripts/install-deps.sh installs them)")
  status=1
fi
summary+=("windows-core: step took $((SECONDS - windows_start)) s")

# A short, bounded fuzz run of the settings parser and of the save's merge
# (clang's libFuzzer): 20 s in all, shared evenly between the targets.
if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "=== fuzz: build and run for 20 s"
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
    for target in "${fuzz_targets[@]}"; do
      corpus_src="fuzz/$(basename "$(dirname "$target")")/corpus"
      corpus=$(mktemp -d)
      [ -d "$corpus_src" ] && cp -r "$corpus_src"/. "$corpus"/
      echo "--- $(basename "$target"): $fuzz_share s"
      if "$target" -max_total_time="$fuzz_share" -timeout=10 "$corpus" >"$corpus.log" 2>&1; then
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

# --- The Debian package ------------------------------------------------------
# Apart from the presets: it builds its own (package) preset, then installs the
# .deb with apt-get, starts the installed program without a display and
# removes the package again, so it changes the machine's packages (CI is a
# throwaway machine and runs as root).
echo "=== package: build, check, install, start and remove the .deb"
step_begin
if tests/package/PackageTest.sh; then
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

echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "time per step (CPU counts every core):"
printf '  %s\n' "${timings[@]}"
echo "total: $SECONDS s wall"
rm -f "$times_file"
echo "tests: $passed passed, $failed failed"
exit $status
