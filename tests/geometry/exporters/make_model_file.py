#!/usr/bin/python3
"""Writes a model file ("T3M") from a JSON description, for the model file reader's tests.

Written from the file format's byte tables alone: the header, the chunk stream, the zlib mesh
chunk and the integrity digest (MD5 over the digested chunks, each fed as its kind value, its
size and its records, with floats fed as the 32-bit integer of value x 1000).

usage: make_model_file.py DESCRIPTION.json OUTPUT.t3m
Prints the chunk table ({"chunks": [{"id", "offset", "size"}], "digest": hex}) as JSON.

Description keys:
  magic (default "T3M"), version (1, 3 or 4)
  chunks: list of
    {"mesh": {"vertices": [[x, y, z]...], "faces": [[a, b, c, jaw, index]...],
              "uncompressed_size": override of U, "compressed_size": override of C,
              "drop_block_bytes": bytes cut from the end of the block before compressing}}
    {"id": N, "records": n, "seed": s}   digested kinds: n records of random field values
    {"id": N, "hex": "0a0b..."}          any chunk with this payload
    Object and scene chunks, laid out from their record tables (text in Windows-1252):
    {"tooth_geometry": [[jaw, index, [[x, y, z] x 7]]...]}               770
    {"name_color": [[jaw, index, "name", [r, g, b, a]]...]}              801
    {"object_state": [[jaw, index, state]...]}                           1400
    {"xray": [picture, a, b, c]}, {"front_xray": [picture, a, b, c]}     2020, 2021
    {"regions": [{"position": [x, y, z], "text": t, "faces": [[k, jaw, index]...]}...]}  5200
    {"grid": {"rotation": [x, y, z], "position": [x, y, z]}}             5300
    {"tooth_contour": {"tooth": t, "points": [[x, y, z, face]...]}}      6054
    {"picture": {"name": n, "description": d, "hex": bytes}}             6100
    {"text": {"id": 6200 or 9990, "text": t}}                            whole payload
    {"attached": {"name": n, "hex": bytes}}                              6400, bytes stored inverted
    {"int32": {"id": 9991 or 9998, "value": v}}
    Measurement chunks (points [x, y, z] in file axes, colours [r, g, b], flags 0/1):
    {"tooth_measurements": {"id": 2101, 2103 or 2110,
        "records": [[visible, p0, set0, jaw0, index0, p1, set1, jaw1, index1]...]}}   31 bytes each
    {"point_to_point": [[name, rgb, visible, p0, jaw0, index0, p1, jaw1, index1]...]}  2410
    {"point_to_plane": [[name, rgb, visible, p, jaw, index, a, b, c]...]}             2411
    {"angle": [[name, rgb, visible, p0, jaw0, index0, p1, jaw1, index1, p2, jaw2, index2]...]}  2412
    {"overbite" or "overjet": [[name, rgb, visible, p, jaw, index, a, b, c]...]}     2413, 2414
    {"guides": [[p0, jaw0, index0, p1, jaw1, index1, visible, name]...]}             3101
    {"symmetry": {"axis": [[p, use, jaw, index] x 3], "upper": [[p, byte, jaw, index]...],
                  "lower": [...]}}                                                   2200
    {"par_index": [16 byte values]}                                                  4001
    Arch and bracket chunks (points in file axes):
    {"arches": [[curve, position, scale, rotation, begin, end, middle] x 2]}        2301
    {"arch_offsets": [[8 floats] x 4]} in file order                                5100
    {"fiorelli_upper" or "fiorelli_lower": [[x, y, z]...]}                          5000, 5001
    {"fiorelli_points": [[list, [x, y, z]]...]}                                      5002
    {"lab_brackets": [record x 32]}, a record an object with any of (default zero):   6020
        measurement [[p, set, jaw, index] x 4], words [w1, w2, w3] (floats), angulation,
        used, on_wire, placed, byte, word4 (float), point, list_a [p x 4], list_b [p x 4],
        cone [p x 2], word5 (int), flag2, spare [9 ints], names [n1, n2], word6 (int)
    {"axis_revert": [32 flag bytes]}                                                 6022
    {"reference_points": [[[p, set, jaw, index] x 6] x 32]}                          1236
    "size" in any chunk overrides the size field written in its header.
  digest: "good" (default), "bad" or "none": the chunk 10000 appended at the end.
  truncate: number of bytes cut from the end of the finished file.
"""
import hashlib
import json
import random
import struct
import sys
import zlib

