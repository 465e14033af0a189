#!/usr/bin/env python3
"""Writes the program's stock tooth models, one binary STL per permanent tooth (FDI 11-48), into
the given folder as <fdi>.stl.

Each tooth is one closed surface made from a parametric shape: rings of superellipse sections
from the root apex to the chewing surface, with the cusps of its type (an edge for incisors, a
point for canines, two cusps for premolars, four for molars) raised on the top rings, and a pole
at each end. The crown points to -z and the root to +z, the box of the tooth is centred on the
origin, and the triangles are wound outward as mesh files hold them (the importer turns them to
the scene's winding). Every mesh is checked closed and manifold before it is written."""
import math
import struct
import sys
from pathlib import Path

# Mesiodistal width, buccolingual depth, crown height, root length (mm) and type, per tooth
# position 1-8 of the upper and of the lower jaw.
UPPER = [(8.5, 7.0, 10.5, 13.0, "incisor"), (6.5, 6.0, 9.0, 13.0, "incisor"), (7.5, 8.0, 10.0, 17.0, "canine"),
         (7.0, 9.0, 8.5, 14.0, "premolar"), (6.5, 9.0, 8.5, 14.0, "premolar"), (10.0, 11.0, 7.5, 12.0, "molar"),
         (9.0, 11.0, 7.0, 11.0, "molar"), (8.5, 10.0, 6.5, 11.0, "molar")]
LOWER = [(5.0, 6.0, 9.0, 12.5, "incisor"), (5.5, 6.5, 9.5, 14.0, "incisor"), (7.0, 7.5, 11.0, 16.0, "canine"),
         (7.0, 7.5, 8.5, 14.0, "premolar"), (7.0, 8.0, 8.0, 14.5, "premolar"), (11.0, 10.5, 7.5, 14.0, "molar"),
         (10.5, 10.0, 7.0, 13.0, "molar"), (10.0, 9.5, 7.0, 11.0, "molar")]
SEGMENTS = 32  # points per ring
ROOT_RINGS, CROWN_RINGS = 8, 12
CUSP_HEIGHT = 1.2  # mm


def cusp(kind, theta):
    """How much the top of the crown rises at angle theta (0..1)."""
    if kind == "molar":
        return 0.5 + 0.5 * math.cos(4.0 * (theta - math.pi / 4.0))
    if kind == "premolar":
        return 0.5 + 0.5 * math.cos(2.0 * (theta - math.pi / 2.0))
    return 0.0


def ring(width, depth, z, kind, u):
    """One superellipse section at height z; u is the position in the crown (0 neck .. 1 top),
    negative in the root."""
    points = []
    exponent = 2.6 if kind == "molar" else 2.2
    for k in range(SEGMENTS):
        theta = 2.0 * math.pi * k / SEGMENTS
        c, s = math.cos(theta), math.sin(theta)
        x = 0.5 * width * math.copysign(abs(c) ** (2.0 / exponent), c)
        y = 0.5 * depth * math.copysign(abs(s) ** (2.0 / exponent), s)
        lift = CUSP_HEIGHT * cusp(kind, theta) * max(0.0, (u - 0.7) / 0.3) if u > 0.7 else 0.0
        points.append((x, y, z - lift))
    return points


def tooth(width, depth, crown, root, kind):
    """Vertices and outward triangles of one tooth."""
    rings = []
    for i in range(1, ROOT_RINGS + 1):  # apex (excluded: the pole) to the neck
        t = i / ROOT_RINGS
        scale = 0.15 + 0.55 * t ** 0.6
        rings.append(ring(width * scale, depth * scale, root * (1.0 - t), kind, -1.0))
    for i in range(1, CROWN_RINGS + 1):  # above the neck to the top
        u = i / CROWN_RINGS
        bulge = 0.7 + 0.3 * math.sin(min(1.0, u / 0.6) * math.pi / 2.0)
        close = math.sqrt(max(0.0, 1.0 - ((u - 0.85) / 0.15) ** 2)) if u > 0.85 else 1.0
        thin = 1.0 - 0.55 * u if kind == "incisor" else (1.0 - 0.35 * u if kind == "canine" else 1.0)
        narrow = 1.0 - 0.45 * u if kind == "canine" else 1.0
        scale = bulge * max(close, 0.35)
        rings.append(ring(width * scale * narrow, depth * scale * thin, -crown * u, kind, u))
    apex = (0.0, 0.0, root)
    top = (0.0, 0.0, -crown - (0.6 * CUSP_HEIGHT if kind == "canine" else 0.0))
    vertices = [apex] + [p for r in rings for p in r] + [top]
    faces = []
    count = len(rings)

    def index(r, k):
        return 1 + r * SEGMENTS + k % SEGMENTS

    for k in range(SEGMENTS):
        faces.append((0, index(0, k + 1), index(0, k)))
    for r in range(count - 1):
        for k in range(SEGMENTS):
            a, b = index(r, k), index(r, k + 1)
            c, d = index(r + 1, k), index(r + 1, k + 1)
            faces.append((a, b, d))
            faces.append((a, d, c))
    last = len(vertices) - 1
    for k in range(SEGMENTS):
        faces.append((last, index(count - 1, k), index(count - 1, k + 1)))
    # Centre the box on the origin.
    zs = [v[2] for v in vertices]
    shift = 0.5 * (max(zs) + min(zs))
    vertices = [(x, y, z - shift) for x, y, z in vertices]
    if signed_volume(vertices, faces) < 0.0:
        faces = [(a, c, b) for a, b, c in faces]
    return vertices, faces


def signed_volume(vertices, faces):
    total = 0.0
    for a, b, c in faces:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = vertices[a], vertices[b], vertices[c]
        total += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)
    return total / 6.0


def check_closed_manifold(vertices, faces):
    """Every directed edge once and its reverse once: closed, manifold and consistently wound."""
    edges = {}
    for a, b, c in faces:
        if len({a, b, c}) != 3:
            raise ValueError("degenerate triangle")
        for e in ((a, b), (b, c), (c, a)):
            edges[e] = edges.get(e, 0) + 1
    for (a, b), n in edges.items():
        if n != 1 or edges.get((b, a)) != 1:
            raise ValueError(f"edge {a}-{b} is not shared by exactly two triangles")
    used = {i for f in faces for i in f}
    if len(used) != len(vertices):
        raise ValueError("unused vertex")
    if len(vertices) - len(edges) // 2 + len(faces) != 2:
        raise ValueError("not a sphere")


def normal(p, q, r):
    u = [q[i] - p[i] for i in range(3)]
    v = [r[i] - p[i] for i in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(c * c for c in n)) or 1.0
    return tuple(c / length for c in n)


def write_stl(path, name, vertices, faces):
    with open(path, "wb") as out:
        out.write(name.encode("ascii").ljust(80, b" "))
        out.write(struct.pack("<I", len(faces)))
        for a, b, c in faces:
            p, q, r = vertices[a], vertices[b], vertices[c]
            out.write(struct.pack("<12fH", *normal(p, q, r), *p, *q, *r, 0))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for quadrant in (1, 2, 3, 4):
        table = UPPER if quadrant < 3 else LOWER
        for position in range(1, 9):
            vertices, faces = tooth(*table[position - 1])
            check_closed_manifold(vertices, faces)
            if signed_volume(vertices, faces) <= 0.0:
                raise ValueError("not wound outward")
            write_stl(folder / f"{quadrant}{position}.stl", f"Velistra stock tooth {quadrant}{position}", vertices, faces)


if __name__ == "__main__":
    main()
