#!/usr/bin/python3
"""End value of a bracket handle drag, computed with numpy.

Arguments: the mode ("straight" or "ring"), the 16 elements of the view matrix (column-major, as
OpenGL stores them), then
  straight: the bracket point (3), the handle end (3), the handle (1 mesio-distal ratio, 4
            contour position), Shift held (0/1), reversed (0/1), the start value, the contour
            length;
  ring:     the four ring points (12), reversed (0/1), the start angulation;
then the cursor positions of the drag as x y pairs in the view's normalised coordinates.

A straight handle moves by the cursor motion projected onto the vertical plane through the
projected handle, signed by its direction along the handle (a twentieth with Shift); the contour
position takes that motion back into the tooth's millimetres and stays within [1, contour
length], the ratio within [0.01, 0.99]. The angulation ring turns by the change of the cursor's
angle around ring point 1 (angles below the first read one turn higher), the cursor being the
ray through it met with the ring's plane; angles are converted with 3.1415 for pi, as the
rings are drawn. Prints the end value.
"""
import sys

import numpy as np

PI = 3.1415


def transform(m, p):
    h = m @ np.append(p, 1.0)
    return h[:3] / h[3]


def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 0 else v


def flat(p):
    return np.array([p[0], p[1], 0.0])


def half_turn(a):
    while a > 180.0:
        a -= 360.0
    while a < -180.0:
        a += 360.0
    return min(max(a, -180.0), 180.0)


def straight(view, f0, f, handle, shift, reversed_, value, length, cursors):
    p0 = flat(transform(view, f0))
    p = flat(transform(view, f))
    along = unit(p - p0)
    # The vertical plane through p0 and p: its normal lies in the view plane.
    normal = unit(np.cross(along, [0.0, 0.0, 1.0]))
    back = np.linalg.inv(view)
    for previous, current in zip(cursors[:-1], cursors[1:]):
        a = flat(np.append(previous, 0.0))
        b = flat(np.append(current, 0.0))
        a = a - np.dot(a - p0, normal) * normal
        b = b - np.dot(b - p0, normal) * normal
        motion = b - a
        step = np.linalg.norm(motion) / (20.0 if shift else 1.0)
        k = np.dot(unit(motion), along)
        if handle == 4:
            q0 = transform(view, f0)
            q = transform(view, f)
            step = np.linalg.norm(transform(back, q0) - transform(back, q0 + step * unit(q - q0)))
        if reversed_:
            step = -step
        if handle == 4:
            value = max(min(value - k * step, length), 1.0)
        else:
            value = min(max(value - k * step, 0.01), 0.99)
    return value


def cursor_angle(view, centre, u, v, cursor):
    u = unit(u)
    v = unit(v)
    normal = np.cross(u, v)
    back = np.linalg.inv(view)
    a = transform(back, np.array([cursor[0], cursor[1], -0.75]))
    b = transform(back, np.array([cursor[0], cursor[1], -0.5]))
    t = np.dot(centre - a, normal) / np.dot(b - a, normal)
    l = unit(a + t * (b - a) - centre)
    # The angle from -u, turned to a full turn on the side of -v, converted with 180 / 3.1415;
    # a quarter turn less gives phi of the direction u sin phi + v cos phi.
    angle = np.arccos(np.clip(np.dot(l, -u), -1.0, 1.0)) * 180.0 / PI
    if np.dot(l, v) < 0.0:
        angle = 360.0 - angle
    return angle - 90.0


def ring(view, points, reversed_, angulation, cursors):
    r0, r1, _, r3 = points
    u = 5.0 * unit(r1 - r3)
    w = 5.0 * unit(r0 - r1)
    start = cursor_angle(view, r1, u, w, cursors[1])
    applied = 0.0
    for current in cursors[2:]:
        angle = cursor_angle(view, r1, u, w, current)
        if angle < start:
            angle += 360.0
        step = (angle - start) - applied
        applied = angle - start
        angulation = half_turn(angulation - (-step if reversed_ else step))
    return angulation


def main(argv):
    mode = argv[1]
    values = [float(v) for v in argv[2:]]
    view = np.array(values[0:16]).reshape(4, 4).T
    rest = values[16:]
    if mode == "straight":
        f0 = np.array(rest[0:3])
        f = np.array(rest[3:6])
        handle, shift, reversed_ = int(rest[6]), bool(rest[7]), bool(rest[8])
        value, length = rest[9], rest[10]
        cursors = np.array(rest[11:]).reshape(-1, 2)
        print("%.7f" % straight(view, f0, f, handle, shift, reversed_, value, length, cursors))
    else:
        points = [np.array(rest[3 * i:3 * i + 3]) for i in range(4)]
        reversed_, angulation = bool(rest[12]), rest[13]
        cursors = np.array(rest[14:]).reshape(-1, 2)
        print("%.7f" % ring(view, points, reversed_, angulation, cursors))


if __name__ == "__main__":
    main(sys.argv)
