#!/usr/bin/python3
"""Independent reader and writer of the picture, picture-note, attached-file, region-note and
notes-tab attachment chunks of a study file, for the tests. Only struct, json and base64 are used.

  picture_chunks.py dump FILE                 JSON per scene: pictures (bytes in base64), their
                                              notes, attached files (plain bytes in base64),
                                              region notes, attachments, the scene note and the
                                              notes-tab text; and the two patient-name chunks.
                                              Exit 1 on a chunk that does not hold its record.
  picture_chunks.py write KIND FILE [PICTURE] KIND: layout (every chunk in the forms the file
                                              format allows, with PICTURE as the picture bytes),
                                              damaged (a truncated PICTURE, bytes that are no
                                              picture, a note of a missing picture, an attached-file
                                              record longer than its chunk, then sound records)

Layouts (little-endian; study string = u32 n, n u32 code points; point = 3 f32):
  0x600-0x603 INTERNALIMAGE  name, description, [i32 id from 0x601], u32 size, bytes,
                             [calibrated byte from 0x602], [cephalometry byte at 0x603]
  0x604 INTERNALIMAGE_NOTE   u32 picture, u32 note, title, text, 6 i32 date and time,
                             u32 colour 0x00BBGGRR, point, visible byte
  0x610 ATTACHEDFILES        name, u32 size, size bytes each inverted
  0x620-0x623 REGIONNOTES    key byte, u32 colour 0xAABBGGRR, text, visible byte, point,
                             [3 i32 date from 0x621], [3 i32 time from 0x622], [title at 0x623]
  0x1900 attachments         name, second text, u32 size, bytes
"""
import base64
import json
import struct
import sys

from study_file import HEADER, Payload, chunk, scene_start, study_string


def b64(data):
    return base64.b64encode(bytes(data)).decode('ascii')


def dump(path):
    data = open(path, 'rb').read()
    if struct.unpack_from('<I', data, 0)[0] != HEADER:
        raise ValueError('not a study file')
    out, scene, at = {'scenes': []}, None, 4
    while at < len(data):
        cid, length = struct.unpack_from('<II', data, at)
        p = Payload(data[at + 8:at + 8 + length])
        if len(p.data) != length:
            raise ValueError('chunk %x cut' % cid)
        at += 8 + length
        if cid in (0x1870, 0x1871):
            scene = {'name': p.text(), 'note': p.text() if cid == 0x1871 else '', 'pictures': [],
                     'attached': [], 'regionnotes': [], 'attachements': [], 'notes': None}
            out['scenes'].append(scene)
        elif cid in (0x203, 0x204):
            out[{0x203: 'FIRSTNAME', 0x204: 'LASTNAME'}[cid]] = p.raw(length).decode('latin-1')
        elif cid == 0xa10:
            scene['notes'] = p.text()
        elif 0x600 <= cid <= 0x603:
            picture = {'name': p.text(), 'description': p.text(), 'version': cid}
            picture['id'] = p.take('i') if cid >= 0x601 else None
            size = p.take('I')
            picture['bytes'] = b64(p.raw(size))
            picture['calibrated'] = p.take('B') if cid >= 0x602 else 0
            picture['cephalometry'] = p.take('B') if cid >= 0x603 else 0
            picture['notes'] = []
            scene['pictures'].append(picture)
        elif cid == 0x604:
            index, place = p.take('2I')
            note = {'place': place, 'title': p.text(), 'text': p.text(), 'when': list(p.take('6i')),
                    'colour': p.take('I'), 'position': list(p.take('3f')), 'visible': p.take('B')}
            scene['pictures'][index]['notes'].append(note)
        elif cid == 0x610:
            name = p.text()
            size = p.take('I')
            scene['attached'].append({'name': name, 'bytes': b64(b ^ 0xFF for b in p.raw(size))})
        elif 0x620 <= cid <= 0x623:
            note = {'key': p.take('B'), 'colour': p.take('I'), 'text': p.text(), 'visible': p.take('B'),
                    'position': list(p.take('3f')), 'version': cid}
            note['when'] = list(p.take('3i')) if cid >= 0x621 else []
            note['when'] += list(p.take('3i')) if cid >= 0x622 else []
            note['title'] = p.text() if cid >= 0x623 else ''
            scene['regionnotes'].append(note)
        elif cid == 0x1900:
            name, second = p.text(), p.text()
            size = p.take('I')
            scene['attachements'].append({'name': name, 'second': second, 'bytes': b64(p.raw(size))})
        else:
            continue
        if p.left() != 0:
            raise ValueError('chunk %x holds %d bytes after its record' % (cid, p.left()))
    print(json.dumps(out))
    return 0


