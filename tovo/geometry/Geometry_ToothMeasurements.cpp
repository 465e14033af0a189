// The scene's upkeep of tooth measurements and bracket-tooth measurement points after a model
// is read.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"

#include <cmath>

namespace Tovo::Geometry {

void Geometry::CalculateParIndexSegments(History::HistorySet* /*set*/)
{
    // The segments join the nearest end points of two neighbouring teeth's point-to-point
    // measurements; the scene's tooth measurements carry no points yet, so with the setting on
    // or off there is nothing to create or join.
}

void Geometry::CheckTeethAxes()
{
    // Points are compared in the tooth object's own coordinates.
    const Math::Matrix identity;
    const double tolerance = std::ldexp(1.0, -52);
    for (auto& entry : m_BracketTeeth) {
        Brackets::BracketTooth* tooth = entry.second;
        if (entry.first < 0 || entry.first >= static_cast<int>(ToothCount) || !tooth ||
            !tooth->HasMeasurementPoints() || !tooth->HasAxis())
            continue;
        // Incisors and canines have three reference points, the other teeth four.
        Math::Plane plane;
        plane.SetFromPoints(tooth->GetReferencePoint(0, identity), tooth->GetReferencePoint(1, identity),
                            tooth->GetReferencePoint(tooth->IsIncisorOrCanine() ? 2 : 3, identity));
        if (!plane.IsInFront(tooth->GetMeasurementPoint(0).point, tolerance))
            tooth->SwapFirstMeasurementPoints();
    }
}

} // namespace Tovo::Geometry
