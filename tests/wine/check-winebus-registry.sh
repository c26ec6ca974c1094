#!/usr/bin/env bash
# Holds the golden table of winebus's options (tests/dinput/data/winebus:
# one registry text per case, expected.tsv) to what Wine itself makes of each
# case. The table is what the reader of a prefix's system.reg is tested
# against, so Wine, not the reader, decides every line of it.
#
# One prefix is booted in a temporary folder (with a HOME of its own). For
# each case its system.reg is restored, the case's lines before its first key
# go after the file's own header lines (so a bad "#arch=" stops the load as it
# would at the top of the file) and the case's keys are appended at the end:
# wineserver merges a key that appears twice, and the later value wins, so
# the case's values override the prefix's own. Then Wine is asked:
#   - `reg query` of the driver's key and of each option, for the type and
#     the data of each value;
#   - a small program, for the length of each value in bytes, which reg query
#     does not show (a REG_DWORD of 1 or 8 bytes prints like one of 4);
# and the options winebus would use are derived by its own rule:
#   - "Map Controllers", "Enable SDL", "DisableHidraw": only a REG_DWORD of
#     exactly 4 bytes counts (winebus queries it into a buffer of 4 data
#     bytes: longer data does not fit; shorter data would be padded with
#     whatever its stack holds, so it is not counted either), nonzero is on;
#     anything else leaves the default 1, 1, 0;
#   - "EnableHidraw": the data as UTF-16, in steps of 10 units, each step
#     holding a VVVV:PPPP entry (Wine 9.1 on; Wine 8.0's winebus does not
#     read it, so here Wine judges the data its loader stores, and the rule
#     is winebus's later code).
#
# What Wine 8.0 checks and what follows Wine 10's code: Wine 8.0 boots a prefix
# whose System\CurrentControlSet is a plain key; Wine 10.0 boots one where it
# is a link to ControlSet001. The loader that reads #link and follows it is
# the same in both, so the cases that append a link (LinkedControlSet,
# LiteralKeyBeforeLink, LiteralKeyAfterLink) are checked here for their
# effect on a Wine 8.0 prefix, which turns its plain key into the link;
# that the link is written this way (#link, SymbolicLinkValue as hex(6) of the
# UTF-16 target without a NUL) follows Wine 10.0's server code. Every other
# case is checked by Wine 8.0 as it stands.
#
# Usage: check-winebus-registry.sh [DATA_DIR]  (default: the table in this tree)
# Prints one line per case and "N passed, N failed"; exits 1 on a difference.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
data=${1:-$here/../dinput/data/winebus}
table=$data/expected.tsv
for tool in wine wineserver x86_64-w64-mingw32-gcc; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-winebus-registry: needs $tool" >&2
    exit 2
  fi
done
if [ ! -r "$table" ]; then
  echo "check-winebus-registry: no table $table" >&2
  exit 2
fi

work=$(mktemp -d)
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  DISPLAY='' LC_ALL=C
cleanup() {
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$HOME" "$WINEPREFIX"

key='HKLM\System\CurrentControlSet\Services\winebus'
names=("Map Controllers" "Enable SDL" "DisableHidraw" "EnableHidraw")

# The lengths: "TYPE BYTES" per name, "absent" for a missing value, and
# "nokey" alone when the key itself is missing (which also shows that Wine
# ran, where reg query's failure would not).
cat >"$work/sizes.c" <<'EOF'
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Services\\winebus", 0,
                      KEY_QUERY_VALUE, &key)) {
        printf("nokey\n");
        return 0;
    }
    for (int i = 1; i < argc; i++) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key, argv[i], NULL, &type, NULL, &size))
            printf("absent\n");
        else
            printf("%lu %lu\n", type, size);
    }
    RegCloseKey(key);
    return 0;
}
EOF
if ! x86_64-w64-mingw32-gcc -municode -O1 -o "$work/sizes.exe" "$work/sizes.c" 2>"$work/cc.log"; then
  cat "$work/cc.log" >&2
  exit 2
fi

start=$SECONDS
if ! wineboot -i >"$work/boot.log" 2>&1; then
  echo "check-winebus-registry: wineboot failed:" >&2
  cat "$work/boot.log" >&2
  exit 2
fi
wineserver -k
wineserver -w
if ! grep -q '^\[System\\\\CurrentControlSet\\\\Services\\\\winebus\]' "$WINEPREFIX/system.reg"; then
  echo "check-winebus-registry: the booted prefix has no winebus key" >&2
  exit 2
fi
cp "$WINEPREFIX/system.reg" "$work/system.reg.booted"
echo "check-winebus-registry: prefix booted by $(wine --version) in $((SECONDS - start)) s"

