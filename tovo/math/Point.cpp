/*
 * Narrows a VectorD to floats, which needs the full type that Point.h only forward-declares, and
 * formats points as text.
 */
#include "tovo/math/Point.h"

#include "tovo/math/VectorD.h"

namespace Tovo::Math {

Point Point::FromVectorD(const VectorD& v) {
  return Point(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

QString Point::ToString() const {
  return QString::number(x, 'g', 6) + QLatin1Char(' ') + QString::number(y, 'g', 6) +
         QLatin1Char(' ') + QString::number(z, 'g', 6);
}

} // namespace Tovo::Math
