#!/usr/bin/python3
"""Samples of the smooth arch curve through control points, computed with numpy.

Reads JSON on standard input: "points" (the control points). Every span between two points is a
cubic Bezier curve with end points P[i], P[i+1] and inner control points P[i] + C and P[i+1] + D:
  C (none at the first point): L1 = |P[i-1] - P[i]|, L2 = |P[i] - P[i+1]|,
     C = -0.7 L1 (1 - L1 / (L1 + L2)) unit(unit(P[i-1] - P[i]) + unit(P[i] - P[i+1]));
  D (none at the last point): L1 = |P[i+1] - P[i]|, L2 = |P[i+2] - P[i+1]|,
     D = -0.7 L2 (1 - L2 / (L1 + L2)) unit(unit(P[i+1] - P[i]) + unit(P[i+2] - P[i+1])).
A span is sampled at n = max(20, floor(|P[i] - P[i+1]| / 5)) parameters t = j / (n - 1); the
first sample of a span is not printed (it is the previous span's last). Prints one line
"x y z" per sample, then "length L" with the summed distance between consecutive samples.
"""
import json
import sys

import numpy as np


def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 0 else v


def curve_samples(points):
    """The samples of the curve through points, its first control point first."""
    p = np.array(points, dtype=float)
    samples = [p[0]]
    for i in range(len(p) - 1):
        c = np.zeros(3)
        if i > 0:
            l1, l2 = np.linalg.norm(p[i - 1] - p[i]), np.linalg.norm(p[i] - p[i + 1])
            c = -0.7 * l1 * (1 - l1 / (l1 + l2)) * unit(unit(p[i - 1] - p[i]) + unit(p[i] - p[i + 1]))
        d = np.zeros(3)
        if i + 2 < len(p):
            l1, l2 = np.linalg.norm(p[i + 1] - p[i]), np.linalg.norm(p[i + 2] - p[i + 1])
            d = -0.7 * l2 * (1 - l2 / (l1 + l2)) * unit(unit(p[i + 1] - p[i]) + unit(p[i + 2] - p[i + 1]))
        n = max(20, int(np.linalg.norm(p[i] - p[i + 1]) / 5))
        for t in np.arange(1, n) / (n - 1):
            u = 1 - t
            samples.append(u ** 3 * p[i] + 3 * t * u * u * (p[i] + c) + 3 * t * t * u * (p[i + 1] + d) + t ** 3 * p[i + 1])
    return np.array(samples)


def main():
    samples = curve_samples(json.load(sys.stdin)["points"])
    for s in samples[1:]:
        print("%.6f %.6f %.6f" % tuple(s))
    print("length %.6f" % np.sum(np.linalg.norm(np.diff(samples, axis=0), axis=1)))


if __name__ == "__main__":
    main()
