#!/usr/bin/python3
"""The panoramic image and the cross-sections of a CT series computed with numpy alone, as the
reference for the volume's panoramic rendering.

Reads a JSON array of requests on standard input and writes one answer per request. The series
is read with pydicom and resampled in the patient's millimetres (x to the patient's left, y to
the back, z to the head), centred on the series' centre; values are Hounsfield units + 32768.

Request: folder (the series), kind ("image" or "slices"), points (the curve's control points,
patient millimetres, drawn on an axial slice), step (mm between cross-sections), thickness (the
slab across the curve, mm), scale (mm per pixel), size [w, h], offsets [ox, oy] (pixels),
window [low, high] (sample values), and for slices: columns, rows, current (first shown), depth
(the height z of the cross-sections' centres).

The curve lies in the axial plane through the series' centre: its control points are flattened
onto it and joined by cubic Bezier segments whose handles follow the neighbouring points (0.7
of the shorter side along the bisector), sampled at max(10, length / 5) points a segment. Every
`step` millimetres of arc the curve is cut; the chord between two cuts is one strip of the
panoramic image (columns along the chord, rows from the head down to the feet) and its midpoint
the centre of one cross-section (columns across the curve from the chord x head side, rows from
the head down). The slab of a strip leans half-way to its neighbours' so that the strips meet.

Kind "plane" renders one section instead: centre, u (column direction) and v (row direction),
patient millimetres, with scale, size, offsets, window and thickness (the slab along u x v).
Answer: grey (h x w values, row by row; -1 where no strip or cell is drawn or a sample of the
slab falls outside the series) and placements (centre and column direction of each strip or
cross-section, patient millimetres).
"""
import json
import os
import sys

import numpy as np
import pydicom


def read_series(folder):
    """The samples (slice, row, column) and the patient position of sample (0, 0, 0) and steps."""
    slices = [pydicom.dcmread(os.path.join(folder, name)) for name in sorted(os.listdir(folder))]
    slices.sort(key=lambda ds: float(ds.ImagePositionPatient[2]))
    volume = np.stack([ds.pixel_array * float(ds.RescaleSlope) + float(ds.RescaleIntercept) for ds in slices])
    volume = volume.astype(np.float64) + 32768.0
    first = np.array([float(v) for v in slices[0].ImagePositionPatient])
    dy, dx = (float(v) for v in slices[0].PixelSpacing)
    dz = float(slices[1].ImagePositionPatient[2]) - float(slices[0].ImagePositionPatient[2])
    steps = np.array([dx, dy, dz])
    centre = first + steps * (np.array(volume.shape[::-1]) - 1) / 2.0
    return volume, first - centre, steps


def sample(volume, origin, steps, points):
    """Trilinear values at patient points (..., 3); NaN outside the sample centres."""
    index = (points - origin) / steps  # column, row, slice
    n = np.array(volume.shape[::-1]) - 1
    inside = np.all((index >= 0) & (index <= n), axis=-1)
    index = np.clip(index, 0, n)
    low = np.minimum(np.floor(index).astype(int), np.maximum(n - 1, 0))
    f = index - low
    value = np.zeros(points.shape[:-1])
    for corner in range(8):
        o = np.array([(corner >> a) & 1 for a in range(3)])
        w = np.prod(np.where(o == 1, f, 1.0 - f), axis=-1)
        i = low + o
        value += w * volume[i[..., 2], i[..., 1], i[..., 0]]
    return np.where(inside, value, np.nan)


def unit(v):
    return v / np.linalg.norm(v)


def curve_samples(p):
    """The Bezier samples of each segment through the control points p (n x 3)."""
    segments = []
    n = len(p)
    for i in range(n - 1):
        prev, cur, nxt = p[max(i - 1, 0)], p[i], p[i + 1]
        after = p[i + 2] if i + 2 < n else nxt
        h0, h1 = np.zeros(3), np.zeros(3)
        if i != 0:
            d0, d1 = np.linalg.norm(prev - cur), np.linalg.norm(cur - nxt)
            h0 = unit(unit(prev - cur) + unit(cur - nxt)) * ((1 - d0 / (d0 + d1)) * d0 * -0.7)
        if i + 2 != n:
            e0, e1 = np.linalg.norm(nxt - cur), np.linalg.norm(after - nxt)
            h1 = unit(unit(nxt - cur) + unit(after - nxt)) * ((1 - e1 / (e0 + e1)) * e1 * -0.7)
        m = int(np.clip(np.linalg.norm(cur - nxt) / 5.0, 10.0, 1000.0))
        t = (np.arange(m) / (m - 1))[:, None]
        s = 1 - t
        segments.append(s ** 3 * cur + 3 * t * s * s * (cur + h0) + 3 * t * t * s * (nxt + h1) + t ** 3 * nxt)
    return segments


def cuts(segments, step):
    """The chords (K, B) between cuts every step of arc, the total arc and the last sample."""
    chords, arc, nxt = [], 0.0, step
    k = segments[0][0]
    for samples in segments:
        for previous, current in zip(samples[:-1], samples[1:]):
            s = np.linalg.norm(current - previous)
            while arc + s > nxt:
                b = previous + unit(current - previous) * (nxt - arc)
                chords.append((k, b))
                k = b
                nxt += step
            arc += s
    return chords, arc, nxt, segments[-1][-1]