# compose FIXTURE: the booted system.reg with the case's lines in it.
compose() {
  awk -v fixture="$1" '
    BEGIN {
      # The case: its header line dropped, its lines before the first key
      # (global options) apart from its keys.
      while ((getline line < fixture) > 0) {
        if (++n == 1) continue
        if (!keys && line ~ /^[ \t\r\v\f]*\[/) keys = 1
        if (keys) tail = tail line "\n"; else head = head line "\n"
      }
    }
    !placed && /^\[/ { printf "%s", head; placed = 1 }
    { print }
    END { printf "\n%s", tail }
  ' "$work/system.reg.booted" >"$WINEPREFIX/system.reg"
}

# section MARKER: the answer after "::MARKER" in the case's answers.
section() {
  printf '%s\n' "$answers" | awk -v m="::$1" '/^::/ { on = $0 == m; next } on'
}

# reg_value NAME: from reg query's answer, "TYPE<tab>DATA" as it prints
# them; nothing if the value is absent.
reg_value() {
  awk -v name="$1" '
    index($0, "    " name "    ") == 1 {
      rest = substr($0, length(name) + 9)
      type = rest; sub(/    .*/, "", type)
      data = substr(rest, length(type) + 5)
      print type "\t" data
      exit
    }'
}

# dword_option DEFAULT TYPE DATA SIZE_LINE: winebus's check_bus_option.
dword_option() {
  local default=$1 type=$2 data=$3 size=$4
  if [ "$type" = REG_DWORD ] && [ "$size" = "4 4" ]; then
    if [ $((data)) -ne 0 ]; then echo 1; else echo 0; fi
  else
    echo "$default"
  fi
}

# hidraw_list TYPE DATA SIZE_LINE: the VVVV:PPPP entries winebus would find.
hidraw_list() {
  local type=$1 data=$2 size=${3#* } units list="" step chunk
  case $type in
    REG_SZ | REG_EXPAND_SZ | REG_MULTI_SZ)
      # reg query shows the NULs between strings as \0, and none at the end:
      # the data's length in bytes gives back the rest.
      units=${data//\\0/|}
      while [ $((${#units} * 2)) -lt "$size" ]; do units+="|"; done
      ;;
    *)
      # Data of another type shorter than one entry holds none.
      if [ "${size:-0}" -lt 18 ] 2>/dev/null; then echo -; return; fi
      echo "unreadable:$type"
      return
      ;;
  esac
  for ((step = 0; step + 9 <= ${#units}; step += 10)); do
    chunk=${units:step:9}
    if [[ $chunk =~ ^[0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}$ ]]; then
      chunk=${chunk^^}
      list+=${list:+,}$chunk
    fi
  done
  echo "${list:--}"
}

# Everything asked of one case in one Wine process, each answer after a
# marker line. Only the registry is asked: the services and drivers a session
# starts (seconds of it) are kept from starting; none of them writes these
# values. The programs go by their full paths: where a case links
# CurrentControlSet away from the booted tree, the environment (and so PATH)
# that lived in that tree is gone.
reg='C:\windows\system32\reg.exe'
{
  printf '@echo off\r\n'
  printf 'C:\\sizes.exe "%s" "%s" "%s" "%s"\r\n' "${names[@]}"
  printf 'echo ::key\r\n%s query %s\r\n' "$reg" "$key"
  for i in 0 1 2 3; do printf 'echo ::%d\r\n%s query %s /v "%s"\r\n' "$i" "$reg" "$key" "${names[i]}"; done
} >"$WINEPREFIX/drive_c/query.cmd"
cp "$work/sizes.exe" "$WINEPREFIX/drive_c/sizes.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe,winedevice.exe,plugplay.exe,explorer.exe="

passed=0 failed=0
cases_start=$SECONDS
while IFS=$'\t' read -r name want_map want_sdl want_disable want_list; do
  [ "$name" = case ] && continue
  [ -z "$name" ] && continue
  fixture=$data/$name.reg
  if [ ! -r "$fixture" ]; then
    echo "FAIL $name: no fixture $fixture"
    failed=$((failed + 1))
    continue
  fi
  compose "$fixture"
  answers=$(wine cmd /c 'C:\query.cmd' 2>"$work/case.err" | tr -d '\r')
  wineserver -k
  wineserver -w
  mapfile -t sizes < <(printf '%s\n' "$answers" | awk '/^::/ { exit } NF { print }')
  shown=$(section key)
  declare -a types=() datas=()
  for i in 0 1 2 3; do
    line=$(section "$i" | reg_value "${names[i]}")
    types[i]=${line%%$'\t'*}
    datas[i]=${line#*$'\t'}
  done

  if [ "${#sizes[@]}" -eq 0 ]; then
    got="wine did not run"
  elif [ "${sizes[0]}" = nokey ]; then
    # No key at all: every default (reg query's failure says nothing more).
    got="1 1 0 -"
  else
    got="$(dword_option 1 "${types[0]}" "${datas[0]}" "${sizes[0]}")"
    got+=" $(dword_option 1 "${types[1]}" "${datas[1]}" "${sizes[1]}")"
    got+=" $(dword_option 0 "${types[2]}" "${datas[2]}" "${sizes[2]}")"
    if [ "${sizes[3]}" = absent ]; then
      got+=" -"
    else
      got+=" $(hidraw_list "${types[3]}" "${datas[3]}" "${sizes[3]}")"
    fi
  fi
  want="$want_map $want_sdl $want_disable $want_list"
  # What Wine showed, for the record: type, data and length of each value.
  seen=""
  for i in 0 1 2 3; do
    if [ "${sizes[i]:-}" = absent ] || [ "${sizes[0]:-}" = nokey ]; then continue; fi
    seen+="; ${names[i]}: ${types[i]:-?} '${datas[i]:-}' ${sizes[i]#* } bytes"
  done
  if [ "$got" = "$want" ]; then
    echo "ok   $name: $got${seen:+ (${seen#; })}"
    passed=$((passed + 1))
  else
    echo "FAIL $name: Wine gives $got, the table $want${seen:+ (${seen#; })}"
    printf '%s\n' "$shown" | sed 's/^/       /'
    failed=$((failed + 1))
  fi
done <"$table"

echo "check-winebus-registry: $passed passed, $failed failed ($((SECONDS - cases_start)) s for the cases)"
[ "$failed" -eq 0 ]