def picture_chunk(version, name, description, data, calibrated=0, cephalometry=0):
    body = study_string(name) + study_string(description)
    body += struct.pack('<i', -1) if version >= 0x601 else b''
    body += struct.pack('<I', len(data)) + data
    body += bytes([calibrated]) if version >= 0x602 else b''
    body += bytes([cephalometry]) if version >= 0x603 else b''
    return chunk(version, body)


def picture_note(index, place, title, text, when, colour, position, visible):
    return chunk(0x604, struct.pack('<2I', index, place) + study_string(title) + study_string(text) +
                 struct.pack('<6iI3fB', *when, colour, *position, visible))


def attached(name, data, declared=None):
    size = len(data) if declared is None else declared
    return chunk(0x610, study_string(name) + struct.pack('<I', size) + bytes(b ^ 0xFF for b in data))


def region_note(version, key, colour, text, visible, position, when=(), title=''):
    body = struct.pack('<BI', key, colour) + study_string(text) + struct.pack('<B3f', visible, *position)
    body += struct.pack('<3i', *when[:3]) if version >= 0x621 else b''
    body += struct.pack('<3i', *when[3:]) if version >= 0x622 else b''
    body += study_string(title) if version >= 0x623 else b''
    return chunk(version, body)


def write(kind, path, picture_path):
    picture = open(picture_path, 'rb').read()
    names = chunk(0x203, b'Doe') + chunk(0x204, b'Jane')
    body = names + scene_start('Upper', 'scene note')
    if kind == 'layout':
        body += region_note(0x623, 9, 0x80112233, 'first under 9', 1, (0.1, 0.2, 0.3), (2020, 1, 2, 3, 4, 5), 'old')
        body += region_note(0x623, 9, 0xFF0000FF, 'later under 9', 1, (-0.5, 0.5, 0.0), (2021, 6, 7, 8, 9, 10), 'T')
        body += region_note(0x620, 3, 0xFF00FF00, 'version 0', 0, (0.0, 0.0, 0.0))
        body += region_note(0x622, 4, 0xFF00FF00, 'version 2', 1, (0.0, 0.0, 0.0), (2019, 2, 3, 4, 5, 6))
        body += picture_chunk(0x600, 'old form', 'no id, no flags', picture)
        body += picture_chunk(0x603, 'photo', 'flags set', picture, 1, 1)
        body += picture_note(1, 0, 'first', 'note one', (2022, 1, 2, 3, 4, 5), 0x00332211, (1.0, 2.0, 3.0), 1)
        body += picture_note(1, 1, 'second', 'note two', (2023, 1, 2, 3, 4, 5), 0x00654321, (4.0, 5.0, 6.0), 0)
        body += attached('bytes.bin', bytes([0x00, 0x41, 0xFF]))
        body += chunk(0xa10, study_string('notes tab text'))
        body += chunk(0x1900, study_string('scan.pdf') + study_string('second') + struct.pack('<I', 4) + b'%PDF')
    elif kind == 'damaged':
        body += picture_chunk(0x603, 'cut photo', '', picture[:len(picture) // 2])
        body += picture_chunk(0x603, 'garbage', '', b'\xff\xd8\xff not a picture')
        body += attached('too long', b'abc', declared=1000)
        body += attached('sound.bin', b'\x01\x02')
        body += picture_note(5, 0, 'no picture', 'x', (2022, 1, 2, 3, 4, 5), 0, (0.0, 0.0, 0.0), 1)
        body += region_note(0x623, 1, 0xFFFFFFFF, 'after the damage', 1, (0.0, 0.0, 0.0), (2024, 1, 1, 0, 0, 0), 't')
    else:
        raise ValueError('unknown kind ' + kind)
    open(path, 'wb').write(struct.pack('<I', HEADER) + body)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'dump':
        sys.exit(dump(sys.argv[2]))
    sys.exit(write(sys.argv[2], sys.argv[3], sys.argv[4]))
