#!/usr/bin/python3
"""Independent reader and writer of the study file's Russian card chunk.

RusianData (0x1b10; 0x1b11 adds six u32 after the three flags of item 21.2.7) is one fixed
sequence: texts are study strings, numbers u32, measures f32, flags one byte (1 is true), dates
three u32 (day, month, year), the consent a date then hour, minute, second (u32 each), pictures a
u32 byte count and that many bytes of an encoded image. The values of 21.1, 21.2, 21.2.6 and
21.2.7 are stored once early (after 20.2.3) and again at their own place; item 22.5 comes last.
Each value has a read number, named by the loader's log line when the value is missing.

Usage:
  card_chunk.py dump FILE          prints {"cards": [{"id", "scene", "fields"}]} as JSON; a
                                   picture dumps as its byte count
  card_chunk.py write KIND FILE    writes a study file with one scene: full (0x1b11), first
                                   (0x1b10, the same values), early-differs, flag-two, replaced
                                   (two cards in one scene), two-scenes (a card in the second)
  card_chunk.py cuts FILE          writes the full file and prints {"chunk_at": offset,
                                   "cuts": [[payload offset, log line], ...]}: where each value
                                   starts and what the loader logs when the chunk ends there
"""
import json
import struct
import sys
import zlib

from study_file import HEADER, Payload, chunk, scene_start, study_string

# (name, kind, read numbers): kind T text, S dental-formula text (read number = group), I u32,
# F f32, B flag, D date, C date and time, P picture (number = its read-error place), W the u32 of
# version 0x1b11 only. A list of numbers makes one value per number.
LAYOUT = []


def add(name, kind, numbers):
    LAYOUT.append((name, kind, numbers if isinstance(numbers, list) else [numbers]))


def span(first, last):
    return list(range(first, last + 1))


for i, name in enumerate(['surname', 'first_name', 'patronymic']):
    add(name, 'T', i + 1)
add('sex', 'I', 4)
add('birth_date', 'D', 5)
add('registration', 'T', [8, 8] + span(9, 14))
add('locality_marital_education_employment', 'I', span(15, 18))
add('workplace', 'T', 19)
add('policy', 'T', [20, 21])
add('snils', 'T', 22)
add('insurance_company', 'T', 23)
add('passport', 'T', span(24, 26))
add('payment_kind', 'I', 27)
add('benefit_code_and_other', 'T', [28, 29])
add('benefit_category', 'I', 30)
add('is_referred', 'B', 31)
add('referral_diagnosis', 'T', 32)
add('referral_complications', 'T', 33)
add('referral_icd', 'I', 34)
add('aesthetic_morphological', 'B', [35, 36])
add('functional_flags', 'B', span(37, 47))
add('speech_text', 'T', 48)
add('functional_note', 'T', 49)
add('anamnesis_numbers', 'I', span(50, 55))
add('harmful_habits', 'B', span(56, 61))
add('relatives', 'B', span(62, 66))
add('past_diseases', 'B', span(67, 87))
add('other_diseases_text', 'T', 92)
add('had_treatment', 'B', 88)
add('treatment_duration_appliance', 'I', [89, 90])
# 18.10: u32, text, u32, text, 2 u32, text, 2 u32, text, u32, text, 10 u32, text, u32, text,
# u32, text, 4 u32, text, 3 u32, text; numbered 91 on, the last text again 122.
GENERAL = 'IT' + 'IT' + 'IIT' + 'IIT' + 'IT' + 'I' * 10 + 'T' + 'IT' + 'IT' + 'IIIIT' + 'IIIT'
for i, kind in enumerate(GENERAL):
    number = 91 + i if i < len(GENERAL) - 1 else 122
    add('general_%02d' % i, kind, number)
add('front_picture', 'P', 128)
add('face_width', 'I', 129)
add('face_heights', 'I', span(130, 132))
add('face_choices', 'I', span(133, 137))
add('profile_picture', 'P', 140)
add('profile_choices', 'I', span(141, 144))
add('upper_lip_frenum', 'B', [145] * 4)
add('lower_lip_frenum', 'B', [146] * 4)
add('tongue_frenum', 'B', [147] * 3)
add('tongue', 'I', 148)
add('vestibule', 'I', 149)
add('mucosa', 'B', span(150, 156))
add('dentition', 'I', 157)
add('hygiene', 'I', 158)
add('anomalies_by_column', 'I', span(159, 170) * 16)
add('early.panoramic_date', 'D', 171)
add('early.panoramic_age', 'I', 174)
add('early.cephalogram_date', 'D', 175)
add('early.cephalogram_age', 'I', 174)
add('early.jaw_position_choice', 'B', span(175, 177))
add('early.growth_choice', 'B', span(178, 180))
PERMANENT = [4, 4, 5, 5, 5, 6, 6, 6]
PRIMARY = [4, 4, 5, 5, 6]
GROUPS = PERMANENT * 4 + PRIMARY * 4
for group, count in enumerate(GROUPS):
    add('formula_%02d' % (group + 1), 'S', [group + 1] * count)
