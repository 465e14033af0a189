#!/usr/bin/env bash
# Writes sample data for a first look into a folder (default: build/sample-data): a CT phantom
# series of 40 axial slices of 128 x 128 (pydicom) and a jaw-sized closed mesh as binary STL
# (meshio). Open the series with: scripts/run.sh <folder>/ct/s000.dcm
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build/sample-data}
mkdir -p "$out/ct"
/usr/bin/python3 - "$out" <<'PY'
import sys, numpy as np, meshio
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
out = sys.argv[1]
size, count = 128, 40
y, x = np.mgrid[0:size, 0:size]
for k in range(count):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.9.7.%d" % k
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    path = "%s/ct/s%03d.dcm" % (out, k)
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.PatientName, ds.SeriesInstanceUID, ds.InstanceNumber = "CT", "Phantom,Sample", "1.2.826.0.1.3680043.9.7", k + 1
    ds.PatientBirthDate = "20000101"
    ds.ImagePositionPatient = [0.0, 0.0, 0.5 * k]
    ds.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
    ds.PixelSpacing, ds.SliceThickness = [0.5, 0.5], 0.5
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows, ds.Columns = size, size
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    # A soft-tissue cylinder with a bony horseshoe arch inside it.
    r = np.hypot(x - size / 2, y - size / 2)
    image = np.where(r < size * 0.45, 1000, 0)
    arch = (np.abs(r - size * 0.28) < 6) & (y > size / 2 - 10) & (abs(k - count / 2) < 8)
    image = np.where(arch, 3000, image).astype(np.uint16)
    ds.PixelData = image.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)
# A horseshoe of boxes as the jaw scan.
points, cells = [], []
for i in range(9):
    a = np.pi * i / 8
    cx, cy = 25 * np.cos(a), 25 * np.sin(a)
    base = len(points)
    for dx in (-3, 3):
        for dy in (-3, 3):
            for dz in (0, 8):
                points.append([cx + dx, cy + dy, dz])
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for q in quads:
        cells.append([base + q[0], base + q[1], base + q[2]])
        cells.append([base + q[0], base + q[2], base + q[3]])
meshio.write_points_cells(out + "/jaw.stl", np.array(points, float), [("triangle", np.array(cells))],
                          file_format="stl", binary=True)
print("Sample data in", out)
PY
