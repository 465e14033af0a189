#pragma once
// Plane::IsInFront(p, DBL_EPSILON) for one plane tested against many points.
#include "tovo/math/Plane.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Tovo::Math {

/// A plane with the answers of Plane::IsInFront(p, DBL_EPSILON) made cheap: the length of the
/// coefficient vector is taken once, and the division by it only for points so near the
/// threshold that its rounding could decide. Same answers as Plane::IsInFront, also for the
/// zero plane (every point in front unless Evaluate is negative) and for NaN.
class PlaneFrontTest {
public:
  /// The zero plane.
  PlaneFrontTest() { Set(Plane()); }
  /// Test of the given plane.
  explicit PlaneFrontTest(const Plane& plane) { Set(plane); }

  /// Plane::IsInFront(p, DBL_EPSILON).
  bool IsInFront(const Point& p) const {
    const double value = m_Plane.Evaluate(p);
    if (IsSurelyBehind(value))
      return false;
    if (IsSurelyInFront(value))
      return true;
    return !(value / m_Length < -DBL_EPSILON);
  }
  /// True when a point with Plane::Evaluate = value is certainly in front; when neither this
  /// nor IsSurelyBehind holds, only IsInFront can tell.
  bool IsSurelyInFront(double value) const { return value > m_SurelyInFront; }
  /// True when a point with Plane::Evaluate = value is certainly behind.
  bool IsSurelyBehind(double value) const { return value < m_SurelyBehind; }
  /// The plane tested.
  const Plane& GetPlane() const { return m_Plane; }

private:
  void Set(const Plane& plane) {
    m_Plane = plane;
    m_Length = plane.Coefficients().Length();
    // value / length < −ε exactly when value < −ε·length; a relative margin far above the
    // rounding of the division decides every value outside a thin band without dividing.
    // Lengths whose ε·length is not a safe normal number (besides 0) always divide.
    const double threshold = DBL_EPSILON * m_Length;
    if (m_Length == 0.0) {
      m_SurelyBehind = 0.0;
      m_SurelyInFront = 0.0;
    } else if (std::isfinite(threshold) && threshold > 1e-280) {
      m_SurelyBehind = -threshold * (1.0 + 1e-9);
      m_SurelyInFront = -threshold * (1.0 - 1e-9);
    } else {
      m_SurelyBehind = -std::numeric_limits<double>::infinity();
      m_SurelyInFront = std::numeric_limits<double>::infinity();
    }
  }

  Plane m_Plane;
  double m_Length = 0.0;
  double m_SurelyBehind = 0.0;
  double m_SurelyInFront = 0.0;
};

} // namespace Tovo::Math
