#!/usr/bin/python3
"""End position of a world point carried by a translating object drag, computed with numpy.

Arguments: the 16 view matrix elements, the 16 scene matrix elements (both column-major, as
OpenGL stores them), the point's world position (3 numbers), then the cursor positions of the
drag as x y pairs in the normalised view plane. Each move carries the object by the cursor
motion taken back into scene space through (view x scene)^-1; the world point follows by the
scene matrix. Prints "x y z".
"""
import sys

import numpy as np


def main(argv):
    values = [float(v) for v in argv[1:]]
    view = np.array(values[0:16]).reshape(4, 4).T
    scene = np.array(values[16:32]).reshape(4, 4).T
    point = np.array(values[32:35])
    cursors = np.array(values[35:]).reshape(-1, 2)
    back = np.linalg.inv(view @ scene)

    def to_scene(cursor):
        h = back @ np.array([cursor[0], cursor[1], 0.0, 1.0])
        return h[:3] / h[3]

    moved = np.zeros(3)
    for previous, current in zip(cursors[:-1], cursors[1:]):
        moved += to_scene(current) - to_scene(previous)
    end = point + scene[:3, :3] @ moved
    print("%.6f %.6f %.6f" % tuple(end))


if __name__ == "__main__":
    main(sys.argv)
