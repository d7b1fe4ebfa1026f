#!/usr/bin/env bash
# Installs what is missing, builds, and runs the transform on the bundled examples.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
