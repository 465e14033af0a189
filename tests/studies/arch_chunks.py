#!/usr/bin/python3
"""Independent reader and writer of the arch, Fiorelli arch, arch curve and bracket chunks of a
study file, for the tests. Only struct is used; the container helpers come from study_file.py and the payload
reader from scene_chunks.py.

  arch_chunks.py dump FILE          JSON: per scene the decoded chunks, each kind as a list in file
                                    order; exit 1 on a malformed chunk
  arch_chunks.py write KIND FILE    KIND: edge-cases (one scene of short and odd chunks)

Point-to-point measurements (0x410 free, 0x440 under a tooth-measurement kind) are decoded too.

Byte forms: flag 1 byte, point 3 f32, point record 3 f32 + 2 i32, study string u32 n + n u32.
"""
import json
import struct
import sys

import scene_chunks
from study_file import HEADER, chunk, scene_start, study_string


class Payload(scene_chunks.Payload):
    def record(self):
        return self.take('3f2i')


def arch(p):
    out = {'form': p.take('I'), 'locked': p.take('B'), 'begin': p.take('f'), 'end': p.take('f'),
           'scale': p.take('3f'), 'position': p.take('3f'), 'rotation': p.take('3f'), 'bolton': p.take('B'),
           'middle': p.take('f'), 'bolton_mode': p.take('I'), 'gaps_a': p.take('8f'), 'gaps_b': p.take('8f')}
    return out


def spacing(p, blocks):
    return [[p.take('3f') for _ in range(8)] for _ in range(blocks)]


def bracket(p):
    out = {'tooth': p.take('I'), 'library': p.take('I'), 'number': p.take('I'), 'torque': p.take('I'),
           'accepted': p.take('B'), 'after_mode': p.take('B'), 'sagittal': p.take('f'), 'axial': p.take('f'),
           'offset': p.take('f'), 'placement2': [p.record() for _ in range(4)],
           'measurement': [p.record() for _ in range(4)], 'measurement_set': p.take('4B'),
           'placement_values': p.take('3f'), 'angulation': p.take('f'), 'used': p.take('B'),
           'second_flag': p.take('B'), 'placed': p.take('B'), 'state': p.take('B'), 'wire_position': p.take('f'),
           'wire_point': p.take('3f'), 'wire_values': [p.take('f'), p.take('I')],
           'placement1': [p.record() for _ in range(4)], 'axis_construction': [p.record() for _ in range(4)],
           'cone': [p.record() for _ in range(2)], 'cone_flag': p.take('B'), 'value1': p.take('i'),
           'flag': p.take('B'), 'value2': p.take('I'), 'names': [p.text(), p.text()], 'extra': p.take('f'),
           'refine_angulation': p.take('f'), 'axis_computed': p.take('B'),
           'axis': [[p.take('3f'), p.take('B')] for _ in range(2)],
           'reference': [[p.take('3f'), p.take('B')] for _ in range(4)]}
    return out


