#pragma once
#include <array>
#include <map>
#include <vector>

namespace Tovo::Geometry {

/// Spare record of the scene's parameter block: a flag, a list of four-float entries and an
/// ordered map. The block only constructs, copies and releases it.
struct ParameterRecord
{
    bool flag = true;
    std::vector<std::array<float, 4>> entries;
    std::map<int, int> values;
};

} // namespace Tovo::Geometry
