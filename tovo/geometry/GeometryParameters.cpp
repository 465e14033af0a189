#include "tovo/geometry/GeometryParameters.h"

namespace Tovo::Geometry {

GeometryParameters::GeometryParameters() { sceneMatrix.Translate(0.0f, 0.0f, 60.0f); }

} // namespace Tovo::Geometry
