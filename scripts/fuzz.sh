#!/usr/bin/env bash
# Builds one fuzz target with libFuzzer, ASan and UBSan and runs it: scripts/fuzz.sh TARGET [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?fuzz target}; seconds=${2:-600}
"$here/scripts/install-deps.sh"
CC=clang CXX=clang++ "$here/scripts/build.sh" "$here/build/fuzz" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVELISTRA_FUZZ=ON -DVELISTRA_SANITIZE=ON \
  -DVELISTRA_TESTS=OFF -DVELISTRA_BENCHMARKS=OFF
mkdir -p "$here/fuzz/corpus/$target"
cd "$here/build/fuzz"
UBSAN_OPTIONS=halt_on_error=1 QT_QPA_PLATFORM=offscreen \
  "fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "$here/fuzz/corpus/$target"
