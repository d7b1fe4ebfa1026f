#!/usr/bin/env bash
# The Windows tool (under Wine) and the Linux tool, given the same user file and
# load folder, save the same documents (line ends aside) and log the same lines
# (time stamps and path separators aside), with the same exit code.
# same_bytes.sh LINUX_TOOL WINDOWS_TOOL SOURCE_DIR
set -u
linux_tool="$1"
windows_tool="$2"
src="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Load folders: the examples', the transform tests', and the complete settings fixtures.
mkdir -p "$work/loads/examples" "$work/loads/transform" "$work/loads/full"
cp "$src"/examples/settings/*.json "$work/loads/examples/"
cp "$src"/tests/fixtures/transform/settings/*.json "$work/loads/transform/"
cp "$src/tests/fixtures/settings/full_online.json" "$work/loads/full/PCBOnlineSettings.json"
cp "$src/tests/fixtures/settings/full_learn.json" "$work/loads/full/PCBLearnSettings.json"
users=("$src"/examples/copper.json "$src"/examples/paper.json "$src"/tests/fixtures/transform/*.json)

# run DIR TOOL...: the call in DIR with relative paths, its exit code in DIR/rc.
run() {
  local dir="$1"
  shift
  (cd "$dir" && "$@" user.json load save >/dev/null 2>&1; echo $? >rc)
}

# The same text on both sides: no CR, no time stamp, '/' for '\'.
normal_log() { sed -e 's/\r$//' -e 's/^.\{24\}//' "$1" | tr '\\' '/'; }

fail=0
n=0
for user in "${users[@]}"; do
  for load in "$work"/loads/*; do
    n=$((n + 1))
    for side in linux windows; do
      mkdir -p "$work/$n/$side/save"
      cp "$user" "$work/$n/$side/user.json"
      cp -r "$load" "$work/$n/$side/load"
    done
    run "$work/$n/linux" "$linux_tool" &
    run "$work/$n/windows" wine "$windows_tool" &
  done
done
wait

n=0
for user in "${users[@]}"; do
  for load in "$work"/loads/*; do
    n=$((n + 1))
    case="$(basename "$user") with $(basename "$load")"
    l="$work/$n/linux"
    w="$work/$n/windows"
    if [ "$(cat "$l/rc")" != "$(cat "$w/rc")" ]; then
      echo "FAIL $case: exit code $(cat "$l/rc") on Linux, $(cat "$w/rc") on Windows"
      fail=1
    fi
    for f in PCBOnlineSettings.json PCBLearnSettings.json; do
      if [ -e "$l/save/$f" ] || [ -e "$w/save/$f" ]; then
        if ! cmp -s "$l/save/$f" <(tr -d '\r' <"$w/save/$f" 2>/dev/null); then
          echo "FAIL $case: $f differs"
          diff <(cat "$l/save/$f") <(tr -d '\r' <"$w/save/$f") | head -10
          fail=1
        fi
        # Every line of the Windows file ends in CR LF.
        if [ -e "$w/save/$f" ] && [ "$(grep -c $'\r$' "$w/save/$f")" != "$(wc -l <"$w/save/$f")" ]; then
          echo "FAIL $case: $f has a line end without CR on Windows"
          fail=1
        fi
      fi
    done
    if ! diff <(normal_log "$l/DebugMessage/Velmora.log") <(normal_log "$w/DebugMessage/Velmora.log") >"$work/logdiff"; then
      echo "FAIL $case: log lines differ"
      head -10 "$work/logdiff"
      fail=1
    fi
  done
done
[ "$fail" -eq 0 ] && echo "same bytes in $n cases"
exit "$fail"
