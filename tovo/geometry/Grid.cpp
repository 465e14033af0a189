/*
 * Turns display values into a scene placement, holds it with the plane flags in one GridState, and
 * derives the matrix and the planes from that state at each request, so nothing cached can go
 * stale. The setters for position and rotation can put a command on the history before they change
 * the state. All setters finish through NotifyOwner, whereas ResetFromSettings neither records nor
 * notifies.
 */
#include "tovo/geometry/Grid.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/geometry/HistoryCommandGrid.h"

namespace Tovo::Geometry {

GridState GridState::FromDisplay(const Math::Point& displayPosition, const Math::Point& displayRotation, bool showXY,
                                 bool showYZ, bool showZX)
{
    GridState state;
    // Display (10, 20, 30) becomes (-10, -30, 20) here, while the same numbers as a rotation
    // become (10, 30, -20).
    state.position = Math::Point(-displayPosition.x, -displayPosition.z, displayPosition.y);
    state.rotation[0] = displayRotation.x;
    state.rotation[1] = displayRotation.z;
    state.rotation[2] = -displayRotation.y;
    state.showXY = showXY;
    state.showYZ = showYZ;
    state.showZX = showZX;
    return state;
}

GridState GridState::FromSettings()
{
    const auto& settings = ApplicationSettings::Settings::Instance();
    return FromDisplay(Math::Point(settings.GetXPosGrid(), settings.GetYPosGrid(), settings.GetZPosGrid()),
                       Math::Point(settings.GetXRotGrid(), settings.GetYRotGrid(), settings.GetZRotGrid()),
                       settings.GetGridXY(), settings.GetGridYZ(), settings.GetGridZX());
}

Grid::Grid(Geometry* owner) : state(GridState::FromSettings()), owner(owner) {}

void Grid::ResetFromSettings() { state = GridState::FromSettings(); }

void Grid::SetPosition(const Math::Point& position, bool record)
{
    // The command receives a pointer to the live state, so it must be created before the
    // assignment below overwrites the old position.
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(
            new History::Geometry::HistoryCommandGrid(nullptr, 0, this, &state));
    state.position = position;
    NotifyOwner();
}

void Grid::SetRotation(float x, float y, float z, bool record)
{
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(
            new History::Geometry::HistoryCommandGrid(nullptr, 0, this, &state));
    state.rotation[0] = x;
    state.rotation[1] = y;
    state.rotation[2] = z;
    NotifyOwner();
}

void Grid::SetXYGridVisible(bool visible) { SetPlaneVisible(&GridState::showXY, visible); }

void Grid::SetYZGridVisible(bool visible) { SetPlaneVisible(&GridState::showYZ, visible); }

void Grid::SetZXGridVisible(bool visible) { SetPlaneVisible(&GridState::showZX, visible); }

void Grid::SetPlaneVisible(bool GridState::*flag, bool visible)
{
    // An unchanged flag ends here and spares the owner an update; the position and rotation
    // setters notify even for equal values.
    if (state.*flag == visible)
        return;
    state.*flag = visible;
    NotifyOwner();
}

void Grid::NotifyOwner()
{
    // Without an owner the state change still stands, only nobody is told.
    if (!owner)
        return;
    owner->UpdateGeometry();
    owner->UpdateState();
    owner->StateModified();
}

Math::Matrix Grid::GetMatrix() const
{
    Math::Matrix g;
    // Rotations do not commute, so changing the order of these calls would turn the grid
    // differently for the same angles.
    g.Translate(state.position.x, state.position.y, state.position.z);
    g.RotateX(state.rotation[0]);
    g.RotateY(state.rotation[1]);
    g.RotateZ(state.rotation[2]);
    return g;
}

// Moving three points, not a normal, carries position and rotation into the plane together. The
// points must not lie on one line.
Math::Plane Grid::TransformedPlane(const Math::Point& a, const Math::Point& b, const Math::Point& c) const
{
    const Math::Matrix g = GetMatrix();
    Math::Plane plane;
    plane.SetFromPoints(a.Transform(g), b.Transform(g), c.Transform(g));
    return plane;
}

Math::Plane Grid::GetXYPlane() const
{
    // With no rotation and position (0, 0, 5) the points become (0, 1, 5), (0, 0, 5) and (1, 0,
    // 5), which is the plane z = 5. Exchanging the outer two would flip the normal.
    return TransformedPlane(Math::Point(0, 1, 0), Math::Point(0, 0, 0), Math::Point(1, 0, 0));
}

Math::Plane Grid::GetYZPlane() const
{
    return TransformedPlane(Math::Point(0, 1, 0), Math::Point(0, 0, 0), Math::Point(0, 0, 1));
}

Math::Plane Grid::GetZXPlane() const
{
    return TransformedPlane(Math::Point(1, 0, 0), Math::Point(0, 0, 0), Math::Point(0, 0, 1));
}

} // namespace Tovo::Geometry
