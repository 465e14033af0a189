#!/usr/bin/python3
"""Independent reader and writer of the scene, mesh-object, group and patient chunks of a study
file, for the tests. Only struct and zlib are used; the container helpers come from study_file.py.

  scene_chunks.py dump FILE          JSON: the study-level records and, per scene, its objects,
                                     groups and scene records; exit 1 on a malformed chunk
  scene_chunks.py write KIND FILE    KIND: older-forms, personal, rotation-mode, vertexcolor-mismatch,
                                     face-index-out-of-range, nerve-of-many-samples

Byte forms: flag (1 byte, true only for 1), colour u32 0xAABBGGRR, study string (u32 n, n u32),
Point 3 f32, Matrix 16 f64, byte string (u32 n, n bytes).
"""
import json
import struct
import sys
import zlib

from study_file import HEADER, chunk, read_study_string, scene_start, study_string


class Payload:
    def __init__(self, data):
        self.data, self.at = data, 0

    def left(self):
        return len(self.data) - self.at

    def take(self, fmt):
        values = struct.unpack_from('<' + fmt, self.data, self.at)
        self.at += struct.calcsize('<' + fmt)
        return values if len(values) > 1 else values[0]

    def flag(self):
        return self.take('B') == 1

    def text(self):
        value, self.at = read_study_string(self.data, self.at)
        return value

    def bytestring(self):
        n = self.take('I')
        value = self.data[self.at:self.at + n]
        if len(value) != n:
            raise ValueError('byte string runs past its chunk')
        self.at += n
        return value

    def raw(self, n):
        value = self.data[self.at:self.at + n]
        if len(value) != n:
            raise ValueError('bytes run past their chunk')
        self.at += n
        return value

    def point(self):
        return list(self.take('3f'))

    def doubles(self, n):
        values = struct.unpack_from('<%dd' % n, self.data, self.at)
        self.at += 8 * n
        return list(values)

    def matrix(self):
        return list(self.take('16d'))


def mesh(blob, faces, vertices, vertices_first):
    """Faces (3 indices, flag word) and vertex positions of a 14-byte-face blob."""
    vbytes = 12 * vertices
    vstart, fstart = (0, vbytes) if vertices_first else (14 * faces, 0)
    pos = [list(struct.unpack_from('<3f', blob, vstart + 12 * i)) for i in range(vertices)]
    fac = []
    for i in range(faces):
        a, b, c, lo, hi = struct.unpack_from('<3IBB', blob, fstart + 14 * i)
        if max(a, b, c) >= vertices:
            raise ValueError('face corner names no vertex')
        fac.append([a, b, c, lo | hi << 8])
    return pos, fac


def read_object(p, vertices_first):
    obj = {'visible': p.flag(), 'id': p.take('i'), 'colour': p.take('I'), 'name': p.text(),
           'matrix': p.matrix(), 'pivot': p.point(), 'group': p.take('i')}
    faces, vertices, size, packed = p.take('4I')
    blob = zlib.decompress(p.raw(packed))
    if len(blob) != size or size != 14 * faces + 12 * vertices:
        raise ValueError('mesh blob size')
    obj['vertices'], obj['faces'] = mesh(blob, faces, vertices, vertices_first)
    obj['articulator'] = p.flag()
    return obj


