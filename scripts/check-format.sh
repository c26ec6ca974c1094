#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what the tree's
# .clang-format makes of it. Fix with: clang-format -i FILE...
# The files go to clang-format in batches, on every core: starting it once per
# file took half a minute of the test run.
set -uo pipefail
cd "$(dirname "$0")/.."

report=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 40 -P "$(nproc 2>/dev/null || echo 2)" clang-format --dry-run --Werror 2>&1 >/dev/null)
status=$?
# Each violation reads "FILE:LINE:COLUMN: error: code should be clang-formatted".
mapfile -t unformatted < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$report" | sort -u)

if [ ${#unformatted[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
  echo "Not formatted with .clang-format (run clang-format -i on them):" >&2
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf '  %s\n' "${unformatted[@]}" >&2
  else
    printf '%s\n' "$report" >&2
  fi
  exit 1
fi
echo "format: every C++ file is formatted"
