#!/usr/bin/env python3
# Reference for the set-up matrix of a tooth on the arch curves. Each request gives the tooth's
# four measurement points, two axis points, four reference points, whether it is an upper tooth
# and an incisor or canine, the jaw arch's matrix (16 column-major numbers), the tooth's two
# boundaries a and b on the arch curve, its two extensions, the prescription's raw angulation,
# torque and vertical shift and the tooth-position switch. The answer (16 column-major numbers):
#   base x Ry(s angulation) x Rx(s torque) x T(0, 0, s shift) x F,
# s = -1 for an upper tooth, Ry and T left out with the switch;
# base = T((a + b) / 2) x inverse(R(x, y)) with u the arch's up direction, d = unit(b - a),
#   x = u x d, y = d x x;
# F = R(n, z) x T(-origin), the tooth's own frame: z along its axis (crown end first for an upper
#   tooth), y along its ordered contact points (reversed for a lower tooth), n = z x y; with the
#   switch z becomes y x n and the origin is the middle of the contact points pushed outwards by
#   the extensions, else reference point 1 (incisors, canines) or the middle of points 1 and 2.
# R(p, q) has the rows unit(p x q), unit(p), unit(q).
import json
import sys

import numpy as np

from setup_placement_reference import matrix, sorted_pair, unit


def rows(p, q):
    r = np.eye(4)
    r[0, :3] = unit(np.cross(p, q))
    r[1, :3] = unit(p)
    r[2, :3] = unit(q)
    return r


def shift(v):
    t = np.eye(4)
    t[:3, 3] = v
    return t


def turn(axis, degrees):
    c, s = np.cos(np.radians(degrees)), np.sin(np.radians(degrees))
    r = np.eye(4)
    i, j = {"x": (1, 2), "y": (2, 0)}[axis]
    r[i, i], r[i, j], r[j, i], r[j, j] = c, -s, s, c
    return r


def tooth_frame(q):
    points = [np.array(p, dtype=float) for p in q["measurement"]]
    reference = [np.array(p, dtype=float) for p in q["reference"]]
    axis0, axis1 = (np.array(p, dtype=float) for p in q["axis"])
    upper, contact = q["upper"], q["switch"]
    s0, s1 = sorted_pair(points, upper)
    z = unit(axis0 - axis1) if upper else unit(axis1 - axis0)
    y = unit(s1 - s0) if upper else unit(s0 - s1)
    n = np.cross(z, y)
    if contact:
        x = unit(s1 - s0)
        origin = ((s0 - x * q["extensions"][0]) + (s1 + x * q["extensions"][1])) / 2
        z = np.cross(y, n)
    elif q["incisorOrCanine"]:
        origin = reference[1]
    else:
        origin = (reference[1] + reference[2]) / 2
    return rows(n, z) @ shift(-origin)


def answer(q):
    arch = matrix(q["arch"])
    up = unit((arch @ [0, 0, 1, 1])[:3] - (arch @ [0, 0, 0, 1])[:3])
    a, b = np.array(q["a"], dtype=float), np.array(q["b"], dtype=float)
    d = unit(b - a)
    x = np.cross(up, d)
    result = shift((a + b) / 2) @ rows(x, np.cross(d, x)).T
    sign = -1.0 if q["upper"] else 1.0
    if not q["switch"]:
        result = result @ turn("y", sign * q["angulation"])
    result = result @ turn("x", sign * q["torque"])
    if not q["switch"]:
        result = result @ shift([0.0, 0.0, sign * q["shift"]])
    result = result @ tooth_frame(q)
    return list(result.T.reshape(16))


json.dump([answer(q) for q in json.load(sys.stdin)], sys.stdout)
