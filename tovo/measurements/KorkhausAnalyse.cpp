// The Korkhaus anterior arch-length analysis of a scene.

#include "tovo/measurements/KorkhausAnalyse.h"

namespace Tovo::Measurements {

std::wstring KorkhausAnalyse::GetName() const
{
    return Translated("Korkhaus");
}

bool KorkhausAnalyse::UsesMeasurement(int kind) const
{
    // Kinds 0, 1, 8 and 9 are the ones Calculate cannot do without; 52 and 53 are optional there.
    switch (kind) {
    case 0: case 1: case 8: case 9: case 49: case 50: case 52: case 53:
        return true;
    default:
        return false;
    }
}

void KorkhausAnalyse::Calculate()
{
    m_Result = Result();
    static const int incisors[] = {1, 0, 8, 9};
    static const int required[] = {0, 1, 8, 9};
    // With one incisor missing, every field keeps the 0 of the reset above, so no value of an
    // earlier run remains.
    if (!AreMeasured(required))
        return;
    Result& r = m_Result;
    r.upperIncisors = SumOfWidths(incisors);
    // Incisors totalling 34 give 34 * 100 / 85 * 0.5 = 20 above and 18 below.
    const double expected = double(r.upperIncisors) * 100.0 / 85.0 * 0.5;
    r.expectedMaxillaLength = static_cast<float>(expected);
    r.expectedMandibleLength = static_cast<float>(expected - 2.0);
    r.maxillaLength = IsMeasured(53) ? GetWidth(53) : 0.0f;
    r.mandibleLength = IsMeasured(52) ? GetWidth(52) : 0.0f;
    // Negative means shorter than predicted: 18.5 against 20 gives -1.5, but an unmeasured length
    // gives -20.
    r.maxillaDeviation = r.maxillaLength - r.expectedMaxillaLength;
    r.mandibleDeviation = r.mandibleLength - r.expectedMandibleLength;
}

} // namespace Tovo::Measurements
