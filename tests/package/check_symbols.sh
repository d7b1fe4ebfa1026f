#!/usr/bin/env bash
# The shared library exports the station's entry points and nothing else.
set -euo pipefail
lib="$1"
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRVWiu]$/ {print $3}' | c++filt | sort)
expected=$(sort <<'EOF2'
TeskFilelog::operator=(TeskFilelog const&)
TeskFilelog::operator=(TeskFilelog&&)
TeskFilelog::put(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&)
transParamsToSettings(char const*, char const*, char const*)
EOF2
)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ from the expected set:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "exported symbols: OK"
