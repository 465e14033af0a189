#!/usr/bin/python3
"""The nearest mesh hit under a point of a view's picking frame, computed with numpy.

Arguments: the 16 view matrix elements (column-major, as OpenGL stores them), the pointer's x
and y, then for each mesh: its id, its 16 world matrix elements, its vertex count v, its face
count f, 3v vertex coordinates and 3f corner indices. The line through (x, y, 0) and (x, y, 1)
of the picking frame is taken back into world space; every face (corners placed by the world
matrix) is cut with it (Moeller-Trumbore, edges included, faces without area never hit); the
hit of smallest depth in the picking frame wins. Prints "id face depth x y z" with the world
point, or "none".
"""
import sys

import numpy as np


def main(argv):
    values = [float(v) for v in argv[1:]]
    view = np.array(values[0:16]).reshape(4, 4).T
    x, y = values[16], values[17]
    back = np.linalg.inv(view)

    def unproject(z):
        h = back @ np.array([x, y, z, 1.0])
        return h[:3] / h[3]

    origin = unproject(0.0)
    direction = unproject(1.0) - origin
    best = None
    i = 18
    while i < len(values):
        mesh_id = int(values[i])
        world = np.array(values[i + 1:i + 17]).reshape(4, 4).T
        vertex_count, face_count = int(values[i + 17]), int(values[i + 18])
        i += 19
        vertices = np.array(values[i:i + 3 * vertex_count]).reshape(-1, 3)
        i += 3 * vertex_count
        faces = np.array(values[i:i + 3 * face_count], dtype=int).reshape(-1, 3)
        i += 3 * face_count
        placed = (world @ np.c_[vertices, np.ones(len(vertices))].T).T[:, :3]
        for face_index, (a, b, c) in enumerate(faces):
            p0, p1, p2 = placed[a], placed[b], placed[c]
            e1, e2 = p1 - p0, p2 - p0
            if np.linalg.norm(np.cross(e1, e2)) < 1e-12:
                continue
            pvec = np.cross(direction, e2)
            det = e1 @ pvec
            if abs(det) < 1e-15:
                continue
            tvec = origin - p0
            u = (tvec @ pvec) / det
            qvec = np.cross(tvec, e1)
            v = (direction @ qvec) / det
            eps = 1e-9
            if u < -eps or v < -eps or u + v > 1 + eps:
                continue
            t = (e2 @ qvec) / det
            point = origin + t * direction
            h = view @ np.append(point, 1.0)
            depth = h[2] / h[3]
            if best is None or depth < best[2]:
                best = (mesh_id, face_index, depth, point)
    if best is None:
        print("none")
    else:
        print("%d %d %.9g %.9g %.9g %.9g" % (best[0], best[1], best[2], *best[3]))


if __name__ == "__main__":
    main(sys.argv)
