#pragma once
// Points and matrices as the numpy reference scripts of the tests read them.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <QJsonArray>

namespace Tovo::Test {

/// [x, y, z].
inline QJsonArray Json(const Math::Point& p)
{
    return QJsonArray{p.x, p.y, p.z};
}

/// The 16 elements, column-major.
inline QJsonArray Json(const Math::Matrix& m)
{
    QJsonArray values;
    for (double v : m.m)
        values.append(v);
    return values;
}

} // namespace Tovo::Test
