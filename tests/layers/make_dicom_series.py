#!/usr/bin/python3
"""Writes small DICOM series with pydicom and dcmtk, and what loading each must give.

Every case is a folder of files plus the file to open; the expected volume is an independent
numpy stacking of the series' own files as pydicom reads them back: slices sorted along the
slice normal (frames of a multi-frame file in file order), rescaled and clamped to the 16-bit
offset-binary range, then laid out so that the column index runs along +x, the row index along
+y and the layer index along -z of the patient axes, each volume axis taking the image axis
best aligned with it. OUTPUT/manifest.json lists the cases:
  name, open (file to open), ok, size [columns, rows, layers], voxel [x, y, z], raw (the expected
  samples, layer by layer, row by row, little-endian 16-bit), files (number of slices), texts.

Usage: make_dicom_series.py OUTPUT_FOLDER
"""
import json
import os
import shutil
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

OUT = sys.argv[1]
COLS, ROWS, SLICES = 32, 24, 20
rng = np.random.default_rng(7)
cases = []


def dataset(path, uid, instance, position, orientation, spacing, data, extra=None):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.3.%d.%d" % (abs(hash(uid)) % 1000, instance)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "CT"
    ds.PatientName = "Doe,Jane"
    ds.SeriesInstanceUID = uid
    ds.InstanceNumber = instance
    if position is not None:  # enhanced multi-frame files keep positions per frame only
        ds.ImagePositionPatient = [float(v) for v in position]
    ds.ImageOrientationPatient = [float(v) for v in orientation]
    ds.PixelSpacing = list(spacing)
    ds.SliceThickness = 0.7
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows, ds.Columns = data.shape[-2], data.shape[-1]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 16, 15
    ds.PixelRepresentation = 1 if data.dtype == np.int16 else 0
    for key, value in (extra or {}).items():
        setattr(ds, key, value)
    ds.PixelData = data.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def image(signed, high=False):
    """Asymmetric content: a ramp along columns and rows, noise, and a marked corner; high
    unsigned content runs from below 32768 to far above it."""
    y, x = np.mgrid[0:ROWS, 0:COLS]
    if high:
        v = 31000 + 900 * x + 60 * y + rng.integers(0, 50, (ROWS, COLS))
        v[0, 0] = 65535
        return v.astype(np.uint16)
    if signed:
        v = -1000 + 40 * x + 15 * y + rng.integers(-30, 30, (ROWS, COLS))
        v[0, 0] = -2000
        return v.astype(np.int16)
    v = 200 + 600 * x + 90 * y + rng.integers(0, 50, (ROWS, COLS))
    v[0, 0] = 0
    return v.astype(np.uint16)


def series(folder, uid, orientation, origin, step, count=SLICES, spacing=(0.5, 0.4), signed=True,
           names=None, instances=None, extra=None, first=0, high=False):
    os.makedirs(folder, exist_ok=True)
    files = []
    for i in range(count):
        name = names[i] if names else "s%03d.dcm" % (first + i)
        inst = instances[i] if instances else first + i + 1
        pos = np.array(origin, float) + np.array(step, float) * i
        dataset(os.path.join(folder, name), uid, inst, pos, orientation, spacing, image(signed, high), extra)
        files.append(os.path.join(folder, name))
    return files


def expected(name, files, open_name, multiframe=False, texts=None):
    """Reads the series back with pydicom and stacks it as the volume must hold it."""
    sl = [pydicom.dcmread(f) for f in files]
    ds0 = sl[0]
    row = np.array(ds0.ImageOrientationPatient[:3], float)
    col = np.array(ds0.ImageOrientationPatient[3:], float)
    normal = np.cross(row, col)

    def values(ds):
        a = ds.pixel_array.astype(np.float64)
        slope = float(getattr(ds, "RescaleSlope", 1.0)) or 1.0
        return np.clip(np.trunc(a * slope + float(getattr(ds, "RescaleIntercept", 0.0)) + 32768), 0, 65535)

    if multiframe:
        stack = values(ds0)
        pos = [np.array(g.PlanePositionSequence[0].ImagePositionPatient, float)
               for g in ds0.PerFrameFunctionalGroupsSequence]
        sdir = normal * np.sign(np.dot(pos[1] - pos[0], normal))
        gap = abs(np.dot(pos[1] - pos[0], normal))
    else:
        sl.sort(key=lambda d: np.dot(np.array(d.ImagePositionPatient, float), normal))
        stack = np.stack([values(d) for d in sl])
        sdir = normal
        gap = abs(np.dot(np.array(sl[1].ImagePositionPatient, float) - np.array(sl[0].ImagePositionPatient, float), normal))
    ps = [float(v) for v in ds0.PixelSpacing]
    # array axes 0 slices, 1 rows, 2 columns: their directions and spacings
    dirs = [sdir, col, row]
    sizes = [gap, ps[0], ps[1]]
    world = [np.array([0, 0, 1.0]), np.array([0, 1.0, 0]), np.array([1.0, 0, 0])]  # layer, row, column
    want = [-1, 1, 1]  # layer index runs along -z, row along +y, column along +x
    axes = []
    for w in world:
        best = max((a for a in range(3) if a not in axes), key=lambda a: abs(np.dot(dirs[a], w)))
        axes.append(best)
    vol = np.transpose(stack, axes)
    for k, (a, w) in enumerate(zip(axes, world)):
        if np.sign(np.dot(dirs[a], w)) != want[k]:
            vol = np.flip(vol, axis=k)
    vol = np.ascontiguousarray(vol).astype("<u2")
    raw = name + ".raw"
    vol.tofile(os.path.join(OUT, raw))
    cases.append(dict(name=name, open=os.path.relpath(open_name, OUT), ok=True,
                      size=[vol.shape[2], vol.shape[1], vol.shape[0]],
                      voxel=[sizes[axes[2]], sizes[axes[1]], sizes[axes[0]]], raw=raw,
                      files=1 if multiframe else len(files), texts=texts or []))


