// The Popovich lateral-segment analysis of a scene.

#include "tovo/measurements/PopovithAnalyse.h"

namespace Tovo::Measurements {

std::wstring PopovithAnalyse::GetName() const
{
    return Translated("Popovich");
}

bool PopovithAnalyse::UsesMeasurement(int kind) const
{
    // Must match Calculate: 16, 17, 24 and 25 are summed, 44 to 47 are the measured segments.
    return kind == 16 || kind == 17 || kind == 24 || kind == 25 || (kind >= 44 && kind <= 47);
}

void PopovithAnalyse::Calculate()
{
    // Reset first, so that the early return below leaves no values from an earlier run.
    m_Result = Result();
    static const int incisors[] = {17, 16, 24, 25};
    static const int required[] = {16, 17, 24, 25};
    if (!AreMeasured(required))
        return;
    Result& r = m_Result;
    r.lowerIncisors = SumOfWidths(incisors);
    // An incisor sum of 23 gives half = 11.5, so 22.5 is expected above and 21.5 below.
    const double half = double(r.lowerIncisors) * 0.5;
    r.maxillaExpected = static_cast<float>(half + 11.0);
    r.mandibleExpected = static_cast<float>(half + 10.0);
    r.maxillaRight = GetWidth(44);
    r.maxillaLeft = GetWidth(45);
    r.mandibleLeft = GetWidth(46);
    r.mandibleRight = GetWidth(47);
    // Negative when the segment is shorter than predicted.
    r.maxillaRightDeviation = r.maxillaRight - r.maxillaExpected;
    r.maxillaLeftDeviation = r.maxillaLeft - r.maxillaExpected;
    r.mandibleLeftDeviation = r.mandibleLeft - r.mandibleExpected;
    r.mandibleRightDeviation = r.mandibleRight - r.mandibleExpected;
}

} // namespace Tovo::Measurements
