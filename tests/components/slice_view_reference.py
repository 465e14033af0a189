#!/usr/bin/python3
"""Reference geometry of a slice view, written independently with numpy.

Reads a JSON list of requests on stdin and writes a JSON list of answers, one per request.
Every request has "widget" [w, h] and "kind":
- "fit": "size" [W, H, N] voxels, "voxel" [vx, vy, vz] mm, "u", "v" view directions: the
  millimetres per pixel that fit the volume box into the widget (whole millimetres of extent).
- "centre": "centre" (section centre, mm), "u", "v", "zoom", "pan" [x, y]: screen position of
  the section centre relative to the widget centre.
- "lines": "viewCentre" [x, y] (widget-centred pixels), "angle" (degrees, counter-clockwise
  about the screen normal), "zoom", "u", "v", "thickness" [tx, ty, tz] mm: for each of the two
  cross lines (line 1 along the turned screen y, line 2 along the turned screen x) the number
  of widget edges it crosses, its ends in widget pixels in edge order (top, right, bottom,
  left; each edge holds its first corner, not its last), the slab band corners and whether the
  slab is thin enough for end handles (8 pixels or less).
- "marker": "size", "voxel", "box" [[c0, r0, l0], [c1, r1, l1]] voxel index range (inclusive),
  "u", "v", "zoom", "pan": the widget pixel where the box's centre is drawn on a section
  through that centre. Sample (c, r, l) has its centre at x = (W/2 - c - 0.5) vx,
  y = (r + 0.5 - H/2) vy, z = (N/2 - l - 0.5) vz.
"""
import json
import sys

import numpy as np


def fit(req):
    w, h = req["widget"]
    size = np.array(req["size"], float) * np.array(req["voxel"], float)
    corners = np.array([[sx, sy, sz] for sx in (-0.5, 0.5) for sy in (-0.5, 0.5) for sz in (-0.5, 0.5)]) * size
    ratios = []
    for axis, pixels in ((req["u"], w), (req["v"], h)):
        d = corners @ np.array(axis, float)
        extent = int(d.max() - d.min())
        ratios.append(1.0 if extent == 0 else extent / pixels)
    return max(ratios)


def centre(req):
    c = np.array(req["centre"], float)
    zoom = req["zoom"]
    return [float(c @ np.array(req["u"], float) / zoom + req["pan"][0]),
            float(c @ np.array(req["v"], float) / zoom + req["pan"][1])]


def component_along(values, axis):
    for i in range(3):
        if abs(axis[i]) > 0.5:
            return values[i]
    return 0.0


def lines(req):
    w, h = req["widget"]
    hw, hh = w // 2, h // 2
    c = np.array(req["viewCentre"], float)
    a = np.radians(req["angle"])
    rot = np.array([[np.cos(a), -np.sin(a)], [np.sin(a), np.cos(a)]])
    corners = np.array([[-hw, -hh], [hw, -hh], [hw, hh], [-hw, hh]], float)
    zoom = req["zoom"]
    answers = []
    for direction, axis in ((rot @ [0.0, 1.0], req["u"]), (rot @ [1.0, 0.0], req["v"])):
        ends = []
        for e in range(4):
            k, m = corners[e], corners[(e + 1) % 4]
            # c + t d = k + s (m - k)
            system = np.column_stack([direction, k - m])
            if abs(np.linalg.det(system)) < 1e-12:
                continue
            t, s = np.linalg.solve(system, k - c)
            if 0.0 <= s < 1.0:
                ends.append(c + t * direction + [hw, hh])
        answer = {"state": len(ends), "ends": [list(map(float, p)) for p in ends[:2]]}
        if len(ends) == 2:
            normal = np.array([-direction[1], direction[0]])
            normal /= np.linalg.norm(normal)
            t = component_along(req["thickness"], axis)
            s = normal * (t / 2.0 / zoom)
            half = (ends[0] - ends[1]) / 2.0
            band = [ends[0] + s + half, ends[1] + s - half, ends[0] - s + half, ends[1] - s - half]
            answer["band"] = [list(map(float, p)) for p in band]
            answer["handles"] = not (t > 8.0 * zoom)
        answers.append(answer)
    return answers


def marker(req):
    W, H, N = req["size"]
    vx, vy, vz = req["voxel"]
    lo, hi = np.array(req["box"][0], float), np.array(req["box"][1], float)
    c, r, l = (lo + hi) / 2.0
    point = np.array([(W / 2 - c - 0.5) * vx, (r + 0.5 - H / 2) * vy, (N / 2 - l - 0.5) * vz])
    w, h = req["widget"]
    zoom = req["zoom"]
    return [float(point @ np.array(req["u"], float) / zoom + w // 2 + req["pan"][0]),
            float(point @ np.array(req["v"], float) / zoom + h // 2 + req["pan"][1])]


KINDS = {"fit": fit, "centre": centre, "lines": lines, "marker": marker}

json.dump([KINDS[req["kind"]](req) for req in json.load(sys.stdin)], sys.stdout)
