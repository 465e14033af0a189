"""Compares a rendered maximum-intensity projection with numpy's maximum over the layers.

Usage: mip_reference.py PHANTOM.raw W H N VX VY LOW HIGH SHOT.rgb SIZE NDC_PER_MM TOLERANCE

The phantom is N layers of H rows of W little-endian uint16 samples (layer 0 first, row 0
first). The volume convention: column = W/2 - x/vx, row = y/vy + H/2. The shot is SIZE x SIZE
RGB bytes, top row first, of an orthographic view down z with NDC = NDC_PER_MM * mm. Expected
grey = 255 * (max over layers - LOW) / (HIGH - LOW). Pixels whose voxel and its eight in-plane
neighbours all have the same maximum are compared (edges are blended by the texture filter);
pixels outside the volume must be black. Prints "compared N max_difference D outside_max O" and
exits 1 when D or O exceeds TOLERANCE or fewer than half of the inner pixels were compared.
"""

import sys

import numpy as np


def main():
    (raw, w, h, n, vx, vy, low, high, shot, size, ndc_per_mm, tolerance) = sys.argv[1:13]
    w, h, n, size = int(w), int(h), int(n), int(size)
    vx, vy, ndc_per_mm = float(vx), float(vy), float(ndc_per_mm)
    low, high, tolerance = float(low), float(high), float(tolerance)

    volume = np.fromfile(raw, dtype="<u2").reshape(n, h, w).astype(np.float64)
    mip = volume.max(axis=0)
    expected = np.clip((mip - low) / (high - low), 0.0, 1.0) * 255.0
    image = np.fromfile(shot, dtype=np.uint8).reshape(size, size, 3).astype(np.float64)
    grey = image.max(axis=2)

    centres = (np.arange(size) + 0.5) * 2.0 / size - 1.0
    x_mm = centres / ndc_per_mm
    y_mm = -centres / ndc_per_mm  # image rows run downwards
    columns = w / 2.0 - x_mm / vx
    rows = y_mm[:, None] / vy + h / 2.0
    col = np.floor(columns).astype(int)[None, :].repeat(size, axis=0)
    row = np.floor(rows).astype(int).repeat(size, axis=1)

    inside = (col >= 0) & (col < w) & (row >= 0) & (row < h)
    inner = (col >= 1) & (col < w - 1) & (row >= 1) & (row < h - 1)
    compared = np.zeros_like(inner)
    cc, rr = np.clip(col, 1, w - 2), np.clip(row, 1, h - 2)
    uniform = np.ones_like(inner)
    for dr in (-1, 0, 1):
        for dc in (-1, 0, 1):
            uniform &= mip[rr + dr, cc + dc] == mip[rr, cc]
    compared = inner & uniform

    difference = np.abs(grey - expected[rr, cc])[compared]
    max_difference = difference.max() if difference.size else 255.0
    outside_max = grey[~inside].max() if (~inside).any() else 0.0
    print("compared %d max_difference %.1f outside_max %.1f" % (compared.sum(), max_difference, outside_max))
    ok = max_difference <= tolerance and outside_max <= tolerance and compared.sum() * 2 >= inner.sum()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
