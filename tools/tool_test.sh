#!/usr/bin/env bash
# The tool's exit codes and messages: tool_test.sh PARAMTRANS EXAMPLES_DIR
set -u
tool="$1"
examples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0

expect() {  # expect CODE PATTERN ARGS...: the exit code and a line of the output
    local code="$1" pattern="$2"
    shift 2
    local out rc
    out="$("$tool" "$@" 2>&1)"
    rc=$?
    if [ "$rc" -ne "$code" ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAIL: paramtrans $* gave $rc (want $code, output matching '$pattern'):"
        echo "$out"
        fail=1
    fi
}

expect 0 '^paramtrans [0-9]' --version
expect 0 '^Usage: paramtrans USERFILE LOADDIR SAVEDIR' --help
expect 2 'expected USERFILE LOADDIR SAVEDIR'
expect 2 'expected USERFILE LOADDIR SAVEDIR' a b
expect 2 'unknown option --bogus' --bogus a b c

mkdir out
expect 0 "^Saved PCBOnlineSettings.json and PCBLearnSettings.json to out$" "$examples/copper.json" "$examples/settings" out
[ -s out/PCBOnlineSettings.json ] && [ -s out/PCBLearnSettings.json ] || { echo "FAIL: nothing saved"; fail=1; }
expect 1 "failed; see $work/DebugMessage/Velmora.log" missing.json "$examples/settings" out
# A path that begins with a dash, after --.
cp "$examples/copper.json" ./-user.json
expect 0 '^Saved' -- -user.json "$examples/settings" out
exit "$fail"
