#!/usr/bin/python3
"""The measured teeth laid out along the smooth arch curve, computed with numpy by arc length.

Reads one JSON request on standard input: "points" (control points), "startA", "startB" (tooth
indices), "widths" (tooth index -> measured width; teeth not listed are not measured) and
"spacing" (tooth index -> [first addition, gap, second addition]). Side A runs from startA up its
quadrant along the curve from its middle towards its end, starting after startA's gap; side B
from startB along the reversed curve, starting right at the middle. Each tooth covers its first
addition, width and second addition; the next begins after its own gap. A tooth that does not end
on the curve ends its side. Prints {index: [farther boundary, nearer boundary]} ("farther" along
the curve from its first control point).
"""
import json
import sys

import numpy as np

from arch_curve_samples import curve_samples


def at(samples, cumulative, s):
    return np.array([np.interp(s, cumulative, samples[:, k]) for k in range(3)])


def side(samples, start, half, with_first_gap, widths, spacing, forward, out):
    cumulative = np.concatenate([[0.0], np.cumsum(np.linalg.norm(np.diff(samples, axis=0), axis=1))])
    teeth = [i for i in range(start, start - start % 8 + 8) if str(i) in widths]
    s = half
    for n, tooth in enumerate(teeth):
        first, gap, second = spacing.get(str(tooth), [0.0, 0.0, 0.0])
        if n > 0 or with_first_gap:
            s += gap
        begin, s = s, s + first + widths[str(tooth)] + second
        if s >= cumulative[-1]:
            return
        a, b = at(samples, cumulative, begin).tolist(), at(samples, cumulative, s).tolist()
        out[tooth] = [b, a] if forward else [a, b]


def layout(q):
    forward = curve_samples(q["points"])
    backward = curve_samples(q["points"][::-1])
    half = np.sum(np.linalg.norm(np.diff(forward, axis=0), axis=1)) / 2
    out = {}
    side(forward, q["startA"], half, True, q["widths"], q["spacing"], True, out)
    side(backward, q["startB"], half, False, q["widths"], q["spacing"], False, out)
    return out


if __name__ == "__main__":
    json.dump(layout(json.load(sys.stdin)), sys.stdout)
