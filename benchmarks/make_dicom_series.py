#!/usr/bin/python3
"""Writes the DICOM benchmark series once: 400 slices of 512 x 512 signed 16-bit samples,
uncompressed (explicit VR little endian), JPEG 2000 lossless (gdcmconv) and JPEG lossless
first-order prediction (dcmcjpeg). Usage: make_dicom_series.py FOLDER"""
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

out = sys.argv[1]
slices, size = 400, 512
for sub in ("raw", "j2k", "ljpeg"):
    os.makedirs(os.path.join(out, sub), exist_ok=True)
y, x = np.mgrid[0:size, 0:size]
ball = ((x - 256.0) ** 2 + (y - 256.0) ** 2)
rng = np.random.default_rng(3)


def write(i):
    name = "slice%03d.dcm" % i
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.3.4.%d" % i
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(name, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.PatientName, ds.SeriesInstanceUID = "CT", "Bench,Series", "1.2.3.4"
    ds.InstanceNumber, ds.ImagePositionPatient = i + 1, [0, 0, i * 0.3]
    ds.ImageOrientationPatient, ds.PixelSpacing = [1, 0, 0, 0, 1, 0], [0.3, 0.3]
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = size
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
    v = np.where(ball < (180 - abs(i - 200) / 3) ** 2, 1200.0, -1000.0) + rng.normal(0, 30, ball.shape)
    ds.PixelData = v.astype(np.int16).tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    raw = os.path.join(out, "raw", name)
    ds.save_as(raw, write_like_original=False)
    subprocess.run(["gdcmconv", "--j2k", raw, os.path.join(out, "j2k", name)], check=True)
    subprocess.run(["dcmcjpeg", "+e1", raw, os.path.join(out, "ljpeg", name)], check=True)


with ThreadPoolExecutor(os.cpu_count()) as pool:
    list(pool.map(write, range(slices)))
open(os.path.join(out, "complete"), "w").close()
