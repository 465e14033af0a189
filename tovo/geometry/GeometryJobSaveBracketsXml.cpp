/*
 * The constructor passes the scene on, and the work step is empty.
 */
#include "tovo/geometry/GeometryJobSaveBracketsXml.h"

namespace Tovo::Geometry {

GeometryJobSaveBracketsXml::GeometryJobSaveBracketsXml(Geometry* geometry) : GeometryJob(geometry) {}

void GeometryJobSaveBracketsXml::DoThreadJob() {}

} // namespace Tovo::Geometry
