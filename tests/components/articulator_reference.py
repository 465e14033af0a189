#!/usr/bin/env python3
"""Reference lower-jaw motion of the virtual articulator, written independently with numpy.

Reads a JSON list of requests on stdin, each with the condyle points "right" and "left", the
scene's "up" direction, the eminence angles "leftEminence" and "rightEminence" (degrees), the
"protrusion" (mm), the hinge "rotation", the rotation "mode" (0 none, 1 about the left condyle,
2 about the right one), "leftAngle" and "rightAngle" (degrees) and "points"; writes a JSON list
with the moved points of each request.

The motion, with column vectors: the condylar frame has the hinge axis (right minus left
condyle) as its y axis and the normal of the plane through both condyles and the left condyle
lifted along the up direction as its z axis; the jaw protrudes along that normal tilted about
the hinge by the mean eminence angle, then turns about the hinge through the left condyle, then
swings about one condyle around the frame's x axis tilted by the other side's eminence.
"""
import json
import sys

import numpy as np


def rot_x(deg):
    a = np.radians(deg)
    c, s = np.cos(a), np.sin(a)
    m = np.identity(4)
    m[1:3, 1:3] = [[c, -s], [s, c]]
    return m


def rot_y(deg):
    a = np.radians(deg)
    c, s = np.cos(a), np.sin(a)
    m = np.identity(4)
    m[0, 0], m[0, 2], m[2, 0], m[2, 2] = c, s, -s, c
    return m


def translate(v):
    m = np.identity(4)
    m[:3, 3] = v
    return m


def unit(v):
    return v / np.linalg.norm(v)


def motion(r):
    right = np.array(r["right"], float)
    left = np.array(r["left"], float)
    up = unit(np.array(r["up"], float))
    # The plane through right, left and left + up; its normal (r - p) x (q - p).
    normal = unit(np.cross(left + up - right, left - right))
    hinge = unit(right - left)
    frame = np.identity(4)
    frame[:3, :3] = [unit(np.cross(hinge, normal)), hinge, normal]
    back = frame.T

    def about(point, inner):
        return translate(point) @ back @ inner @ frame @ translate(-point)

    e = 0.5 * (r["leftEminence"] + r["rightEminence"])
    m = about(left, rot_y(e) @ translate([0.0, 0.0, r["protrusion"]]) @ rot_y(-e))
    m = m @ about(left, rot_y(r["rotation"]))
    if r["mode"] == 2:
        m = m @ about(right, rot_y(r["leftEminence"]) @ rot_x(-r["rightAngle"]) @ rot_y(-r["leftEminence"]))
    elif r["mode"] == 1:
        m = m @ about(left, rot_y(r["rightEminence"]) @ rot_x(r["leftAngle"]) @ rot_y(-r["rightEminence"]))
    return m


def main():
    answers = []
    for r in json.load(sys.stdin):
        m = motion(r)
        moved = [(m @ np.append(np.array(p, float), 1.0))[:3].tolist() for p in r["points"]]
        answers.append(moved)
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
