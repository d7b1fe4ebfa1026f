#!/usr/bin/env bash
# Settings files that are links to a FIFO and to a character device (nodes
# Windows cannot make; Wine opens them through Unix links): the Windows tool's
# saves fail, each link stays a link and each node stays as it is.
# node_links.sh WINDOWS_TOOL SOURCE_DIR
set -u
tool="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/load" "$work/save" "$work/nodes"
cp "$src"/examples/settings/*.json "$work/load/"
cp "$src/examples/copper.json" "$work/user.json"
mkfifo "$work/nodes/fifo"
if ! mknod "$work/nodes/null" c 1 3 2>/dev/null; then
  echo "SKIPPED: mknod needs root"
  exit 0
fi
ln -s ../nodes/fifo "$work/save/PCBOnlineSettings.json"
ln -s ../nodes/null "$work/save/PCBLearnSettings.json"

(cd "$work" && timeout 60 wine "$tool" user.json load save >/dev/null 2>&1)
rc=$?
fail=0
[ "$rc" -eq 1 ] || { echo "FAIL: exit code $rc, not 1"; fail=1; }
for f in PCBOnlineSettings.json PCBLearnSettings.json; do
  [ -L "$work/save/$f" ] || { echo "FAIL: $f is no longer a link"; fail=1; }
done
[ -p "$work/nodes/fifo" ] || { echo "FAIL: the FIFO was replaced"; fail=1; }
[ -c "$work/nodes/null" ] || { echo "FAIL: the device node was replaced"; fail=1; }
left="$(ls -A "$work/save" | sort | tr '\n' ' ')"
[ "$left" = "PCBLearnSettings.json PCBOnlineSettings.json " ] || { echo "FAIL: save folder holds $left"; fail=1; }
[ "$fail" -eq 0 ] && echo "links to nodes: OK"
exit "$fail"
