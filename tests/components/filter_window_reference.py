#!/usr/bin/python3
"""Reference windowing and histogram of the Filters tab's volume, written independently with numpy.

Reads a JSON list of requests on stdin and writes a JSON list of answers, one per request.
Every request names "samples", a file of little-endian unsigned 16-bit stored samples
(offset binary: the shown value is the stored one minus 32768), and has "kind":
- "window": "shown" [low, high] shown values of the display window; writes to "out" the grey
  byte of every sample: 0 below the window, 255 above it, else the truncated linear ramp
  (sample - low) * 255 / (high - low) (a window of width 0 divides by 1). Answers {}.
- "band": "min", "max" (stored bounds of the volume), "band" [lo, hi] stored band now set,
  "brightness" or "contrast" (slider value 0..100): the stored band the slider asks for.
  Brightness keeps the width and puts the low end at 2 min - max + 2 (max - min)(100 - v) / 100;
  contrast keeps the low end and makes the width (max - min)(100 - v) / 100 (both truncated
  toward zero). Answers {"band": [lo, hi]} as stored values.
- "histogram": "bins" n: the count of samples per bin when min..max (the samples' own extremes)
  is split into n - 1 equal steps, the maximum alone in the last bin. Answers {"counts": [...]}.
- "mask": "shown" [low, high] shown values of the image window; writes to "out" one byte per
  sample, 1 where the sample lies inside the window (both ends included), else 0. Answers
  {"inside": count}.
"""
import json
import sys

import numpy as np


def samples(req):
    return np.fromfile(req["samples"], dtype="<u2").astype(np.int64)


def window(req):
    v = samples(req)
    low, high = (int(x) + 32768 for x in req["shown"])
    width = high - low if high != low else 1
    ramp = np.clip(v - low, 0, None) * 255 // width
    grey = np.where(v < low, 0, np.where(v > high, 255, ramp)).astype(np.uint8)
    grey.tofile(req["out"])
    return {}


def band(req):
    lo, hi = req["band"]
    mn, mx = req["min"], req["max"]
    trunc = lambda a, b: int(np.trunc(a / b))
    if "brightness" in req:
        new_lo = 2 * mn - mx + trunc(2 * (mx - mn) * (100 - req["brightness"]), 100)
        return {"band": [new_lo, new_lo + hi - lo]}
    return {"band": [lo, lo + trunc((mx - mn) * (100 - req["contrast"]), 100)]}


def histogram(req):
    v = samples(req)
    n = req["bins"]
    mn, mx = int(v.min()), int(v.max())
    edges = np.linspace(mn, mx, n)
    # Bin i holds the values from edge i up to (not including) edge i + 1; the last edge alone
    # makes the last bin. Integer edges are compared exactly by scaling by n - 1.
    index = np.searchsorted(edges * 1.0, v, side="right") - 1
    scaled = (v - mn) * (n - 1)
    exact = scaled % (mx - mn) == 0
    index = np.where(exact, scaled // (mx - mn), index)
    counts = np.bincount(index, minlength=n)
    return {"counts": counts[:n].tolist()}


def mask(req):
    v = samples(req)
    low, high = (int(x) + 32768 for x in req["shown"])
    inside = ((v >= low) & (v <= high)).astype(np.uint8)
    inside.tofile(req["out"])
    return {"inside": int(inside.sum())}


def main():
    answers = []
    for req in json.load(sys.stdin):
        answers.append({"window": window, "band": band, "histogram": histogram, "mask": mask}[req["kind"]](req))
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
