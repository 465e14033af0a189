#pragma once
// The arch forms every arch offers.

#include "tovo/arches/Arch.h"

#include <memory>
#include <vector>

namespace Tovo::Arches {

/// The standard arch forms, ids 1 to 5 in this order: "Parabolic", "Catenary", "Ovoid",
/// "Tapered" and "Square". Each is a polyline of 41 points in arch space (mm) running from the
/// right end (x = -25) through the front (the largest y) to the left end (x = 25).
std::vector<std::unique_ptr<ArchForm>> CreateStandardArchForms();

} // namespace Tovo::Arches
