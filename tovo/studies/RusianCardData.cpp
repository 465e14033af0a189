/*
 * Locates the teeth of the dental formula in the flat ToothSurfaceCodes array. FormulaTooth turns
 * a stored position into an FDI number, SurfaceCount tells how many texts that tooth owns, and
 * FirstSurfaceIndex adds up the counts of the teeth before it. They rest on the two surface tables
 * and their quadrant totals, which must change together.
 */
#include "tovo/studies/RusianCardData.h"

namespace Tovo::Studies {

namespace {

// Surfaces of the teeth of one quadrant, from the midline: permanent teeth 1 to 8, primary 1 to 5.
constexpr std::array<int, 8> PermanentSurfaces = {4, 4, 5, 5, 5, 6, 6, 6};
constexpr std::array<int, 5> PrimarySurfaces = {4, 4, 5, 5, 6};
// The totals are the sums of the tables above; 4 * 41 + 4 * 24 gives the 260 of SurfaceCodeCount.
constexpr int PermanentQuadrantSurfaces = 41;
constexpr int PrimaryQuadrantSurfaces = 24;

} // namespace

RusianCardData::RusianCardData() = default;

int RusianCardData::FormulaTooth(int index)
{
    if (index < 0 || index >= FormulaToothCount)
        return 0;
    if (index < 32)
        return (index / 8 + 1) * 10 + index % 8 + 1;
    index -= 32;
    // Index 51 is 19 here: quadrant 19 / 5 + 5 = 8, tooth 19 % 5 + 1 = 5, so 85.
    return (index / 5 + 5) * 10 + index % 5 + 1;
}

int RusianCardData::SurfaceCount(int fdiTooth)
{
    const int quadrant = fdiTooth / 10;
    const int tooth = fdiTooth % 10;
    if (quadrant >= 1 && quadrant <= 4 && tooth >= 1 && tooth <= 8)
        return PermanentSurfaces[tooth - 1];
    if (quadrant >= 5 && quadrant <= 8 && tooth >= 1 && tooth <= 5)
        return PrimarySurfaces[tooth - 1];
    return 0;
}

int RusianCardData::FirstSurfaceIndex(int fdiTooth)
{
    if (SurfaceCount(fdiTooth) == 0)
        return -1;
    const int quadrant = fdiTooth / 10;
    const int tooth = fdiTooth % 10;
    // Tooth 36 starts at 2 * 41 + (4 + 4 + 5 + 5 + 5) = 105.
    int index = quadrant <= 4 ? (quadrant - 1) * PermanentQuadrantSurfaces
                              : 4 * PermanentQuadrantSurfaces + (quadrant - 5) * PrimaryQuadrantSurfaces;
    for (int before = 1; before < tooth; ++before)
        index += SurfaceCount(quadrant * 10 + before);
    return index;
}

std::array<int, 14> RusianCardData::GeneralAnamnesis::QuestionAnswers() const
{
    return {SeriousDiseases, Hospitalised, UnderTreatment, TakesMedication, ListedDiseases,
            DrugAllergy, AnaesthesiaSideEffects, BleedingTendency, HaematomaTendency,
            InfectionSusceptibility, Smokes, Pregnancy, Contraceptives, LastBloodTest};
}

} // namespace Tovo::Studies
