#pragma once
// Settings of one best-occlusion search, as the find-best-occlusion dialog fills them.

#include <cstdint>

namespace Tovo::Geometry {

/// The search grid of translations and rotations tried for the moving jaw, and which item moves.
struct FindBestOcclusionParameters {
    bool translationOn = false;
    bool translateX = false;
    bool translateY = false;
    bool translateZ = false;
    /// Grid values per translation axis.
    std::int32_t translationSteps = 0;
    /// Millimetres between grid values.
    float translationStepSize = 0.0f;
    bool rotationOn = false;
    bool rotateX = false;
    bool rotateY = false;
    bool rotateZ = false;
    /// Grid values per rotation axis.
    std::int32_t rotationSteps = 0;
    /// Degrees between grid values.
    float rotationStepSize = 0.0f;
    /// Id of the moving mesh, or of the moving group in group mode.
    std::int32_t movingId = 0;
    /// The moving id names a group rather than a mesh.
    bool groupMode = false;
};

} // namespace Tovo::Geometry
