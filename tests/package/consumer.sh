#!/usr/bin/env bash
# Installs the built project into a temporary prefix, runs the installed tool
# (also after the prefix was moved), builds the consumer against the installed
# package and runs it. Nothing here sets LD_LIBRARY_PATH: the installed files
# must find the library by themselves.
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")" && pwd)/consumer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH

cmake --install "$build" --prefix "$work/prefix" >/dev/null
"$work/prefix/bin/paramtrans" --version | grep -q '^paramtrans [0-9]'
mv "$work/prefix" "$work/moved"
"$work/moved/bin/paramtrans" --version | grep -q '^paramtrans [0-9]'
mv "$work/moved" "$work/prefix"

cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null

cd "$work"
"$work/build/consumer"
grep -q "\[consumer\] package works" DebugMessage/Velmora.log
grep -q "\[transParamsToSettings\] Load json file no-such-user-file.json faild." DebugMessage/Velmora.log
echo "consumer: OK"
