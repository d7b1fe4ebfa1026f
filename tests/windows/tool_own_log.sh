#!/usr/bin/env bash
# The Windows tool holds a lock on its log for the time of the call; a call
# that loads that log as its user file must not wait for it.
# tool_own_log.sh WINDOWS_TOOL SOURCE_DIR
set -u
tool="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings" "$work/out"
cp "$src"/examples/settings/*.json "$work/settings/"
cp "$src/examples/copper.json" "$work/copper.json"
cd "$work" || exit 1
timeout 60 wine "$tool" copper.json settings out >/dev/null 2>&1
# The log's first number (its year) is read as the whole user document, which
# names no layout: both documents are saved as loaded.
timeout 60 wine "$tool" 'DebugMessage\Velmora.log' settings out >/dev/null 2>&1
rc=$?
if [ "$rc" -eq 124 ]; then
  echo "FAIL: the call waited for its own tool's lock on the log"
  exit 1
fi
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc, not 0"; exit 1; }
echo "own log as the user file: OK"
