#pragma once
// The abutment layer of an implant stack.

#include "tovo/implants/ImplantLayer.h"

namespace Tovo::Implants {

/// Layer 1 of a definition: a plain layer whose mesh closes its first segment on its own.
class AbutmentLayer : public ImplantLayer {
public:
    /// A plain layer with the first segment split off.
    AbutmentLayer() { m_SplitFirstSegment = true; }

    /// The layer's vertex buffer with a colour per corner: red for faces whose marker (the high
    /// byte of the flags) is 0, coral (1, 0.5, 0.31) for the others.
    void CreateVertexBuffer() override;
    /// Draws the mesh with positions, normals and the face colours.
    void Draw() override;
};

} // namespace Tovo::Implants