# id -> (record size, [(field kind, count)...], exactly one record)
DIGESTED = {
    770: (86, [(3, 2), (1, 21)], False),
    1000: (85, [(3, 1), (1, 21)], False),
    1100: (3, [(3, 3)], False),
    1400: (6, [(3, 2), (2, 1)], False),
    1410: (5, [(3, 1), (2, 1)], False),
    2000: (36, [(1, 9)], True),
}


def random_record(layout, rng):
    out = b""
    for kind, count in layout:
        for _ in range(count):
            if kind == 1:
                out += struct.pack("<f", rng.uniform(-100.0, 100.0))
            elif kind == 2:
                out += struct.pack("<i", rng.randint(-100000, 100000))
            else:
                out += bytes([rng.randint(0, 255)])
    return out


def digest_records(md5, layout, payload, count, record_size):
    for r in range(count):
        pos = r * record_size
        for kind, n in layout:
            for _ in range(n):
                if kind == 1:
                    value = struct.unpack_from("<f", payload, pos)[0]
                    md5.update(struct.pack("<I", int(value * 1000.0) & 0xFFFFFFFF))
                    pos += 4
                elif kind == 2:
                    md5.update(payload[pos:pos + 4])
                    pos += 4
                else:
                    md5.update(payload[pos:pos + 1])
                    pos += 1


def mesh_payload(mesh, version):
    vertices = mesh["vertices"]
    faces = mesh["faces"]
    block = b"".join(struct.pack("<fff", *v) for v in vertices)
    for f in faces:
        block += struct.pack("<IIIB", f[0], f[1], f[2], f[3])
        if version != 1:
            block += bytes([f[4]])
    if mesh.get("drop_block_bytes"):
        block = block[:len(block) - mesh["drop_block_bytes"]]
    packed = zlib.compress(block)
    u = mesh.get("uncompressed_size", len(block))
    c = mesh.get("compressed_size", len(packed))
    return struct.pack("<iiii", len(vertices), len(faces), u, c) + packed


def text8(text):
    return text.encode("cp1252")


def counted(text):
    data = text8(text)
    return struct.pack("<i", len(data)) + data


def code(jaw, index):
    return bytes([jaw, index])


def pt(p):
    return struct.pack("<3f", *p)


def head(name, rgb, visible):
    return text8(name).ljust(32, b"\0")[:32] + struct.pack("<3f", *rgb) + bytes([visible])


SPARE = struct.pack("<i", 0)


