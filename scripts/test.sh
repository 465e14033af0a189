#!/usr/bin/env bash
# Installs what is missing, builds everything optimised (-O2) with AddressSanitizer and UBSan,
# and runs every test (unit, widget, OpenGL on virtual X displays, fuzz-corpus replay).
# The benchmarks are left out; scripts/bench.sh builds them in Release. Sources are compiled in
# batches (unity build) with line tables only (-g1: enough for the sanitizers' stack traces),
# and each test executable runs as a few shards instead of one process per case. Each shard runs
# its cases in a shuffled order; the seed is printed first, and VELISTRA_TEST_SEED=N repeats the
# order of the run that printed N. Every source is also checked to compile alone, outside its
# batch, on machines of 4 cores or more (VELISTRA_CHECK_SOURCES_ALONE=ON or OFF decides).
# The program's libraries are built shared here, so that the test executables do not each carry a
# sanitized copy of them (that took ~18 GB of disk).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seed=${VELISTRA_TEST_SEED:-$(shuf -i 1-99999 -n 1)}
alone=${VELISTRA_CHECK_SOURCES_ALONE:-$([ "$(nproc)" -ge 4 ] && echo ON || echo OFF)}
echo "Test order seed: $seed (VELISTRA_TEST_SEED=$seed $0 repeats this order)"
"$here/scripts/install-deps.sh"
build="$here/build/test"
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DVELISTRA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g1" -DVELISTRA_BENCHMARKS=OFF \
  -DVELISTRA_UNITY_BUILD=ON -DVELISTRA_SHARED_LIBRARIES=ON -DVELISTRA_CTEST_PER_CASE=OFF -DVELISTRA_TEST_SEED="$seed" \
  -DVELISTRA_CHECK_SOURCES_ALONE="$alone"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
