/*
 * Rebuilds the scene's orientation from the angles of a view rotation and hands it to the scene in
 * one call. The old origin is translated in first, so the rotations turn about it and leave it in
 * place.
 */
#include "tovo/geometry/NaturalHeadPosition.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

void NaturalHeadPosition::Apply(Geometry& scene, const Math::Matrix& viewRotation, float yAngle)
{
    const Math::Point origin = scene.GetParameters().sceneMatrix.GetTranslation();
    const Math::Point angles = viewRotation.GetRotationAngles();
    Math::Matrix orientation;
    orientation.Translate(origin.x, origin.y, origin.z);
    // View angles of (90, 0, 180) make these three rotations zero, leaving only yAngle.
    orientation.RotateX(90.0f - angles.x);
    orientation.RotateZ(angles.y);
    orientation.RotateY(180.0f - angles.z);
    orientation.RotateZ(yAngle);
    scene.SetCoordinateSystemMatrix(orientation);
}

} // namespace Tovo::Geometry
