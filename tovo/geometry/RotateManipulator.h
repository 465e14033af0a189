#pragma once
// Up to three rings about X, Y and Z drawn over a picture plane for turning it, with a filled
// sector that shows the angle swept by a rotation drag.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <utility>
#include <vector>

namespace Tovo::Geometry {

/// The rotate handle of a picture plane. Rings: 1 about X, 2 about Y, 3 about Z.
class RotateManipulator {
public:
    /// The owner's drawing matrix (not owned; set by the owner).
    Math::Matrix* transform = nullptr;
    /// Origin of the handle in the owner's coordinates (not owned; set by the owner).
    Math::Point* anchor = nullptr;
    /// Drawn only when true; callers pick only visible handles.
    bool visible = false;
    /// Ring radius.
    float size = 10.0f;
    Math::Vector axisZ{0.0f, 0.0f, 1.0f};
    Math::Vector axisX{1.0f, 0.0f, 0.0f};
    Math::Vector axisY{0.0f, 1.0f, 0.0f};
    bool zRingEnabled = true;
    bool xRingEnabled = true;
    bool yRingEnabled = true;
    /// Whether Paint fills the swept sector.
    bool sectorShown = false;

    /// The ring under the cursor (normalised view coordinates): its number, 0 none; rings are
    /// tested in the order 1, 2, 3 and the first hit wins.
    int PickRing(const Math::Matrix& view, const Math::Point& cursor) const;
    /// Whether the cursor lies on the ring (1-3); false at once for a disabled ring.
    bool HitsRing(int ring, const Math::Point& cursor, const Math::Matrix& view) const;
    /// Draws the swept sector (start to end, degrees) and the enabled rings; nothing when not
    /// visible. Leaves depth test and face culling as found, lighting off.
    void Paint(float start, float end, float alpha) const;
    /// Enables the rings about Z, X and Y.
    void SetRingsEnabled(bool zRing, bool xRing, bool yRing);
    /// The ring's point at angle degrees and radius, around origin.
    Math::Point GetRingPoint(int ring, const Math::Point& origin, float degrees, float radius) const;
    /// The triangles (each as the two ring angles after the centre) that Paint fills for a
    /// sweep from start to end; empty when they are equal.
    static void GetSectorSteps(float start, float end, std::vector<std::pair<float, float>>& steps);

private:
    // Whether the ring (1-3) is enabled.
    bool IsRingEnabled(int ring) const;
};

} // namespace Tovo::Geometry
