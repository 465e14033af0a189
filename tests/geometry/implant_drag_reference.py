#!/usr/bin/env python3
# Reference for drags of an implant's manipulator: each request gives the implant's world matrix
# before the drag (16 column-major numbers), the pivot, the drag's axis and its moves; the answer
# is the world matrix after the drag. "move": every move shifts the implant by the move's
# component along the axis. "rotate": every move turns the implant about the axis through the
# pivot by the given angle (degrees).
import json
import sys

import numpy as np


def rotation(axis, degrees):
    a = np.asarray(axis, dtype=float)
    a /= np.linalg.norm(a)
    t = np.radians(degrees)
    k = np.array([[0, -a[2], a[1]], [a[2], 0, -a[0]], [-a[1], a[0], 0]])
    return np.eye(3) + np.sin(t) * k + (1 - np.cos(t)) * (k @ k)


def answer(request):
    world = np.array(request["world"], dtype=float).reshape(4, 4).T
    axis = np.asarray(request["axis"], dtype=float)
    unit = axis / np.linalg.norm(axis)
    pivot = np.asarray(request["pivot"], dtype=float)
    step = np.eye(4)
    if request["kind"] == "move":
        shift = sum(np.dot(np.asarray(m, dtype=float), unit) for m in request["moves"]) * unit
        step[:3, 3] = shift
    else:
        r = rotation(unit, sum(request["moves"]))
        step[:3, :3] = r
        step[:3, 3] = pivot - r @ pivot
    return list((step @ world).T.reshape(16))


json.dump([answer(r) for r in json.load(sys.stdin)], sys.stdout)
