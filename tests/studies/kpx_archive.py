#!/usr/bin/python3
"""Independent reader and writer of "KPX" library archives, for the tests.

File: u32 header "KPX\\0", then records. Record: u8 type (1 plain, 2 zlib), u32 length of the
rest, name (u32 count n, n UCS-4 code points, scrambled), u32 uncompressed size (type 2 only),
data (scrambled). A run (one name's code-point bytes, one record's data) is XORed byte k with
table[k % 16].

  kpx_archive.py read FILE TABLEHEX         prints one JSON object per record
  kpx_archive.py write FILE TABLEHEX JSON   JSON: list of {"type", "name", "data" (hex),
                                            optional "raw_length", "raw_count", "raw_size"}
The raw_* fields override the computed length, name count and uncompressed size, to build
broken records.
"""
import json
import struct
import sys
import zlib


def scramble(data, table):
    return bytes(b ^ table[k % 16] for k, b in enumerate(data))


def read(path, table):
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:4] != b"KPX\0":
        raise SystemExit("bad header")
    pos = 4
    records = []
    while pos < len(blob):
        rtype = blob[pos]
        (length,) = struct.unpack_from("<I", blob, pos + 1)
        body = blob[pos + 5:pos + 5 + length]
        if len(body) != length:
            raise SystemExit("record runs past the end")
        pos += 5 + length
        record = {"type": rtype, "length": length}
        if rtype in (1, 2):
            (count,) = struct.unpack_from("<I", body, 0)
            name_bytes = scramble(body[4:4 + 4 * count], table)
            name = "".join(chr(c) for c in struct.unpack("<%dI" % count, name_bytes))
            rest = body[4 + 4 * count:]
            record["name"] = name
            if rtype == 2:
                (size,) = struct.unpack_from("<I", rest, 0)
                packed = scramble(rest[4:], table)
                data = zlib.decompress(packed)
                if len(data) != size:
                    raise SystemExit("uncompressed size mismatch")
                record["packed_length"] = len(packed)
                record["first_stored_byte"] = rest[4] if len(rest) > 4 else None
            else:
                data = scramble(rest, table)
                record["first_stored_byte"] = rest[0] if rest else None
            record["data"] = data.hex()
        records.append(record)
    return records


def write(path, table, entries):
    out = bytearray(b"KPX\0")
    for e in entries:
        rtype = e["type"]
        name = e.get("name", "")
        data = bytes.fromhex(e.get("data", ""))
        codes = [ord(c) for c in name]
        name_run = scramble(struct.pack("<%dI" % len(codes), *codes), table)
        count = e.get("raw_count", len(codes))
        body = struct.pack("<I", count) + name_run
        if rtype == 2:
            body += struct.pack("<I", e.get("raw_size", len(data)))
            body += scramble(zlib.compress(data, 1), table)
        elif rtype == 1:
            body += scramble(data, table)
        else:
            body = data
        length = e.get("raw_length", len(body))
        out += struct.pack("<BI", rtype, length) + body
    with open(path, "wb") as f:
        f.write(out)


def main():
    command, path, table_hex = sys.argv[1:4]
    table = bytes.fromhex(table_hex)
    assert len(table) == 16
    if command == "read":
        for record in read(path, table):
            print(json.dumps(record, sort_keys=True))
    elif command == "write":
        write(path, table, json.loads(sys.argv[4]))
    else:
        raise SystemExit("unknown command")


if __name__ == "__main__":
    main()
