#!/usr/bin/env bash
# Configures and builds everything into build/ and stages the runnable tree in build/root/.
# With --sanitize: the same into build-asan/, instrumented with AddressSanitizer and
# UndefinedBehaviorSanitizer (for the tests; see scripts/test). That build optimises at -O1 with
# line tables only: every check stays, stack traces keep their file and line, and it compiles in
# a fraction of the time of -O2 with full debug information.
# ccache is used where the machine has it (scripts/setup.sh installs it): a rebuild of sources
# that an earlier build of this or another checkout compiled is then a cache hit.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QMZ3_JOBS:-$(nproc 2>/dev/null || echo 2)}
dir=build
options=(-DCMAKE_BUILD_TYPE=Release -DQMZ3_WERROR=ON -DQMZ3_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DQMZ3_WERROR=ON -DQMZ3_SANITIZE=ON)
  source scripts/sanitizers.env
fi
if command -v ccache >/dev/null 2>&1; then
  # Paths below the checkout are hashed relative to it, so that another clone hits the same
  # entries; precompiled headers need the sloppiness below to be cached at all.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs"
