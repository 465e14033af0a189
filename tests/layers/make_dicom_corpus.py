#!/usr/bin/python3
"""Builds the DICOM test corpus of LayersTest into a folder with real tools.

dcmtk (img2dcm, dcmconv, dcmcjpeg, dcmdjpeg), gdcm (gdcmconv), OpenJPEG (opj_compress) and
pydicom make the files; dcmtk's and gdcm's own decoders give the reference samples. The folder
receives the DICOM files, raw reference samples (little-endian 16-bit words as the decoders
wrote them) and manifest.json, which lists every case:
  file, mode ("decode" or "refuse"), rows, columns, frames, bits (bits stored of the data),
  signed, references (raw files that must match), logs (lines a refused file must log),
  spacing (the Pixel Spacing the reader must find).

Usage: make_dicom_corpus.py OUTPUT_FOLDER
"""
import json
import os
import struct
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.encaps import encapsulate, generate_pixel_data_frame
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian

OUT = sys.argv[1]
SIZE = 64
cases = []


def path(name):
    return os.path.join(OUT, name)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def image(bits, signed, frames=1, seed=1):
    """Smooth data with noise: compressible, covering the whole range of the precision."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    lo, hi = (-(1 << (bits - 1)), (1 << (bits - 1)) - 1) if signed else (0, (1 << bits) - 1)
    out = []
    for f in range(frames):
        base = (np.sin(x / 7.0 + f) + np.cos(y / 5.0)) * 0.25 + 0.5
        v = lo + base * (hi - lo) + rng.integers(-40, 40, size=base.shape)
        v[0, 0], v[-1, -1] = lo, hi
        out.append(np.clip(v, lo, hi).astype(np.int32))
    return np.stack(out)


def native(name, bits, signed, frames=1, seed=1, extra=None):
    """Explicit VR little-endian file of 16-bit words holding `bits` significant bits."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.3.4.5.6.7.%d" % seed
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path(name), {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "CT"
    ds.PatientName = "Doe,Jane"
    ds.SeriesInstanceUID = "1.2.3.4.5.6"
    ds.InstanceNumber = seed
    ds.ImagePositionPatient = [0.5, -1.25, 10.0 + seed]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.PixelSpacing = [0.25, 0.3]
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = SIZE
    ds.Columns = SIZE
    ds.BitsAllocated = 16
    ds.BitsStored = bits
    ds.HighBit = bits - 1
    ds.PixelRepresentation = 1 if signed else 0
    if frames > 1:
        ds.NumberOfFrames = frames
    for key, value in (extra or {}).items():
        setattr(ds, key, value)
    data = image(bits, signed, frames, seed)
    ds.PixelData = (data.astype(np.int16) if signed else data.astype(np.uint16)).tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path(name), write_like_original=False)
    return data


def pixel_bytes(name):
    return pydicom.dcmread(path(name)).PixelData


def references(name, dcmtk=True):
    """Raw samples from dcmtk's and gdcm's own decoders (uncompressed output files)."""
    refs = []
    if dcmtk:
        run("dcmdjpeg", path(name), path(name + ".dcmtk.dcm"))
        with open(path(name + ".dcmtk.raw"), "wb") as f:
            f.write(pixel_bytes(name + ".dcmtk.dcm"))
        refs.append(name + ".dcmtk.raw")
    run("gdcmconv", "--raw", path(name), path(name + ".gdcm.dcm"))
    with open(path(name + ".gdcm.raw"), "wb") as f:
        f.write(pixel_bytes(name + ".gdcm.dcm"))
    refs.append(name + ".gdcm.raw")
    return refs


def add(name, mode, bits=16, signed=False, frames=1, refs=(), logs=(), from_file=True,
        spacing=(0.25, 0.3)):
    if mode == "decode" and from_file:
        # The encoder may change the pixel format (lossy JPEG stores unsigned data): the file
        # itself says how its samples are to be read.
        ds = pydicom.dcmread(path(name), stop_before_pixels=True)
        bits, signed = int(ds.BitsStored), int(ds.PixelRepresentation) == 1
    cases.append(dict(file=name, mode=mode, rows=SIZE, columns=SIZE, frames=frames, bits=bits,
                      signed=signed, references=list(refs), logs=list(logs), spacing=list(spacing)))


