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
