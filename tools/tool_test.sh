#!/usr/bin/env bash
# The tool's exit codes and messages: tool_test.sh PARAMTRANS EXAMPLES_DIR
set -u
tool="$1"
examples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0

run() {  # run ARGS...: the tool's exit code in $rc, its output in $out and $err ($as: run by whom)
    ${as:-} "$tool" "$@" >"$work/stdout" 2>"$work/stderr"
    rc=$?
    out="$(cat "$work/stdout")"
    err="$(cat "$work/stderr")"
}

report() {  # report WHAT ARGS...
    local what="$1"
    shift
    echo "FAIL: paramtrans $* $what (exit $rc)"
    echo "--- stdout:"; echo "$out"
    echo "--- stderr:"; echo "$err"
    fail=1
}

expect() {  # expect CODE PATTERN ARGS...: the exit code and a line of the output
    local code="$1" pattern="$2"
    shift 2
    run "$@"
    if [ "$rc" -ne "$code" ] || ! grep -q -- "$pattern" <<<"$out$err"; then
        report "gave no output matching '$pattern' or not exit $code" "$@"
    fi
}

expect_stderr() {  # expect_stderr CODE STDERR ARGS...: the exit code and the whole of stderr
    local code="$1" want="$2"
    shift 2
    run "$@"
    if [ "$rc" -ne "$code" ] || [ "$err" != "$want" ]; then
        report "wanted exit $code and on stderr:
$want
" "$@"
    fi
}

expect 0 '^paramtrans [0-9]' --version
expect 0 '^Usage: paramtrans USERFILE LOADDIR SAVEDIR' --help
expect 2 'expected USERFILE LOADDIR SAVEDIR'
expect 2 'expected USERFILE LOADDIR SAVEDIR' a b
expect 2 'unknown option --bogus' --bogus a b c

cp -r "$examples/settings" settings
cp "$examples/copper.json" copper.json
mkdir out
log="$work/DebugMessage/Velmora.log"

# A clean run says nothing on stderr.
expect_stderr 0 "" copper.json settings out
[ "$out" = "Saved PCBOnlineSettings.json and PCBLearnSettings.json to out" ] || report "printed no Saved line" copper.json settings out
[ -s out/PCBOnlineSettings.json ] && [ -s out/PCBLearnSettings.json ] || { echo "FAIL: nothing saved"; fail=1; }
expect_stderr 0 "" "$examples/paper.json" "$examples/settings" out