def write_source_raw(name, data, signed):
    with open(path(name), "wb") as f:
        f.write((data.astype(np.int16) if signed else data.astype(np.uint16)).tobytes())
    return name


# Native data: explicit and implicit VR, signed and unsigned, multi-frame, 8-bit from a bitmap.
d = native("native16s.dcm", 16, True)
add("native16s.dcm", "decode", 16, True, refs=[write_source_raw("native16s.src.raw", d, True)]
    + references("native16s.dcm", dcmtk=False))
run("dcmconv", "+ti", path("native16s.dcm"), path("native16s_implicit.dcm"))
add("native16s_implicit.dcm", "decode", 16, True, refs=["native16s.src.raw"])
d = native("native16u.dcm", 16, False, seed=2)
add("native16u.dcm", "decode", 16, False, refs=[write_source_raw("native16u.src.raw", d, False)])
d = native("native12s.dcm", 12, True, seed=3)
add("native12s.dcm", "decode", 12, True, refs=[write_source_raw("native12s.src.raw", d, True)])
d = native("native12u.dcm", 12, False, frames=3, seed=4)
add("native12u.dcm", "decode", 12, False, frames=3,
    refs=[write_source_raw("native12u.src.raw", d, False)])

bmp = image(8, False, seed=5)[0].astype(np.uint8)
with open(path("grey8.bmp"), "wb") as f:
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    rows = b"".join(bmp[r].tobytes() for r in range(SIZE - 1, -1, -1))
    header_size = 14 + 40 + len(palette)
    f.write(b"BM" + struct.pack("<IHHI", header_size + len(rows), 0, 0, header_size))
    f.write(struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(rows), 2835, 2835, 256, 0))
    f.write(palette + rows)
run("img2dcm", "-i", "BMP", path("grey8.bmp"), path("native8.dcm"))
with open(path("native8.src.raw"), "wb") as f:
    f.write(bmp.astype(np.uint16).tobytes())
add("native8.dcm", "decode", 8, False, refs=["native8.src.raw"], spacing=[0, 0])

# JPEG extended 12-bit (lossy): the IJG 12-bit decoder, compared with dcmtk and gdcm.
run("dcmcjpeg", "+ee", path("native12s.dcm"), path("jpeg_ext12.dcm"))
add("jpeg_ext12.dcm", "decode", 12, True, refs=references("jpeg_ext12.dcm"))
# Progressive JPEG has its own (retired) syntax, which the reader does not take.
run("dcmcjpeg", "+ep", path("native12s.dcm"), path("jpeg_prog12.dcm"))
add("jpeg_prog12.dcm", "refuse",
    logs=["Not found endianism tag - set default endianism", "ReadRawPixelData - read error (1)"])

# JPEG lossless, first-order prediction: the program's own decoder, with point transforms and
# a multi-frame file with a Basic Offset Table.
for name, src, pt in (("jpeg_sv1_16s.dcm", "native16s.dcm", 0), ("jpeg_sv1_12s_pt2.dcm", "native12s.dcm", 2),
                      ("jpeg_sv1_16u_pt3.dcm", "native16u.dcm", 3), ("jpeg_sv1_12u_3frames.dcm", "native12u.dcm", 0)):
    run("dcmcjpeg", "+e1", "+pt", str(pt), path(src), path(name))
    frames = 3 if "3frames" in name else 1
    ref = [c for c in cases if c["file"] == src][0]
    add(name, "decode", ref["bits"], ref["signed"], frames=frames, refs=references(name))

# JPEG 2000 through OpenJPEG: lossless and lossy codestreams made by gdcm, and a JP2 file.
run("gdcmconv", "--j2k", path("native16s.dcm"), path("j2k_lossless.dcm"))
add("j2k_lossless.dcm", "decode", 16, True, refs=["native16s.src.raw"] + references("j2k_lossless.dcm", dcmtk=False))
run("gdcmconv", "--j2k", "--lossy", "-q", "30", path("native12u.dcm"), path("j2k_lossy.dcm"))
add("j2k_lossy.dcm", "decode", 12, False, frames=3, refs=references("j2k_lossy.dcm", dcmtk=False))

