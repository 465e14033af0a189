#include "tovo/geometry/VertexWeld.h"

#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace Tovo::Geometry {

namespace {

// Cells are this many FLT_EPSILONs wide, so that most vertices lie well inside their cell and
// need no look at the neighbouring ones.
constexpr double CellWidth = 64.0 * FLT_EPSILON;
// At and beyond this magnitude two different floats differ by at least FLT_EPSILON, so a
// component only matches its exact value: its own bits are its cell.
constexpr float ExactFrom = 2.0f;
constexpr int64_t ExactCellBase = int64_t(1) << 40;

// A vertex and the key of its cell: 32 bits of a hash of the cell, so that the sort takes three
// passes over eight-byte records. Cells that share a key only share a run, where positions
// are compared anyway.
struct Entry
{
    uint32_t key;
    int32_t vertex;
};

struct Cell
{
    int64_t c[3];
};

int64_t CellOf(float value)
{
    if (!(std::fabs(value) < ExactFrom)) { // also NaN
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return ExactCellBase + bits;
    }
    return static_cast<int64_t>(std::floor(static_cast<double>(value) / CellWidth));
}

uint32_t KeyOf(const Cell& cell)
{
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int64_t c : cell.c) {
        h ^= static_cast<uint64_t>(c) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<uint32_t>(h >> 32);
}

Cell CellOf(const Math::Point& p) { return Cell{{CellOf(p.x), CellOf(p.y), CellOf(p.z)}}; }

// -1, 0 or +1 per axis: the neighbouring cell a position within FLT_EPSILON may fall in.
void NearFaces(const Math::Point& p, const Cell& cell, int side[3])
{
    const float values[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        side[a] = 0;
        if (!(std::fabs(values[a]) < ExactFrom))
            continue;
        const double low = static_cast<double>(cell.c[a]) * CellWidth;
        const double v = static_cast<double>(values[a]);
        if (v - low < FLT_EPSILON)
            side[a] = -1;
        else if (low + CellWidth - v < FLT_EPSILON)
            side[a] = 1;
    }
}

// Stable least-significant-digit radix sort of the entries by key, 11 bits a pass.
bool SortByKey(std::vector<Entry>& entries)
{
    constexpr int DigitBits = 11;
    constexpr uint32_t DigitMask = (1u << DigitBits) - 1;
    std::vector<Entry> buffer;
    try {
        buffer.resize(entries.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t counts[1u << DigitBits];
    for (int shift = 0; shift < 32; shift += DigitBits) {
        std::fill(std::begin(counts), std::end(counts), 0u);
        for (const Entry& e : entries)
            ++counts[(e.key >> shift) & DigitMask];
        uint32_t sum = 0;
        for (uint32_t& c : counts) {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const Entry& e : entries)
            buffer[counts[(e.key >> shift) & DigitMask]++] = e;
        entries.swap(buffer);
    }
    return true;
}

} // namespace

bool WeldVertices(const Vertex* vertices, int count, std::vector<int32_t>& target)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<Entry> entries;
    std::vector<int32_t> map;
    try {
        entries.resize(n);
        map.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Keys in parallel slabs: the only per-vertex work that costs floating-point divisions.
    Utils::ParallelSlabs(n, 100000, [&](size_t from, size_t to) {
        for (size_t v = from; v < to; ++v)
            entries[v] = Entry{KeyOf(CellOf(vertices[v].position)), static_cast<int32_t>(v)};
    });
    if (!SortByKey(entries))
        return false;

    // Within each run of one key (one cell, rarely several sharing a key) in vertex order, a
    // vertex joins the first earlier group of its run whose first vertex it equals.
    for (size_t begin = 0; begin < n;) {
        size_t end = begin + 1;
        while (end < n && entries[end].key == entries[begin].key)
            ++end;
        for (size_t i = begin; i < end; ++i) {
            const int32_t v = entries[i].vertex;
            map[static_cast<size_t>(v)] = v;
            const Math::Point& p = vertices[v].position;
            for (size_t j = begin; j < i; ++j) {
                const int32_t w = entries[j].vertex;
                if (map[static_cast<size_t>(w)] == w && vertices[w].position == p) {
                    map[static_cast<size_t>(v)] = w;
                    break;
                }
            }
        }
        begin = end;
    }

    // Across cell faces: a group's first vertex lying within FLT_EPSILON of a face looks in the
    // runs of the neighbouring cells that come before its own run in key order, so that each
    // pair is looked at once. Groups are visited in key order, which fixes the outcome.
    const auto runOf = [&](uint32_t key) {
        return std::lower_bound(entries.begin(), entries.end(), key,
                                [](const Entry& e, uint32_t k) { return e.key < k; });
    };
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = entries[i].vertex;
        if (map[static_cast<size_t>(v)] != v)
            continue;
        const Math::Point& p = vertices[v].position;
        const Cell cell = CellOf(p);
        int side[3];
        NearFaces(p, cell, side);
        if (side[0] == 0 && side[1] == 0 && side[2] == 0)
            continue;
        int32_t found = -1;
        for (int dx = 0; dx <= 1 && found < 0; ++dx)
            for (int dy = 0; dy <= 1 && found < 0; ++dy)
                for (int dz = 0; dz <= 1 && found < 0; ++dz) {
                    if ((dx && !side[0]) || (dy && !side[1]) || (dz && !side[2]) || (!dx && !dy && !dz))
                        continue;
                    const Cell next{{cell.c[0] + dx * side[0], cell.c[1] + dy * side[1], cell.c[2] + dz * side[2]}};
                    const uint32_t key = KeyOf(next);
                    if (key >= entries[i].key)
                        continue;
                    for (auto it = runOf(key); it != entries.end() && it->key == key; ++it) {
                        const int32_t w = it->vertex;
                        if (map[static_cast<size_t>(w)] == w && vertices[w].position == p) {
                            found = w;
                            break;
                        }
                    }
                }
        if (found >= 0)
            map[static_cast<size_t>(v)] = found;
    }
    // A group's first vertex may have joined another group since: follow to the end.
    for (size_t v = 0; v < n; ++v)
        map[v] = map[static_cast<size_t>(map[v])];
    target.swap(map);
    return true;
}

} // namespace Tovo::Geometry
