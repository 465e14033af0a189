#pragma once
// The abutment layer of an implant stack.

#include "tovo/implants/ImplantLayer.h"

namespace Tovo::Implants {

/// Layer 1 of a definition: a plain layer whose mesh closes its first segment on its own.
class AbutmentLayer : public ImplantLayer {
public:
    /// A plain layer with the first segment split off.
    AbutmentLayer() { m_SplitFirstSegment = true; }
};

} // namespace Tovo::Implants
