#!/usr/bin/env bash
# Configures and builds everything into build/ and stages the runnable tree in build/root/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QMZ3_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$jobs"
