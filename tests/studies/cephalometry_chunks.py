#!/usr/bin/python3
"""Independent reader and writer of the cephalometry chunks of a study file, for the tests. Only
struct, json, base64 and hashlib are used.

  cephalometry_chunks.py dump FILE             JSON: per scene its analyses, each with its picture
                                               index, chunk versions and every stored field; help
                                               pictures as base64. Exit 1 on a chunk that does not
                                               hold its record.
  cephalometry_chunks.py write KIND FILE PICTURE
                                               KIND: older (an analysis in the first chunk versions
                                               on the second of two pictures), damaged (records
                                               with no analysis open, a landmark cut short, help
                                               picture bytes that are no picture, an analysis of a
                                               missing picture, then a sound analysis)

Layouts (little-endian; study string = u32 n, n u32 code points; point = 3 f32):
  0x1100-0x1101 CEPHALOMETRY    u32 picture, name, i32 current point, [UseR byte from 0x1101]
  0x1200-0x1201 POINT           i32 id, name, sign, i32 help picture, i32 x, i32 y, point, placed
                                byte, i32 arg1, i32 arg2, [i32 function, description from 0x1201]
  0x1300 LINE                   i32 id, name, sign, i32 p1, i32 p2
  0x1400 FUNCTION               i32 id, name, sign, i32 task, f32 exp, f32 dev, 3 i32 args, angle byte
  0x1500 IMAGE                  u32 size, size bytes
  0x1550-0x1551 SOFT_TISUE      u32 n, n x (i32 index, i32 object id, point), [centre point,
                                16 f64 matrix from 0x1551]
  0x1560 HELP_LINE              set byte, point, set byte, point, name
"""
import base64
import json
import struct
import sys

from study_file import HEADER, Payload, chunk, scene_start, study_string


def dump(path):
    data = open(path, 'rb').read()
    if struct.unpack_from('<I', data, 0)[0] != HEADER:
        raise ValueError('not a study file')
    out, scene, analysis, at = {'scenes': []}, None, None, 4
    while at < len(data):
        cid, length = struct.unpack_from('<II', data, at)
        p = Payload(data[at + 8:at + 8 + length])
        if len(p.data) != length:
            raise ValueError('chunk %x cut' % cid)
        at += 8 + length
        if cid in (0x1870, 0x1871):
            scene = {'analyses': []}
            out['scenes'].append(scene)
            analysis = None
            continue
        if cid in (0x1100, 0x1101):
            analysis = {'version': cid, 'picture': p.take('I'), 'name': p.text(), 'current': p.take('i'),
                        'useR': p.take('B') if cid >= 0x1101 else None, 'points': [], 'lines': [],
                        'functions': [], 'images': [], 'contours': [], 'helplines': []}
            scene['analyses'].append(analysis)
        elif cid in (0x1200, 0x1201):
            point = {'version': cid, 'id': p.take('i'), 'name': p.text(), 'sign': p.text(),
                     'help': p.take('i'), 'x': p.take('i'), 'y': p.take('i'),
                     'position': list(p.take('3f')), 'placed': p.take('B'), 'args': list(p.take('2i'))}
            if cid >= 0x1201:
                point['function'] = p.take('i')
                point['description'] = p.text()
            analysis['points'].append(point)
        elif cid == 0x1300:
            analysis['lines'].append({'id': p.take('i'), 'name': p.text(), 'sign': p.text(),
                                      'p1': p.take('i'), 'p2': p.take('i')})
        elif cid == 0x1400:
            analysis['functions'].append({'id': p.take('i'), 'name': p.text(), 'sign': p.text(),
                                          'task': p.take('i'), 'exp': p.take('f'), 'dev': p.take('f'),
                                          'args': list(p.take('3i')), 'angle': p.take('B')})
        elif cid == 0x1500:
            size = p.take('I')
            analysis['images'].append(base64.b64encode(p.raw(size)).decode('ascii'))
        elif cid in (0x1550, 0x1551):
            n = p.take('I')
            contour = {'version': cid, 'points': [list(p.take('2i3f')) for _ in range(n)]}
            if cid >= 0x1551:
                contour['centre'] = list(p.take('3f'))
                contour['matrix'] = list(p.take('16d'))
            analysis['contours'].append(contour)
        elif cid == 0x1560:
            line = {'first': [p.take('B')] + list(p.take('3f')), 'second': [p.take('B')] + list(p.take('3f')),
                    'name': p.text()}
            analysis['helplines'].append(line)
        else:
            continue
        if p.left() != 0:
            raise ValueError('chunk %x holds %d bytes after its record' % (cid, p.left()))
    print(json.dumps(out))
    return 0


