#pragma once
// The STLX mesh file: the payload layout and its compression and scrambling, shared by every
// writer of such files (the scene job, a single mesh, an implant layer).

#include "tovo/math/Matrix.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Renderable;
}

namespace Tovo::Geometry::Exporters {

/// One mesh of an STLX payload: its storage, the matrix that places it in the world and the
/// object id written with each of its faces.
struct StlxMesh {
    const Renderable* mesh = nullptr;
    Math::Matrix world;
    std::uint32_t objectId = 0;
};

/// The log lines of one writer's failures (each writer logs under its own class name).
struct StlxMessages {
    const char* blobMemory;
    const char* compressedMemory;
    const char* compression;
};

/// The STLX layout: magic, the zlib stream of the payload scrambled with the key of the settings
/// store, and the payload size masked. The scrambling only obscures the data; anyone with the
/// key reads it.
class StlxFormat
{
public:
    /// "STX" and the version byte 5.
    static constexpr std::uint8_t Magic[4] = {0x53, 0x54, 0x58, 0x05};
    /// XORed with the uncompressed payload size in the file's last four bytes.
    static constexpr std::uint32_t SizeMask = 0x7A3C91E5u;
    /// Identification text 2 is cut to this many bytes.
    static constexpr std::size_t MaxText2Length = 255;

    /// Builds the file image of the meshes (in order) with the part kind into a buffer made with
    /// new[] (the caller frees it with delete[]); a non-zero *size on entry means an old buffer
    /// there, freed first. On failure logs the matching message (none when the result buffer
    /// cannot be had) and leaves null and 0.
    static bool Write(const std::vector<StlxMesh>& meshes, std::uint32_t partKind, const std::string& text3,
                      const StlxMessages& messages, unsigned char** data, std::uint32_t* size);
    /// XORs byte i of the range with key byte (i mod 16) (its own inverse).
    static void Scramble(unsigned char* bytes, std::size_t count, const std::array<std::uint8_t, 16>& key);
    /// The program version as written into the payload: first.second.fourth.third.
    static std::string VersionText();
};

} // namespace Tovo::Geometry::Exporters
