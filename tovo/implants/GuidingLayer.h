#pragma once
// The guiding-sleeve layer of an implant stack.

#include "tovo/implants/ImplantLayer.h"

namespace Tovo::Implants {

/// Layer 9 of a definition: the guiding cylinders, built turned by 90 degrees about the axis.
class GuidingLayer : public ImplantLayer {
public:
    /// A plain layer turned by 90 degrees.
    GuidingLayer() { m_Rotation = 90.0; }
};

} // namespace Tovo::Implants
