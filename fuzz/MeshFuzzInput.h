#pragma once
// What the mesh fuzz targets share: reading small meshes from the input bytes, and the check
// that a result is closed.

#include "tovo/geometry/GeometryObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace Tovo::Fuzz {

/// The input bytes, read one at a time.
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size)
        : m_Data(data)
        , m_Size(size)
    {
    }
    /// The next byte, 0 once the input is used up.
    uint8_t Next() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    /// A coordinate on a grid of half millimetres.
    float Coordinate(int steps) { return 0.5f * static_cast<float>(Next() % steps); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

/// Every edge runs once in each direction.
inline bool IsClosed(const Geometry::GeometryObject& mesh)
{
    std::map<std::pair<int, int>, int> directed;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const int32_t* c = mesh.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ++directed[{c[k], c[(k + 1) % 3]}];
    }
    return std::all_of(directed.begin(), directed.end(), [&directed](const auto& entry) {
        const auto back = directed.find({entry.first.second, entry.first.first});
        return entry.second == 1 && back != directed.end() && back->second == 1;
    });
}

} // namespace Tovo::Fuzz
