#!/usr/bin/python3
"""End position of a world point dragged in the space of a matrix, computed with numpy.

Arguments: the 16 view matrix elements, the 16 elements of the matrix that takes the drag's
space to the world (both column-major, as OpenGL stores them), the point's world position
(3 numbers), the axis mask (1 x, 2 y, 4 z; 7 all three), then the cursor positions of the drag
as x y pairs in the normalised view plane. Each move takes the cursor motion back into the
drag's space through (view x space)^-1 and adds its components on the mask to the point there;
the point returns to the world by the space matrix. Prints "x y z".
"""
import sys

import numpy as np


def main(argv):
    values = [float(v) for v in argv[1:]]
    view = np.array(values[0:16]).reshape(4, 4).T
    space = np.array(values[16:32]).reshape(4, 4).T
    point = np.array(values[32:35] + [1.0])
    mask = int(values[35])
    cursors = np.array(values[36:]).reshape(-1, 2)
    back = np.linalg.inv(view @ space)
    keep = np.array([mask & 1, mask & 2, mask & 4], dtype=bool).astype(float)

    def to_space(cursor):
        h = back @ np.array([cursor[0], cursor[1], 0.0, 1.0])
        return h[:3] / h[3]

    local = np.linalg.inv(space) @ point
    local = local[:3] / local[3]
    for previous, current in zip(cursors[:-1], cursors[1:]):
        local += keep * (to_space(current) - to_space(previous))
    end = space @ np.append(local, 1.0)
    print("%.6f %.6f %.6f" % tuple(end[:3] / end[3]))


if __name__ == "__main__":
    main(sys.argv)
