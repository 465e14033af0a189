// The Tonn incisor index of a scene.

#include "tovo/measurements/TonnAnalyse.h"

#include <cmath>

namespace Tovo::Measurements {

std::wstring TonnAnalyse::GetName() const
{
    return Translated("Tonn");
}

bool TonnAnalyse::UsesMeasurement(int kind) const
{
    switch (kind) {
    case 0: case 1: case 8: case 9: case 16: case 17: case 24: case 25:
        return true;
    default:
        return false;
    }
}

void TonnAnalyse::Calculate()
{
    // Starts from zeros so that an unmeasured incisor cannot leave the sums of an earlier run
    // behind.
    m_Result = Result();
    static const int required[] = {0, 1, 8, 9, 16, 17, 24, 25};
    if (!AreMeasured(required))
        return;
    static const int upper[] = {1, 0, 8, 9};
    static const int lower[] = {17, 16, 24, 25};
    Result& r = m_Result;
    r.upperIncisors = SumOfWidths(upper);
    r.lowerIncisors = SumOfWidths(lower);
    // An upper sum of about zero leaves the index at 0 instead of dividing by it. Widths of 24
    // below and 32 above give 75.
    if (std::fabs(r.upperIncisors) > 1e-6f)
        r.index = static_cast<float>(double(r.lowerIncisors) * 100.0 / r.upperIncisors);
    // With those widths the norm 74 asks for about 32.43 above or 23.68 below.
    r.expectedUpperIncisors = static_cast<float>(double(r.lowerIncisors) * 100.0 / r.norm);
    r.expectedLowerIncisors = static_cast<float>(double(r.norm) * r.upperIncisors / 100.0);
}

} // namespace Tovo::Measurements