add('arch_sizes', 'F', span(181, 192))
add('arch_sizes_flag', 'B', 193)
add('arch_shapes', 'I', [194, 195])
add('arch_normal', 'B', [196, 197])
add('upper_diastema_width', 'F', 198)
add('upper_diastema', 'B', 199)
add('lower_diastema_width', 'F', 200)
add('lower_diastema', 'B', 201)
add('tremas', 'B', span(202, 204))
add('crowding', 'B', span(205, 210))
add('sequence_flags', 'B', [211, 212])
add('sequence_text', 'T', 213)
add('symmetry_flags', 'B', [214, 215])
add('symmetry_text', 'T', 216)
add('molar_classes', 'B', span(217, 222))
add('molar_mm', 'I', [223, 224])
add('canine_classes', 'B', span(225, 230))
add('incisor_sagittal_gap', 'B', 231)
add('incisor_sagittal_mm', 'I', 232)
add('incisor_reverse', 'B', [233, 234])
add('incisor_reverse_mm', 'I', 235)
add('incisor_normal', 'B', 236)
add('vertical_disocclusion', 'B', 237)
add('vertical_numbers', 'I', [238, 239])
add('vertical_flags', 'B', span(240, 246))
add('lateral_vertical', 'B', span(247, 251))
add('midline_flags', 'B', span(252, 256))
add('midline_mm', 'I', [257, 258])
add('lateral_transversal', 'B', span(259, 266))
add('panoramic_date', 'D', 267)
add('panoramic_age', 'I', 270)
add('jaw_asymmetry', 'B', span(271, 274))
add('cleft', 'B', span(275, 280))
add('bone_destruction_none', 'B', 281)
add('bone_destruction_teeth', 'T', 282)
add('septa_atrophy_none', 'B', 283)
add('septa_atrophy_teeth', 'T', 284)
add('cephalogram_date', 'D', 285)
add('cephalogram_age', 'I', 288)
add('ceph_values_1_36', 'F', span(289, 324))
add('upper_lip_line', 'B', span(325, 327))
add('upper_lip_line_mm', 'F', [328, 329])
add('lower_lip_line', 'B', span(330, 332))
add('lower_lip_line_mm', 'F', [333, 334])
add('nasolabial_angle', 'F', 335)
add('jaw_position_choice', 'B', span(336, 338))
add('growth_choice', 'B', span(339, 341))
add('growth_values', 'W', [342] * 6)
add('k_analysis', 'F', span(342, 348))
add('occlusion_harmony', 'F', span(349, 354))
add('clinical_tests', 'I', span(355, 358))
add('incisor_gaps', 'F', [359, 360])
add('electromyography', 'T', [370] * 96)
add('myotonometry', 'T', span(387, 404))
for row in range(6):
    add('periotest_date_%d' % row, 'D', 405 + 3 * row)
add('periotest_values', 'T', span(423, 494))
add('additional_and_justification', 'T', [495, 496])
add('diagnosis_texts', 'T', span(497, 500))
add('diagnosis_icd', 'I', 501)
add('examination_plan', 'T', 502)
add('treatment_plan', 'T', 503)
add('consent_date_time', 'C', 504)
add('consent_flags', 'B', [509, 509])
add('journal', 'B', span(510, 557))
add('posturography', 'T', [284] * 20)

EARLY = 'early.'


