#!/usr/bin/python3
"""Independent reader and writer of the tooth-contour, root-cone, teeth-on-wires, pivot-point and
set-up length chunks of a study file, for the tests. Only struct and json are used.

  contour_chunks.py dump FILE          JSON: per scene the run's chunk ids in order, the contours
                                       of each list ("900", "1700", "1750": every chunk in file
                                       order), the cone sizes, the teeth-on-wires byte pairs, the
                                       pivot records and the set-up lengths. Exit 1 on a chunk
                                       that does not hold its record.
  contour_chunks.py write KIND FILE    KIND: edges (one scene without objects: a contour of no
                                       points, two contours of one tooth in 0x900, a contour of
                                       tooth 40 in 0x1750, a pivot chunk of no records, cone size
                                       9, teeth-on-wires bytes 2 and 1, and the set-up lengths),
                                       cut (a contour whose count runs past its chunk),
                                       wires-empty, wires-half (a teeth-on-wires chunk of 0 or 1
                                       byte)

Layouts (little-endian; point = 3 f32):
  0x900, 0x1700, 0x1750 TOOTH_CONTOUR   u32 tooth, u32 n, n x (point, u32 object, u32 face),
                                        u32 reserved (3), closed byte
  0x1850 CONESIZE                       u32 size
  0x1810 BRACKETSONWIRE                 collision check pending byte, teeth on wires byte
  0x1860 FC_PIVOTPOINTS                 per object: set byte, point, point
  0x1b40 BeforeSetupLengths             8 f32
"""
import json
import struct
import sys

from study_file import HEADER, chunk, chunks, scene_start

CONTOUR_IDS = (0x900, 0x1700, 0x1750)


def read_contour(p):
    tooth, count = p.take('I'), p.take('I')
    points = []
    for _ in range(count):
        x, y, z, obj, face = p.take('3f2I')
        points.append({'xyz': [x, y, z], 'object': obj, 'face': face})
    reserved, closed = p.take('I'), p.take('B')
    return {'tooth': tooth, 'points': points, 'reserved': reserved, 'closed': closed}


def dump(path):
    out, scene = {'scenes': []}, None
    for cid, p in chunks(path):
        if cid in (0x1870, 0x1871):
            scene = {'run': [], 'contours': {'%x' % i: [] for i in CONTOUR_IDS}, 'cone': [], 'wires': [],
                     'pivots': [], 'lengths': []}
            out['scenes'].append(scene)
        if scene is None:
            continue
        scene['run'].append(cid)
        if cid in CONTOUR_IDS:
            scene['contours']['%x' % cid].append(read_contour(p))
        elif cid == 0x1850:
            scene['cone'].append(p.take('I'))
        elif cid == 0x1810:
            scene['wires'].append([p.take('B'), p.take('B')])
        elif cid == 0x1860:
            if p.left() % 25:
                raise ValueError('pivot chunk of %d bytes' % p.left())
            records = []
            while p.left():
                flag = p.take('B')
                records.append({'set': flag, 'first': list(p.take('3f')), 'second': list(p.take('3f'))})
            scene['pivots'].append(records)
        elif cid == 0x1b40:
            scene['lengths'].append(list(p.take('8f')))
        else:
            continue
        if p.left():
            raise ValueError('chunk %x holds %d bytes more than its record' % (cid, p.left()))
    print(json.dumps(out))
    return 0


def contour(cid, tooth, points, closed, count=None):
    body = struct.pack('<II', tooth, len(points) if count is None else count)
    for (x, y, z, obj, face) in points:
        body += struct.pack('<3f2I', x, y, z, obj, face)
    return chunk(cid, body + struct.pack('<IB', 3, closed))


def write(kind, path):
    head = struct.pack('<I', HEADER)
    body = scene_start('Segmented', '')
    if kind == 'edges':
        body += contour(0x900, 5, [], 0)
        body += contour(0x900, 2, [(1.0, 2.0, 3.0, 0x20001, 4)], 1)
        body += contour(0x900, 2, [(9.0, 9.0, 9.0, 0x20001, 1), (8.0, 8.0, 8.0, 0x20001, 2)], 0)
        body += contour(0x1750, 40, [(-1.5, 0.25, 7.0, 0xffffffff, 0)], 2)
        body += chunk(0x1860, b'')
        body += chunk(0x1850, struct.pack('<I', 9))
        body += chunk(0x1810, struct.pack('<2B', 2, 1))
        body += chunk(0x1b40, struct.pack('<8f', *[0.5 * k for k in range(1, 9)]))
    elif kind == 'cut':
        body += contour(0x900, 3, [(1.0, 2.0, 3.0, 7, 8)], 1, count=2)
    elif kind == 'wires-empty':
        body += chunk(0x1810, b'')
    elif kind == 'wires-half':
        body += chunk(0x1810, struct.pack('<B', 1))
    else:
        raise SystemExit('unknown kind ' + kind)
    open(path, 'wb').write(head + body)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'dump':
        sys.exit(dump(sys.argv[2]))
    sys.exit(write(sys.argv[2], sys.argv[3]))