def picture_chunk(data, cephalometry):
    body = study_string('lateral') + study_string('') + struct.pack('<iI', -1, len(data)) + data
    return chunk(0x603, body + bytes([1, cephalometry]))


def analysis_chunk(version, picture, name, current, use_r=0):
    body = struct.pack('<I', picture) + study_string(name) + struct.pack('<i', current)
    return chunk(version, body + (bytes([use_r]) if version >= 0x1101 else b''))


def point_chunk(version, pid, name, sign, help_picture, x, y, position, placed, args, function=0, description=''):
    body = struct.pack('<i', pid) + study_string(name) + study_string(sign)
    body += struct.pack('<3i3fB2i', help_picture, x, y, *position, placed, *args)
    if version >= 0x1201:
        body += struct.pack('<i', function) + study_string(description)
    return chunk(version, body)


def line_chunk(lid, name, sign, p1, p2):
    return chunk(0x1300, struct.pack('<i', lid) + study_string(name) + study_string(sign) + struct.pack('<2i', p1, p2))


def function_chunk(fid, name, sign, task, exp, dev, args, angle):
    return chunk(0x1400, struct.pack('<i', fid) + study_string(name) + study_string(sign) +
                 struct.pack('<i2f3iB', task, exp, dev, *args, angle))


def image_chunk(data):
    return chunk(0x1500, struct.pack('<I', len(data)) + data)


def contour_chunk(version, points, centre=None, matrix=None):
    body = struct.pack('<I', len(points)) + b''.join(struct.pack('<2i3f', *p) for p in points)
    if version >= 0x1551:
        body += struct.pack('<3f', *centre) + struct.pack('<16d', *matrix)
    return chunk(version, body)


def help_line_chunk(first, second, name):
    return chunk(0x1560, struct.pack('<B3f', *first) + struct.pack('<B3f', *second) + study_string(name))


def write(kind, path, picture_path):
    picture = open(picture_path, 'rb').read()
    body = scene_start('Lateral', '') + picture_chunk(picture, 0) + picture_chunk(picture, 1)
    if kind == 'older':
        body += analysis_chunk(0x1100, 1, 'Older analysis', 1)
        body += point_chunk(0x1200, 0, 'Sella', 'S', 0, 120, 80, (0.0, 10.5, 20.25), 1, (-1, -1))
        body += point_chunk(0x1200, 1, 'Nasion', 'N', 2, 300, 60, (0.0, 0.0, 0.0), 0, (-1, -1))
        body += line_chunk(0, 'Sella-Nasion', 'SN', 0, 1)
        body += function_chunk(0, 'Angle', 'A', 4, 82.0, 3.5, (0, 1, 0), 1)
        body += image_chunk(picture)
        body += contour_chunk(0x1550, [(3, -1, 0.0, 1.0, 2.0), (4, -1, 0.0, 3.0, 4.5)])
        body += help_line_chunk((1, 0.0, 1.0, 1.0), (0, 0.0, 0.0, 0.0), 'Vertical')
    elif kind == 'damaged':
        body += point_chunk(0x1201, 7, 'Orphan', 'O', 0, 0, 0, (0.0, 0.0, 0.0), 1, (-1, -1))
        body += analysis_chunk(0x1101, 9, 'No such picture', 0)
        body += line_chunk(7, 'Orphan line', 'OL', 0, 0)
        body += analysis_chunk(0x1101, 1, 'Sound', 0, 1)
        cut = point_chunk(0x1201, 1, 'Cut', 'C', 0, 0, 0, (0.0, 1.0, 2.0), 1, (-1, -1))
        body += struct.pack('<II', 0x1201, 55) + cut[8:8 + 55]
        body += point_chunk(0x1201, 2, 'Kept', 'K', 1, 5, 6, (0.0, 7.0, 8.0), 1, (-1, -1), 0, 'after the cut')
        body += image_chunk(b'\xff\xd8\xff not a picture')
        body += image_chunk(picture)
    else:
        raise ValueError('unknown kind ' + kind)
    open(path, 'wb').write(struct.pack('<I', HEADER) + body)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'dump':
        sys.exit(dump(sys.argv[2]))
    sys.exit(write(sys.argv[2], sys.argv[3], sys.argv[4]))
