// The anterior tooth-size analysis of a scene.

#include "tovo/measurements/AnterioAnalyse.h"

#include <cmath>

namespace Tovo::Measurements {

namespace {

// Kept as a factor, because Calculate scales summed widths with it; the ratio itself is reported
// in per cent.
constexpr double AnteriorRatioNorm = 0.772;

// Leeway of each part (space minus teeth) and their total.
AnterioAnalyse::Segments Leeway(const AnterioAnalyse::Segments& space, const AnterioAnalyse::Segments& teeth)
{
    // A positive value is spare room, a negative one crowding: a space of 21 for teeth of 22.5
    // gives -1.5.
    AnterioAnalyse::Segments leeway;
    leeway.right = space.right - teeth.right;
    leeway.incisors = space.incisors - teeth.incisors;
    leeway.left = space.left - teeth.left;
    leeway.total = leeway.incisors + leeway.right + leeway.left;
    return leeway;
}

} // namespace

std::wstring AnterioAnalyse::GetName() const
{
    return Translated("Anterio");
}

bool AnterioAnalyse::UsesMeasurement(int kind) const
{
    // Tooth kinds run in blocks of eight per quadrant, of which the first five are used here.
    // Together with the eight arch segments below these are the 28 kinds that Calculate requires,
    // so both lists must change together.
    const bool tooth = (kind >= 0 && kind <= 4) || (kind >= 8 && kind <= 12) || (kind >= 16 && kind <= 20) ||
                       (kind >= 24 && kind <= 28);
    return tooth || kind == 34 || kind == 35 || kind == 40 || kind == 41 || (kind >= 44 && kind <= 47);
}

void AnterioAnalyse::Calculate()
{
    // Cleared before the check, so a missing measurement leaves zeros and not the values of an
    // earlier run.
    m_Result = Result();
    static const int required[] = {0,  1,  2,  3,  4,  8,  9,  10, 11, 12, 16, 17, 18, 19,
                                   20, 24, 25, 26, 27, 28, 44, 45, 46, 47, 34, 35, 40, 41};
    if (!AreMeasured(required))
        return;
    Result& r = m_Result;
    static const int lowerAnterior[] = {17, 16, 18, 24, 25, 26};
    static const int upperAnterior[] = {1, 0, 2, 8, 9, 10};
    const float lower = SumOfWidths(lowerAnterior);
    // Lower 38.6 over upper 50 gives a ratio of 77.2.
    const float upper = SumOfWidths(upperAnterior);
    // Cleared upper teeth sum to 0: no ratio rather than an infinite one.
    if (std::fabs(upper) > 1e-6f)
        r.ratio = static_cast<float>(double(lower) * 100.0 / upper);

    // The lateral sums take the third to fifth tooth of each quadrant, so the canines (2, 10, 18,
    // 26) count both here and in the anterior sums.
    static const int upperLateral[] = {3, 2, 4, 10, 11, 12};
    static const int lowerLateral[] = {19, 18, 20, 26, 27, 28};
    r.maxillaLateralTeeth = SumOfWidths(upperLateral);
    r.mandibleLateralTeeth = SumOfWidths(lowerLateral);

    static const int upperRight[] = {3, 2, 4};
    static const int upperIncisors[] = {1, 0, 8, 9};
    static const int upperLeft[] = {11, 10, 12};
    // The right side is segment 44 with teeth 2 to 4 in the upper jaw, but segment 47 with teeth
    // 26 to 28 in the lower one. Swapping 46 and 47 would set each lower space against the teeth
    // of the other side.
    r.maxillaSpace.right = GetWidth(44);
    r.maxillaSpace.incisors = GetWidth(35) + GetWidth(34);
    r.maxillaSpace.left = GetWidth(45);
    r.maxillaSpace.total = r.maxillaSpace.incisors + r.maxillaSpace.right + r.maxillaSpace.left;
    r.maxillaTeeth.right = SumOfWidths(upperRight);
    r.maxillaTeeth.incisors = SumOfWidths(upperIncisors);
    r.maxillaTeeth.left = SumOfWidths(upperLeft);
    r.maxillaLeeway = Leeway(r.maxillaSpace, r.maxillaTeeth);
    // Zero when the lateral teeth are at the norm. Upper 50 and lower 40 give 50 x 0.772 - 40 =
    // -1.4.
    r.maxillaBuildUp = static_cast<float>(r.maxillaLateralTeeth * AnteriorRatioNorm - r.mandibleLateralTeeth);

    static const int lowerRight[] = {27, 26, 28};
    static const int lowerIncisors[] = {17, 16, 24, 25};
    static const int lowerLeft[] = {19, 18, 20};
    r.mandibleSpace.right = GetWidth(47);
    r.mandibleSpace.incisors = GetWidth(41) + GetWidth(40);
    r.mandibleSpace.left = GetWidth(46);
    r.mandibleSpace.total = r.mandibleSpace.right + r.mandibleSpace.incisors + r.mandibleSpace.left;
    r.mandibleTeeth.right = SumOfWidths(lowerRight);
    r.mandibleTeeth.incisors = SumOfWidths(lowerIncisors);
    r.mandibleTeeth.left = SumOfWidths(lowerLeft);
    r.mandibleLeeway = Leeway(r.mandibleSpace, r.mandibleTeeth);
    // The same comparison solved for the upper sum, so the sign turns round: 40 / 0.772 - 50 =
    // 1.81.
    r.mandibleBuildUp = static_cast<float>(r.mandibleLateralTeeth / AnteriorRatioNorm - r.maxillaLateralTeeth);
}

} // namespace Tovo::Measurements
