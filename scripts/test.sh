#!/usr/bin/env bash
# Installs what is missing, builds everything optimised (-O2) with AddressSanitizer and UBSan,
# and runs every test (unit, widget, OpenGL under a virtual X display, fuzz-corpus replay).
# The benchmarks are left out; scripts/bench.sh builds them in Release.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
build="$here/build/test"
"$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DVELISTRA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" -DVELISTRA_BENCHMARKS=OFF
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
