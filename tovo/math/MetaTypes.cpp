/*
 * Registers the point and vector types with Qt's meta-type system under their qualified names, as
 * queued signal connections need to copy such arguments.
 */
#include "tovo/math/MetaTypes.h"

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"
#include "tovo/math/VolumePoint.h"

namespace Tovo::Math {

void RegisterMetaTypes() {
  qRegisterMetaType<Point>("Tovo::Math::Point");
  qRegisterMetaType<Vector>("Tovo::Math::Vector");
  qRegisterMetaType<VolumePoint>("Tovo::Math::VolumePoint");
  qRegisterMetaType<GeometryObjectPoint>("Tovo::Math::GeometryObjectPoint");
}

} // namespace Tovo::Math
