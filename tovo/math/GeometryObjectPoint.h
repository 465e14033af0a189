#pragma once
// Point picked on a mesh, as the views send it through Qt signals.
#include "tovo/math/Point.h"

#include <QMetaType>

namespace Tovo::Math {

/// Point in object coordinates, the picked mesh object's id (-1 for points from the volume or
/// the slice views) and an index (the face under the point); default all zero.
struct GeometryObjectPoint {
  Point point;
  int objectId = 0;
  int index = 0;

  /// Zero point, id 0, index 0.
  GeometryObjectPoint() = default;
  /// Picked point on object objectId.
  GeometryObjectPoint(const Point& p, int id, int idx = 0) : point(p), objectId(id), index(idx) {}
};

} // namespace Tovo::Math

Q_DECLARE_METATYPE(Tovo::Math::GeometryObjectPoint)
