#pragma once
// The built-in points of the stock tooth models: where the reference and contact points of each
// tooth lie in the coordinates of its model file.

#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Brackets {

/// The points of one stock tooth in the order a user picks them: the reference points (three
/// for incisors and canines, four for premolars and molars), then the two contact points (none
/// for tooth 38).
struct ToothPatternPoints {
    std::vector<Math::Point> referencePoints;
    std::vector<Math::Point> measurementPoints;
};

/// The points of the stock tooth of a tooth code (the FDI number for upper teeth, 256 + the FDI
/// number for lower teeth); false for a code without a stock tooth (48 among them).
bool FindToothPatternPoints(int toothCode, ToothPatternPoints& points);

} // namespace Tovo::Brackets
