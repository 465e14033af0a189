#!/usr/bin/env python3
# Reference for the set-up placement of a tooth mesh. Each request gives the tooth's four
# measurement points, its two axis points, whether it is an upper tooth, the mesh's object matrix
# and the two matrices "from" and "to" (16 column-major numbers each). The answer is
# inverse(F(from)) x F(to) x object matrix (16 column-major numbers), F(X) being the tooth's bracket
# frame carried through X:
# - the measurement points 0 and 1 are ordered against the vertical plane through points 2 and 3
#   (normal (p2 - p3) x (0, 0, 1) up to sign, see below): on one side the one of smaller signed
#   distance first; on both sides the one behind first for an upper tooth, else the one in front;
# - c = midpoint of the ordered points 0 and 1, b = unit(axis 0 - axis 1),
#   a = unit((axis 0 - axis 1) x (measurement 0 - measurement 1)) (points as given);
# - c, c + a, c + b are carried through X; a', b' are the unit differences to the carried c;
# - F = R x translation(-carried c), R having the rows unit(a' x b'), a', b'.
import json
import sys

import numpy as np

EPSILON = 2.0 ** -52


def unit(v):
    return v / np.linalg.norm(v)


def matrix(values):
    return np.array(values, dtype=float).reshape(4, 4).T


def carry(x, p):
    q = x @ np.append(p, 1.0)
    return q[:3] / q[3]


def signed_distance(p, on_plane, normal):
    return float(np.dot(p - on_plane, normal) / np.linalg.norm(normal))


def sorted_pair(points, upper):
    p0, p1, p2, p3 = points
    # The plane through p2, p3 and p3 + z: normal (r - p) x (q - p) with p = p2, q = p3, r = p3 + z.
    normal = np.cross(p3 + np.array([0.0, 0.0, 1.0]) - p2, p3 - p2)
    d0 = signed_distance(p0, p2, normal)
    d1 = signed_distance(p1, p2, normal)
    front0, front1 = d0 >= -EPSILON, d1 >= -EPSILON
    if front0 == front1:
        swap = d1 < d0
    else:
        swap = front0 if upper else not front0
    return (p1, p0) if swap else (p0, p1)


def frame(request, x):
    points = [np.array(p, dtype=float) for p in request["measurement"]]
    axis0, axis1 = (np.array(p, dtype=float) for p in request["axis"])
    first, second = sorted_pair(points, request["upper"])
    c = (first + second) / 2
    b = unit(axis0 - axis1)
    a = unit(np.cross(axis0 - axis1, points[0] - points[1]))
    carried = carry(x, c)
    a2 = unit(carry(x, c + a) - carried)
    b2 = unit(carry(x, c + b) - carried)
    rotation = np.eye(4)
    rotation[0, :3] = unit(np.cross(a2, b2))
    rotation[1, :3] = a2
    rotation[2, :3] = b2
    shift = np.eye(4)
    shift[:3, 3] = -carried
    return rotation @ shift


def answer(request):
    result = np.linalg.inv(frame(request, matrix(request["from"]))) @ frame(request, matrix(request["to"]))
    result = result @ matrix(request["object"])
    return list(result.T.reshape(16))


if __name__ == "__main__":
    json.dump([answer(r) for r in json.load(sys.stdin)], sys.stdout)
