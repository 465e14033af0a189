#pragma once
#include "tovo/geometry/Face.h"

namespace Tovo::Geometry {

/// Face of the work arrays that cutting and filling grow: a face with a side code and a
/// split flag. All zero by default. The tooth-contour engine uses the side code as the code of
/// the object the face goes into (0: the jaw), the split flag for faces removed or already
/// walked, and the label for the tooth or component the face belongs to (0: the jaw).
struct WorkFace : Face
{
    /// Not yet classified.
    static constexpr int32_t Unclassified = 0;
    /// In front of the cut, or inside.
    static constexpr int32_t FrontSide = 10;
    /// Behind the cut, or outside.
    static constexpr int32_t BackSide = 11;

    /// All zero.
    WorkFace() = default;
    /// Face with the given corners and side code.
    WorkFace(int a, int b, int c, int32_t side)
        : Face(a, b, c)
        , sideCode(side)
    {
    }

    /// Spare mark, false.
    bool mark = false;
    int32_t sideCode = Unclassified;
    /// The face was replaced by the faces made from it.
    bool split = false;
    /// Tooth code or component number of the contour engine; 0 for the jaw.
    uint8_t label = 0;
};

} // namespace Tovo::Geometry
