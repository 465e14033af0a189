#!/usr/bin/env bash
# Builds the benchmarks in Release and runs one: scripts/bench.sh BENCHMARK [benchmark args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?benchmark}; shift
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DVELISTRA_TESTS=OFF
exec "$here/build/bench/benchmarks/$name" "$@"
