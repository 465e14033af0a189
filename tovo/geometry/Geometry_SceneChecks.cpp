// The scene's small queries (jaws present, implants and user meshes shown, cut parts), the undo
// steps that end picking, the line stretched to the meshes' box, and the checks run over the
// scene: tooth measurement points, implant safety zones and superimposition points.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/Plane.h"

#include <QCoreApplication>

#include <cfloat>
#include <cmath>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::GetJawsPresence(bool* maxilla, bool* mandible) const
{
    // Both results are gathered in locals over one pass, so a scene without meshes still reports
    // false for both jaws instead of leaving the caller's variables as they were.
    bool upper = false;
    bool lower = false;
    for (const GeometryObject* object : m_Objects) {
        const int id = object->GetObjectId();
        if (GeometryObjectTypes::IsMaxillaId(id))
            upper = true;
        else if (GeometryObjectTypes::IsMandibleId(id))
            lower = true;
    }
    // Either pointer may be null when the caller wants to know about one jaw only.
    if (maxilla)
        *maxilla = upper;
    if (mandible)
        *mandible = lower;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AreImplantsVisible() const
{
    // One hidden implant is enough for false; a scene without implants counts as visible.
    for (Implants::Implant* implant : m_Implants)
        if (!implant->IsVisible())
            return false;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::HasUserObjects() const
{
    for (const GeometryObject* object : m_Objects)
        if (object->IsUserCreated())
            return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AreUserObjectsVisible() const
{
    // Meshes that are not user created are skipped whatever their visibility, so the result is
    // also true when there are no user meshes; HasUserObjects tells the two cases apart.
    for (GeometryObject* object : m_Objects)
        if (object->IsUserCreated() && !object->IsVisible())
            return false;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CanInterchangeCutParts() const
{
    for (const GeometryObject* object : m_Objects)
        if (object->GetPartnerPart())
            return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearModelPoints()
{
    // Recorded before the points and the pick mode change, because the snapshot has to hold the
    // values that undo brings back.
    RecordParameters(nullptr, nullptr);
    m_Parameters.orientationPoints.clear();
    m_Parameters.pickMode = 0;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearPickMode()
{
    RecordParameters(nullptr, nullptr);
    m_Parameters.pickMode = 0;
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearCutPolyline()
{
    // The snapshot must precede both changes below: it is taken while the polyline still has its
    // points and picking is still on.
    RecordParameters(nullptr, nullptr);
    m_Parameters.pickMode = 0;
    m_Parameters.cutPolylinePoints.clear();
    StateModified();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ExtendLineToObjectsBox(float* a, float* b) const
{
    // Only x and y take part: a and b are read as the line's two points and overwritten with its
    // ends on the box, and a third coordinate is left alone.
    const Math::BoundingBox box = GetObjectsBoundingBox();
    const double minX = box.min.x;
    const double minY = box.min.y;
    const double maxX = box.max.x;
    const double maxY = box.max.y;
    const double dx = static_cast<double>(b[0]) - a[0];
    const double dy = static_cast<double>(b[1]) - a[1];
    // A level line has slope 0, which would be a divisor below. It spans the box from left to
    // right at its own height, even if that lies outside the box. Two equal points also end up
    // here.
    if (std::fabs(dy) < DBL_EPSILON) {
        a[0] = static_cast<float>(minX);
        b[0] = static_cast<float>(maxX);
        return;
    }
    // An upright line has no finite slope, so it is handled before the division by dx; a becomes
    // the lower end and b the upper one.
    if (std::fabs(dx) < DBL_EPSILON) {
        a[1] = static_cast<float>(minY);
        b[1] = static_cast<float>(maxY);
        return;
    }
    // The line as y = m * x + k. For a box of 0..10 by 0..4 and the points (2,1) and (4,2), m is
    // 0.5 and k is 0, so yLeft is 0, yRight 5, xBottom 0 and xTop 8; a becomes (0,0) and b becomes
    // (8,4).
    const double m = dy / dx;
    const double k = a[1] - a[0] * m;
    const double yLeft = m * minX + k;
    const double yRight = m * maxX + k;
    const double xBottom = (minY - k) / m;
    const double xTop = (maxY - k) / m;
    const auto inY = [&](double y) { return minY <= y && y <= maxY; };
    const auto inX = [&](double x) { return minX <= x && x <= maxX; };
    const auto put = [](float* p, double x, double y) {
        p[0] = static_cast<float>(x);
        p[1] = static_cast<float>(y);
    };
    // If the line meets neither the left, the bottom nor the top edge it misses the box, and both
    // points stay unchanged.
    if (inY(yLeft))
        put(a, minX, yLeft);
    else if (inX(xBottom))
        put(a, xBottom, minY);
    else if (inX(xTop))
        put(a, xTop, maxY);
    else
        return;
    // Top is tried before bottom here, the reverse of the order for a, so a line crossing both
    // gets two different ends. With m = -1 and k = 6 in a box of 0..10 by 0..4, a becomes (6,0)
    // and b (2,4), so a is not necessarily the left end.
    if (inY(yRight))
        put(b, maxX, yRight);
    else if (inX(xTop))
        put(b, xTop, maxY);
    else if (inX(xBottom))
        put(b, xBottom, minY);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CheckToothMeasurementPoints()
{
    const Math::Matrix identity;
    for (int tooth = 0; tooth < static_cast<int>(ToothCount); ++tooth) {
        Brackets::BracketTooth* record = GetTooth(tooth);
        if (!record || !record->HasMeasurementPoints() || !record->HasAxis())
            continue;
        // Incisors and canines are measured against the plane of their first three reference
        // points, the other teeth against that of points 0, 1 and 3.
        const int third = record->IsIncisorOrCanine() ? 2 : 3;
        Math::Plane plane;
        plane.SetFromPoints(record->GetReferencePoint(0, identity), record->GetReferencePoint(1, identity),
                            record->GetReferencePoint(third, identity));
        // Only measurement point 0 is tested; the swap is not followed by a second test.
        if (!plane.IsInFront(record->GetMeasurementPoint(0).point, DBL_EPSILON))
            record->SwapFirstMeasurementPoints();
    }
}

// ----------------------------------------------------------------------------------------------
std::vector<int> Geometry::CheckImplantSafetyZones(unsigned implantIndex)
{
    GeometryJobCheckImplantsSafetyZones job(this);
    // Limits the job to the one implant set below; CheckSafetyZones leaves this field at its
    // default.
    job.checkAll = false;
    job.implantIndex = implantIndex;
    job.Run(nullptr, std::wstring());
    return job.conflictingImplants;
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateImplantSafetyZoneConflicts(int implantIndex)
{
    // An empty scene returns here for every index.
    if (implantIndex < 0 || static_cast<size_t>(implantIndex) >= m_Implants.size())
        return;
    GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(this,
                                                                          m_Implants[static_cast<size_t>(implantIndex)]);
}

// ----------------------------------------------------------------------------------------------
std::vector<std::pair<std::wstring, std::wstring>> Geometry::CheckSafetyZones()
{
    // The job lives on the stack and its results are read after Run, before it is destroyed.
    GeometryJobCheckImplantsSafetyZones job(this);
    job.Run(m_Progress, QCoreApplication::translate("QLabel", "Checking safety zones...").toStdWString());
    UpdateDrawing();
    UpdateState();
    return job.conflictPairs;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CheckSuperimpositionPoints()
{
    // The argument is false only in a comparison scene whose m_LastPickComparison is not set. The
    // return value is constant and does not tell what the check found.
    CheckSuspiciousPoints(!IsComparisonScene() || m_LastPickComparison);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CheckSuperimpositionPointsInOrder()
{
    // Passes false whatever the scene kind or the last pick, unlike CheckSuperimpositionPoints.
    CheckSuspiciousPoints(false);
    return true;
}

} // namespace Tovo::Geometry
