#pragma once
// The undoable properties of a mask set.

#include "tovo/math/Color.h"

#include <string>

namespace Tovo::Layers {

/// Name, colour and kind of a mask set (what its property command captures).
struct LayerMaskProperties {
    /// The name shown to the user.
    std::wstring m_strName;
    /// The overlay colour.
    Tovo::Math::Color m_Color;
    /// 0 the volume's own mask sets, 1 the set of an airway measurement.
    int m_nKind = 0;
};

} // namespace Tovo::Layers
