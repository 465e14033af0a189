#!/usr/bin/env python3
"""Independent reference of the picture edits, computed with PIL: reads a JSON list of requests
on standard input and answers one JSON object per request.

  {"op": "crop", "source": path, "box": [left, top, right, bottom], "out": path}
      the pixels of the box, both corners included, written as PNG to out
  {"op": "rotate", "source": path, "turns": n, "mirror_h": bool, "mirror_v": bool, "out": path}
      mirrored first, then turned n quarter turns clockwise, written to out
  {"op": "adjust", "source": path, "brightness": b, "contrast": c, "gamma": g, "out": path}
      the tone curves brightness, contrast and gamma (percent values) in that order
  {"op": "jpeg", "path": path}
      {"format", "width", "height", "quality"}: the JPEG quality (1..100) whose standard
      luminance table libjpeg writes equals the file's, -1 when none does
  {"op": "make", "width": w, "height": h, "seed": s, "out": path}
      an RGB picture of seeded noise written as PNG
"""
import io
import json
import sys

import numpy as np
from PIL import Image, ImageOps


def tone(kind, value):
    table = []
    for c in range(256):
        if kind == "brightness":
            r = c + int(value * 255 / 100)  # C division truncates toward zero
        elif kind == "contrast":
            r = 127 + int(value * (c - 127) / 100)
        else:
            r = int(255.0 * (c / 255.0) ** (100.0 / value)) if value != 0 else c
        table.append(min(255, max(0, r)))
    return table


def luminance_table(quality):
    picture = Image.new("RGB", (8, 8))
    buffer = io.BytesIO()
    picture.save(buffer, "JPEG", quality=quality)
    return list(Image.open(io.BytesIO(buffer.getvalue())).quantization[0])


def answer(request):
    op = request["op"]
    if op == "make":
        rng = np.random.default_rng(request["seed"])
        data = rng.integers(0, 256, size=(request["height"], request["width"], 3), dtype=np.uint8)
        Image.fromarray(data, "RGB").save(request["out"], "PNG")
        return {"ok": True}
    if op == "jpeg":
        picture = Image.open(request["path"])
        table = list(picture.quantization[0])
        quality = next((q for q in range(1, 101) if luminance_table(q) == table), -1)
        return {"format": picture.format, "width": picture.width, "height": picture.height, "quality": quality}
    picture = Image.open(request["source"]).convert("RGB")
    if op == "crop":
        left, top, right, bottom = request["box"]
        picture = picture.crop((left, top, right + 1, bottom + 1))
    elif op == "rotate":
        if request.get("mirror_h"):
            picture = ImageOps.mirror(picture)
        if request.get("mirror_v"):
            picture = ImageOps.flip(picture)
        picture = picture.rotate(-90 * request["turns"], expand=True)
    elif op == "adjust":
        for kind in ("brightness", "contrast", "gamma"):
            value = request[kind]
            neutral = 0 if kind == "brightness" else 100
            if value != neutral:
                picture = picture.point(tone(kind, value) * 3)
    picture.save(request["out"], "PNG")
    return {"ok": True}


print(json.dumps([answer(r) for r in json.load(sys.stdin)]))
