#!/usr/bin/python3
"""Teeth laid out on a jaw's wire, computed with numpy by arc length.

Reads JSON on standard input: "form" (the arch form's points), "scale" (3 factors), "middle"
(shift of the middle along the wire), "firstForward" (whether the first side walks towards the
wire's last point), "check" and "reset" (collision checks, positions reset), "sides" (two lists of
the taking-part teeth in index order, each {"index", "width" (null without a measurement),
"distance" (the stored distance, negative when unset), "length" (the tooth's extent along a
straight wire, for the collision test)}).

The wire is the form scaled point by point. The middle lies at half the wire's arc length plus the
shift. The first side's first tooth stands its distance from the middle (unset: 0.7 of its width,
or 1.4 without a width), each following tooth its distance from the one before (unset or reset:
0.7 of the previous width plus its own, or 1.4 without a width; with reset it moves only 0.3 of
that distance). The second side starts at the first side's first tooth, walking the other way.
Two teeth collide while the distance between their centres along the (straight) wire is below the
mean of their lengths; a colliding tooth moves on in steps of 0.2 until it is free, then goes back
to its last colliding position and moves on in steps of 0.025 until it is free again. The
direction angle of the wire at a point blends the directions of the segment and its neighbours
over 30 samples of 0.05 either side, measured from the y axis (clockwise angles as 360 minus).

Prints one line per placed tooth: "index x y z angle distance" (distance: what the tooth's
stored distance becomes, or "keep").
"""
import json
import sys

import numpy as np


def unit(v):
    n = np.linalg.norm(v)
    return v / n if n > 0 else v


def main():
    data = json.load(sys.stdin)
    wire = np.array(data["form"], dtype=float) * np.array(data["scale"], dtype=float)
    steps = np.linalg.norm(np.diff(wire, axis=0), axis=1)
    cumulative = np.concatenate([[0.0], np.cumsum(steps)])
    length = cumulative[-1]
    last = len(wire) - 1

    def point_and_angle(s):
        k = min(int(np.searchsorted(cumulative, s, side="right")) - 1, last - 1)
        a, b = wire[k], wire[k + 1]
        x = a + (b - a) * (s - cumulative[k]) / steps[k]
        before, after = wire[max(k - 1, 0)], wire[min(k + 2, last)]
        p, c, n = unit(a - before), unit(b - a), unit(after - b)
        d = c.copy()
        for far, neighbour in ((np.linalg.norm(b - x), n), (np.linalg.norm(a - x), p)):
            samples = int(far / 0.05)
            d = d + (c * samples + neighbour * (30 - samples) if samples <= 30 else 30 * c)
        d = unit(d)
        angle = np.degrees(np.arccos(np.clip(d[1], -1.0, 1.0)))
        # The y axis crossed with z is the x axis.
        return x, (angle if d[0] < 0 else 360.0 - angle)

    check, reset = data["check"], data["reset"]
    middle = length * 0.5 + data["middle"]
    directions = (1.0, -1.0) if data["firstForward"] else (-1.0, 1.0)
    previous_width = 0.0
    first = None
    first_width = 0.0
    anchor = middle
    for side, teeth in enumerate(data["sides"]):
        s = middle if side == 0 else anchor
        direction = directions[side]
        predecessor = None if side == 0 else first
        if side == 1:
            previous_width = first_width
        for tooth in teeth:
            width, distance, stored = tooth["width"], tooth["distance"], "keep"
            if predecessor is None:
                first = tooth
                if distance < 0:
                    if width is None:
                        distance, previous_width = 1.4, 2.0
                    else:
                        distance = stored = 0.7 * width
                        previous_width = width
                first_width = previous_width
                advance = distance
            else:
                if distance < 0 or reset:
                    if width is None:
                        distance, previous_width = 1.4, 2.0
                    else:
                        distance = stored = 0.7 * (previous_width + width)
                        previous_width = width
                advance = 0.3 * distance if reset else distance
            if check and predecessor is not None:
                reach = 0.5 * (predecessor["length"] + tooth["length"])
                if advance < reach:
                    colliding = advance
                    while advance < reach:
                        colliding, advance = advance, np.float32(advance) + np.float32(0.2)
                    advance = colliding
                    while advance < reach:
                        advance = np.float32(advance) + np.float32(0.025)
                    stored = float(advance)
            position = s + direction * advance
            if position < 0 or position > length:
                break
            x, angle = point_and_angle(position)
            print(tooth["index"], *("%.6f" % v for v in x), "%.6f" % angle,
                  stored if stored == "keep" else "%.6f" % stored)
            if side == 0 and predecessor is None:
                anchor = position
            s = position
            predecessor = tooth


main()
