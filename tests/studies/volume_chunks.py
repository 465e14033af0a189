#!/usr/bin/python3
"""Independent reader and writer of the volume chunks of a study file, for the tests.

File: u32 header, then chunks of u32 id, u32 length, payload (little-endian).
  0x100  DICOMBITMAP    u32 width, u32 height, u32 bits stored, zlib of width*height u16
  0x200  VOXELSIZE      f32 x, y, z
  0x210  FILTERRANGE2   u16 image low, image high, volume low, volume high
  0x1d00 parameters     section 2 (4 points), 9 slice values (4 f32, 5 i32), i32 slices mode,
                        curve 0, curve 1, sections 0 and 1; a curve is 2 points, u32 n, n points,
                        u32 m, m marks (point, point, i32 key, f32 half width, f32 position)
  0x1c10 files          u32 count, count x (u32 n, n UCS-4 code points)

  volume_chunks.py dump FILE [PHANTOM]   JSON summary of the volume chunks; with PHANTOM every
                                         sample is checked against 1000 + c + 64 r + 4096 l (u16)
  volume_chunks.py write FILE HEADER JSON   JSON: list of {"id", "fields": [[type, [values]]...]}
        type: u16 u32 i32 f32, "zlib16" ([values] compressed at level 1), "raw" (hex string)
"""
import json
import struct
import sys
import zlib


def points(data, pos, count):
    values = struct.unpack_from("<%df" % (3 * count), data, pos)
    return [list(values[3 * i:3 * i + 3]) for i in range(count)], pos + 12 * count


def parse_curve(data, pos):
    axes, pos = points(data, pos, 2)
    (n,) = struct.unpack_from("<I", data, pos)
    pts, pos = points(data, pos + 4, n)
    (m,) = struct.unpack_from("<I", data, pos)
    pos += 4
    marks = []
    for _ in range(m):
        p, pos = points(data, pos, 2)
        key, half, where = struct.unpack_from("<iff", data, pos)
        pos += 12
        marks.append({"point": p[0], "normal": p[1], "key": key, "half": half, "position": where})
    return {"axes": axes, "points": pts, "marks": marks}, pos


def parse_parameters(data):
    main, pos = points(data, 0, 4)
    floats = list(struct.unpack_from("<4f", data, pos))
    ints = list(struct.unpack_from("<6i", data, pos + 16))
    pos += 40
    curve0, pos = parse_curve(data, pos)
    curve1, pos = parse_curve(data, pos)
    s0, pos = points(data, pos, 4)
    s1, pos = points(data, pos, 4)
    if pos != len(data):
        raise SystemExit("parameter chunk length %d, fields end at %d" % (len(data), pos))
    return {"sections": [s0, s1, main], "slice_floats": floats, "slice_ints": ints, "curves": [curve0, curve1]}


def dump(path, phantom):
    with open(path, "rb") as f:
        blob = f.read()
    pos = 4
    out = {"header": struct.unpack_from("<I", blob, 0)[0], "order": [], "layers": []}
    while pos < len(blob):
        cid, length = struct.unpack_from("<II", blob, pos)
        data = blob[pos + 8:pos + 8 + length]
        if len(data) != length:
            raise SystemExit("chunk %x runs past the end" % cid)
        pos += 8 + length
        out["order"].append(cid)
        if cid == 0x100:
            w, h, bits = struct.unpack_from("<III", data, 0)
            samples = zlib.decompress(data[12:])
            if len(samples) != 2 * w * h:
                raise SystemExit("layer size mismatch")
            layer = {"width": w, "height": h, "bits": bits, "first": struct.unpack_from("<H", samples, 0)[0]}
            if phantom:
                index = len(out["layers"])
                expected = bytearray(2 * w * h)
                for r in range(h):
                    row = struct.pack("<%dH" % w, *[(1000 + c + 64 * r + 4096 * index) & 0xFFFF for c in range(w)])
                    expected[2 * w * r:2 * w * (r + 1)] = row
                layer["phantom"] = bytes(expected) == samples
            out["layers"].append(layer)
        elif cid == 0x200:
            out["voxel"] = list(struct.unpack("<3f", data))
        elif cid == 0x210:
            out["ranges"] = list(struct.unpack("<4H", data))
        elif cid == 0x1d00:
            out["parameters_length"] = length
            out["parameters"] = parse_parameters(data)
        elif cid == 0x1c10:
            (count,) = struct.unpack_from("<I", data, 0)
            p = 4
            files = []
            for _ in range(count):
                (n,) = struct.unpack_from("<I", data, p)
                files.append("".join(chr(c) for c in struct.unpack_from("<%dI" % n, data, p + 4)))
                p += 4 + 4 * n
            if p != length:
                raise SystemExit("files chunk length mismatch")
            out["files"] = files
    print(json.dumps(out))


def encode(fields):
    payload = b""
    for kind, values in fields:
        if kind == "zlib16":
            payload += zlib.compress(struct.pack("<%dH" % len(values), *values), 1)
        elif kind == "raw":
            payload += bytes.fromhex(values)
        else:
            code = {"u16": "H", "u32": "I", "i32": "i", "f32": "f"}[kind]
            payload += struct.pack("<%d%s" % (len(values), code), *values)
    return payload


def write(path, header, chunks):
    out = struct.pack("<I", header)
    for chunk in chunks:
        payload = encode(chunk["fields"])
        out += struct.pack("<II", chunk["id"], chunk.get("length", len(payload))) + payload
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        dump(sys.argv[2], len(sys.argv) > 3)
    else:
        write(sys.argv[2], int(sys.argv[3]), json.loads(sys.argv[4]))
