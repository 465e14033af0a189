#pragma once
// The mark a region note leaves on a mesh face: the segment flag with the note's key in the high
// byte of the face's flags; the low byte's other bits stay the face's own.

#include "tovo/geometry/Face.h"

#include <cstdint>

namespace Tovo::Geometry {

/// Whether the face carries the mark of the note with this key.
inline bool IsMarkedForNote(const Face& face, std::uint8_t key)
{
    return (face.flags & Face::SegmentFlag) && (face.flags >> 8) == key;
}

/// Marks the face for the note with this key, replacing any other note's mark.
inline void MarkForNote(Face& face, std::uint8_t key)
{
    face.flags = static_cast<std::uint16_t>((face.flags & 0x00FF) | Face::SegmentFlag | (key << 8));
}

} // namespace Tovo::Geometry
