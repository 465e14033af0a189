#!/usr/bin/python3
"""Teeth of a Fiorelli arch laid out along its two curves, computed with numpy.

Reads a JSON array of requests on standard input, each with "upper" and "lower" (the curves),
"lists" (the four tooth-point lists: quadrants 1, 2, 4, 3, two points per tooth) and "spacing"
(tooth index -> [first extension, offset, second extension]). Each curve is measured by its
cumulative arc length s. The first real tooth of quadrant 1 (4) is projected onto the curve:
among the segments whose span holds the foot of its perpendicular, the one whose later end is
nearest to the point (the earlier segment on a tie). From there the teeth of that quadrant run
towards s = 0: each starts its offset further on and ends its length (pair length plus both
extensions) after its start. Quadrant 2 (3) projects the first tooth's start the same way (the
segment whose earlier end is nearest, the later one on a tie) and runs towards the curve's end.
A missing tooth (pair shorter than 0.01) gives two zero points; leaving the curve ends the side.
Prints one JSON array of answers, each the four position lists.
"""
import json
import sys

import numpy as np


def layout(curve, teeth, base, spacing, backward, anchor):
    cumulative = np.concatenate([[0.0], np.cumsum(np.linalg.norm(np.diff(curve, axis=0), axis=1))])
    total = cumulative[-1]

    def at(s):
        return [float(np.interp(s, cumulative, curve[:, k])) for k in range(3)]

    def project(p):
        best, where = None, None
        for j in range(len(curve) - 1):
            a, b = curve[j], curve[j + 1]
            length = np.linalg.norm(b - a)
            if length == 0:
                continue
            t = np.dot(p - a, (b - a) / length)
            if t < -1e-9 or t > length + 1e-9:
                continue
            near = np.linalg.norm(p - (b if backward else a))
            if best is None or near < best or (near == best and not backward):
                best, where = near, cumulative[j] + t
        return where

    out = []
    s = None
    for k in range(len(teeth) // 2):
        p, q = np.array(teeth[2 * k]), np.array(teeth[2 * k + 1])
        if np.linalg.norm(p - q) < 0.01:
            out += [[0, 0, 0], [0, 0, 0]]
            continue
        first, gap, second = spacing.get(str(base + k), [0, 0, 0]) if k < 8 else [0, 0, 0]
        length = np.linalg.norm(p - q) + first + second
        if s is None:
            s = project(p if backward else np.array(anchor))
            if s is None:
                break
        step = -1 if backward else 1
        start, end = s + step * gap, s + step * (gap + length)
        if min(start, end) < 0 or max(start, end) > total:
            break
        if backward and not any(np.any(point) for point in out):
            anchor[:] = at(start)
        out += [at(start), at(end)]
        s = end
    return out


def main():
    answers = []
    for request in json.load(sys.stdin):
        lists, spacing = request["lists"], request["spacing"]
        positions = [None] * 4
        for curve, near, far, bases in ((request["upper"], 0, 1, (0, 8)), (request["lower"], 2, 3, (24, 16))):
            curve = np.array(curve, dtype=float)
            anchor = [0, 0, 0]
            positions[near] = layout(curve, lists[near], bases[0], spacing, True, anchor) if len(curve) else []
            positions[far] = layout(curve, lists[far], bases[1], spacing, False, anchor) if len(curve) else []
        answers.append(positions)
    print(json.dumps(answers))


main()
