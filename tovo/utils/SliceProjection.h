#pragma once
// Projections between 3D points and the 2D coordinates of an axis-aligned slice, whose plane
// is spanned by two axis-aligned vectors u and v.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

namespace Tovo::Utils {

/// Component-wise |u x v|: marks the axis normal to the slice.
Tovo::Math::Vector AbsCross(const Tovo::Math::Vector& u, const Tovo::Math::Vector& v);

/// Negates x and z in place: the half turn about y from the volume's (and the scene's)
/// millimetre axes to the volume's index directions (columns, rows, layers), in which the
/// study file keeps the panoramic curves' points, direction vectors and tooth marks.
void FlipXZ(Tovo::Math::Point& point);
/// A copy of point with x and z negated (FlipXZ).
Tovo::Math::Point FlippedXZ(Tovo::Math::Point point);

/// Transforms the point, scales it by 1/scale and drops the component along the normal:
/// (y, z, 0) when normal.x > 0.5, else (x, z, 0) when normal.y > 0.5, else (x, y, 0).
Tovo::Math::Point WorldToSlice(const Tovo::Math::Point& point, const Tovo::Math::Matrix& matrix,
                               float scale, const Tovo::Math::Vector& normal);

/// Same as WorldToSlice (the name some callers use, with the slice's screen axes as normal).
inline Tovo::Math::Point SceneToScreen(const Tovo::Math::Point& point, const Tovo::Math::Matrix& matrix,
                                       float zoom, const Tovo::Math::Vector& screenAxes)
{
    return WorldToSlice(point, matrix, zoom, screenAxes);
}

/// WorldToSlice of the volume point (-x, y, -z).
Tovo::Math::Point VolumeToSlice(float x, float y, float z, const Tovo::Math::Matrix& matrix,
                                float scale, const Tovo::Math::Vector& normal);

/// VolumeToSlice with the normal AbsCross(u, v).
Tovo::Math::Point VolumeToSliceByAxes(float x, float y, float z, const Tovo::Math::Matrix& matrix,
                                      float scale, const Tovo::Math::Vector& u,
                                      const Tovo::Math::Vector& v);

/// A movement in the slice from (a2, b2) to (a1, b1) as a 3D displacement, with the normal
/// n = AbsCross(u, v), da = a1 - a2 and db = b1 - b2: (0, da, db) when n.x > 0.5, else
/// (da, 0, db) when n.y > 0.5, else (da, db, 0).
Tovo::Math::Point SliceDeltaTo3D(float a1, float b1, float a2, float b2, const Tovo::Math::Vector& u,
                                 const Tovo::Math::Vector& v);

} // namespace Tovo::Utils
