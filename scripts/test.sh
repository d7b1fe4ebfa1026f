#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# PARAMTRANS_PRESET picks the CMake preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${PARAMTRANS_PRESET:-default}"
bash scripts/deps.sh

jobs="$(nproc)"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
