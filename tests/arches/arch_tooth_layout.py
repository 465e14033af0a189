#!/usr/bin/python3
"""Tooth boundaries of an arch laid out along its placed form, computed with numpy.

Reads JSON on standard input: "matrix" (16 elements, column-major as OpenGL stores them), "form"
(the form points in arch space), "middle" (shift of the middle along the form), and "sides", a
list of two lists of [tooth, width, offset] triples: the measured teeth walked from the form's
start, then those walked from its end, each in walking order. The form is placed by the matrix
and measured by its cumulative arc length; a side's first tooth starts at half the length
(plus the shift on the first side, minus it on the second) plus its offset, each tooth ends one
width after its start and the next starts one offset later. A point at arc length s is found by
interpolating the placed points over the cumulative lengths; a tooth whose end lies at or past
the form's end, and every later one, is left out. Prints one line per tooth:
"tooth x1 y1 z1 x2 y2 z2", the boundary nearer the form's last point first.
"""
import json
import sys

import numpy as np


def main():
    data = json.load(sys.stdin)
    matrix = np.array(data["matrix"], dtype=float).reshape(4, 4).T
    form = np.array(data["form"], dtype=float)
    placed = (matrix @ np.c_[form, np.ones(len(form))].T).T[:, :3]
    steps = np.linalg.norm(np.diff(placed, axis=0), axis=1)
    cumulative = np.concatenate([[0.0], np.cumsum(steps)])
    length = cumulative[-1]

    def at(s):
        return np.array([np.interp(s, cumulative, placed[:, k]) for k in range(3)])

    for side, teeth in enumerate(data["sides"]):
        s = length * 0.5 + (data["middle"] if side == 0 else -data["middle"])
        for tooth, width, offset in teeth:
            start = s + offset
            end = start + width
            if end >= length:
                break
            a, b = at(start), at(end)
            # Arc length runs from the first point: the second side walks back from the last.
            if side == 1:
                a, b = at(length - start), at(length - end)
            first, second = (b, a) if side == 0 else (a, b)
            print(tooth, *["%.9g" % v for v in np.concatenate([first, second])])
            s = end


if __name__ == "__main__":
    main()
