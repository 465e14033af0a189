#pragma once
// Which meshes the occlusion and the best-occlusion search take as upper and lower jaw.

#include "tovo/geometry/GeometryObject.h"

#include <cstdint>

namespace Tovo::Geometry::OcclusionJaws {

/// Distance of a vertex that no opposing vertex faces within reach.
inline constexpr float NoContact = 10.0f;
/// How far (mm, excluded) the occlusion looks for an opposing vertex.
inline constexpr float OcclusionReach = 1.5f;

/// Maxilla ids, the last one included.
inline bool IsUpperJaw(const GeometryObject* object)
{
    return static_cast<std::uint32_t>(object->GetObjectId()) <= 0xFF00u;
}

/// Mandible ids, the last one included.
inline bool IsLowerJaw(const GeometryObject* object)
{
    const auto id = static_cast<std::uint32_t>(object->GetObjectId());
    return id >= 0x10000u && id <= 0x1FF00u;
}

} // namespace Tovo::Geometry::OcclusionJaws