AXIAL = [1, 0, 0, 0, 1, 0]
CORONAL = [1, 0, 0, 0, 0, -1]
SAGITTAL = [0, 1, 0, 0, 0, -1]

# Axial, rising z; instance numbers run against the positions and the names are shuffled, so
# only the positions give the order. Rescale 2 / -3000 on unsigned data passes the top.
d = os.path.join(OUT, "axial_up")
order = rng.permutation(SLICES)
f = series(d, "1.1", AXIAL, (-8, -6, 10), (0, 0, 0.6), signed=False,
           names=["n%02d.dcm" % k for k in order], instances=[SLICES - i for i in range(SLICES)],
           extra=dict(RescaleSlope=2, RescaleIntercept=-3000, PatientBirthDate="19800102",
                      StudyDate="20240315", StudyTime="123456", KVP="90", XRayTubeCurrent=12,
                      ImageAndFluoroscopyAreaDoseProduct=12.5))
expected("axial_up", f, f[3], texts=["Doe", "Jane", "1980.01.02", "12:34:56", "2024.03.15", "12.5", "90", "12"])

# Unsigned samples on both sides of 32768 with the intercept that makes them signed values
# (-32768): every sample keeps its own value, none is lost at the top of the signed range.
d = os.path.join(OUT, "unsigned_high")
f = series(d, "1.10", AXIAL, (0, 0, 0), (0, 0, 0.5), count=6, signed=False, high=True,
           extra=dict(RescaleSlope=1, RescaleIntercept=-32768))
expected("unsigned_high", f, f[0])

# Axial, falling z, rewritten by dcmtk as implicit VR little endian with a rescale intercept.
d = os.path.join(OUT, "axial_down")
tmp = series(os.path.join(OUT, "tmp_down"), "1.2", AXIAL, (0, 0, 50), (0, 0, -0.5),
             extra=dict(RescaleSlope=1, RescaleIntercept=-1024, StudyTime="123456.78"))
os.makedirs(d, exist_ok=True)
f = []
for src in tmp:
    dst = os.path.join(d, os.path.basename(src))
    subprocess.run(["dcmconv", "+ti", src, dst], check=True)
    f.append(dst)
shutil.rmtree(os.path.join(OUT, "tmp_down"))
expected("axial_down", f, f[0], texts=["Doe", "Jane", "", "", "", "", "", ""])

# Coronal (slices along y) and sagittal (slices along -x), the latter with dcmodify-written
# positions: dcmtk changes the files pydicom made.
d = os.path.join(OUT, "coronal")
f = series(d, "1.3", CORONAL, (-8, 20, 6), (0, 0.8, 0))
expected("coronal", f, f[5])
d = os.path.join(OUT, "sagittal")
f = series(d, "1.4", SAGITTAL, (0, 0, 0), (0, 0, 0), spacing=(0.5, 0.5))
for i, path in enumerate(f):
    subprocess.run(["dcmodify", "-nb", "-m", "(0020,0032)=%g\\-6\\9" % (4 - 0.45 * i), path], check=True)
expected("sagittal", f, f[0])

# One multi-frame file with per-frame positions, falling z.
d = os.path.join(OUT, "multiframe")
os.makedirs(d, exist_ok=True)
frames = np.stack([image(True) for _ in range(SLICES)])
groups = []
for i in range(SLICES):
    g, p = Dataset(), Dataset()
    p.ImagePositionPatient = [-8.0, -6.0, 30.0 - 0.3 * i]
    g.PlanePositionSequence = pydicom.Sequence([p])
    groups.append(g)
src = os.path.join(OUT, "volume_pydicom.dcm")
dataset(src, "1.5", 1, None, AXIAL, (0.3, 0.3), frames,
        extra=dict(NumberOfFrames=SLICES, PerFrameFunctionalGroupsSequence=pydicom.Sequence(groups)))
# dcmtk writes the sequences with undefined length, in which the reader finds the positions.
mf = os.path.join(d, "volume.dcm")
subprocess.run(["dcmconv", "-e", src, mf], check=True)
expected("multiframe", [mf], mf, multiframe=True)

# Two series in one folder (and a third of another size); only the opened file's series loads.
d = os.path.join(OUT, "two_series")
f = series(d, "1.6", AXIAL, (0, 0, 0), (0, 0, 0.4), first=0)
series(d, "1.7", AXIAL, (0, 0, 0), (0, 0, 0.4), count=5, first=100)
old = (COLS, ROWS)
COLS, ROWS = 16, 16
series(d, "1.8", AXIAL, (0, 0, 0), (0, 0, 0.4), count=3, first=200)
COLS, ROWS = old
expected("two_series", f, f[2])

# A series with a scout of another orientation, a stray slice far beyond the last and a
# duplicate of slice 5 listed after it: each drops only itself.
d = os.path.join(OUT, "scout")
f = series(d, "1.9", AXIAL, (0, 0, 0), (0, 0, 0.5), first=1)
series(d, "1.9", CORONAL, (0, 30, 0), (0, 0, 0), count=1, first=0)
series(d, "1.9", AXIAL, (0, 0, 40), (0, 0, 0), count=1, first=90)
shutil.copy(f[5], os.path.join(d, "zz_duplicate.dcm"))
expected("scout", f, f[0])

with open(os.path.join(OUT, "manifest.json"), "w") as out:
    json.dump(cases, out, indent=1)
