#!/usr/bin/env bash
# Installs the built project into a temporary prefix, builds the consumer
# against the installed package and runs it.
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")" && pwd)/consumer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
test -x "$work/prefix/bin/paramtrans"

cd "$work"
LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$work/build/consumer"
grep -q "\[consumer\] package works" DebugMessage/Velmora.log
grep -q "\[transParamsToSettings\] Load json file no-such-user-file.json faild." DebugMessage/Velmora.log
echo "consumer: OK"
