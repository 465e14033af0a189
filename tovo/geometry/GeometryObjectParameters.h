#pragma once
// The undoable parameter block of a scene mesh.

#include "tovo/geometry/MoveableParameters.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovo::Geometry {

/// Everything of a mesh object that history commands and the study file copy whole: the
/// transform block first, then the mesh's own fields, in stored order. Copy assignment copies
/// every member.
struct GeometryObjectParameters : MoveableParameters {
    /// Defaults of every field; a mesh does not move with the articulator by default.
    GeometryObjectParameters() { movesWithArticulator = false; }

    /// Shown in lists and exported.
    std::wstring name;
    /// Control points of a drawn nerve.
    std::vector<Math::Point> nervePoints;
    /// Distance of a drawn nerve's tube surface from its centre line.
    float nerveDiameter = 1.5f;
    /// The object belongs to the before-treatment set.
    bool beforeTreatment = true;
    /// The object belongs to the after-treatment set.
    bool afterTreatment = false;
    /// The scene has placed this tooth's set-up manipulator point.
    bool setupPivotPlaced = false;
    /// Points picked on the object (object coordinates, object id, face index).
    std::vector<Math::GeometryObjectPoint> pickedPoints;
    /// Displacement of each deformation control point, by control id.
    std::map<int32_t, Math::Point> deformation;
    /// The tooth's reference point a model file gives (object coordinates).
    Math::Point toothPoint;
};

} // namespace Tovo::Geometry
