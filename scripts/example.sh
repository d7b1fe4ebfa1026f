#!/usr/bin/env bash
# Installs what is missing, builds, runs paramtrans on the "Copper" example
# into a fresh output folder and shows what it changed in the inspect settings.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

bash scripts/deps.sh
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"

out="$root/build/example"
rm -rf "$out"
mkdir -p "$out/settings"

echo
# The log goes to DebugMessage/Velmora.log under the current folder.
(cd "$out" && "$root/build/default/tools/paramtrans" \
    "$root/examples/copper.json" "$root/examples/settings" "$out/settings")

echo
echo "What the user parameters changed in PCBOnlineSettings.json:"
status=0
diff -u --label "examples/settings/PCBOnlineSettings.json (loaded)" \
        --label "build/example/settings/PCBOnlineSettings.json (saved)" \
        "$root/examples/settings/PCBOnlineSettings.json" "$out/settings/PCBOnlineSettings.json" || status=$?
[ "$status" -le 1 ] || exit "$status"
echo
echo "Saved settings: $out/settings"
echo "Log:            $out/DebugMessage/Velmora.log"