# Failures: what went wrong, and no more than this call's lines.
expect_stderr 1 "paramtrans: save missing\\\\PCBOnlineSettings.json failed!
paramtrans: Save inspect settings json to missing failed.
paramtrans: save missing\\\\PCBLearnSettings.json failed!
paramtrans: Save learn settings json to missing failed.
paramtrans: transform of copper.json failed; see $log" copper.json settings missing
expect_stderr 1 "paramtrans: load missing.json failed!
paramtrans: Load json file missing.json faild.
paramtrans: transform of missing.json failed; see $log" missing.json settings out
# A name with a line break: each line of the message is told, or the one line
# of a log that writes the break as \n.
name="two
lines.json"
run "$name" settings out
tail="paramtrans: transform of $name failed; see $log"
if [ "$rc" -ne 1 ] || { [ "$err" != "paramtrans: load two
paramtrans: lines.json failed!
paramtrans: Load json file two
paramtrans: lines.json faild.
$tail" ] && [ "$err" != "paramtrans: load two\\nlines.json failed!
paramtrans: Load json file two\\nlines.json faild.
$tail" ]; }; then
    report "did not tell the message with a line break" "$name" settings out
fi
echo '{"Version": "Copper",' >truncated.json
expect_stderr 1 "paramtrans: Transform failed: [json.exception.parse_error.101] parse error at line 2, column 1: syntax error while parsing object key - unexpected end of input; expected string literal
paramtrans: transform of truncated.json failed; see $log" truncated.json settings out

# A user file past the size bound: the reason as well.
truncate -s 65M big.json
expect_stderr 1 "paramtrans: file big.json is too large: more than 67108864 bytes
paramtrans: load big.json failed!
paramtrans: Load json file big.json faild.
paramtrans: transform of big.json failed; see $log" big.json settings out
rm big.json

# Warnings of a call that saved: nothing applied, or defaults in place of the station's settings.
echo '{}' >empty.json
expect_stderr 0 "paramtrans: User config version is invalid." empty.json settings out
echo '{"Version": "Plastic", "General": {}}' >plastic.json
expect_stderr 0 "paramtrans: User config version is invalid." plastic.json settings out
expect_stderr 0 "paramtrans: nowhere\\\\PCBOnlineSettings.json: warning: file is not exist
paramtrans: From nowhere load inspect settings json failed.
paramtrans: nowhere\\\\PCBLearnSettings.json: warning: file is not exist
paramtrans: From nowhere load learn settings json failed.
paramtrans: PCBOnlineSettings.json was saved from built-in defaults: it could not be loaded from nowhere
paramtrans: PCBLearnSettings.json was saved from built-in defaults: it could not be loaded from nowhere" copper.json nowhere out
mkdir broken
cp settings/PCBOnlineSettings.json broken/
echo 'not json' >broken/PCBLearnSettings.json
expect_stderr 0 "paramtrans: broken\\\\PCBLearnSettings.json: [json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing value - invalid literal; last read: 'no'
paramtrans: broken\\\\PCBLearnSettings.json: load failed
paramtrans: From broken load learn settings json failed.
paramtrans: PCBLearnSettings.json was saved from built-in defaults: it could not be loaded from broken" copper.json broken out
# A value the reader refuses ends the load there, keeping what was read before
# it: not saved from the defaults alone.
mkdir refused
cp settings/PCBLearnSettings.json refused/
echo '{"Version": 5}' >refused/PCBOnlineSettings.json
expect_stderr 0 "paramtrans: refused\\\\PCBOnlineSettings.json: [json.exception.type_error.302] type must be string, but is number
paramtrans: refused\\\\PCBOnlineSettings.json: load failed
paramtrans: From refused load inspect settings json failed." copper.json refused out
# Other ways a settings file cannot be read at all: a number past the parser's
# range, a folder in its place.
for case in overflow folder; do
    mkdir "$case"
    cp settings/PCBLearnSettings.json "$case"/
done
echo '{"Version": 1e500}' >overflow/PCBOnlineSettings.json
mkdir folder/PCBOnlineSettings.json
for case in overflow folder; do
    run copper.json "$case" out
    [ "$rc" -eq 0 ] && [ "$(tail -n 1 <<<"$err")" = "paramtrans: PCBOnlineSettings.json was saved from built-in defaults: \
it could not be loaded from $case" ] || report "did not tell the document saved from defaults" copper.json "$case" out
done
# A failed call that saved one document: its defaults line ends stderr.
mkdir -p half/PCBLearnSettings.json
expect_stderr 1 "paramtrans: nowhere\\\\PCBOnlineSettings.json: warning: file is not exist
paramtrans: From nowhere load inspect settings json failed.
paramtrans: nowhere\\\\PCBLearnSettings.json: warning: file is not exist
paramtrans: From nowhere load learn settings json failed.
paramtrans: save half\\\\PCBLearnSettings.json failed!
paramtrans: Save learn settings json to half failed.
paramtrans: transform of copper.json failed; see $log
paramtrans: PCBOnlineSettings.json was saved from built-in defaults: it could not be loaded from nowhere" copper.json nowhere half

# No log can be written where DebugMessage is a file.
mkdir nolog && touch nolog/DebugMessage
cd nolog
expect_stderr 0 "paramtrans: no log could be written to $work/nolog/DebugMessage/Velmora.log: Not a directory" \
    ../copper.json ../settings ../out
expect_stderr 1 "paramtrans: no log could be written to $work/nolog/DebugMessage/Velmora.log: Not a directory
paramtrans: transform of missing.json failed" missing.json ../settings ../out
cd "$work"

# Each case below runs in a folder of its own, with its own log.
fresh() {  # fresh NAME: a new folder with the user file and the settings, made current
    mkdir "$work/$1"
    cd "$work/$1"
    cp -r "$examples/settings" settings
    cp "$examples/copper.json" copper.json
    mkdir out
    log="$work/$1/DebugMessage/Velmora.log"
}

# Calls in one folder at the same time take turns: each tells its own lines only.
fresh concurrent
for i in 1 2 3 4 5 6 7 8 9 10; do
    "$tool" copper.json settings out >/dev/null 2>"good$i" &
    "$tool" missing.json settings out >/dev/null 2>"bad$i" &
done
wait
for i in 1 2 3 4 5 6 7 8 9 10; do
    [ ! -s "good$i" ] || { echo "FAIL: a good call told lines of others:"; cat "good$i"; fail=1; }
    [ "$(cat "bad$i")" = "paramtrans: load missing.json failed!
paramtrans: Load json file missing.json faild.
paramtrans: transform of missing.json failed; see $log" ] || { echo "FAIL: a failed call told:"; cat "bad$i"; fail=1; }
done

# The log changed during the call. Its standard output a full pipe, the call
# stops at the library's print of its first failed save; there the log is
# changed, then the pipe is drained and the call goes on.
during() {  # during CHANGE ARGS...: CHANGE is a command run on the log
    local change="$1"
    shift
    mkfifo full
    exec 3<>full
    dd if=/dev/zero of=full bs=4096 oflag=nonblock 2>/dev/null
    "$tool" "$@" >full 2>"$work/stderr" 3<&- &
    local pid=$! tries=0
    until grep -q '\[saveJsonFile\]' "$log" 2>/dev/null || [ "$tries" -ge 1000 ]; do
        sleep 0.01
        tries=$((tries + 1))
    done
    $change
    cat <&3 >/dev/null &
    local drain=$!
    wait "$pid"
    rc=$?
    kill "$drain"
    wait "$drain" 2>/dev/null
    exec 3<&-
    out=""
    err="$(cat "$work/stderr")"
}
expect_during() {  # expect_during CHANGE WHY: the call cannot tell its lines, and says WHY
    local change="$1" why="$2" want
    during "$change" copper.json nowhere missing
    want="paramtrans: cannot tell this call's lines in $log: $why
paramtrans: transform of copper.json failed; see $log"
    [ "$rc" -eq 1 ] && [ "$err" = "$want" ] || report "wanted exit 1 and on stderr:
$want
" "during $change" copper.json nowhere missing
}
cut_log() { : >"$log"; }
rename_log() { mv "$log" "$log.1"; }
# A log rotated by copy and truncate, one that held lines and a new one.
fresh cut
"$tool" copper.json settings out >/dev/null
expect_during cut_log "it was cut or written to by another process during the call"
fresh cut_new
expect_during cut_log "it was cut or written to by another process during the call"
fresh renamed
"$tool" copper.json settings out >/dev/null
expect_during rename_log "it was renamed, replaced or removed during the call"
grep -q 'Save learn settings json to missing failed.' "$log.1" || { echo "FAIL: the call's lines are not in $log.1"; fail=1; }

# Standard output a pipe whose reader has gone: the saves are the result.
fresh gone
mkfifo ready
{ read -r _ <ready; "$tool" copper.json settings out 2>"$work/stderr"; echo "$?" >rc; } | { exec 0<&-; echo >ready; }
[ "$(cat rc)" = 0 ] && [ ! -s "$work/stderr" ] || { echo "FAIL: exit $(cat rc) with standard output gone"; cat "$work/stderr"; fail=1; }
# A standard stream closed: the library's print of a failed save, and the
# tool's report, stay out of the log.
closed_ok() {  # closed_ok WHICH: exit 1 and only time-stamped lines in the log
    [ "$rc" -eq 1 ] && ! grep -v '^[0-9]' "$log" >/dev/null ||
        { echo "FAIL: with standard $1 closed, exit $rc and the log holds:"; cat "$log"; fail=1; }
}
"$tool" copper.json settings missing >&- 2>/dev/null
rc=$?
closed_ok output
"$tool" copper.json settings missing >/dev/null 2>&-
rc=$?
closed_ok error

# The log the tool holds, read by the call as the user file or through a
# settings link: the call's load never waits for the tool's own lock.
fresh ownlog
"$tool" copper.json settings out >/dev/null
mkdir linked
ln -s ../DebugMessage/Velmora.log linked/PCBOnlineSettings.json
cp settings/PCBLearnSettings.json linked/
for args in "DebugMessage/Velmora.log settings out" "copper.json linked out"; do
    # shellcheck disable=SC2086
    timeout 120 "$tool" $args >/dev/null 2>&1
    rc=$?
    [ "$rc" -ne 124 ] || { echo "FAIL: paramtrans $args waited for its own lock on the log"; fail=1; }
done

# Permissions: as a user other than root, who may be refused.
if [ "$(id -u)" = 0 ]; then
    if command -v setpriv >/dev/null; then
        as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    else
        as_user() { return 125; }
    fi
    chmod 755 "$work"
else
    as_user() { "$@"; }
fi
owned() {  # owned NAME: a fresh folder that the user owns
    fresh "$1"
    [ "$(id -u)" != 0 ] || chown -R 65534:65534 "$work/$1"
}
owned unreadable
as_user "$tool" copper.json settings out >/dev/null 2>&1
if [ -s "$log" ]; then
    chmod 200 "$log"
    as=as_user
    run copper.json nowhere out
    want="paramtrans: cannot tell this call's lines in $log: it cannot be read: Permission denied"
    [ "$rc" -eq 0 ] && [ "$err" = "$want" ] || report "wanted exit 0 and on stderr: $want" copper.json nowhere out
    # No folder for the log where the user may not make one: the real reason.
    owned nofolder
    chmod 555 "$work/nofolder"
    run copper.json settings out
    want="paramtrans: no log could be written to $log: Permission denied"
    [ "$rc" -eq 0 ] && [ "$err" = "$want" ] || report "wanted exit 0 and on stderr: $want" copper.json settings out
    chmod 755 "$work/nofolder"
    as=""
else
    echo "SKIP: no other user to run the tool as"
fi
cd "$work"

# A path that begins with a dash, after --.
cp copper.json ./-user.json
expect 0 '^Saved' -- -user.json settings out
exit "$fail"
