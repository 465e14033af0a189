#!/usr/bin/python3
"""The grey projection picture of a volume, computed with numpy, for the study's projection tests.

usage: projection_picture.py VOLUME.raw WIDTH HEIGHT LAYERS average|maximum
VOLUME.raw holds LAYERS x HEIGHT x WIDTH little-endian unsigned 16-bit samples, layer by layer,
row by row. The projection runs along the columns (the volume's x axis): picture row = layer,
picture column = volume row. The projected values are windowed between their own minimum and
maximum to grey 0..255 in integer arithmetic ((v - min) x 255 / (max - min)).
Prints {"width": w, "height": h, "grey": [row by row]} as JSON.
"""
import json
import sys

import numpy as np


def main():
    path, width, height, layers, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    volume = np.fromfile(path, dtype="<u2").reshape(layers, height, width).astype(np.int64)
    if kind == "average":
        projected = volume.sum(axis=2) // width
    else:
        projected = volume.max(axis=2)
    low, high = int(projected.min()), int(projected.max())
    span = high - low if high != low else 1
    grey = (projected - low) * 255 // span
    print(json.dumps({"width": int(grey.shape[1]), "height": int(grey.shape[0]),
                      "grey": [int(v) for v in grey.flatten()]}))


main()
