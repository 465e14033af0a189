#pragma once
// Transform block of a movable scene item.

#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

/// The transform and display state of a movable item. Each derived item keeps it inside its own
/// parameter block, which its history command copies whole; the field order is the stored order.
struct MoveableParameters {
    /// Id of the group holding the item; -1 when ungrouped.
    int groupId = -1;
    /// The item's transform; transform operations replace it by N x objectMatrix.
    Math::Matrix objectMatrix;
    /// Right-hand factor that scaling fills (the item's matrix is objectMatrix x placementMatrix).
    Math::Matrix placementMatrix;
    /// Handle vectors copied when a ring drag begins; the ring angle is measured in them.
    Math::Point manipulatorAxisX;
    Math::Point manipulatorAxisY;
    Math::Point manipulatorAxisZ;
    /// The two manipulator (pivot) points in scene space; every transform moves both.
    Math::Point manipulatorPoints[2];
    /// Millimetres dragged along the display X, Y and Z arrows over all axis drags.
    float axisTranslation[3] = {0.0f, 0.0f, 0.0f};
    /// Index (0 or 1) of the manipulator point used as pivot.
    int activeManipulatorPoint = 0;
    /// Start angle in whole degrees of the X-ring chord that the last hit test found.
    int ringAngle = 0;
    bool visible = true;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The item follows the articulator's lower-jaw motion (the derived items set it).
    bool movesWithArticulator = false;
    /// The item refuses every transform.
    bool locked = false;
    /// The item is a tooth from the wax-up library.
    bool waxUp = false;

    /// The active manipulator point (index clamped to 0 or 1).
    const Math::Point& GetPivot() const { return manipulatorPoints[activeManipulatorPoint == 1 ? 1 : 0]; }
};

} // namespace Tovo::Geometry
