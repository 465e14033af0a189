#pragma once
// Reference grid of a scene: up to three grid planes placed by a position and three angles.

#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

class Geometry;

/// The grid's state, which the grid history command copies and exchanges.
struct GridState {
    /// Position in scene coordinates.
    Math::Point position;
    /// Degrees about the scene's x, y and z axes.
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    bool showXY = false;
    bool showYZ = false;
    bool showZX = false;

    /// State from display values (X, Y, Z as the settings and dialogs give them): position
    /// (-X, -Z, Y), rotation (X, Z, -Y).
    static GridState FromDisplay(const Math::Point& displayPosition, const Math::Point& displayRotation,
                                 bool showXY, bool showYZ, bool showZX);
    /// State from the grid keys of the settings store.
    static GridState FromSettings();
};

/// The scene's reference grid; the scene creates it and keeps it for its lifetime.
class Grid
{
public:
    /// Grid of the owner scene (may be null), placed from the settings.
    explicit Grid(Geometry* owner);

    /// Places the grid from the settings again.
    void ResetFromSettings();
    /// Moves the grid; record adds a grid command of the old state to the history first.
    void SetPosition(const Math::Point& position, bool record);
    /// Turns the grid (degrees about x, y, z); record as for SetPosition.
    void SetRotation(float x, float y, float z, bool record);
    /// Shows or hides the XY plane; no history.
    void SetXYGridVisible(bool visible);
    /// Shows or hides the YZ plane; no history.
    void SetYZGridVisible(bool visible);
    /// Shows or hides the ZX plane; no history.
    void SetZXGridVisible(bool visible);

    /// The XY plane transformed by the grid's matrix.
    Math::Plane GetXYPlane() const;
    /// The YZ plane transformed by the grid's matrix.
    Math::Plane GetYZPlane() const;
    /// The ZX plane transformed by the grid's matrix.
    Math::Plane GetZXPlane() const;
    /// T(position) x RotX x RotY x RotZ.
    Math::Matrix GetMatrix() const;

    /// The grid's state.
    GridState& GetState() { return state; }
    /// The grid's state.
    const GridState& GetState() const { return state; }
    /// The owning scene (may be null).
    Geometry* GetOwner() const { return owner; }
    /// Tells the owner (when there is one) that the grid changed.
    void NotifyOwner();

private:
    void SetPlaneVisible(bool GridState::*flag, bool visible);
    Math::Plane TransformedPlane(const Math::Point& a, const Math::Point& b, const Math::Point& c) const;

    GridState state;
    Geometry* owner;
};

} // namespace Tovo::Geometry
