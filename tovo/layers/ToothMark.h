#pragma once
// One tooth along a panoramic curve.

#include "tovo/math/Point.h"

namespace Tovo::Layers {

/// A tooth of the jaw placed along a panoramic curve by its arc length.
struct ToothMark {
    /// Position on the curve in the volume's frame (set by the curve's Update).
    Tovo::Math::Point m_Point;
    /// Horizontal direction across the curve at that position, in the volume's frame.
    Tovo::Math::Vector m_Normal;
    /// FDI tooth number.
    int m_nKey = 0;
    /// Half the tooth's mesio-distal width (mm, unscaled).
    float m_fHalfWidth = 0.0f;
    /// Arc length from the curve's start to the tooth's centre.
    float m_fPosition = 0.0f;
    /// Selected by the user.
    bool m_bSelected = false;
};

/// The name the implant tools use for a tooth mark.
using ImplantMark = ToothMark;

} // namespace Tovo::Layers