pgm = image(12, False, seed=6)[0].astype(np.uint16)
with open(path("jp2src.pgm"), "wb") as f:
    f.write(b"P5\n%d %d\n4095\n" % (SIZE, SIZE) + pgm.astype(">u2").tobytes())
run("opj_compress", "-i", path("jp2src.pgm"), "-o", path("frame.jp2"))
ds = pydicom.dcmread(path("native12s.dcm"))
ds.PixelRepresentation = 0
with open(path("frame.jp2"), "rb") as f:
    ds.PixelData = encapsulate([f.read()])
ds["PixelData"].VR = "OB"
ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.90"
ds.is_implicit_VR = False
ds.save_as(path("jp2_item.dcm"), write_like_original=False)
with open(path("jp2src.raw"), "wb") as f:
    f.write(pgm.tobytes())
add("jp2_item.dcm", "decode", 12, False, refs=["jp2src.raw"])

# Odd but valid files: undefined-length sequences (nested) that carry table elements, an AT
# element, an implicit VR data set and a file without preamble.
item = Dataset()
item.PixelSpacing = [0.75, 0.5]
inner = Dataset()
inner.CodeValue = "X"
item.ReferencedImageSequence = pydicom.Sequence([inner])
d = native("odd_seq_defined.dcm", 16, True, seed=7, extra=dict(
    FrameIncrementPointer=0x00181063, SharedFunctionalGroupsSequence=pydicom.Sequence([item])))
ds = pydicom.dcmread(path("odd_seq_defined.dcm"))
del ds[0x00280030]
ds.save_as(path("odd_seq_defined.dcm"), write_like_original=False)
add("odd_seq_defined.dcm", "decode", refs=[write_source_raw("odd_seq.src.raw", d, True)], spacing=[0, 0])
run("dcmconv", "-e", path("odd_seq_defined.dcm"), path("odd_seq_undefined.dcm"))
add("odd_seq_undefined.dcm", "decode", refs=["odd_seq.src.raw"], spacing=[0.75, 0.5])
run("dcmconv", "-e", "+ti", path("odd_seq_defined.dcm"), path("odd_seq_implicit.dcm"))
add("odd_seq_implicit.dcm", "decode", refs=["odd_seq.src.raw"], spacing=[0.75, 0.5])
with open(path("native16s.dcm"), "rb") as f:
    whole = f.read()
with open(path("no_preamble.dcm"), "wb") as f:
    f.write(whole[128:])
add("no_preamble.dcm", "decode", 16, True, refs=["native16s.src.raw"], from_file=False)

# Refused: big endian, 8-bit baseline JPEG, the general lossless syntax (any predictor).
run("dcmconv", "+tb", path("native16s.dcm"), path("big_endian.dcm"))
add("big_endian.dcm", "refuse", logs=["EXPLICIT_BIG_ENDIAN - found"])
run("dcmcjpeg", "+eb", path("native8.dcm"), path("jpeg_baseline8.dcm"))
add("jpeg_baseline8.dcm", "refuse",
    logs=["DicomLoader::ReadPixelData unsupported bits stored (8) or length for dicom type (2)"])
for sv in range(1, 8):
    for pt in (0, 2):
        name = "jpeg_lossless_sv%d_pt%d.dcm" % (sv, pt)
        run("dcmcjpeg", "+el", "+sv", str(sv), "+pt", str(pt), path("native16s.dcm"), path(name))
        add(name, "refuse", 16, True, refs=references(name),
            logs=["Not found endianism tag - set default endianism", "ReadRawPixelData - read error (1)"])
        # The bare stream, for the decoder's own test against dcmtk's decoding.
        ds = pydicom.dcmread(path(name))
        with open(path(name + ".jpg"), "wb") as f:
            f.write(next(generate_pixel_data_frame(ds.PixelData)))

with open(path("manifest.json"), "w") as f:
    json.dump(cases, f, indent=1)
