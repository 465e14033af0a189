#!/usr/bin/python3
"""Independent reader and writer of the study file's container level.

File: u32 header (tag "T3S" in the low three bytes, first character lowest, version 2 in the
high byte), then chunks of u32 id, u32 length, payload, little-endian, to the end of the file.
Study string: u32 n, then n code points as u32. Only struct and zlib are used.

Usage:
  study_file.py read FILE                  prints one line per chunk: "id length" (hex id),
                                           then "scene NAME|NOTE" for each scene-start chunk and
                                           "account F1|F2|...|y m d h mi s" for a client account;
                                           exit 1 when the file is cut or not a study file.
  study_file.py walk FILE                  prints one line per chunk: "SCENE id payload", SCENE the
                                           number of scene-start chunks met so far (the scene the
                                           chunk belongs to, 0 before the first), id in hex, the
                                           payload in hex; exit 1 when the file is cut.
  study_file.py write KIND FILE            writes a test file: two-scenes, unknown-chunk,
                                           truncated-tail, overlong-chunk
"""
import struct
import sys
import zlib

HEADER = struct.unpack('<I', b'T3S\x02')[0]


def study_string(text):
    points = [ord(c) for c in text]
    return struct.pack('<I', len(points)) + b''.join(struct.pack('<I', p) for p in points)


def read_study_string(payload, at):
    (n,) = struct.unpack_from('<I', payload, at)
    at += 4
    if at + 4 * n > len(payload):
        raise ValueError('string runs past its chunk')
    text = ''.join(chr(c) for c in struct.unpack_from('<%dI' % n, payload, at))
    return text, at + 4 * n


class Payload:
    """A chunk's payload read from the front: numbers, study strings and raw bytes."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return values if len(values) > 1 else values[0]

    def text(self):
        value, self.at = read_study_string(self.data, self.at)
        return value

    def raw(self, n):
        value = self.data[self.at:self.at + n]
        if len(value) != n:
            raise ValueError('bytes run past their chunk')
        self.at += n
        return value

    def left(self):
        return len(self.data) - self.at


def chunks(path):
    """Yields (id, Payload) for every chunk of a study file; raises on a wrong header or a cut chunk."""
    data = open(path, 'rb').read()
    if len(data) < 4 or struct.unpack_from('<I', data, 0)[0] != HEADER:
        raise ValueError('not a study file')
    at = 4
    while at < len(data):
        cid, length = struct.unpack_from('<II', data, at)
        p = Payload(data[at + 8:at + 8 + length])
        if len(p.data) != length:
            raise ValueError('chunk %x cut' % cid)
        at += 8 + length
        yield cid, p


def chunk(chunk_id, payload):
    return struct.pack('<II', chunk_id, len(payload)) + payload


def scene_start(name, note):
    return chunk(0x1871, study_string(name) + study_string(note))


def client_account(texts, numbers):
    return chunk(0x1b70, b''.join(study_string(t) for t in texts) + struct.pack('<6I', *numbers))


def read(path):
    data = open(path, 'rb').read()
    if len(data) < 4 or struct.unpack_from('<I', data, 0)[0] != HEADER:
        print('not a study file')
        return 1
    at = 4
    while at < len(data):
        if at + 8 > len(data):
            print('cut header at %d' % at)
            return 1
        chunk_id, length = struct.unpack_from('<II', data, at)
        payload = data[at + 8:at + 8 + length]
        if len(payload) != length:
            print('cut chunk %x at %d' % (chunk_id, at))
            return 1
        print('%x %d' % (chunk_id, length))
        if chunk_id == 0x1871:
            name, p = read_study_string(payload, 0)
            note, p = read_study_string(payload, p)
            print('scene %s|%s' % (name, note))
        elif chunk_id == 0x1b70:
            texts, p = [], 0
            for _ in range(6):
                text, p = read_study_string(payload, p)
                texts.append(text)
            numbers = struct.unpack_from('<6I', payload, p)
            print('account %s|%s' % ('|'.join(texts), ' '.join(str(n) for n in numbers)))
        at += 8 + length
    # Crc of the whole file lets the caller compare two saves without reading them itself.
    print('crc %08x' % (zlib.crc32(data) & 0xffffffff))
    return 0


def walk(path):
    scene = 0
    for cid, p in chunks(path):
        if cid in (0x1870, 0x1871):
            scene += 1
        print('%d %x %s' % (scene, cid, p.data.hex()))
    return 0


def write(kind, path):
    head = struct.pack('<I', HEADER)
    first = scene_start('Upper model', 'first note')
    second = scene_start('Lower \u00e9t\u00e9', '')
    account = client_account(['Anna', 'Berg', 'UJ', 'abc', 'xyz', 'Anna Berg ABC'], [2026, 12, 14, 7, 30, 5])
    # 0x7777 is no chunk the program knows; its payload is compressed noise so that it is not empty.
    unknown = chunk(0x7777, zlib.compress(b'later edition data' * 20, 1))
    zero = chunk(0x1890, struct.pack('<I', 1))
    if kind == 'two-scenes':
        body = first + zero + second + account
    elif kind == 'unknown-chunk':
        body = first + unknown + second + account
    elif kind == 'truncated-tail':
        body = first + second + account[:len(account) // 2]
    elif kind == 'overlong-chunk':
        body = first + struct.pack('<II', 0x1871, 1000) + study_string('x')
    else:
        raise SystemExit('unknown kind ' + kind)
    open(path, 'wb').write(head + body)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'read':
        sys.exit(read(sys.argv[2]))
    if sys.argv[1] == 'walk':
        try:
            sys.exit(walk(sys.argv[2]))
        except ValueError as error:
            print(error)
            sys.exit(1)
    sys.exit(write(sys.argv[2], sys.argv[3]))
