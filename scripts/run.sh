#!/usr/bin/env bash
# Installs what is missing, builds Velistra 3D and starts it; its arguments go to the program
# (a study file or a DICOM file, whose folder is opened).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DVELISTRA_TESTS=OFF -DVELISTRA_BENCHMARKS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start one, for example: Xvfb :1 & export DISPLAY=:1" >&2
  echo "or run the program on a virtual display: xvfb-run -a $here/build/release/velistra3d [file]" >&2
  exit 1
fi
exec "$here/build/release/velistra3d" "$@"
