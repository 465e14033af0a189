#!/usr/bin/python3
"""Independent values of the measurement kinds, computed with numpy.

Reads a JSON list of cases (argument 1) and prints a JSON list with one value per case. Points
are stored in float32 as the program stores them; each is placed by its 4x4 world matrix (column
major, as the program keeps matrices) in float64 and rounded to float32, as the program does.
"""
import json
import sys

import numpy as np


def world(point, matrix):
    m = np.array(matrix, dtype=np.float64).reshape(4, 4).T  # column-major storage
    p = np.append(np.array(point, dtype=np.float32).astype(np.float64), 1.0)
    r = m @ p
    return (r[:3] / r[3]).astype(np.float32).astype(np.float64)


def plane_through(a, b, c):
    a, b, c = (np.array(p, dtype=np.float32).astype(np.float64) for p in (a, b, c))
    n = np.cross(c - a, b - a)
    return n, -np.dot(n, a)


def foot(p, plane):
    n, d = plane
    return (p - n * (np.dot(n, p) + d) / np.dot(n, n)).astype(np.float32).astype(np.float64)


def placed(case):
    points = [world(p, case["matrices"][i]) for i, p in enumerate(case["points"])]
    if case.get("plane"):
        plane = plane_through(*case["plane"])
        points = [foot(p, plane) for p in points]
    return points


def angle(a, b, c):
    u, v = a - b, c - b
    u = u / np.linalg.norm(u)
    v = v / np.linalg.norm(v)
    return float(np.degrees(np.arccos(np.clip(np.dot(u, v), -1.0, 1.0))))


def reference(case):
    scene = np.array(case["scene"], dtype=np.float64).reshape(4, 4).T
    inverse = np.linalg.inv(scene)
    obj = np.array(case["matrices"][0], dtype=np.float64).reshape(4, 4).T
    p = np.append(np.array(case["points"][0], dtype=np.float32).astype(np.float64), 1.0)
    c = inverse @ (obj @ p)
    c2 = inverse @ p
    d = c - c2
    return [-c[0], c[2], -c[1], -d[0], d[2], -d[1]]


def unit(v):
    return v / np.linalg.norm(v)


def world_plane(points):
    """The plane through three world points, as the program's reference planes store it."""
    return plane_through(*points)


def value(case):
    kind = case["kind"]
    if kind == "point_to_line":
        p0, p1, p2 = placed(case)
        u = p1 - p0
        f = p0 + u * np.dot(p2 - p0, u) / np.dot(u, u)
        return float(np.linalg.norm(p2 - f))
    if kind in ("overbite", "overjet"):
        p = placed(case)
        n = np.array([0.0, 0.0, 1.0]) if kind == "overbite" else np.array([0.0, 1.0, 0.0])
        return float(abs(np.dot(n, p[2] - p[1])))
    if kind == "point_to_plane":
        p = placed(case)[0]
        n, d = world_plane(case["planeA"])
        return float(abs(np.dot(n, p) + d) / np.linalg.norm(n))
    if kind == "plane_to_plane":
        na, _ = world_plane(case["planeA"])
        nb, _ = world_plane(case["planeB"])
        degrees = float(np.degrees(np.arccos(np.clip(np.dot(unit(na), unit(nb)), -1.0, 1.0))))
        return 180.0 - degrees if degrees > 90.0 else degrees
    if kind == "reference":
        return reference(case)
    p = placed(case)
    if kind == "distance":
        return float(np.linalg.norm(p[1] - p[0]))
    if kind == "angle":
        return angle(p[0], p[1], p[2])
    if kind == "polyline":
        return float(sum(np.linalg.norm(p[i + 1] - p[i]) for i in range(len(p) - 1)))
    raise ValueError(kind)


with open(sys.argv[1]) as source:
    cases = json.load(source)
print(json.dumps([value(c) for c in cases]))
