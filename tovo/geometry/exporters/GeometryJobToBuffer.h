#pragma once
// The scene job that writes the selected meshes of a scene as one STLX file image.

#include "tovo/geometry/GeometryJob.h"

#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

/// Writes every selected mesh of its scene, in world coordinates, into one STLX buffer that the
/// caller owns (made with new[], freed with delete[]).
class GeometryJobToBuffer : public GeometryJob
{
public:
    /// Every visible mesh.
    static constexpr int SelectAllVisible = 0;
    /// Only meshes with a jaw id (below 0x20000).
    static constexpr int SelectJawsOnly = 1;
    /// Only members of the current group (every visible mesh without a current group).
    static constexpr int SelectCurrentGroup = 2;

    /// No output, part kind 0, mode 0.
    explicit GeometryJobToBuffer(Geometry* geometry);
    /// Frees nothing the caller received.
    ~GeometryJobToBuffer() = default;

    /// Stores the output locations, the part kind written into the file and the selection mode.
    void SetParameters(unsigned char** buffer, unsigned* size, std::int32_t partKind, std::int32_t selectionMode);
    /// Builds the buffer; the result flag is true only when one was produced.
    void DoThreadJob() override;
    /// The meshes the job writes, in scene order.
    std::vector<GeometryObject*> SelectObjects() const;

private:
    std::int32_t m_PartKind = 0;
    std::int32_t m_SelectionMode = SelectAllVisible;
    unsigned char** m_Buffer = nullptr;
    unsigned* m_Size = nullptr;
};

} // namespace Tovo::Geometry
