#pragma once
// The colours of the occlusion map: a 256-entry ramp over the distances from -0.2 to 1.2 mm,
// blue for deeper interpenetration and white beyond the ramp.

#include "tovo/math/Color.h"

#include <array>

namespace Tovo::Geometry {

class OcclusionPalette
{
public:
    static constexpr int EntryCount = 256;

    /// The standard ramp (blue, black, then red to pale yellow and white) or, with contactOnly,
    /// the contact ramp (blue, red, then white).
    explicit OcclusionPalette(bool contactOnly);

    /// Entry i (0..255) as an opaque colour.
    Math::Color Entry(int i) const;
    /// The display colour of a signed distance in millimetres: white from 1.2 on, blue below
    /// -0.2, else the entry trunc((d + 0.2) x 255 / 1.4); alpha keeps the distance.
    Math::Color ColorOf(float distance) const;
    /// The table index of a distance inside the ramp (-0.2 <= d < 1.2).
    static int IndexOf(float distance);

private:
    std::array<float, EntryCount> m_Red{};
    std::array<float, EntryCount> m_Green{};
    std::array<float, EntryCount> m_Blue{};
};

} // namespace Tovo::Geometry
