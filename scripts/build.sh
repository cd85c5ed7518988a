#!/usr/bin/env bash
# Configures and builds everything into build/ and stages the runnable tree in build/root/.
# With --sanitize: the same into build-asan/, instrumented with AddressSanitizer and
# UndefinedBehaviorSanitizer (for the tests; see scripts/test).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QMZ3_JOBS:-$(nproc 2>/dev/null || echo 2)}
dir=build
options=(-DCMAKE_BUILD_TYPE=Release -DQMZ3_WERROR=ON -DQMZ3_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQMZ3_WERROR=ON -DQMZ3_SANITIZE=ON)
  source scripts/sanitizers.env
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs"
