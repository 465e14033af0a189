/*
 * Gives a new parameter block its starting scene matrix and sorts tooth-measurement kinds by jaw.
 * The two range tests split kinds 0 to 75 without overlap; a kind outside that range satisfies
 * neither.
 */
#include "tovo/geometry/GeometryParameters.h"

namespace Tovo::Geometry {

GeometryParameters::GeometryParameters() { sceneMatrix.Translate(0.0f, 0.0f, 60.0f); }

bool GeometryParameters::IsMaxillaToothMeasurement(int kind)
{
    return (kind >= 0 && kind <= 15) || (kind >= 32 && kind <= 37) || kind == 44 || kind == 45 || kind == 48 ||
           kind == 49 || (kind >= 53 && kind <= 64);
}

bool GeometryParameters::IsMandibleToothMeasurement(int kind)
{
    return (kind >= 16 && kind <= 31) || (kind >= 38 && kind <= 43) || kind == 46 || kind == 47 ||
           (kind >= 50 && kind <= 52) || (kind >= 65 && kind <= 75);
}

} // namespace Tovo::Geometry
