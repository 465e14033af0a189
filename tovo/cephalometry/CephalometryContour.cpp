/*
 * Maps the stored points of a contour through its placement into the scene, and reads the shift
 * and turn back out of that matrix. The nearest-point search measures the mapped points, so a
 * moved contour is found at its new place.
 */
#include "tovo/cephalometry/CephalometryContour.h"

namespace Tovo::Cephalometry {

namespace {

/// Distance a contour without points reports.
constexpr float EmptyDistance = 9999999.0f;

} // namespace

Math::Point CephalometryContour::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return Math::Point();
    return points[static_cast<size_t>(index)].point.Transform(placement.matrix);
}

void CephalometryContour::GetTransform(float& horizontal, float& vertical, float& rotation) const
{
    const Math::Point shift = placement.matrix.GetTranslation();
    horizontal = shift.y;
    vertical = shift.z;
    rotation = placement.matrix.GetRotationAngles().x;
}

int CephalometryContour::FindNearestPoint(const Math::Point& p, float& distance) const
{
    distance = EmptyDistance;
    int nearest = -1;
    for (int i = 0; i < GetPointCount(); ++i) {
        const float d = GetPoint(i).Distance(p);
        // A NaN distance compares false here, so such a point is passed over.
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace Tovo::Cephalometry
