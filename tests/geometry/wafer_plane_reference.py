#!/usr/bin/env python3
"""Reference of the wafer plane estimate and its outline, computed with numpy in double.

Arguments: the maxilla height, the mandible height, then per object eight numbers: vertex count,
half width, depth, height, spacing power, wave, amplitude and jaw (1 upper, 0 lower). Object k's
vertex i lies at t = -1 + 2 (i / (n - 1))^power on the arch x = half t, y = depth (t^2 - 1),
z = height + amplitude sin(wave i), rounded to float32. Only the objects that take part are
given. Prints the plane points (three estimated points and the four outline corners), x y z each,
on one line; nothing when the estimate finds no plane.
"""
import sys

import numpy as np

BLOCK = 1000
EPSILON = 2.0 ** -52


def arch(n, half, depth, height, power, wave, amplitude):
    i = np.arange(n, dtype=np.float64)
    t = -1.0 + 2.0 * (i / (n - 1)) ** power
    points = np.stack([half * t, depth * (t * t - 1.0), height + amplitude * np.sin(wave * i)], axis=1)
    return points.astype(np.float32).astype(np.float64)


def block_means(points):
    """Mean of each run of up to BLOCK points, in order."""
    return [points[start:start + BLOCK].mean(axis=0) for start in range(0, len(points), BLOCK)]


class Plane:
    """a x + b y + c z + d = 0 with the side test of the scene's planes."""

    def __init__(self, coefficients, d):
        self.abc = np.asarray(coefficients, dtype=np.float64)
        self.d = float(d)
        self.normal = self.abc / np.linalg.norm(self.abc)

    @staticmethod
    def through(p, q, r):
        abc = np.cross(r - p, q - p)
        return Plane(abc, -abc.dot(p))

    @staticmethod
    def at(point, normal):
        return Plane(normal, -np.dot(point, normal))

    def signed(self, p):
        return (p @ self.abc + self.d) / np.linalg.norm(self.abc)

    def in_front(self, p):
        return self.signed(p) >= -EPSILON

    def foot(self, p):
        return p - self.signed(p) * self.normal


def main():
    values = [float(v) for v in sys.argv[1:]]
    heights = values[:2]
    objects = []
    for k in range(2, len(values), 8):
        n, half, depth, height, power, wave, amplitude, upper = values[k:k + 8]
        objects.append((arch(int(n), half, depth, height, power, wave, amplitude), upper == 1.0))

    jaws = {True: [], False: []}
    for points, upper in objects:
        jaws[upper] += block_means(points)
    if not jaws[True] or not jaws[False]:
        return
    up = np.mean(jaws[True], axis=0)
    down = np.mean(jaws[False], axis=0)
    sagittal = Plane.through(down, up, np.array([0.0, -1000.0, 0.0]))
    forward = np.cross(sagittal.normal, down - up)
    frontal = Plane.at(down, forward)

    regions = [{True: [], False: []} for _ in range(3)]
    for points, upper in objects:
        region = np.where(frontal.in_front(points), 0, np.where(sagittal.in_front(points), 1, 2))
        for r in range(3):
            regions[r][upper] += block_means(points[region == r])
    plane_points = []
    for r in range(3):
        upper, lower = regions[r][True], regions[r][False]
        if upper and lower:
            plane_points.append(0.5 * (np.mean(upper, axis=0) + np.mean(lower, axis=0)))
        elif upper or lower:
            plane_points.append(np.mean(upper or lower, axis=0))
    if len(plane_points) < 3:
        print(" ".join("%.9g" % c for p in plane_points for c in p))
        return

    p0, p1, p2 = plane_points
    plane = Plane.through(p0, p1, p2)
    centre = (p0 + p1 + p2) / 3.0
    across = Plane.through(centre, centre + plane.normal, plane.foot(np.array([0.0, -1000.0, 0.0])))
    side = Plane.at(centre, np.cross(across.normal, plane.normal))
    e_values, f_values = [], []
    for points, upper in objects:
        near = np.abs(plane.signed(points)) <= heights[0 if upper else 1]
        e_values += list(across.signed(points[near]))
        f_values += list(side.signed(points[near]))
    low_e, high_e = (min(e_values), max(e_values)) if e_values else (0.0, 0.0)
    low_f, high_f = (min(f_values), max(f_values)) if f_values else (0.0, 0.0)
    for e, f in ((low_e - 1, low_f - 1), (high_e + 1, low_f - 1), (high_e + 1, high_f + 1), (low_e - 1, high_f + 1)):
        plane_points.append(centre + e * across.normal + f * side.normal)
    print(" ".join("%.9g" % c for p in plane_points for c in p))


if __name__ == "__main__":
    main()
