#pragma once
// An airway measured in the study's volume.

#include "tovo/measurements/Measurement.h"

namespace Tovo::Math {
struct Color;
struct Point;
}

namespace Tovo::Measurements {

/// An airway measurement of a scene: cross-section planes along the airway with the colour of
/// each section's area. The volume's mask surface of the airway takes its colours from it.
class AirwaysMeasurement : public Measurement {
public:
    /// An empty airway measurement of the owning scene (may be null).
    explicit AirwaysMeasurement(Geometry::Geometry* owner) : Measurement(owner) {}

    /// Writes the colour of a point of the airway surface into color; leaves it unchanged while
    /// the measurement holds no cross-section (as here). Virtual so that a test can stand in a
    /// measurement with sections.
    virtual void ColorPoint(const Math::Point& /*position*/, Math::Color& /*color*/) const {}
};

} // namespace Tovo::Measurements
