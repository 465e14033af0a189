#!/usr/bin/env python3
"""Reference set-up steps, written independently with numpy.

Reads JSON on stdin: {"limits": [deviation, angle], "teeth": [{"reference": 4 points, "axis": 2
points or null, "front": bool, "turn": [axis x, y, z, degrees], "centre": point, "shift": [x,
y, z]}]}. Every tooth moves from its place at stage 0 to its final place at stage 100 by turning
about the axis through its centre and shifting; at stage s it has turned and shifted s/100 of
the whole. Writes JSON: "matrices" (per tooth the 101 stage matrices, 16 column-major numbers
each) and "steps": the stages found by walking the candidates 1..99 against the last step kept,
keeping the candidate before the first one whose largest reference-point move exceeds the
deviation or whose axis plane turns by more than the angle; null when one percent is too much.
"""
import json
import math
import sys

import numpy as np


def stage_matrix(tooth, s):
    ax = np.asarray(tooth['turn'][:3], float)
    ax /= np.linalg.norm(ax)
    a = math.radians(tooth['turn'][3] * s / 100.0)
    k = np.array([[0, -ax[2], ax[1]], [ax[2], 0, -ax[0]], [-ax[1], ax[0], 0]])
    r = np.identity(3) + math.sin(a) * k + (1 - math.cos(a)) * k @ k
    c = np.asarray(tooth['centre'], float)
    m = np.identity(4)
    m[:3, :3] = r
    m[:3, 3] = c - r @ c + np.asarray(tooth['shift'], float) * s / 100.0
    return m


def place(m, p):
    return m[:3, :3] @ np.asarray(p, float) + m[:3, 3]


def plane_normal(tooth, m):
    a, b, r = place(m, tooth['axis'][0]), place(m, tooth['axis'][1]), place(m, tooth['reference'][0])
    n = np.cross(b - a, r - a)
    return n / np.linalg.norm(n)


def exceeds(teeth, mats, limits, a, b):
    move, cosine = 0.0, 1.0
    for tooth, m in zip(teeth, mats):
        count = 3 if tooth['front'] else 4
        for p in tooth['reference'][:count]:
            move = max(move, np.linalg.norm(place(m[a], p) - place(m[b], p)))
        if tooth['axis']:
            cosine = min(cosine, float(plane_normal(tooth, m[a]) @ plane_normal(tooth, m[b])))
    if move > limits[0]:
        return True
    return math.degrees(math.acos(max(-1.0, min(1.0, cosine)))) > limits[1]


def main():
    request = json.load(sys.stdin)
    teeth, limits = request['teeth'], request['limits']
    mats = [[stage_matrix(t, s) for s in range(101)] for t in teeth]
    steps, h = [0], 1
    while h < 100:
        if not exceeds(teeth, mats, limits, steps[-1], h):
            h += 1
        elif h == steps[-1] + 1:
            steps = None
            break
        else:
            steps.append(h - 1)
    if steps is not None and steps[-1] != 100:
        steps.append(100)
    out = {'matrices': [[list(m.T.reshape(16)) for m in tm] for tm in mats], 'steps': steps}
    json.dump(out, sys.stdout)


if __name__ == '__main__':
    main()
