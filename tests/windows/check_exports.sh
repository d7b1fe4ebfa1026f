#!/usr/bin/env bash
# paramtrans.dll exports the station's entry points by their decorated names,
# and nothing else: check_exports.sh OBJDUMP DLL
set -euo pipefail
objdump="$1"
dll="$2"
actual=$("$objdump" -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ {print $3}' | sort)
expected=$(sort <<'EOF2'
_Z21transParamsToSettingsPKcS0_S0_
_ZN11TeskFilelog3putERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_
_ZN11TeskFilelogaSEOS_
_ZN11TeskFilelogaSERKS_
EOF2
)
if [ "$actual" != "$expected" ]; then
  echo "exported names differ from the expected set:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
# The logging library's own two are imported from TeskFilelog.dll, not contained.
imports=$("$objdump" -p "$dll" | grep -c 'DLL Name: TeskFilelog.dll' || true)
if [ "$imports" -ne 1 ]; then
  echo "paramtrans.dll does not import TeskFilelog.dll"
  exit 1
fi
echo "exported names: OK"
