#include "tovo/math/RigidInterpolation.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Math {

namespace {

// Below this sine the turn is taken as none or as a half turn.
constexpr double SineLimit = 1e-9;

// Element (row, column) of a column-major matrix.
double At(const Matrix& a, int row, int column) { return a.m[column * 4 + row]; }

// Unit axis and angle (radians) of the rotation part of a.
void AxisAngle(const Matrix& a, VectorD& axis, double& angle)
{
    const double cosine = std::clamp((At(a, 0, 0) + At(a, 1, 1) + At(a, 2, 2) - 1.0) * 0.5, -1.0, 1.0);
    angle = std::acos(cosine);
    const VectorD skew(At(a, 2, 1) - At(a, 1, 2), At(a, 0, 2) - At(a, 2, 0), At(a, 1, 0) - At(a, 0, 1));
    const double sine = std::sin(angle);
    if (sine > SineLimit) {
        axis = skew.Scale(0.5 / sine);
        return;
    }
    if (cosine > 0.0) {
        axis = VectorD(0.0, 0.0, 1.0);
        angle = 0.0;
        return;
    }
    // A half turn: (R + I) / 2 is the axis times itself; its largest diagonal names a column of it.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (At(a, i, i) > At(a, k, k))
            k = i;
    axis = VectorD(At(a, 0, k) + (k == 0 ? 1.0 : 0.0), At(a, 1, k) + (k == 1 ? 1.0 : 0.0),
                   At(a, 2, k) + (k == 2 ? 1.0 : 0.0));
    const double length = axis.Length();
    axis = length > 0.0 ? axis.Scale(1.0 / length) : VectorD(0.0, 0.0, 1.0);
}

// The rotation by angle (radians) about the unit axis (Rodrigues' formula).
Matrix Rotation(const VectorD& u, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1.0 - c;
    Matrix r;
    const double rows[3][3] = {
        {c + u.x * u.x * k, u.x * u.y * k - u.z * s, u.x * u.z * k + u.y * s},
        {u.y * u.x * k + u.z * s, c + u.y * u.y * k, u.y * u.z * k - u.x * s},
        {u.z * u.x * k - u.y * s, u.z * u.y * k + u.x * s, c + u.z * u.z * k},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.m[column * 4 + row] = rows[row][column];
    return r;
}

} // namespace

Matrix InterpolateRigidMotion(const Matrix& from, const Matrix& to, const VectorD& pivot, double t)
{
    Matrix inverse = from;
    if (!inverse.Invert())
        return from;
    // The motion that takes the item from its first placement to its second.
    Matrix motion = to;
    motion.Multiply(inverse);
    VectorD axis;
    double angle = 0.0;
    AxisAngle(motion, axis, angle);
    const VectorD start = pivot.Transform(from);
    const VectorD end = start.Transform(motion);
    Matrix result;
    result.TranslateByVector(start + (end - start).Scale(t));
    result.Multiply(Rotation(axis, angle * t));
    result.TranslateByVector(start.Scale(-1.0));
    result.Multiply(from);
    return result;
}

} // namespace Tovo::Math
