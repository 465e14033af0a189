#!/usr/bin/python3
"""Writes one patient, four markers in it, as five DICOM series taken in different ways.

The patient is a box of 64 x 64 x 60 mm centred on the origin of the DICOM patient axes (x to
the patient's left, y to the back, z to the head). Four cubes of 8 mm stand in it, each of its
own value: one at the patient's right, front and top, one at the left, one at the back and one
at the feet. The rest holds faint noise, so that any shift or mirror of a picture shows.
Each series samples the same patient on its own grid (1 mm in the image plane, 2 mm between
slices), with the image orientation and patient position a scanner writes for:
  axial_hfs  head first, supine     axial_ffs  feet first, supine
  axial_hfp  head first, prone      coronal    coronal slices       sagittal   sagittal slices
OUTPUT/manifest.json lists the markers (name, centre in patient millimetres, half size, value,
the letters of the directions it lies in) and the series (name, the file to open, the files in
slice order with each slice's position).

Usage: make_orientation_series.py OUTPUT_FOLDER
"""
import json
import os
import sys

import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

OUT = sys.argv[1]
EXTENT = np.array([64.0, 64.0, 60.0])  # mm along the patient's x, y, z
PIXEL, GAP = 1.0, 2.0
HALF = 4.0
MARKERS = [
    dict(name="right-front-top", centre=[-20.0, -20.0, 18.0], value=1000, letters="RAH"),
    dict(name="left", centre=[20.0, 0.0, 0.0], value=2000, letters="L"),
    dict(name="back", centre=[0.0, 20.0, 0.0], value=3000, letters="P"),
    dict(name="feet", centre=[0.0, 0.0, -18.0], value=4000, letters="F"),
]
rng = np.random.default_rng(11)


def patient(points):
    """The patient's value at points (..., 3) in patient millimetres."""
    values = rng.integers(-200, 201, points.shape[:-1]).astype(np.int16)
    for m in MARKERS:
        inside = np.all(np.abs(points - np.array(m["centre"])) < HALF, axis=-1)
        values[inside] = m["value"]
    return values


ACQUISITIONS = [
    # name, row direction, column direction, patient position
    ("axial_hfs", (1, 0, 0), (0, 1, 0), "HFS"),
    ("axial_ffs", (-1, 0, 0), (0, 1, 0), "FFS"),
    ("axial_hfp", (-1, 0, 0), (0, -1, 0), "HFP"),
    ("coronal", (1, 0, 0), (0, 0, -1), "HFS"),
    ("sagittal", (0, 1, 0), (0, 0, -1), "HFS"),
]

series = []
for number, (name, row, column, position) in enumerate(ACQUISITIONS):
    row, column = np.array(row, float), np.array(column, float)
    normal = np.cross(row, column)
    columns = int(round(abs(row @ EXTENT) / PIXEL))
    rows = int(round(abs(column @ EXTENT) / PIXEL))
    slices = int(round(abs(normal @ EXTENT) / GAP))
    folder = os.path.join(OUT, name)
    os.makedirs(folder, exist_ok=True)
    uid = generate_uid()
    files = []
    for k in range(slices):
        # Pixel centres spread evenly about the origin in every direction.
        first = (-row * (columns - 1) / 2 * PIXEL - column * (rows - 1) / 2 * PIXEL
                 + normal * (k - (slices - 1) / 2) * GAP)
        r, c = np.mgrid[0:rows, 0:columns]
        points = first + r[..., None] * column * PIXEL + c[..., None] * row * PIXEL
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        path = os.path.join(folder, "s%03d.dcm" % k)
        ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.Modality = "CT"
        ds.PatientName = "Orientation^Marker"
        ds.PatientPosition = position
        ds.SeriesInstanceUID = uid
        ds.SeriesNumber = number + 1
        ds.InstanceNumber = k + 1
        ds.ImagePositionPatient = [float(v) for v in first]
        ds.ImageOrientationPatient = [float(v) for v in np.concatenate([row, column])]
        ds.PixelSpacing = [PIXEL, PIXEL]
        ds.SliceThickness = GAP
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.Rows, ds.Columns = rows, columns
        ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 16, 15
        ds.PixelRepresentation = 1
        ds.RescaleIntercept, ds.RescaleSlope = 0, 1
        ds.PixelData = patient(points).tobytes()
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.save_as(path, write_like_original=False)
        files.append(dict(file=os.path.relpath(path, OUT), position=[float(v) for v in first]))
    series.append(dict(name=name, open=files[len(files) // 2]["file"], slices=files,
                       size=[columns, rows, slices]))

json.dump(dict(markers=MARKERS, half=HALF, series=series), open(os.path.join(OUT, "manifest.json"), "w"),
          indent=1)
