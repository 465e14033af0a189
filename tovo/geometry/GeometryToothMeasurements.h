#pragma once
// The scene's tooth measurements, one per kind, created on first use and filled by picking in
// pick mode 16, and the scene's symmetry pick mode 17 with the line clipping it draws with.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::Geometry {

class Geometry;

/// The tooth measurement of kind (0-127) in the scene's map, created on first use by the kind's
/// class and projection selector; null when it cannot be created (the kind then keeps an empty
/// entry, and later requests give null without a new attempt).
Measurements::Measurement* GetToothMeasurement(Geometry& scene, int kind);
/// Pick mode 16: point goes to the tooth measurement of the scene's current tooth-measurement
/// kind as one undo step. Whether the measurement took it.
bool AddToothMeasurementPoint(Geometry& scene, const Math::GeometryObjectPoint& point);
/// Enters pick mode 16 for kind: the picks are cleared and the camera turns to the tooth with
/// its jaw alone, recorded into set, or as an undo step of its own (then UpdateGeometry and
/// UpdateState).
void StartToothMeasurement(Geometry& scene, int kind, History::HistorySet* set);
/// Enters the symmetry pick mode 17: the picks are cleared and the camera turns to the jaw of
/// the scene's symmetry analysis with that jaw alone, recorded into set; with no set and
/// ownStep, as an undo step of its own (then UpdateGeometry and UpdateState); with neither,
/// unrecorded.
void StartSymmetryPicking(Geometry& scene, History::HistorySet* set, bool ownStep);
/// Replaces a and b by the points where their x/y line meets the scene's bounding rectangle;
/// z unchanged; nothing changes when the line misses the rectangle.
void ClipLineToBoxXY(const Geometry& scene, Math::Point& a, Math::Point& b);

} // namespace Tovo::Geometry