def measurement_chunk(chunk):
    """(id, payload) of a measurement chunk, or None for other descriptions."""
    if "tooth_measurements" in chunk:
        t = chunk["tooth_measurements"]
        return t["id"], b"".join(bytes([v]) + pt(p0) + bytes([s0]) + code(j0, i0) + pt(p1) + bytes([s1]) + code(j1, i1)
                                 for v, p0, s0, j0, i0, p1, s1, j1, i1 in t["records"])
    if "point_to_point" in chunk:
        return 2410, b"".join(head(n, c, v) + pt(p0) + code(j0, i0) + pt(p1) + code(j1, i1) + SPARE
                              for n, c, v, p0, j0, i0, p1, j1, i1 in chunk["point_to_point"])
    for key, cid in (("point_to_plane", 2411), ("overbite", 2413), ("overjet", 2414)):
        if key in chunk:
            return cid, b"".join(head(n, c, v) + pt(p) + code(j, i) + pt(a) + pt(b) + pt(cc) + SPARE
                                 for n, c, v, p, j, i, a, b, cc in chunk[key])
    if "angle" in chunk:
        return 2412, b"".join(head(r[0], r[1], r[2]) + b"".join(pt(r[k]) + code(r[k + 1], r[k + 2]) for k in (3, 6, 9))
                              + SPARE for r in chunk["angle"])
    if "guides" in chunk:
        return 3101, b"".join(pt(p0) + code(j0, i0) + pt(p1) + code(j1, i1) + bytes([v]) + text8(n).ljust(32, b"\0")[:32]
                              for p0, j0, i0, p1, j1, i1, v, n in chunk["guides"])
    if "symmetry" in chunk:
        sym = chunk["symmetry"]
        entry = lambda e: pt(e[0]) + bytes([e[1], e[2], e[3]])
        out = b"".join(entry(e) for e in sym["axis"])
        for side in ("upper", "lower"):
            out += struct.pack("<i", len(sym[side])) + b"".join(entry(e) for e in sym[side])
        return 2200, out
    if "par_index" in chunk:
        return 4001, bytes(chunk["par_index"])
    return None


def lab_bracket(r):
    zero = [0.0, 0.0, 0.0]
    out = b"".join(pt(p) + bytes([s, j, i]) for p, s, j, i in r.get("measurement", [[zero, 0, 0, 0]] * 4))
    out += struct.pack("<4f", *(r.get("words", [0.0, 0.0, 0.0]) + [r.get("angulation", 0.0)]))
    out += bytes([r.get("used", 0), r.get("on_wire", 0), r.get("placed", 0), r.get("byte", 0)])
    out += struct.pack("<f", r.get("word4", 0.0)) + pt(r.get("point", zero))
    for key, n in (("list_a", 4), ("list_b", 4), ("cone", 2)):
        out += b"".join(pt(p) for p in r.get(key, [zero] * n))
    out += struct.pack("<i", r.get("word5", 0)) + bytes([r.get("flag2", 0)])
    out += struct.pack("<9i", *r.get("spare", [0] * 9))
    out += b"".join(text8(n).ljust(32, b"\0")[:32] for n in r.get("names", ["", ""]))
    return out + struct.pack("<i", r.get("word6", 0))


def arch_chunk(chunk):
    """(id, payload) of an arch or bracket chunk, or None for other descriptions."""
    if "arches" in chunk:
        return 2301, b"".join(struct.pack("<i", c) + pt(a) + pt(b) + pt(r) + struct.pack("<3f", begin, end, middle)
                              for c, a, b, r, begin, end, middle in chunk["arches"])
    if "arch_offsets" in chunk:
        return 5100, b"".join(struct.pack("<8f", *values) for values in chunk["arch_offsets"])
    for key, cid in (("fiorelli_upper", 5000), ("fiorelli_lower", 5001)):
        if key in chunk:
            return cid, b"".join(pt(p) for p in chunk[key])
    if "fiorelli_points" in chunk:
        return 5002, b"".join(bytes([n]) + pt(p) for n, p in chunk["fiorelli_points"])
    if "lab_brackets" in chunk:
        return 6020, b"".join(lab_bracket(r) for r in chunk["lab_brackets"])
    if "axis_revert" in chunk:
        return 6022, bytes(chunk["axis_revert"])
    if "reference_points" in chunk:
        return 1236, b"".join(pt(p) + bytes([s, j, i]) for record in chunk["reference_points"] for p, s, j, i in record)
    return None


