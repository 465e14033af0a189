// The Lundstrom segment analysis of a scene.

#include "tovo/measurements/LundstromAnalyse.h"

namespace Tovo::Measurements {

namespace {

// Segment kind and the kinds of its two teeth, S1 to S6, subtracted in this order.
struct LundstromSegment {
    int segment, first, second;
};
// The row index is the index into Jaw::segments, so row 0 is S1. Each tooth kind of a jaw stands
// in exactly one row, which makes the six leeways add up to the jaw's discrepancy, apart from
// float rounding.
constexpr LundstromSegment MaxillaSegments[6] = {{32, 5, 4}, {33, 3, 2}, {34, 1, 0},
                                                 {35, 8, 9}, {36, 10, 11}, {37, 12, 13}};
constexpr LundstromSegment MandibleSegments[6] = {{43, 28, 29}, {42, 26, 27}, {41, 24, 25},
                                                  {40, 17, 16}, {39, 19, 18}, {38, 21, 20}};

} // namespace

bool LundstromAnalyse::UsesMeasurement(int kind) const
{
    // These ranges cover the same 36 kinds as the required list in Calculate: 24 teeth and 12
    // segments. A kind added to one belongs in the other too.
    return (kind >= 0 && kind <= 5) || (kind >= 8 && kind <= 13) || (kind >= 16 && kind <= 21) ||
           (kind >= 24 && kind <= 29) || (kind >= 32 && kind <= 43);
}

void LundstromAnalyse::Calculate()
{
    m_Maxilla = Jaw();
    m_Mandible = Jaw();
    static const int required[] = {0,  1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 16, 17, 18, 19, 20, 21,
                                   24, 25, 26, 27, 28, 29, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    // One missing width leaves both jaws at 0, even when the other jaw is fully measured.
    if (!AreMeasured(required))
        return;
    static const int maxillaSegments[] = {33, 32, 34, 35, 36, 37};
    static const int mandibleSegments[] = {39, 38, 40, 41, 42, 43};
    static const int maxillaTeeth[] = {5, 4, 3, 2, 1, 0, 13, 12, 11, 10, 9, 8};
    static const int mandibleTeeth[] = {21, 20, 19, 18, 17, 16, 29, 28, 27, 26, 25, 24};
    // Positive means the arch offers more room than its teeth take up; negative means crowding.
    m_Mandible.discrepancy = SumOfWidths(mandibleSegments) - SumOfWidths(mandibleTeeth);
    m_Maxilla.discrepancy = SumOfWidths(maxillaSegments) - SumOfWidths(maxillaTeeth);
    for (int i = 0; i < 6; ++i) {
        const LundstromSegment& upper = MaxillaSegments[i];
        // A segment of 15.0 holding teeth of 7.0 and 6.5 leaves 1.5; teeth wider than their
        // segment give a negative leeway.
        m_Maxilla.segments[i] = GetWidth(upper.segment) - GetWidth(upper.first) - GetWidth(upper.second);
        const LundstromSegment& lower = MandibleSegments[i];
        m_Mandible.segments[i] = GetWidth(lower.segment) - GetWidth(lower.first) - GetWidth(lower.second);
    }
}

float LundstromAnalyse::GetMaxillaSum123() const
{
    // Index 1 is S2, index 0 is S1 and index 2 is S3. The sum is 0 until Calculate has found every
    // width.
    return m_Maxilla.segments[1] + m_Maxilla.segments[0] + m_Maxilla.segments[2];
}

float LundstromAnalyse::GetMaxillaSum456() const
{
    return m_Maxilla.segments[4] + m_Maxilla.segments[3] + m_Maxilla.segments[5];
}

float LundstromAnalyse::GetMandibleSum123() const
{
    return m_Mandible.segments[1] + m_Mandible.segments[0] + m_Mandible.segments[2];
}

float LundstromAnalyse::GetMandibleSum456() const
{
    return m_Mandible.segments[4] + m_Mandible.segments[3] + m_Mandible.segments[5];
}

} // namespace Tovo::Measurements