def png(width, height):
    """A small RGBA PNG, every pixel a colour of its own."""
    def part(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    rows = b''.join(b'\x00' + b''.join(bytes([40 * x, 60 * y, 200, 255]) for x in range(width))
                    for y in range(height))
    return (b'\x89PNG\r\n\x1a\n' + part(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            part(b'IDAT', zlib.compress(rows)) + part(b'IEND', b''))


def pattern(name, index, kind, shift=0):
    """The value the full card stores for a value: unique per field and index."""
    seed = [n for n, _, _ in LAYOUT if not n.startswith(EARLY)].index(name) * 100 + index + shift
    if kind in 'TS':
        return 'Знач %d ё' % seed
    if kind in 'IW':
        return 1000 + seed
    if kind == 'F':
        return seed + 0.25
    if kind == 'B':
        return seed % 2
    if kind == 'D':
        return [1 + seed % 28, 1 + seed % 12, 1990 + seed % 30]
    if kind == 'C':
        return [1 + seed % 28, 1 + seed % 12, 1990 + seed % 30, seed % 24, seed % 60, (seed + 7) % 60]
    return png(2 + seed % 3, 2)


def encode(kind, value):
    if kind in 'TS':
        return study_string(value)
    if kind in 'IW':
        return struct.pack('<I', value & 0xffffffff)
    if kind == 'F':
        return struct.pack('<f', value)
    if kind == 'B':
        return bytes([value])
    if kind in 'DC':
        return struct.pack('<%dI' % len(value), *value)
    return struct.pack('<I', len(value)) + value


def values(shift_early=0):
    """(name, kind, number, value) of every stored value of the full card, in stored order."""
    out = []
    for name, kind, numbers in LAYOUT:
        base = name[len(EARLY):] if name.startswith(EARLY) else name
        for index, number in enumerate(numbers):
            shift = shift_early if name.startswith(EARLY) else 0
            out.append((name, kind, number, pattern(base, index, kind, shift)))
    return out


def card(chunk_id=0x1b11, shift_early=0, flag_two=False):
    body = b''
    for name, kind, _, value in values(shift_early):
        if kind == 'W' and chunk_id < 0x1b11:
            continue
        if flag_two and name == 'is_referred':
            value = 2
        body += encode(kind, value)
    return chunk(chunk_id, body)


def log_line(kind, number):
    if kind in 'TS':
        return 'Study::LoadRusianData read error(%s%d' % ('180.' if kind == 'S' else '', number)
    if kind == 'P':
        return 'Study::LoadRusianData read error (%d)' % number
    return 'Study::LoadRusianData read error(%d)' % number


def read_value(p, kind):
    if kind in 'TS':
        return p.text()
    if kind in 'IW':
        return p.take('I')
    if kind == 'F':
        return p.take('f')
    if kind == 'B':
        return p.take('B')
    if kind == 'D':
        return list(p.take('3I'))
    if kind == 'C':
        return list(p.take('6I'))
    return {'size': len(p.raw(p.take('I')))}


def dump(path):
    from study_file import chunks
    cards, scene = [], -1
    for cid, p in chunks(path):
        if cid in (0x1870, 0x1871):
            scene += 1
        if cid not in (0x1b10, 0x1b11):
            continue
        fields = {}
        for name, kind, numbers in LAYOUT:
            if kind == 'W' and cid < 0x1b11:
                continue
            read = [read_value(p, kind) for _ in numbers]
            fields[name] = read if len(numbers) > 1 else read[0]
        if p.left() != 0:
            raise SystemExit('card chunk has %d bytes left over' % p.left())
        cards.append({'id': cid, 'scene': max(scene, 0), 'fields': fields})
    print(json.dumps({'cards': cards}, ensure_ascii=False))
    return 0


def write(kind, path):
    body = scene_start('Model', '')
    if kind == 'full':
        body += card()
    elif kind == 'first':
        body += card(0x1b10)
    elif kind == 'early-differs':
        body += card(shift_early=50)
    elif kind == 'flag-two':
        body += card(flag_two=True)
    elif kind == 'replaced':
        body += card(0x1b10, shift_early=50, flag_two=True) + card()
    elif kind == 'two-scenes':
        body += scene_start('Second', '') + card()
    else:
        raise SystemExit('unknown kind ' + kind)
    open(path, 'wb').write(struct.pack('<I', HEADER) + body)
    return 0


def cuts(path):
    write('full', path)
    at, out = 0, []
    for _, kind, number, value in values():
        out.append([at, log_line(kind, number)])
        at += len(encode(kind, value))
    start = 4 + len(scene_start('Model', ''))
    print(json.dumps({'chunk_at': start, 'cuts': out}, ensure_ascii=False))
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'dump':
        sys.exit(dump(sys.argv[2]))
    if sys.argv[1] == 'cuts':
        sys.exit(cuts(sys.argv[2]))
    sys.exit(write(sys.argv[2], sys.argv[3]))