def dump(path):
    data = open(path, 'rb').read()
    if struct.unpack_from('<I', data, 0)[0] != HEADER:
        raise ValueError('not a study file')
    study = {'scenes': []}
    scene = None
    objects = {}
    at = 4
    while at < len(data):
        cid, length = struct.unpack_from('<II', data, at)
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise ValueError('chunk %x cut' % cid)
        at += 8 + length
        p = Payload(body)
        if cid == 0x1871:
            scene = {'name': p.text(), 'note': p.text(), 'objects': [], 'groups': [], 'sources': []}
            study['scenes'].append(scene)
            objects = {}
        elif cid == 0x202:
            study['comparison'] = p.take('I')
        elif cid in (0x203, 0x204, 0x205):
            # FIRSTNAME holds the patient-name part before the first comma, LASTNAME the part after it.
            study[{0x203: 'before_comma', 0x204: 'after_comma', 0x205: 'birth'}[cid]] = p.raw(length).decode('latin-1')
        elif cid == 0x209:
            study['scan'] = [p.bytestring().decode('latin-1') for _ in range(4)]
        elif cid == 0x1882:
            texts = [p.text() for _ in range(12)]
            birth = list(p.take('3I'))
            photo = p.raw(p.take('I')) if p.take('I') == 1 else b''
            study['personal'] = {'texts': texts, 'birth': birth, 'photo': len(photo),
                                 'start': list(p.take('3I')), 'end': list(p.take('3I')),
                                 'completed': p.take('I')}
        elif cid == 0x331:
            obj = read_object(p, True)
            scene['objects'].append(obj)
            objects[obj['id']] = obj
        elif cid == 0x1650:
            scene['sources'].append(read_object(p, False))
        elif cid == 0x370:
            oid, count, size, packed = p.take('iIII')
            blob = zlib.decompress(p.raw(packed))
            if len(blob) != size or size != 16 * count or count != len(objects[oid]['vertices']):
                raise ValueError('vertex colours')
            objects[oid]['colours'] = [list(struct.unpack_from('<4f', blob, 16 * i)) for i in range(count)]
        elif cid == 0x341:
            oid, value = p.take('iI')
            objects[oid]['render_with_colour'] = value
        elif cid == 0x340:
            oid = p.take('i')
            objects[oid].update({'waxup': p.flag(), 'placement': p.matrix(), 'locked': p.flag()})
        elif cid == 0xe20:
            oid, drawn, diameter, count = p.take('i'), p.flag(), p.take('f'), p.take('I')
            target = objects.get(oid) or next(o for o in scene['sources'] if o['id'] == oid)
            target['nerve'] = {'drawn': drawn, 'diameter': diameter, 'points': [p.point() for _ in range(count)]}
        elif cid == 0xe31:
            oid = p.take('i')
            objects[oid].update({'before': p.flag(), 'after': p.flag()})
        elif cid == 0x350:
            oid, count = p.take('iI')
            objects[oid]['named'] = {str(p.take('I')): p.matrix() for _ in range(count)}
        elif cid == 0x360:
            oid, count, size, packed = p.take('iIII')
            blob = zlib.decompress(p.raw(packed))
            if len(blob) != size or size != 24 * count:
                raise ValueError('texture records')
            image = p.raw(p.take('I'))
            objects[oid]['texture'] = {'records': [list(struct.unpack_from('<6f', blob, 24 * i)) for i in range(count)],
                                       'jpeg': image[:2] == b'\xff\xd8', 'bytes': len(image)}
        elif cid == 0x324:
            scene['groups'].append({'visible': p.flag(), 'colour': p.take('I'), 'name': p.text(), 'pivot': p.point(),
                                    'id': p.take('i'), 'articulator': p.flag(), 'before': p.flag(),
                                    'after': p.flag(), 'parent': p.take('i'), 'locked': p.flag(),
                                    'waxup': p.flag()})
        elif cid == 0x303:
            scene['geometry'] = {'matrix': p.matrix(), 'angle': p.take('f'), 'condyles': [p.point(), p.point()],
                                 'angles': list(p.take('5f')), 'mode': p.take('i'), 'xray': list(p.take('i3f')),
                                 'front': list(p.take('i4f'))}
        elif cid == 0x4c1:
            indices = list(p.take('5i'))
            planes = [{'base': p.matrix(), 'placement': p.matrix(), 'opacity': p.take('d'), 'handles': p.flag()}
                      for _ in range(5)]
            scene['pictures'] = {'indices': indices, 'planes': planes}
        elif cid == 0x1a00:
            scene['insert'] = list(p.take('2f'))
        elif cid == 0x1b00:
            scene['locks'] = [p.bytestring().decode('ascii') for _ in range(6)]
        elif cid == 0x4d0:
            count, initial, final = p.take('3I')
            names = {}
            for _ in range(count):
                key = p.take('I')
                names[str(key)] = p.text()
            scene['names'] = {'initial': initial, 'final': final, 'names': names}
        elif cid == 0xa00:
            scene['grid'] = {'planes': [p.flag(), p.flag(), p.flag()], 'position': p.point(), 'rotation': p.point()}
        elif cid == 0xa10:
            scene['notes'] = p.text()
        elif cid == 0x1000:
            motion = {'texts': [p.text() for _ in range(8)], 'points': [p.point() for _ in range(9)],
                      'records': []}
            for _ in range(p.take('I')):
                motion['records'].append([{'frame': p.take('i'), 'positions': [p.point() for _ in range(5)],
                                           'values': list(p.take('3f'))} for _ in range(p.take('I'))])
            scene.setdefault('jaw_motion', []).append(motion)
        elif cid == 0xf09:
            implant = {'name': p.text(), 'visible': p.take('B'), 'colour': p.take('I'), 'matrix': p.matrix(),
                       'pivot': p.point(), 'leading': p.take('B'), 'jaw': p.take('I'), 'locked': p.take('B'),
                       'tooth': p.take('i'), 'producer': p.text(), 'line': p.text(), 'model': p.text(),
                       'model_colour': p.take('I'), 'bone_level': p.take('d'), 'layers': []}
            for _ in range(p.take('I')):
                layer = {'index': p.take('i'), 'segments': p.take('i'), 'offset': p.take('d')}
                layer['radii'] = p.doubles(p.take('I'))
                layer['heights'] = p.doubles(p.take('I'))
                layer['angle'], layer['rotation'] = p.take('d'), p.take('d')
                layer['override'] = [p.take('B'), p.take('d')]
                if layer['index'] == 9:
                    layer['guide'] = [p.take('f'), p.take('B')]
                layer['file'] = p.text()
                size, packed = p.take('I'), p.take('I')
                mesh = zlib.decompress(p.raw(packed)) if size else b''
                if len(mesh) != size:
                    raise ValueError('implant mesh of %d bytes, %d announced' % (len(mesh), size))
                layer['mesh'] = mesh.hex()
                implant['layers'].append(layer)
            scene.setdefault('implants', []).append(implant)
        elif cid == 0x960:
            scene['stage'] = p.take('i')
        elif cid == 0x1600:
            scene['setup_step'], scene['segmented'] = p.take('i'), p.take('B')
        elif cid == 0xb00:
            scene['counter'], scene['digest'] = p.take('I'), p.raw(16).hex()
        elif cid == 0xe00:
            scene['model_text'] = p.text()
        elif cid == 0xe10:
            scene['ipa'] = p.take('I')
        else:
            continue
        if p.left():
            raise ValueError('chunk %x has %d bytes left over' % (cid, p.left()))
    print(json.dumps(study, sort_keys=True))


