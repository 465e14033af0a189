#!/usr/bin/python3
"""Independent computation of a cephalometric analysis for the tests, with numpy and the standard
XML reader.

Input (stdin): a JSON array of requests {"definition": PATH, "landmarks": {"index": [y, z], ...}}.
Output: per request {"points": [[y, z] or null], "lines": [[y1, z1, y2, z2] or null],
"values": [value or null]}: null where the value cannot be computed.

Points lie in the picture plane (y horizontal, z vertical). A derived point is the foot of the
perpendicular from a point to a line (kind 1), the middle of two points (2) or the crossing of
two lines (3); a line is the segment between its points (kind 0) or a segment of 60 across the
line through its points, centred on the first (1) or second (2) point (from minus to plus the half
segment for kind 1, the other way for kind 2). Values: 1 distance, 2
distance of a point from a line, 3 distance between two segments, 4 the angle at the second of
three points (the angle itself with the Angle flag, 360 minus it without), 5 the angle between
two lines (the angle with the flag, 180 minus it without), 6 the distance between the feet of two
points on a line, 7 zero, 8 the ratio of two distances in percent.
"""
import json
import math
import sys
import xml.etree.ElementTree as ET

import numpy as np


def read_definition(path):
    root = ET.parse(path).getroot()
    def ints(element, names, default):
        return [int(element.get(n)) if element.get(n) is not None else default for n in names]
    points = [dict(kind=ints(e, ['Function'], 0)[0], args=ints(e, ['Arg1', 'Arg2'], -1))
              for e in root.find('Points').findall('Point')]
    lines = [dict(ends=ints(e, ['P1', 'P2'], 0), kind=ints(e, ['Pararel'], 0)[0])
             for e in root.find('Lines').findall('Line')]
    functions = [dict(task=int(e.get('Task')), args=ints(e, ['ARG1', 'ARG2', 'ARG3', 'ARG4'], 0),
                      angle=e.get('Angle') == '1')
                 for e in root.find('Functions').findall('Function')]
    return points, lines, functions


class Analysis:
    def __init__(self, points, lines, landmarks):
        self.points, self.lines, self.landmarks = points, lines, landmarks
        self.cache, self.busy = {}, set()

    def point(self, i):
        """The position of point i as a numpy (y, z), or None."""
        if i < 0 or i >= len(self.points) or i in self.busy:
            return None
        if i in self.cache:
            return self.cache[i]
        p = self.points[i]
        self.busy.add(i)
        if p['kind'] == 0:
            value = np.array(self.landmarks[str(i)], dtype=float)
        elif p['kind'] == 1:
            line, x = self.through(p['args'][0]), self.point(p['args'][1])
            value = None if line is None or x is None else foot(line, x)
        elif p['kind'] == 2:
            a, b = self.point(p['args'][0]), self.point(p['args'][1])
            value = None if a is None or b is None else (a + b) / 2
        else:
            l1, l2 = self.through(p['args'][0]), self.through(p['args'][1])
            value = None if l1 is None or l2 is None else crossing(l1, l2)
        self.busy.discard(i)
        self.cache[i] = value
        return value

    def through(self, j):
        """The two points of line j, or None."""
        if j < 0 or j >= len(self.lines):
            return None
        a, b = (self.point(k) for k in self.lines[j]['ends'])
        return None if a is None or b is None else (a, b)

    def segment(self, j):
        """The segment line j stands for, or None."""
        ends = self.through(j)
        if ends is None:
            return None
        a, b = ends
        kind = self.lines[j]['kind']
        if kind == 0:
            return a, b
        h = a - b
        if h[1] == 0:
            # Along the picture's horizontal axis the segment shrinks to its point.
            half = np.zeros(2)
        else:
            # Across the line, turned towards the picture's horizontal axis by the sign of the
            # line's vertical run.
            half = 30 * np.sign(h[1]) * np.array([-h[1], h[0]]) / np.linalg.norm(h)
        return (a - half, a + half) if kind == 1 else (b + half, b - half)


