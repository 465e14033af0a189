#!/usr/bin/python3
"""Independent reader and writer of the study file's interview chunks.

Interview (0x1b30 and 0x1b32, one layout): study string name; u32 day, month, year; u32 item
count; per item the question and the prepared answer as study strings.
DoctorInterview (0x1b50): study string title; u32 day, month, year; then the topics in order:
oral hygiene (u32), treatment (u32), treatment description (string), 32 tooth values (u32),
gingivitis (u32), its description, periodontitis (u32), its description, chewing (u32), its
description, mandible motion (u32), its description, speech (u32), face proportion (u32), its
description, gingival smile, during smile, black corridors (u32 each), teeth proportion (u32), its
description, gingiva construction (u32), its description.

Usage:
  interview_chunks.py dump FILE         prints {"interviews": [...], "doctor_interviews": [...]}
                                        as JSON, with the chunk id of each interview
  interview_chunks.py write KIND FILE   writes a study file: lists, cut-interview, cut-doctor
"""
import json
import struct
import sys

from study_file import HEADER, Payload, chunk, scene_start, study_string

DOCTOR_FIELDS = [
    ('oral_hygiene', 'I'), ('treatment', 'I'), ('treatment_description', 's'), ('teeth', '32I'),
    ('gingivitis', 'I'), ('gingivitis_description', 's'),
    ('periodontitis', 'I'), ('periodontitis_description', 's'),
    ('chewing', 'I'), ('chewing_description', 's'),
    ('mandible_motion', 'I'), ('mandible_motion_description', 's'),
    ('speech', 'I'), ('face_proportion', 'I'), ('face_proportion_description', 's'),
    ('gingival_smile', 'I'), ('during_smile', 'I'), ('black_corridors', 'I'),
    ('teeth_proportion', 'I'), ('teeth_proportion_description', 's'),
    ('gingiva_construction', 'I'), ('gingiva_construction_description', 's'),
]


def read_interview(p):
    record = {'name': p.text(), 'date': list(p.take('3I'))}
    count = p.take('I')
    record['items'] = [[p.text(), p.text()] for _ in range(count)]
    return record


def read_doctor(p):
    record = {'name': p.text(), 'date': list(p.take('3I'))}
    for name, kind in DOCTOR_FIELDS:
        if kind == 's':
            record[name] = p.text()
        elif kind == 'I':
            record[name] = p.take('I')
        else:
            record[name] = list(p.take(kind))
    return record


def dump(path):
    data = open(path, 'rb').read()
    if struct.unpack_from('<I', data, 0)[0] != HEADER:
        raise SystemExit('not a study file')
    at, out = 4, {'interviews': [], 'doctor_interviews': []}
    while at < len(data):
        chunk_id, length = struct.unpack_from('<II', data, at)
        payload = Payload(data[at + 8:at + 8 + length])
        if chunk_id in (0x1b30, 0x1b32):
            record = read_interview(payload)
            record['id'] = chunk_id
            out['interviews'].append(record)
        elif chunk_id == 0x1b50:
            out['doctor_interviews'].append(read_doctor(payload))
        if chunk_id in (0x1b30, 0x1b32, 0x1b50) and payload.left() != 0:
            raise SystemExit('chunk %x has %d bytes left over' % (chunk_id, payload.left()))
        at += 8 + length
    print(json.dumps(out, ensure_ascii=False))
    return 0


def interview(chunk_id, name, date, items):
    body = study_string(name) + struct.pack('<3I', *date) + struct.pack('<I', len(items))
    for question, answer in items:
        body += study_string(question) + study_string(answer)
    return chunk(chunk_id, body)


def doctor(name, date, values):
    body = study_string(name) + struct.pack('<3I', *date)
    for field, kind in DOCTOR_FIELDS:
        if kind == 's':
            body += study_string(values.get(field, ''))
        elif kind == 'I':
            body += struct.pack('<I', values.get(field, 0))
        else:
            body += struct.pack('<32I', *values.get(field, [0] * 32))
    return chunk(0x1b50, body)


def write(kind, path):
    items = [('Bóle głowy?', 'Tak, często\nrano'), ('Алергии?', '')]
    first = interview(0x1b30, 'Wywiad ogólny', (5, 3, 2019), items)
    same = interview(0x1b32, 'Wywiad ogólny', (5, 3, 2019), items)
    empty = interview(0x1b32, 'Bez pytań', (31, 12, 2020), [])
    teeth = [0] * 32
    teeth[0], teeth[30] = 1, 2
    examined = doctor('Doctor interview', (1, 3, 2016),
                      {'oral_hygiene': 4, 'treatment': 2, 'teeth': teeth, 'gingivitis': 1, 'periodontitis': 2,
                       'chewing': 2, 'speech': 1, 'black_corridors': 2, 'gingiva_construction': 1})
    body = scene_start('Model', '')
    if kind == 'lists':
        body += first + same + empty + examined
    elif kind == 'cut-interview':
        # The item count promises a third item the chunk does not hold.
        cut = interview(0x1b30, 'Cut', (1, 1, 2020), items)
        payload = bytearray(cut[8:])
        at = 4 + 4 * len('Cut') + 12
        payload[at:at + 4] = struct.pack('<I', 3)
        body += first + chunk(0x1b30, bytes(payload))
    elif kind == 'cut-doctor':
        whole = doctor('Short', (1, 1, 2020), {})
        body += chunk(0x1b50, whole[8:-8])
    else:
        raise SystemExit('unknown kind ' + kind)
    open(path, 'wb').write(struct.pack('<I', HEADER) + body)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'dump':
        sys.exit(dump(sys.argv[2]))
    sys.exit(write(sys.argv[2], sys.argv[3]))
