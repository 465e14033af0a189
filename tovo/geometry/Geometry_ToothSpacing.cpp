// The points of the tooth-contour curves under the cursor of the 3D view and the spacing values
// (minimum distance, mesial and distal stripping) that their menu edits.

#include "tovo/geometry/Geometry.h"

#include <limits>
#include <utility>

namespace Tovo::Geometry {

namespace {

/// Largest distance, in normalised view units, of a curve point from the cursor.
constexpr float CurvePointTolerance = 0.02f;

/// The slot of a spacing value in the parameter block's triple; -1 for no value.
int SpacingSlot(int kind, int side)
{
    if (kind == 1)
        return 0;
    if (kind == 2 && (side == 1 || side == 2))
        return side;
    return -1;
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetToothContourCurvePoints(std::vector<ToothContourCurvePoint> points)
{
    m_ToothContourCurvePoints = std::move(points);
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::CheckContourCurvePick(float x, float y, const Math::Matrix& view, int& id, int& kind) const
{
    id = -1;
    kind = 0;
    if (!AreToothContourCurvesVisible())
        return;
    Math::Matrix toScreen = view;
    toScreen.Multiply(m_Parameters.sceneMatrix);
    float nearestDepth = std::numeric_limits<float>::max();
    for (const ToothContourCurvePoint& point : m_ToothContourCurvePoints) {
        const Math::Point screen = point.position.Transform(toScreen);
        const float dx = screen.x - x, dy = screen.y - y;
        if (dx * dx + dy * dy > CurvePointTolerance * CurvePointTolerance || screen.z >= nearestDepth)
            continue;
        nearestDepth = screen.z;
        id = point.toothId;
        kind = point.kind;
    }
}

// ----------------------------------------------------------------------------------------------
double Geometry::GetToothSpacingValue(int toothId, int kind, int side) const
{
    const int slot = SpacingSlot(kind, side);
    const auto found = m_Parameters.toothSpacing.find(toothId);
    if (slot < 0 || found == m_Parameters.toothSpacing.end())
        return 0.0;
    return found->second[static_cast<std::size_t>(slot)];
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetToothSpacingValue(int toothId, int kind, int side, float value)
{
    const int slot = SpacingSlot(kind, side);
    if (slot < 0)
        return;
    RecordParameters(nullptr, nullptr);
    auto found = m_Parameters.toothSpacing.try_emplace(toothId, std::array<float, 3>{}).first;
    found->second[static_cast<std::size_t>(slot)] = value;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
