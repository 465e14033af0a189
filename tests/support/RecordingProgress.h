#pragma once
// A progress that records what it is told, for tests of the steps a long job reports.

#include "tovo/utils/Progress.h"

#include <utility>
#include <vector>

namespace Tovo::Test {

/// Records the range and every value a progress receives.
class RecordingProgress : public Utils::Progress
{
public:
    void SetRange(int start, int end) override
    {
        Progress::SetRange(start, end);
        ranges.emplace_back(start, end);
    }
    void SetValue(int value) override
    {
        Progress::SetValue(value);
        values.push_back(value);
    }
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
};

} // namespace Tovo::Test
