#!/usr/bin/python3
"""Independent centre path of an airway measurement.

Reads a JSON object {"points": [[x, y, z], ...], "step": s} (argument 1) and prints a JSON object
with the path samples and their section-plane normals. Each piece between two control points is
a cubic Bezier curve evaluated by scipy (Bernstein polynomial); its handles follow the
neighbouring control points; samples lie every step along the polyline of the Bezier points.
"""
import json
import sys

import numpy as np
from scipy.interpolate import BPoly


def unit(v):
    length = np.linalg.norm(v)
    return v / length if length > 0 else v


def handle(before, at, after):
    a = np.linalg.norm(before - at)
    b = np.linalg.norm(at - after)
    return unit(unit(before - at) + unit(at - after)) * (-0.7 * a * (1.0 - a / (a + b)))


def path(points, step):
    n = len(points)
    samples, normals = [], []
    carry = 0.0
    for k in range(n):
        c = points[k]
        a = points[k - 1] if k > 0 else c
        b = points[min(k + 1, n - 1)]
        d = points[k + 2] if k + 2 < n else b
        h1 = handle(a, c, b) if k > 0 else np.zeros(3)
        if k + 2 < n:
            a2, b2 = np.linalg.norm(b - c), np.linalg.norm(d - b)
            h2 = unit(unit(b - c) + unit(d - b)) * (-0.7 * b2 * (1.0 - b2 / (a2 + b2)))
        else:
            h2 = np.zeros(3)
        m = max(10, int(np.linalg.norm(c - b) / 5.0))
        curve = BPoly(np.array([c, c + h1, b + h2, b])[:, None, :], [0.0, 1.0])
        bezier = curve(np.linspace(0.0, 1.0, m))
        for j in range(1, m):
            g, q = bezier[j - 1], bezier[j]
            u = unit(q - g)
            x = g - u * carry
            reach = np.dot(g - q, g - q)
            while np.dot(g - (x + u * step), g - (x + u * step)) < reach:
                x = x + u * step
                samples.append(x.tolist())
                normals.append(u.tolist())
            carry = np.linalg.norm(q - x)
    return samples, normals


with open(sys.argv[1]) as source:
    case = json.load(source)
points = [np.array(p, dtype=np.float32).astype(np.float64) for p in case["points"]]
samples, normals = path(points, np.float32(case["step"]).astype(np.float64))
print(json.dumps({"samples": samples, "normals": normals}))
