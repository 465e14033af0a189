#!/usr/bin/env python3
"""Reference camera arithmetic of the 3D view, written independently with numpy.

Reads a JSON list of requests on stdin and writes a JSON list of answers (matrices as 16
column-major numbers, points as three numbers). Rotations use the general axis-angle formula of
glRotate with the axes exactly as the view directions name them.
"""
import json
import sys

import numpy as np


def rotate(angle_deg, axis):
    a = np.radians(angle_deg)
    x, y, z = np.asarray(axis, float) / np.linalg.norm(axis)
    c, s = np.cos(a), np.sin(a)
    r = np.identity(4)
    r[:3, :3] = [[x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s],
                 [y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s],
                 [x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c]]
    return r


def translate(x, y, z):
    t = np.identity(4)
    t[:3, 3] = [x, y, z]
    return t


def scale(x, y, z):
    return np.diag([x, y, z, 1.0])


def ortho(l, r, b, t, n, f):
    m = np.identity(4)
    m[0, 0], m[1, 1], m[2, 2] = 2 / (r - l), 2 / (t - b), -2 / (f - n)
    m[:3, 3] = [-(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n)]
    return m


VIEWS = {
    0: lambda t: [(90, (-1, 0, 0)), (180, (0, 0, -1))],
    1: lambda t: [(90, (-1, 0, 0))],
    2: lambda t: [(90, (-1, 0, 0)), (90, (0, 0, -1)), (-t, (0, 0, 1))],
    3: lambda t: [(90, (-1, 0, 0)), (-90, (0, 0, -1)), (t, (0, 0, 1))],
    4: lambda t: [(180, (-1, 0, 0)), (180, (0, 0, -1))],
    5: lambda t: [(180, (0, 0, -1))],
    6: lambda t: [(110, (-1, 0, 0)), (-120, (0, 0, -1))],
}


def fixed_view(view, tilt):
    m = np.identity(4)
    for angle, axis in VIEWS.get(view, lambda t: [])(tilt):
        m = m @ rotate(angle, axis)
    return m


def from_gl(values):
    return np.asarray(values, float).reshape(4, 4).T


def to_gl(m):
    return [float(v) for v in m.T.reshape(16)]


def view_matrix(cam, width, height, with_rotation=True, with_zoom=True, with_pan=True):
    a = width / height
    m = ortho(-a, a, -1, 1, 1, 50) @ scale(1, 1, -1) @ translate(0, 0, 10) @ scale(0.05, 0.05, 0.05)
    if with_zoom:
        m = m @ scale(cam["zoom"], cam["zoom"], cam["zoom"])
    if with_pan:
        m = m @ translate(*cam["pan"])
    if with_rotation:
        m = m @ from_gl(cam["rotation"])
    return m


def apply(m, p):
    v = m @ np.append(np.asarray(p, float), 1.0)
    return v[:3] / v[3]


def fit(cam, width, height, box_min, box_max):
    cam = dict(cam, zoom=0.1)
    corners = [[(box_max if i & 1 else box_min)[0], (box_max if i & 2 else box_min)[1],
                (box_max if i & 4 else box_min)[2]] for i in range(8)]
    while True:
        m = view_matrix(cam, width, height)
        seen = np.array([apply(m, c) for c in corners])
        lo, hi = seen.min(axis=0), seen.max(axis=0)
        if hi[0] - lo[0] > 2 or hi[1] - lo[1] > 2:
            break
        cam["zoom"] = round(cam["zoom"] + 0.05, 10)
    c = (lo + hi) / 2
    minv = np.linalg.inv(view_matrix(cam, width, height, with_rotation=False))
    z0 = apply(m, [0, 0, 0])[2]
    pan = np.asarray(cam["pan"], float) + apply(minv, [0, 0, z0]) - apply(minv, [c[0], c[1], z0])
    return {"zoom": max(cam["zoom"] - 0.05, 0.1), "pan": [float(v) for v in pan]}


def project(cam, width, height, point):
    """Pixel (x, y) of a scene point and its normalised position."""
    n = apply(view_matrix(cam, width, height), point)
    return {"normalized": [float(n[0]), float(n[1])],
            "pixel": [float(width / 2 + n[0] * width / 2), float(height / 2 - n[1] * height / 2)]}


def answer(req):
    kind = req["kind"]
    if kind == "fixed":
        return to_gl(fixed_view(req["view"], req["tilt"]))
    if kind == "view":
        return to_gl(view_matrix(req["camera"], req["width"], req["height"], *req["parts"]))
    if kind == "fit":
        return fit(req["camera"], req["width"], req["height"], req["min"], req["max"])
    if kind == "project":
        return project(req["camera"], req["width"], req["height"], req["point"])
    if kind == "euler":  # R = first x second x third x rotation, each (angle, axis)
        m = np.identity(4)
        for angle, axis in req["steps"]:
            m = m @ rotate(angle, axis)
        return to_gl(m @ from_gl(req["rotation"]))
    raise ValueError(kind)


json.dump([answer(r) for r in json.load(sys.stdin)], sys.stdout)