def foot(line, x):
    a, b = line
    d = b - a
    if not d.any():
        return None
    t = np.dot(x - a, d) / np.dot(d, d)
    return a + t * d


def crossing(l1, l2):
    (a, b), (c, d) = l1, l2
    m = np.array([b - a, c - d]).T
    if abs(np.linalg.det(m)) < 1e-12:
        return None
    s, _ = np.linalg.solve(m, c - a)
    return a + s * (b - a)


def point_segment(p, a, b):
    d = b - a
    t = 0.0 if not d.any() else min(1.0, max(0.0, np.dot(p - a, d) / np.dot(d, d)))
    return np.linalg.norm(p - (a + t * d))


def segment_distance(s1, s2):
    (a, b), (c, d) = s1, s2
    candidates = [point_segment(a, c, d), point_segment(b, c, d), point_segment(c, a, b), point_segment(d, a, b)]
    m = np.array([b - a, c - d]).T
    if abs(np.linalg.det(m)) > 1e-12:
        s, t = np.linalg.solve(m, c - a)
        if 0 <= s <= 1 and 0 <= t <= 1:
            candidates.append(0.0)
    return min(candidates)


def angle_between(u, v):
    if not u.any() or not v.any():
        return None
    return math.degrees(math.atan2(abs(u[0] * v[1] - u[1] * v[0]), float(np.dot(u, v))))


def value(analysis, f):
    task, (a1, a2, a3, a4), flag = f['task'], f['args'], f['angle']
    P = analysis.point
    if task == 1:
        p, q = P(a1), P(a2)
        return None if p is None or q is None else np.linalg.norm(q - p)
    if task == 2:
        p, seg = P(a1), analysis.segment(a2)
        if p is None or seg is None or not (seg[1] - seg[0]).any():
            return None
        d = seg[1] - seg[0]
        return abs(d[0] * (p - seg[0])[1] - d[1] * (p - seg[0])[0]) / np.linalg.norm(d)
    if task == 3:
        s1, s2 = analysis.segment(a1), analysis.segment(a2)
        return None if s1 is None or s2 is None else segment_distance(s1, s2)
    if task == 4:
        q, r, s = P(a1), P(a2), P(a3)
        if q is None or r is None or s is None:
            return None
        angle = angle_between(q - r, s - r)
        return None if angle is None else (angle if flag else 360 - angle)
    if task == 5:
        s1, s2 = analysis.segment(a1), analysis.segment(a2)
        if s1 is None or s2 is None:
            return None
        angle = angle_between(s1[0] - s1[1], s2[0] - s2[1])
        return None if angle is None else (angle if flag else 180 - angle)
    if task == 6:
        p, q, line = P(a1), P(a2), analysis.through(a3)
        if p is None or q is None or line is None:
            return None
        f1, f2 = foot(line, p), foot(line, q)
        return None if f1 is None or f2 is None else np.linalg.norm(f2 - f1)
    if task == 7:
        return 0.0
    if task == 8:
        p, q, r, s = P(a1), P(a2), P(a3), P(a4)
        if p is None or q is None or r is None or s is None or not (s - r).any():
            return None
        return np.linalg.norm(q - p) / np.linalg.norm(s - r) * 100
    return 0.0


def answer(request):
    points, lines, functions = read_definition(request['definition'])
    analysis = Analysis(points, lines, request['landmarks'])
    out = {'points': [], 'lines': [], 'values': []}
    for i in range(len(points)):
        p = analysis.point(i)
        out['points'].append(None if p is None else [float(p[0]), float(p[1])])
    for j in range(len(lines)):
        s = analysis.segment(j)
        out['lines'].append(None if s is None else [float(s[0][0]), float(s[0][1]), float(s[1][0]), float(s[1][1])])
    for f in functions:
        v = value(analysis, f)
        out['values'].append(None if v is None or not math.isfinite(v) else float(v))
    return out


if __name__ == '__main__':
    print(json.dumps([answer(r) for r in json.load(sys.stdin)]))
