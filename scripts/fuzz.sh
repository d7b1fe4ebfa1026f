#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (FUZZ_SECONDS,
# default 60), seeded from the examples, the tests' fixtures and regressions,
# and fuzz/seeds. Any finding fails the run; its input is left in
# build/fuzz/findings/. JOBS limits the parallel build (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
bash scripts/deps.sh clang-14 libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

out="$PWD/build/fuzz"
rm -rf "$out/corpus" "$out/findings"
mkdir -p "$out/findings"

seed() {  # seed CORPUS FILE-PATTERN...
  local corpus="$1"; shift
  mkdir -p "$corpus"
  local dirs=()
  for d in examples tests/fixtures tests/regressions fuzz/seeds; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -eq 0 ] && return 0
  find "${dirs[@]}" -type f "$@" | while read -r f; do
    cp "$f" "$corpus/$(sha1sum "$f" | cut -c1-16)"
  done
}
# Settings documents are told by name: the station's file names, or fixtures
# named after the document (full_online.json, full_learn.json).
seed "$out/corpus/user" -name '*.json' -not -name 'PCB*Settings*.json' -not -name '*online*' -not -name '*learn*'
seed "$out/corpus/inspect" \( -name 'PCBOnlineSettings*.json' -o -name '*online*.json' \)
seed "$out/corpus/learn" \( -name 'PCBLearnSettings*.json' -o -name '*learn*.json' \)

run() {  # run TARGET CORPUS DICT
  local target="$1" corpus="$2" dict="$3"
  "$out/fuzz/$target" "$corpus" -dict="$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    >"$out/$target.log" 2>&1
}

status=0
run fuzz_user_file "$out/corpus/user" "$PWD/fuzz/user_file.dict" & p1=$!
run fuzz_inspect_settings "$out/corpus/inspect" "$PWD/fuzz/settings_file.dict" & p2=$!
run fuzz_learn_settings "$out/corpus/learn" "$PWD/fuzz/settings_file.dict" & p3=$!
for p in $p1 $p2 $p3; do wait "$p" || status=1; done

for t in fuzz_user_file fuzz_inspect_settings fuzz_learn_settings; do
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$out/$t.log")
  echo "$t: ${execs:-?} executions"
done
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$out/findings")" ]; then
  echo "fuzzing found a problem:"
  ls -l "$out/findings"
  for t in fuzz_user_file fuzz_inspect_settings fuzz_learn_settings; do tail -n 40 "$out/$t.log"; done
  exit 1
fi