def scene_chunk(chunk):
    """(id, payload) of an object or scene chunk, or None for other descriptions."""
    if "tooth_geometry" in chunk:
        return 770, b"".join(code(j, i) + b"".join(struct.pack("<fff", *p) for p in points)
                             for j, i, points in chunk["tooth_geometry"])
    if "name_color" in chunk:
        return 801, b"".join(code(j, i) + text8(name).ljust(32, b"\0")[:32] + struct.pack("<4f", *rgba)
                             for j, i, name, rgba in chunk["name_color"])
    if "object_state" in chunk:
        return 1400, b"".join(code(j, i) + struct.pack("<i", state) for j, i, state in chunk["object_state"])
    if "xray" in chunk or "front_xray" in chunk:
        cid, values = (2020, chunk["xray"]) if "xray" in chunk else (2021, chunk["front_xray"])
        return cid, struct.pack("<i3f", *values)
    if "regions" in chunk:
        out = b""
        for region in chunk["regions"]:
            out += struct.pack("<3f", *region["position"]) + text8(region["text"]).ljust(511, b"\0")[:511]
            out += struct.pack("<i", len(region["faces"]))
            out += b"".join(struct.pack("<i", k) + code(j, i) for k, j, i in region["faces"])
        return 5200, out
    if "grid" in chunk:
        return 5300, struct.pack("<3f", *chunk["grid"]["rotation"]) + struct.pack("<3f", *chunk["grid"]["position"])
    if "tooth_contour" in chunk:
        contour = chunk["tooth_contour"]
        out = struct.pack("<ii", contour["tooth"], len(contour["points"]))
        return 6054, out + b"".join(struct.pack("<3fi", *p) for p in contour["points"])
    if "picture" in chunk:
        picture = chunk["picture"]
        data = bytes.fromhex(picture["hex"])
        return 6100, counted(picture["name"]) + counted(picture["description"]) + struct.pack("<i", len(data)) + data
    if "text" in chunk:
        return chunk["text"]["id"], text8(chunk["text"]["text"])
    if "attached" in chunk:
        data = bytes(b ^ 0xFF for b in bytes.fromhex(chunk["attached"]["hex"]))
        return 6400, counted(chunk["attached"]["name"]) + struct.pack("<i", len(data)) + data
    if "int32" in chunk:
        return chunk["int32"]["id"], struct.pack("<i", chunk["int32"]["value"])
    return measurement_chunk(chunk) or arch_chunk(chunk)


def main():
    with open(sys.argv[1]) as f:
        desc = json.load(f)
    version = desc.get("version", 3)
    out = desc.get("magic", "T3M").encode("latin-1") + bytes([version])
    md5 = hashlib.md5()
    table = []
    for chunk in desc.get("chunks", []):
        if "mesh" in chunk:
            cid, payload = 256, mesh_payload(chunk["mesh"], version)
        elif "records" in chunk:
            cid = chunk["id"]
            size, layout, _ = DIGESTED[cid]
            rng = random.Random(chunk.get("seed", 1))
            payload = b"".join(random_record(layout, rng) for _ in range(chunk["records"]))
        elif scene_chunk(chunk):
            cid, payload = scene_chunk(chunk)
        else:
            cid, payload = chunk["id"], bytes.fromhex(chunk["hex"])
        size = chunk.get("size", len(payload))
        if cid in DIGESTED:
            record_size, layout, single = DIGESTED[cid]
            md5.update(struct.pack("<iI", cid, size & 0xFFFFFFFF))
            # A single-record kind shorter than its record cannot be digested (the reader fails it).
            count = min(1, len(payload) // record_size) if single else len(payload) // record_size
            digest_records(md5, layout, payload, count, record_size)
        table.append({"id": cid, "offset": len(out), "size": size})
        out += struct.pack("<ii", cid, size) + payload
    digest = md5.digest()
    mode = desc.get("digest", "good")
    if mode != "none":
        stored = digest if mode == "good" else bytes([digest[0] ^ 1]) + digest[1:]
        table.append({"id": 10000, "offset": len(out), "size": 16})
        out += struct.pack("<ii", 10000, 16) + stored
    if desc.get("truncate"):
        out = out[:len(out) - desc["truncate"]]
    with open(sys.argv[2], "wb") as f:
        f.write(out)
    print(json.dumps({"chunks": table, "digest": digest.hex()}))


main()
