#pragma once
// A rigid motion taken part of the way: the placements between two placements of one item.

#include "tovo/math/Matrix.h"
#include "tovo/math/VectorD.h"

namespace Tovo::Math {

/// The placement a fraction t (0: from, 1: to) of the way from one placement to the other: the
/// item's pivot (in item coordinates) moves along the straight line between its two places while
/// the item turns about it by t times the turn between the two placements (about that turn's
/// axis). A from that cannot be inverted gives from.
Matrix InterpolateRigidMotion(const Matrix& from, const Matrix& to, const VectorD& pivot, double t);

} // namespace Tovo::Math
