// The Pont arch-width analysis of a scene.

#include "tovo/measurements/PontAnalyse.h"

namespace Tovo::Measurements {

std::wstring PontAnalyse::GetName() const
{
    return Translated("Pont");
}

bool PontAnalyse::UsesMeasurement(int kind) const
{
    // These must stay the kinds that Calculate reads: 0, 1, 8 and 9 are summed, 48 to 51 are
    // compared.
    return kind == 0 || kind == 1 || kind == 8 || kind == 9 || (kind >= 48 && kind <= 51);
}

void PontAnalyse::Compare(int kind, float expected, float& measured, float& deviation) const
{
    measured = IsMeasured(kind) ? GetWidth(kind) : 0.0f;
    // Positive when the arch is wider than predicted, negative when it is narrower.
    deviation = measured - expected;
}

void PontAnalyse::Calculate()
{
    // Reset before the check, so that a missing incisor leaves zeros and not the values of an
    // earlier run.
    m_Result = Result();
    static const int incisors[] = {1, 0, 8, 9};
    static const int required[] = {0, 1, 8, 9};
    if (!AreMeasured(required))
        return;
    Result& r = m_Result;
    r.upperIncisors = SumOfWidths(incisors);
    // An incisor sum of 32 predicts 32 * 100 / 85 = 37.65 here and 32 * 100 / 65 = 49.23 for the
    // posterior width.
    r.expectedAnteriorWidth = static_cast<float>(double(r.upperIncisors) * 100.0 / 85.0);
    r.expectedPosteriorWidth = static_cast<float>(double(r.upperIncisors) * 100.0 / 65.0);
    Compare(49, r.expectedAnteriorWidth, r.maxillaAnteriorWidth, r.maxillaAnteriorDeviation);
    Compare(48, r.expectedPosteriorWidth, r.maxillaPosteriorWidth, r.maxillaPosteriorDeviation);
    Compare(50, r.expectedAnteriorWidth, r.mandibleAnteriorWidth, r.mandibleAnteriorDeviation);
    Compare(51, r.expectedPosteriorWidth, r.mandiblePosteriorWidth, r.mandiblePosteriorDeviation);
}

} // namespace Tovo::Measurements
