#!/usr/bin/python3
"""The seven measurements of a placed bracket, computed with numpy.

Arguments: 3 floats each for the contour's start end E, the bracket point, slot points 0..3,
the ring centre and axis points 0 and 1. Prints the seven values:
0 |ring centre - E|, 1 |bracket point - E|, 2 E from the slot plane (through slot points 0 and 1,
holding the normal of the slot's own plane through slot points 1, 2, 3), 3 where the axis line
crosses the slot plane between its two points, from the plane through E perpendicular to the
axis (0 when it does not cross there), 4 and 5 the ring centre and the bracket point from that
plane, 6 E from the horizontal plane through slot point 1.
"""
import sys

import numpy as np


def distance(point, on_plane, normal):
    return abs(np.dot(point - on_plane, normal / np.linalg.norm(normal)))


def main():
    v = np.array([float(a) for a in sys.argv[1:]]).reshape(-1, 3)
    e, bracket, s0, s1, s2, s3, ring, a0, a1 = v
    slot_normal = np.cross(s1 - s2, s1 - s3)
    across = np.cross(s0 - s1, slot_normal)
    axis = a0 - a1
    crossing = 0.0
    denominator = np.dot(across, a1 - a0)
    if denominator != 0:
        t = np.dot(across, s1 - a0) / denominator
        if 0 <= t <= 1:
            crossing = distance(a0 + t * (a1 - a0), e, axis)
    values = [np.linalg.norm(ring - e), np.linalg.norm(bracket - e), distance(e, s1, across), crossing,
              distance(ring, e, axis), distance(bracket, e, axis), abs(e[2] - s1[2])]
    print(" ".join("%.7f" % x for x in values))


main()