def dump(path):
    data = open(path, 'rb').read()
    if len(data) < 4:
        raise ValueError('not a study file')
    scenes = []
    at = 4
    while at < len(data):
        cid, length = struct.unpack_from('<II', data, at)
        payload = data[at + 8:at + 8 + length]
        if len(payload) != length:
            raise ValueError('chunk %x runs past the end' % cid)
        at += 8 + length
        if cid == 0x1871:
            scenes.append({})
            continue
        p = Payload(payload)
        scene = scenes[-1] if scenes else {}
        if cid in (0x630, 0x640):
            value = arch(p)
        elif cid in (0xd00, 0xd10):
            value = [p.take('3f') for _ in range(length // 12)]
        elif cid == 0xd20:
            value = [[p.take('B'), p.take('3f')] for _ in range(length // 13)]
        elif cid == 0xd30:
            value = spacing(p, 4)
        elif cid in (0x2000, 0x2100):
            count = p.take('I')
            value = {'points': [p.take('3f') for _ in range(count)], 'spacing': spacing(p, 2)}
        elif cid == 0x1021:
            value = bracket(p)
        elif cid == 0x1800:
            value = p.take('3I')
        elif cid in (0x410, 0x440):
            kind = p.take('i') if cid == 0x440 else None
            value = {'kind': kind, 'name': p.text(),
                     'points': [[p.take('3f'), p.take('i'), p.take('i'), p.take('B')] for _ in range(2)],
                     'visible': p.take('B'), 'cleared': p.take('B'), 'color': p.take('I')}
            if cid == 0x410:
                value['anchor'] = p.take('3f')
        else:
            continue
        if p.left() != 0:
            raise ValueError('chunk %x has %d bytes left over' % (cid, p.left()))
        scene.setdefault('%x' % cid, []).append(value)
    print(json.dumps({'scenes': scenes}))


def record(point, object_id=0, value=0):
    return struct.pack('<3f2i', *point, object_id, value)


def old_bracket(version, tooth, zero_third):
    """A LAB_BRACKET of an older version: tooth index, the 0x958 fields, the 0x959 fields when the
    version has them; axis construction points 0-3 at x = 1, 3, 10, 20; measurement point 2 at the
    zero point with zero_third."""
    out = struct.pack('<4IB', tooth, 2, 5, 1, 0)
    if version >= 0x959:
        out += struct.pack('<B3f', 1, 7.0, 8.0, 0.5) + b''.join(record((9, 9, 9)) for _ in range(4))
    out += b''.join(record((0, 0, 0) if zero_third and i == 2 else (1, 1, i), 0x1100, i) for i in range(4))
    out += bytes([1, 2, 1, 1]) + struct.pack('<3f', 0.5, 0.25, 3.0) + struct.pack('<f', 12.0)
    out += bytes([1, 1, 1, 7]) + struct.pack('<f3ffI', 2.0, 1, 2, 3, 45.0, 9)
    out += b''.join(record((i, 0, 0)) for i in range(4))
    out += b''.join(record((x, 0, 0)) for x in (1, 3, 10, 20))
    out += record((0, 0, 0)) + record((0, 0, 1)) + bytes([1]) + struct.pack('<iBI', -3, 1, 77)
    out += study_string('lab name') + study_string('second')
    if version >= 0x95a:
        out += struct.pack('<f', 6.5)
    return chunk(version, out)


def write(kind, path):
    if kind != 'edge-cases':
        raise ValueError(kind)
    out = struct.pack('<I', HEADER) + scene_start('arches', '')
    # Form index 99 (no such form), flag bytes of 2 (false).
    body = struct.pack('<IB2f', 99, 2, 1.0, 2.0) + struct.pack('<9f', 1, 2, 3, 4, 5, 6, 7, 8, 9)
    body += struct.pack('<BfI', 2, 0.5, 1) + struct.pack('<16f', *range(16))
    out += chunk(0x630, body)
    # Count 3 with room for one point: three points, the last two at zero; spacing unchanged.
    out += chunk(0x2000, struct.pack('<I3f', 3, 1, 2, 3))
    # Count 1 and more bytes than the content: the rest is skipped.
    out += chunk(0x2100, struct.pack('<I3f', 1, 4, 5, 6) + struct.pack('<48f', *([1.5] * 48)) + b'spare')
    # List number 7 is consumed and dropped.
    out += chunk(0xd20, struct.pack('<B3f', 7, 9, 9, 9) + struct.pack('<B3f', 1, 1, 2, 3))
    out += chunk(0xd00, b'')
    # Two brackets of tooth 3: the first stays. Tooth 5 has a zero measurement point.
    out += old_bracket(0x958, 3, False) + old_bracket(0x95a, 3, False) + old_bracket(0x959, 5, True)
    out += chunk(0x1800, struct.pack('<3I', 3, 11, 12)) + chunk(0x1800, struct.pack('<3I', 30, 1, 1))
    open(path, 'wb').write(out)


if __name__ == '__main__':
    try:
        if sys.argv[1] == 'dump':
            dump(sys.argv[2])
        else:
            write(sys.argv[2], sys.argv[3])
    except Exception as error:  # noqa: BLE001 - any fault of the file is reported the same way
        import traceback
        traceback.print_exc(file=sys.stdout)
        print('error: %s' % error)
        sys.exit(1)
