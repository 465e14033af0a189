// The Bolton tooth-size analysis of a scene.

#include "tovo/measurements/BoltonAnalyse.h"

#include <cmath>

namespace Tovo::Measurements {

namespace {

// Norms of the overall and anterior index, in per cent and as factors.
constexpr double BoltonEntireNorm = 91.3;
// The per cent norms are compared with the indices, while the factors below convert one jaw's sum
// into the other's. Each pair must state the same ratio.
constexpr double BoltonPartialNorm = 77.2;
constexpr float BoltonEntireFactor = 0.913f;
constexpr float BoltonPartialFactor = 0.772f;

} // namespace

std::wstring BoltonAnalyse::GetName() const
{
    return Translated("Bolton");
}

bool BoltonAnalyse::UsesMeasurement(int kind) const
{
    // Kinds 6, 14, 22 and 30 belong to the analysis too, but Calculate does not need them.
    return kind >= 0 && kind <= 30 && kind != 7 && kind != 15 && kind != 23;
}

void BoltonAnalyse::Calculate()
{
    // Reset first, so that a failed check below leaves no index from an earlier run.
    m_EntireIndex = 0.0f;
    m_PartialIndex = 0.0f;
    m_Calculated = false;
    // The first six kinds of each block of eight, 24 in all. They must cover every kind that the
    // four sum methods read.
    static const int required[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29};
    if (!AreMeasured(required))
        return;
    const float lower6 = Lower6();
    const float lower12 = Lower12();
    const float upper6 = Upper6();
    const float upper12 = Upper12();
    // An upper sum near 0 leaves its index at 0 instead of dividing by it. Otherwise lower 93 over
    // upper 100 gives 93.
    if (std::fabs(upper12) > 1e-6f)
        m_EntireIndex = static_cast<float>(double(lower12) / double(upper12) * 100.0);
    if (std::fabs(upper6) > 1e-6f)
        m_PartialIndex = static_cast<float>(double(lower6) / double(upper6) * 100.0);
    m_Calculated = true;
}

float BoltonAnalyse::Lower6() const
{
    static const int kinds[] = {17, 16, 18, 24, 25, 26};
    return SumOfWidths(kinds);
}

float BoltonAnalyse::Lower12() const
{
    static const int kinds[] = {19, 20, 21, 27, 28, 29};
    // Starts from the six anterior teeth, so the list holds only the other six; a kind present in
    // both would count twice.
    float sum = Lower6();
    for (int kind : kinds)
        sum += GetWidth(kind);
    return sum;
}

float BoltonAnalyse::Upper6() const
{
    static const int kinds[] = {1, 0, 2, 8, 9, 10};
    return SumOfWidths(kinds);
}

float BoltonAnalyse::Upper12() const
{
    static const int kinds[] = {3, 4, 5, 11, 12, 13};
    // Built on Upper6 in the same way, and its list must likewise stay disjoint from that one.
    float sum = Upper6();
    for (int kind : kinds)
        sum += GetWidth(kind);
    return sum;
}

float BoltonAnalyse::GetEntireIndex() const
{
    return m_Calculated ? m_EntireIndex : 0.0f;
}

float BoltonAnalyse::GetEntireIndexExpected() const
{
    return m_Calculated ? static_cast<float>(BoltonEntireNorm) : 0.0f;
}

float BoltonAnalyse::GetEntireIndexDeviation() const
{
    // Positive when the lower teeth are too wide for the upper ones: an index of 93.3 gives 2.0.
    return m_Calculated ? static_cast<float>(double(m_EntireIndex) - BoltonEntireNorm) : 0.0f;
}

float BoltonAnalyse::GetPartialIndex() const
{
    return m_Calculated ? m_PartialIndex : 0.0f;
}

float BoltonAnalyse::GetPartialIndexExpected() const
{
    return m_Calculated ? static_cast<float>(BoltonPartialNorm) : 0.0f;
}

float BoltonAnalyse::GetPartialIndexDeviation() const
{
    return m_Calculated ? static_cast<float>(double(m_PartialIndex) - BoltonPartialNorm) : 0.0f;
}

float BoltonAnalyse::GetMaxillaEntireSum() const
{
    // The sum follows the current widths, while the indices keep the values of the last Calculate.
    // After a width changes, the two agree again only once Calculate has run.
    return m_Calculated ? Upper12() : 0.0f;
}

float BoltonAnalyse::GetMandibleEntireSum() const
{
    return m_Calculated ? Lower12() : 0.0f;
}

float BoltonAnalyse::GetMaxillaEntireExpected() const
{
    // A lower sum of 91.3 asks for an upper sum of 100.
    return m_Calculated ? static_cast<float>(double(Lower12()) / BoltonEntireFactor) : 0.0f;
}

float BoltonAnalyse::GetMandibleEntireExpected() const
{
    return m_Calculated ? static_cast<float>(double(Upper12()) * BoltonEntireFactor) : 0.0f;
}

float BoltonAnalyse::GetMaxillaEntireDeviation() const
{
    // Actual minus expected: upper 102 with lower 91.3 gives 2, the excess of the upper teeth.
    return m_Calculated ? static_cast<float>(Upper12() - double(Lower12()) / BoltonEntireFactor) : 0.0f;
}

float BoltonAnalyse::GetMandibleEntireDeviation() const
{
    // The same mismatch seen from the lower jaw has the opposite sign: 91.3 - 102 x 0.913 = -1.83.
    // The two deviations are alternatives and do not add up.
    return m_Calculated ? static_cast<float>(Lower12() - double(Upper12()) * BoltonEntireFactor) : 0.0f;
}

float BoltonAnalyse::GetMaxillaPartialSum() const
{
    return m_Calculated ? Upper6() : 0.0f;
}

float BoltonAnalyse::GetMandiblePartialSum() const
{
    return m_Calculated ? Lower6() : 0.0f;
}

float BoltonAnalyse::GetMaxillaPartialExpected() const
{
    return m_Calculated ? static_cast<float>(double(Lower6()) / BoltonPartialFactor) : 0.0f;
}

float BoltonAnalyse::GetMandiblePartialExpected() const
{
    return m_Calculated ? static_cast<float>(double(Upper6()) * BoltonPartialFactor) : 0.0f;
}

float BoltonAnalyse::GetMaxillaPartialDeviation() const
{
    // Upper 48 with lower 38.6 gives 48 - 50 = -2, so the upper anterior teeth are too narrow.
    return m_Calculated ? static_cast<float>(Upper6() - double(Lower6()) / BoltonPartialFactor) : 0.0f;
}

float BoltonAnalyse::GetMandiblePartialDeviation() const
{
    // For the same teeth this gives 38.6 - 48 x 0.772 = 1.54.
    return m_Calculated ? static_cast<float>(Lower6() - double(Upper6()) * BoltonPartialFactor) : 0.0f;
}

} // namespace Tovo::Measurements