IDENTITY = struct.pack('<16d', *[1.0 if i % 5 == 0 else 0.0 for i in range(16)])
TRIANGLE = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 2.0, 0.0)]


def old_object(chunk_id, object_id, short_faces, face=(0, 1, 2), vertices=TRIANGLE):
    """A GEOMETRYOBJECT 0x310/0x311 chunk: faces first, then vertices."""
    faces = struct.pack('<3IB', *face, 1) if short_faces else struct.pack('<3IBB', *face, 1, 0)
    blob = faces + b''.join(struct.pack('<3f', *v) for v in vertices)
    packed = zlib.compress(blob, 1)
    body = (struct.pack('<BiI', 1, object_id, 0xff0000ff) + study_string('old %x' % chunk_id) + IDENTITY +
            struct.pack('<3fi', 0, 0, 0, -1) + struct.pack('<4I', 1, len(vertices), len(blob), len(packed)) +
            packed + b'\x00')
    return chunk(chunk_id, body)


def write(kind, path):
    out = struct.pack('<I', HEADER)
    if kind == 'older-forms':
        out += chunk(0x203, b'Jan\x00garbage') + chunk(0x204, b'') + chunk(0x205, b'1970.01.02')
        out += chunk(0x209, struct.pack('<I', 10) + b'2020.05.06' + struct.pack('<I', 8) + b'10:11:12')
        out += scene_start('legacy', '')
        out += old_object(0x310, 0x20001, True) + old_object(0x311, 0x20002, False)
        out += chunk(0x340, struct.pack('<i', 0x20001))
        out += chunk(0x320, struct.pack('<BI', 1, 0xff00ff00) + study_string('g0') +
                     struct.pack('<3fiB', 0, 0, 0, 5, 0) + b'\x01\x01')
        out += chunk(0x302, IDENTITY + struct.pack('<f6f', 7.5, 1, 2, 3, 4, 5, 6))
        out += chunk(0x4c1, struct.pack('<4i', 1, 2, 3, 4) + IDENTITY * 4)
        out += chunk(0x1600, struct.pack('<iB', 3, 2))
    elif kind == 'personal':
        person = (b''.join(study_string(t) for t in ['ID7', 'Anna', 'Nowak', '123', 'Lodz', 'Krakow', '555',
                                                       'a@b', 'note']) + struct.pack('<3I', 2, 3, 1980) +
                  struct.pack('<I', 0))
        out += chunk(0x1880, person)
    elif kind == 'rotation-mode':
        out += scene_start('mode', '')
        out += chunk(0x302, IDENTITY + struct.pack('<f6f5fi', 0, 1, 2, 3, 4, 5, 6, 0, 0, 40, 40, 0, 7))
    elif kind == 'vertexcolor-mismatch':
        out += scene_start('colours', '') + old_object(0x311, 0x20001, False)
        blob = struct.pack('<8f', *([1.0] * 8))
        packed = zlib.compress(blob, 1)
        out += chunk(0x370, struct.pack('<iIII', 0x20001, 2, len(blob), len(packed)) + packed)
    elif kind == 'face-index-out-of-range':
        out += scene_start('faces', '') + old_object(0x311, 0x20001, False, face=(0, 1, 3))
    elif kind == 'nerve-of-many-samples':
        # A drawn nerve 1/1024 mm thick along 239 spans of up to 999999 diameters each:
        # 238609295 samples in all, whose 18 b + 2 vertices and 36 b faces wrap 32 bits to 16 and 28.
        step = 1.0 / 1024.0
        points = [(0.0, 0.0, 0.0) if i % 2 == 0 else (999999 * step, 0.0, 0.0) for i in range(239)]
        points.append((609533 * step, 0.0, 0.0))
        out += scene_start('nerve', '') + old_object(0x311, 0x20001, False)
        out += chunk(0xe20, struct.pack('<iBfI', 0x20001, 1, step, len(points)) +
                     b''.join(struct.pack('<3f', *p) for p in points))
    else:
        raise ValueError(kind)
    open(path, 'wb').write(out)


if __name__ == '__main__':
    try:
        if sys.argv[1] == 'dump':
            dump(sys.argv[2])
        else:
            write(sys.argv[2], sys.argv[3])
    except (ValueError, KeyError, struct.error, zlib.error, StopIteration) as error:
        print('error: %s' % error)
        sys.exit(1)
