#!/usr/bin/python3
"""The least-squares rigid motion of point pairs (Kabsch, numpy SVD) and its action on points.

Arguments: the pair count n, 3n source coordinates, 3n target coordinates, then any number of
points as 3 coordinates each. Prints one line per point: the point carried by the rotation R and
translation t that minimise sum |R s_i + t - t_i|^2 (a proper rotation: det R = +1).
"""
import sys

import numpy as np


def main(argv):
    values = [float(v) for v in argv[1:]]
    n = int(values[0])
    source = np.array(values[1:1 + 3 * n]).reshape(n, 3)
    target = np.array(values[1 + 3 * n:1 + 6 * n]).reshape(n, 3)
    points = np.array(values[1 + 6 * n:]).reshape(-1, 3)
    cs, ct = source.mean(axis=0), target.mean(axis=0)
    h = (source - cs).T @ (target - ct)
    u, _, vt = np.linalg.svd(h)
    d = np.sign(np.linalg.det(vt.T @ u.T))
    r = vt.T @ np.diag([1.0, 1.0, d]) @ u.T
    t = ct - r @ cs
    for p in points:
        q = r @ p + t
        print("%.9f %.9f %.9f" % tuple(q))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
