#!/usr/bin/env python3
"""Reference for the card's measurement report, worked out from the published table of the
nineteen dental-arch parameters: tooth-width sums and quotients in single precision, norms that
are multiples of a sum and all differences in double precision.

Input (stdin): a JSON array of requests {"widths": {"11": w, ...}, "arch": [12 values]}.
Output: per request {"values": [[6 cells] x 19], "conclusions": [[6 cells] x 16]}; a quotient whose
divisor is zero is "—", and so is everything computed from it, except the ratio of the
inter-canine widths, which is 0 without a lower width, and the ratios of rows 10, 12 and 13,
whose cells stay empty.
"""
import json
import struct
import sys

NONE = "—"


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def total(widths, teeth):
    s = 0.0
    for t in teeth:
        s = f32(s + f32(widths.get(str(t), 0.0)))
    return s


def div(a, b):
    return None if b == 0.0 else f32(f32(a) / f32(b))


def mm(v, unit=" mm"):
    return NONE if v is None else "%.1f%s" % (v, unit)


def r(v):
    return NONE if v is None else "%.2f" % v


def verdict(p, form):
    end = ["", "a", "o"][form]  # Latin letters, as the form has them
    if p < 97:
        return "Уменьшен" + end
    if p > 103:
        return "Увеличен" + end
    return "В пределах\nнормы"


def stars(p):
    d = f32(abs(f32(p - 100.0)))
    if d > 9:
        return "***"
    if d > 6:
        return "**"
    if d > 3:
        return "*"
    return ""


def report(widths, arch):
    A = [f32(a) for a in arch]
    U12 = total(widths, [16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26])
    U6 = total(widths, [13, 12, 11, 21, 22, 23])
    U4 = total(widths, [12, 11, 21, 22])
    L12 = total(widths, [46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36])
    L6 = total(widths, [43, 42, 41, 31, 32, 33])
    L4 = total(widths, [42, 41, 31, 32])
    Q9 = div(A[1], A[10]) if A[10] > 0 else 0.0
    # n, millimetres, words, (upper value, norm), (lower value, norm) or None
    rows = [
        (1, True, 0, (U12, None), (L12, None)),
        (2, False, 0, (div(U12, L12), 1.08), None),
        (3, True, 1, (A[0], U12), (A[11], L12)),
        (4, True, 0, (U6, None), (L6, None)),
        (5, False, 0, (div(U6, L6), 1.29), None),
        (6, True, 0, (U4, None), (L4, None)),
        (7, False, 0, (div(U4, L4), 1.33), None),
        (8, True, 2, (A[1], 1.44 * L4), (A[10], 1.1 * L4)),
        (9, False, 0, (Q9, 1.31), None),
        (10, False, 0, (div(A[1], L4), 1.44), (div(A[10], L4), 1.1)),
        (11, True, 2, (A[2], 1.54 * U4), (A[9], 1.54 * U4)),
        (12, False, 0, (div(A[2], U4), 1.54), (div(A[9], U4), 1.54)),
        (13, False, 0, (div(A[2], U12), 0.5), (div(A[9], L12), 0.5)),
        (14, True, 1, (A[3], 0.58 * U4), (A[8], 0.52 * U4)),
        (15, False, 0, (div(A[3], U4), 0.58), (div(A[8], U4), 0.52)),
        (16, True, 1, (A[4], 0.39 * L12), (A[7], 0.35 * L12)),
        (17, False, 0, (div(A[4], L12), 0.39), (div(A[7], L12), 0.35)),
        (18, True, 1, (A[5], 0.44 * U12), (A[6], 0.43 * L12)),
        (19, False, 0, (div(A[5], U12), 0.44), (div(A[6], L12), 0.43)),
    ]
    values, conclusions = [], []
    for n, millimetres, form, upper, lower in rows:
        plain = mm if millimetres else r
        fmt = plain
        if n in (10, 12, 13):  # written on the first page only with their divisor
            fmt = lambda v: "" if v is None else plain(v)
        cells, concl = [""] * 6, [""] * 6
        for jaw, side in enumerate([upper, lower]):
            if side is None:
                continue
            value, norm = side
            cells[3 * jaw] = fmt(value)
            if norm is None:
                continue
            cells[3 * jaw + 1] = mm(norm, "mm") if n == 3 else fmt(norm)
            deviation = None if value is None else value - norm
            cells[3 * jaw + 2] = fmt(deviation)
            if value is None or norm == 0:
                concl[3 * jaw] = NONE
            else:
                p = f32(f32(f32(value) / f32(norm)) * 100.0)
                concl[3 * jaw] = verdict(p, form)
                concl[3 * jaw + 2] = stars(p)
            concl[3 * jaw + 1] = plain(deviation)
        values.append(cells)
        if upper[1] is not None:
            conclusions.append(concl)
    return {"values": values, "conclusions": conclusions}


def main():
    requests = json.load(sys.stdin)
    json.dump([report(q["widths"], q["arch"]) for q in requests], sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
