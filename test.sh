#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the ci preset (the
# default build with warnings as errors) and the asan preset, runs every test
# on both, gives the fuzz target a short run where libFuzzer exists, and
# builds, installs, starts and removes the Debian package.
# Exits non-zero if anything fails.
set -uo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh || { echo "test.sh: installing packages failed" >&2; exit 1; }

jobs=$(nproc 2>/dev/null || echo 2)
status=0
summary=()
passed=0
failed=0

echo "=== format"
if scripts/check-format.sh; then
  summary+=("format: passed")
else
  summary+=("format: FAILED")
  status=1
fi

run_preset() {
  local preset=$1
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs"; then
    echo "test.sh: $preset build failed" >&2
    summary+=("$preset: build FAILED")
    status=1
    return
  fi
  echo "=== $preset: tests"
  local log rc
  log=$(mktemp)
  # ctest's exit status decides; its text only feeds the counts of the summary.
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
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
}

run_preset ci
run_preset asan

# A short, bounded fuzz run of the settings parser (clang's libFuzzer).
if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "=== fuzz: build and run for 20 s"
  if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs"; then
    for target in build/fuzz/fuzz/*/sorvane_fuzz_*; do
      [ -x "$target" ] || continue
      corpus_src="fuzz/$(basename "$(dirname "$target")")/corpus"
      corpus=$(mktemp -d)
      [ -d "$corpus_src" ] && cp -r "$corpus_src"/. "$corpus"/
      if "$target" -max_total_time=20 -timeout=10 "$corpus" >"$corpus.log" 2>&1; then
        summary+=("fuzz $(basename "$target"): $(grep -E '^Done' "$corpus.log" | tail -n 1)")
      else
        tail -n 40 "$corpus.log"
        summary+=("fuzz $(basename "$target"): FAILED")
        status=1
      fi
      rm -rf "$corpus" "$corpus.log"
    done
  else
    summary+=("fuzz: build FAILED")
    status=1
  fi
else
  summary+=("fuzz: skipped (no clang libFuzzer)")
fi

# --- The Debian package ------------------------------------------------------
# Apart from the presets: it builds its own (package) preset, then installs the
# .deb with apt-get, starts the installed program without a display and
# removes the package again, so it changes the machine's packages (CI is a
# throwaway machine and runs as root).
echo "=== package: build, check, install, start and remove the .deb"
if tests/package/PackageTest.sh; then
  summary+=("package: passed")
  passed=$((passed + 1))
else
  summary+=("package: FAILED")
  failed=$((failed + 1))
  status=1
fi

echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "tests: $passed passed, $failed failed"
exit $status
