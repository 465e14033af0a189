#!/usr/bin/env bash
# Writes sample data for a first look into a folder (default: build/sample-data): a CT series of
# a lower jaw, 96 axial slices of 180 x 180 at 0.5 mm in Hounsfield units (ct/s000.dcm ...), and
# the scan of the same jaw, a gum band with its crowns (the left first molar missing), as binary
# STL (jaw.stl); see scripts/sample_data.py. Open the series with
# scripts/run.sh <folder>/ct/s000.dcm, then import jaw.stl as the mandible.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build/sample-data}
/usr/bin/python3 "$here/scripts/sample_data.py" "$out"
echo "Sample data in $out"
