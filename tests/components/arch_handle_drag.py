#!/usr/bin/python3
"""Where a drag of a tooth's handle on the upper arch curve leaves the tooth's gap and the teeth.

Reads a JSON array of requests on standard input. Each holds the arch curve request of
tests/arches/arch_curve_teeth.py ("points", "startA", "startB", "widths", "spacing"), the dragged
"tooth" index, the view matrix "view" (16 values, column-major, world to normalised view), the
view's "size" [width, height] and the cursor "path" of pixels from the press to the release.
The cursor is taken back into the world at the depth of the world's origin by inverting the
view matrix, then into the frame of the arch curve by inverting the optional "jaw" matrix (16
values, column-major, the curve's frame to the world; identity when absent); the gap before the tooth grows by each step of the cursor along the tooth's way
out from the middle of the arch (from the boundary nearer the middle to the other), kept within
0..10, each step along the way the previous step left. Prints per request {"gap": the gap,
"before": the teeth laid out before the drag, "after": the teeth laid out with the new gap}.
"""
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "arches"))
from arch_curve_teeth import layout  # noqa: E402


def answer(q):
    view = np.array(q["view"], dtype=float).reshape(4, 4).T
    inverse = np.linalg.inv(view)
    to_curve = np.linalg.inv(np.array(q.get("jaw", np.eye(4).T.ravel().tolist()), dtype=float).reshape(4, 4).T)
    origin = view @ np.array([0.0, 0.0, 0.0, 1.0])
    depth = origin[2] / origin[3]
    w2, h2 = q["size"][0] // 2, q["size"][1] // 2

    def world(pixel):
        p = inverse @ np.array([(pixel[0] - w2) / w2, (h2 - pixel[1]) / h2, depth, 1.0])
        p = to_curve @ (p / p[3])
        return p[:3] / p[3]

    before = layout(q)
    tooth = q["tooth"]
    side_a = q["tooth"] // 8 == q["startA"] // 8
    spacing = q["spacing"].setdefault(str(tooth), [0.0, 0.0, 0.0])
    for a, b in zip(q["path"], q["path"][1:]):
        # The tooth's way out where the previous step left it.
        pair = np.array(layout(q)[tooth])
        nearer, farther = (pair[1], pair[0]) if side_a else (pair[0], pair[1])
        way = (farther - nearer) / np.linalg.norm(farther - nearer)
        spacing[1] = float(np.clip(spacing[1] + way @ (world(b) - world(a)), 0.0, 10.0))
    return {"gap": spacing[1], "before": before, "after": layout(q)}


json.dump([answer(q) for q in json.load(sys.stdin)], sys.stdout)