def slab_offsets(length_in_voxels):
    """The number of slab samples (one a voxel, at most 20; a whole number of voxels counts whole
    though its length rounds short) and their positions in units of the slab (centred)."""
    k = max(1, int(min(20.0, length_in_voxels) + 1e-3))
    return k, (np.arange(k) - 0.5 * (k - 1)) / max(k - 1, 1)


def render(volume, origin, steps, centre, u, v, scale, size, offsets, slab_from, slab_to, window):
    """Grey values of a w x h picture (-1 where a slab sample leaves the series)."""
    w, h = size
    c = np.arange(w)[None, :, None]
    r = np.arange(h)[:, None, None]
    pos = centre + u * scale * (c + 0.5 - w / 2.0 - offsets[0]) + v * scale * (r + 0.5 - h / 2.0 - offsets[1])
    k, along = slab_offsets(np.linalg.norm(slab_from / steps))
    f = (np.arange(w) / (w - 1) if w > 1 else np.zeros(1))[None, :, None]
    slab = slab_from * (1 - f) + slab_to * f  # (1, w, 3)
    if k == 1:
        slab = slab * 0.0
    points = pos[:, :, None, :] + slab[:, :, None, :] * along[None, None, :, None]
    values = sample(volume, origin, steps, points)
    mean = np.trunc(values.mean(axis=-1))
    low, high = window
    grey = np.where(mean < low, 0, np.where(mean > high, 255, np.floor((mean - low) * 255 / (high - low))))
    return np.where(np.isnan(mean), -1, grey)


def answer(request):
    volume, origin, steps = read_series(request["folder"])
    if request["kind"] == "plane":
        centre, u, v = (np.array(request[key], float) for key in ("centre", "u", "v"))
        slab = unit(np.cross(u, v)) * request["thickness"]
        grey = render(volume, origin, steps, centre, u, v, request["scale"], request["size"], request["offsets"],
                      slab, slab, request["window"])
        return {"grey": grey.astype(int).ravel().tolist()}
    head = np.array([0.0, 0.0, 1.0])
    points = np.array(request["points"], float)
    points[:, 2] = 0.0  # flattened onto the axial plane through the series' centre
    segments = curve_samples(points)
    step, scale = request["step"], request["scale"]
    w, h = request["size"]
    ox, oy = request["offsets"]
    window = request["window"]
    chords, arc, nxt, last_sample = cuts(segments, step)
    grey = np.full((h, w), -1.0)
    placements = []
    if request["kind"] == "image":
        narrow = int(step / scale)
        x_start = int((w // 2 + ox) - (arc * 0.5) / scale)
        strips, exact, placed = [], 0.0, 0
        for k, b in chords:
            width = narrow + 1 if step / scale + exact - placed - narrow >= 1.0 else narrow
            if x_start + placed + width != 0:
                strips.append((unit(b - k), (k + b) * 0.5, x_start + placed, width))
            placed += width
            exact += step / scale
        remaining = arc - (nxt - step)
        if remaining >= 1.0:
            strips.append((strips[-1][0], (chords[-1][1] + last_sample) * 0.5, x_start + placed,
                           int(remaining / scale)))
        normals = [np.cross(s[0], head) for s in strips]  # horizontal, across each strip
        for i, (along, centre, x, width) in enumerate(strips):
            placements.append({"centre": centre.tolist(), "u": along.tolist()})
            if width <= 0:
                continue
            before = normals[i] if i == 0 else unit(normals[i - 1] + normals[i])
            after = unit(normals[i] + normals[i + 1]) if i + 1 < len(strips) else normals[i]
            strip = render(volume, origin, steps, centre, along, -head, scale, (width, h), (0, int(oy)),
                           before * request["thickness"], after * request["thickness"], window)
            left, right = max(x, 0), min(x + width, w)
            if left < right:
                grey[:, left:right] = strip[:, left - x:right - x]
    else:
        columns, rows = request["columns"], request["rows"]
        cw, ch = w // columns, h // rows
        depth = head * request["depth"]
        for n, (k, b) in enumerate(chords[request["current"]:columns * rows + request["current"]]):
            across = unit(np.cross(head, unit(b - k)))
            centre = (k + b) * 0.5 + depth
            placements.append({"centre": centre.tolist(), "u": across.tolist()})
            slab = np.cross(across, head) * request["thickness"]
            cell = render(volume, origin, steps, centre, across, -head, scale, (cw, ch), (ox, oy), slab, slab, window)
            x, y = cw * (n % columns), ch * (n // columns)
            grey[y:y + ch, x:x + cw] = cell
    return {"grey": grey.astype(int).ravel().tolist(), "placements": placements, "arc": arc}


def main():
    requests = json.load(sys.stdin)
    json.dump([answer(r) for r in requests], sys.stdout)


if __name__ == "__main__":
    main()
