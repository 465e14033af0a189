#pragma once
// The raw mesh form of a library mesh file (u32 V, V x 3 f32, u32 F, F x 3 u32), written byte by
// byte from that layout: the form implant layers and scan bodies take their meshes in.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Test {

/// The closed box [x0, x1] x [y0, y1] x [z0, z1]: 8 vertices, 12 faces.
inline std::vector<std::uint8_t> RawBox(float x0, float x1, float y0, float y1, float z0, float z1)
{
    const float xyz[] = {x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
                         x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1};
    const std::uint32_t corners[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                     1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](const void* data, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    const std::uint32_t vertices = 8;
    const std::uint32_t faces = 12;
    put(&vertices, 4);
    put(xyz, sizeof xyz);
    put(&faces, 4);
    put(corners, sizeof corners);
    return bytes;
}

} // namespace Tovo::Test
