#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (preset "bench", Release) and
# runs them; the ratios to the floor and the costs per item and per rank are
# printed at the end. Further arguments go to the benchmark program, e.g.
#   scripts/bench.sh --benchmark_filter=paper
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh libbenchmark-dev
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"

# Repetitions interleaved at random, so that a slow spell of the machine does
# not fall on one benchmark only; the figures are the fastest repetitions.
build/bench/bench/paramtrans_bench \
    --benchmark_repetitions=9 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.2 \
    "$@"
