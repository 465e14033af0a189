#!/usr/bin/python3
"""Decodes an STLX file for the exporter's tests, written from the file layout alone.

usage: decode_stlx.py FILE.stlx KEY_HEX SIZE_MASK
Prints the payload as JSON: vertices, faces (a, b, c, object id, smooth), the texts, the part
kind, the blob size. Exits 1 with a reason when the file does not follow the layout.
"""
import json
import struct
import sys
import zlib


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def main():
    data = open(sys.argv[1], "rb").read()
    key = bytes.fromhex(sys.argv[2])
    mask = int(sys.argv[3], 0)
    if len(data) < 8 or data[:4] != b"STX\x05":
        fail("bad magic")
    scrambled = data[4:-4]
    stream = bytes(b ^ key[i % 16] for i, b in enumerate(scrambled))
    blob_size = struct.unpack("<I", data[-4:])[0] ^ mask
    blob = zlib.decompress(stream)
    if len(blob) != blob_size:
        fail("inflated %d bytes, size field says %d" % (len(blob), blob_size))
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, blob, pos)
        pos += struct.calcsize(fmt)
        return values

    def text(n):
        nonlocal pos
        value = blob[pos:pos + n]
        if len(value) != n:
            fail("text runs past the blob")
        pos += n
        return value.decode("utf-8")

    v, f = take("<II")
    vertices = [list(take("<fff")) for _ in range(v)]
    faces = [list(take("<IIIII")) for _ in range(f)]
    l2, l1 = take("<II")
    text1 = text(l1)
    text2 = text(l2)
    (part_kind,) = take("<I")
    (l3,) = take("<I")
    text3 = text(l3)
    (lp,) = take("<I")
    product = text(lp)
    (lv,) = take("<I")
    version = text(lv)
    if pos != len(blob):
        fail("%d bytes left after the version text" % (len(blob) - pos))
    print(json.dumps({"vertices": vertices, "faces": faces, "text1": text1, "text2": text2,
                      "part_kind": part_kind, "text3": text3, "product": product,
                      "version": version, "blob_size": blob_size,
                      "compressed_size": len(data) - 8}))


main()
