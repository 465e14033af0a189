#!/usr/bin/env python3
"""Writes the reference brick of "DICOM validation" as a binary STL file at the given path: a box
of 20 x 10 x 10 mm centred on the origin, its triangles wound outward as mesh files hold them
(the importer turns them to the scene's winding)."""
import struct
import sys
from pathlib import Path

SIZE = (20.0, 10.0, 10.0)

# The eight corners by their signs along x, y and z, and the six sides as two triangles each,
# counter-clockwise seen from outside.
CORNERS = [(sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
SIDES = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]


def main():
    path = Path(sys.argv[1])
    path.parent.mkdir(parents=True, exist_ok=True)
    vertices = [tuple(0.5 * SIZE[i] * c[i] for i in range(3)) for c in CORNERS]
    faces = []
    for a, b, c, d in SIDES:
        faces += [(a, b, c), (a, c, d)]
    volume = 0.0
    for a, b, c in faces:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = vertices[a], vertices[b], vertices[c]
        volume += (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6.0
    if abs(volume - SIZE[0] * SIZE[1] * SIZE[2]) > 1e-6:
        raise ValueError(f"the brick is not wound outward (volume {volume})")
    with open(path, "wb") as out:
        out.write(b"Velistra reference brick".ljust(80, b" "))
        out.write(struct.pack("<I", len(faces)))
        for a, b, c in faces:
            p, q, r = vertices[a], vertices[b], vertices[c]
            u = [q[i] - p[i] for i in range(3)]
            v = [r[i] - p[i] for i in range(3)]
            n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            length = sum(x * x for x in n) ** 0.5
            out.write(struct.pack("<12fH", *(x / length for x in n), *p, *q, *r, 0))


if __name__ == "__main__":
    main()
