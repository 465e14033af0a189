/*
 * Maps 3D points into slice coordinates and slice movements back into 3D displacements. Both
 * directions pick the axis to drop or zero by testing the normal against 0.5, first x, then y,
 * with z as the fallback. The volume variants end in WorldToSlice; SliceDeltaTo3D uses neither
 * matrix nor scale.
 */
#include "tovo/utils/SliceProjection.h"

#include <cmath>

namespace Tovo::Utils {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

Vector AbsCross(const Vector& u, const Vector& v)
{
    // For u = (0, 1, 0) and v = (0, 0, -1) the product is (-1, 0, 0); without Abs the tests
    // against 0.5 would miss x and choose z.
    Vector normal = u.Cross(v);
    normal.Abs();
    return normal;
}

void FlipXZ(Point& point)
{
    point.x = -point.x;
    point.z = -point.z;
}

Point FlippedXZ(Point point)
{
    FlipXZ(point);
    return point;
}

Point WorldToSlice(const Point& point, const Matrix& matrix, float scale, const Vector& normal)
{
    const float factor = 1.0f / scale;
    const Point p = point.Transform(matrix);
    const float x = p.x * factor;
    const float y = p.y * factor;
    const float z = p.z * factor;
    if (normal.x > 0.5f)
        return Point(y, z, 0.0f);
    if (normal.y > 0.5f)
        return Point(x, z, 0.0f);
    return Point(x, y, 0.0f);
}

Point VolumeToSlice(float x, float y, float z, const Matrix& matrix, float scale, const Vector& normal)
{
    return WorldToSlice(Point(-x, y, -z), matrix, scale, normal);
}

Point VolumeToSliceByAxes(float x, float y, float z, const Matrix& matrix, float scale, const Vector& u,
                          const Vector& v)
{
    return VolumeToSlice(x, y, z, matrix, scale, AbsCross(u, v));
}

Point SliceDeltaTo3D(float a1, float b1, float a2, float b2, const Vector& u, const Vector& v)
{
    const Vector normal = AbsCross(u, v);
    const float da = a1 - a2;
    const float db = b1 - b2;
    if (normal.x > 0.5f)
        return Point(0.0f, da, db);
    if (normal.y > 0.5f)
        return Point(da, 0.0f, db);
    return Point(da, db, 0.0f);
}

} // namespace Tovo::Utils
