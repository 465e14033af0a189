#pragma once
// Registration of the math value types that travel through queued Qt signals.

namespace Tovo::Math {

/// Registers Point, Vector, VolumePoint and GeometryObjectPoint as Qt metatypes under the names
/// "Tovo::Math::Point", "Tovo::Math::Vector", "Tovo::Math::VolumePoint" and
/// "Tovo::Math::GeometryObjectPoint". Safe to call more than once; start-up calls it.
void RegisterMetaTypes();

} // namespace Tovo::Math
