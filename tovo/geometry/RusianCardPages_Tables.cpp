// The printed card's pages of tables: face and teeth findings with the anomaly tables (card3),
// the dental formula (card10), the cephalometric values (card11, card12) and the functional
// tests (card13).

#include "tovo/geometry/RusianCardPages.h"

#include "tovo/studies/RusianCardData.h"

#include <QPainter>

namespace Tovo::Geometry {

namespace {

/// Box of one surface text of the dental formula, relative to its tooth's row line; x is the
/// upper jaw's.
struct SurfaceBox {
    int x;
    int dy;
    int width;
    int height;
};

/// The surface boxes of a kind of tooth and how far right the lower jaw's column lies.
struct ToothLayout {
    int lowerShift;
    int count;
    SurfaceBox boxes[6];
};

const ToothLayout kPermanentIncisor = {2328, 4, {{600, 275, 100, 90}, {532, 155, 112, 90}, {600, 0, 100, 90},
                                                 {644, 139, 112, 90}}};
const ToothLayout kPermanentCanine = {2214, 5, {{651, 214, 121, 90}, {566, 118, 90, 90}, {651, 0, 121, 90},
                                                {772, 118, 90, 90}, {651, 118, 121, 90}}};
const ToothLayout kPremolar = {2079, 5, {{709, 216, 134, 90}, {606, 122, 100, 90}, {709, 0, 134, 90},
                                         {843, 122, 100, 90}, {699, 108, 164, 90}}};
const ToothLayout kPermanentMolar = {1923, 6, {{772, 220, 164, 90}, {651, 120, 120, 90}, {772, 0, 164, 90},
                                               {936, 120, 120, 90}, {772, 139, 164, 90}, {772, 74, 164, 90}}};
const ToothLayout kPrimaryIncisor = {930, 4, {{1300, 238, 88, 90}, {1244, 132, 100, 90}, {1300, 0, 88, 90},
                                              {1344, 132, 100, 90}}};
const ToothLayout kPrimaryCanine = {835, 5, {{1347, 189, 96, 90}, {1275, 106, 72, 90}, {1347, 0, 96, 90},
                                             {1446, 106, 72, 90}, {1347, 106, 96, 90}}};
const ToothLayout kPrimaryFirstMolar = {680, 5, {{1417, 190, 118, 90}, {1328, 107, 89, 90}, {1417, 0, 118, 90},
                                                 {1535, 107, 89, 90}, {1417, 107, 118, 90}}};
const ToothLayout kPrimarySecondMolar = {680, 6, {{1417, 190, 118, 90}, {1328, 107, 89, 90}, {1417, 0, 118, 90},
                                                  {1535, 107, 89, 90}, {1417, 147, 118, 50}, {1417, 93, 118, 50}}};

/// The layout of a tooth of the dental formula by its FDI number.
const ToothLayout& LayoutOf(int tooth)
{
    const int n = tooth % 10;
    if (tooth / 10 <= 4) {
        static const ToothLayout* const permanent[] = {&kPermanentIncisor, &kPermanentIncisor, &kPermanentCanine,
                                                       &kPremolar,         &kPremolar,         &kPermanentMolar,
                                                       &kPermanentMolar,   &kPermanentMolar};
        return *permanent[n - 1];
    }
    static const ToothLayout* const primary[] = {&kPrimaryIncisor, &kPrimaryIncisor, &kPrimaryCanine,
                                                 &kPrimaryFirstMolar, &kPrimarySecondMolar};
    return *primary[n - 1];
}

/// Top of the boxes of a tooth's row: the jaw's left side above the middle of the page (last
/// molar at the top), its right side below (last molar at the bottom).
int RowLine(int tooth)
{
    static const int permanentLeft[] = {2984, 2590, 2259, 1906, 1563, 1213, 862, 510};     // 1 to 8
    static const int permanentRight[] = {3500, 3901, 4307, 4662, 5007, 5347, 5695, 6047}; // 1 to 8
    static const int primaryLeft[] = {3030, 2668, 2357, 2045, 1738};                       // 1 to 5
    static const int primaryRight[] = {3498, 3858, 4215, 4542, 4847};                      // 1 to 5
    const int quadrant = tooth / 10;
    const int n = tooth % 10 - 1;
    switch (quadrant) {
    case 2: case 3: return permanentLeft[n];
    case 1: case 4: return permanentRight[n];
    case 6: case 7: return primaryLeft[n];
    default: return primaryRight[n];
    }
}

} // namespace

// ----------------------------------------------------------------------------------------------
// Face (19), soft tissues of the mouth (20.1), occlusion and hygiene (20.2.1, 20.2.2) and the
// tooth anomaly tables (20.2.3).
void RusianCardPages::Card3()
{
    Number({2680, 675, 200, 90}, card.FaceWidth);
    Number({2560, 790, 170, 90}, card.FaceHeights[0]);
    Number({3080, 790, 160, 90}, card.FaceHeights[1]);
    Number({3660, 790, 160, 90}, card.FaceHeights[2]);

    Choice(card.FaceSymmetry, {{2691, 921}, {2901, 921}});
    Choice(card.ChinShift, {{2671, 1034}, {3057, 1034}, {3395, 1034}});
    Choice(card.SupramentalFold, {{3584, 1148}, {3795, 1148}});
    Choice(card.LipsClosed, {{2517, 1261}, {2728, 1261}});
    Choice(card.GummySmile, {{3037, 1374}, {3248, 1374}});
    Choice(card.ProfileType, {{2946, 1930}, {3454, 1930}, {4075, 1930}});
    Choice(card.UpperLipPosition, {{2946, 2156}, {3464, 2156}, {3915, 2156}});
    Choice(card.LowerLipPosition, {{2946, 2383}, {3464, 2383}, {3915, 2383}});
    Choice(card.ChinPosition, {{2946, 2609}, {3423, 2609}, {3973, 2609}});
    const int upperFrenumX[] = {1987, 2453, 2908, 3763};
    const int lowerFrenumX[] = {1973, 2439, 2894, 3805};
    for (int i = 0; i < 4; ++i) {
        CrossIf(card.UpperLipFrenum[i], upperFrenumX[i], 3062);
        CrossIf(card.LowerLipFrenum[i], lowerFrenumX[i], 3175);
    }
    const int tongueFrenumX[] = {1690, 2156, 2612};
    for (int i = 0; i < 3; ++i)
        CrossIf(card.TongueFrenum[i], tongueFrenumX[i], 3289);
    Choice(card.Tongue, {{1334, 3402}, {1982, 3402}, {2639, 3402}});
    Choice(card.OralVestibule, {{2068, 3515}, {2461, 3515}});
    const QPoint mucosa[] = {{1906, 3629}, {2651, 3629}, {3032, 3629}, {3867, 3629},
                             {4188, 3629}, {1108, 3742}, {1453, 3742}};
    for (int i = 0; i < 7; ++i)
        CrossIf(card.Mucosa[i], mucosa[i].x(), mucosa[i].y());
    Choice(card.Dentition, {{1422, 3969}, {2171, 3969}, {2774, 3969}});
    Choice(card.OralHygiene, {{1924, 4082}, {2377, 4082}, {3276, 4082}});

    // Tooth 18 above tooth 38 ... tooth 28 above tooth 48; the lower table is mirrored, its first
    // category at the bottom.
    static const int columnX[16] = {1367, 1608, 1807, 2007, 2205, 2403, 2602, 2800,
                                    3006, 3197, 3395, 3594, 3791, 3989, 4188, 4386};
    for (int jaw = 0; jaw < 2; ++jaw)
        for (int column = 0; column < 16; ++column)
            for (int category = 0; category < 6; ++category) {
                const int y = jaw == 0 ? 4299 + 100 * category : 5934 - 100 * category;
                const QRect box(columnX[column], y, column == 0 ? 241 : 200, 90);
                Code(box, ToothCodeText(category, card.ToothAnomalies[jaw][category][column]));
            }
}

// ----------------------------------------------------------------------------------------------
// The dental formula (20.2.4): four columns of teeth (upper permanent, upper primary, lower
// primary, lower permanent), opposite teeth on one row.
void RusianCardPages::Card10()
{
    for (int index = 0; index < Studies::RusianCardData::FormulaToothCount; ++index) {
        const int tooth = Studies::RusianCardData::FormulaTooth(index);
        const ToothLayout& layout = LayoutOf(tooth);
        const int quadrant = tooth / 10;
        const bool lower = quadrant == 3 || quadrant == 4 || quadrant == 7 || quadrant == 8;
        const int first = Studies::RusianCardData::FirstSurfaceIndex(tooth);
        const int rowLine = RowLine(tooth);
        for (int position = 0; position < layout.count; ++position) {
            const SurfaceBox& box = layout.boxes[position];
            Code({box.x + (lower ? layout.lowerShift : 0), rowLine + box.dy, box.width, box.height},
                 card.ToothSurfaceCodes[static_cast<std::size_t>(first + position)]);
        }
    }
}

// ----------------------------------------------------------------------------------------------
// Cephalometric values 1 to 33 (21.2.1 to 21.2.4).
void RusianCardPages::Card11()
{
    static const int rowY[33] = {1010, 1125, 1237, 1463, 1576, 1690, 2079, 2192, 2305, 2533, 2644,
                                 2757, 2871, 3098, 3211, 3324, 3438, 3713, 3826, 3939, 4053, 4166,
                                 4279, 4392, 4668, 4782, 4895, 5007, 5121, 5234, 5348, 5460, 5574};
    for (int n = 0; n < 33; ++n)
        Decimal({2885, rowY[n], 175, 90}, card.CephalometricValues.Values[n]);
}

// ----------------------------------------------------------------------------------------------
// Soft-tissue values 34 to 39 (21.2.5), the two picture items (21.2.6, 21.2.7), the "K"-analysis
// (21.2.8) and the occlusion harmony (21.2.9).
void RusianCardPages::Card12()
{
    const auto& values = card.CephalometricValues;
    Decimal({2544, 784, 200, 90}, values.Values[33]);
    Decimal({2544, 898, 200, 90}, values.Values[34]);
    Decimal({2544, 1011, 200, 90}, values.Values[35]);
    const Studies::RusianCardData::AestheticLine* const lips[] = {&values.UpperLip, &values.LowerLip};
    const int crossY[] = {1250, 1477};
    const int valueY[] = {1235, 1460};
    for (int lip = 0; lip < 2; ++lip) {
        const auto& line = *lips[lip];
        CrossIf(line.Position[0], 850, crossY[lip]);
        if (Shown(line.Position[1])) {
            Cross(1369, crossY[lip]);
            Decimal({1880, valueY[lip], 175, 90}, line.InFrontMm);
        }
        if (Shown(line.Position[2])) {
            Cross(2226, crossY[lip]);
            Decimal({2641, valueY[lip], 175, 90}, line.BehindMm);
        }
    }
    Decimal({2544, 1576, 200, 90}, values.NasolabialAngle);
    const int jawX[] = {1225, 2176, 3149};
    const int growthX[] = {1483, 2583, 3513};
    for (int i = 0; i < 3; ++i)
        CrossIf(card.JawPositionChoice[i], jawX[i], 2467);
    for (int i = 0; i < 3; ++i)
        CrossIf(card.GrowthPrognosisChoice[i], growthX[i], 2783);
    const auto& more = card.MoreCephalometricValues;
    const QPoint kBoxes[] = {{1360, 3947}, {1360, 4050}, {1360, 4152}, {1360, 4257},
                             {2780, 3947}, {2780, 4050}, {2780, 4152}};
    for (int i = 0; i < 7; ++i)
        Decimal(QRect(kBoxes[i], QSize(300, 90)), more.KAnalysis[i]);
    const int harmonyX[] = {1486, 2432, 3372};
    for (int column = 0; column < 3; ++column) {
        Decimal({harmonyX[column], 4680, 942, 90}, more.OcclusionHarmony[column]);
        Decimal({harmonyX[column], 4780, 942, 90}, more.OcclusionHarmony[3 + column]);
    }
}

// ----------------------------------------------------------------------------------------------
// Functional tests (22.1 to 22.4).
void RusianCardPages::Card13()
{
    Choice(card.EschlerBittnerProfile, {{1328, 910}, {1875, 910}, {2511, 910}, {3060, 910}});
    Choice(card.IlyinaMarkosyanShift, {{3291, 1137}, {3789, 1137}});
    Choice(card.IlyinaMarkosyanMidline, {{1164, 1363}, {1857, 1363}, {2520, 1363}});
    Choice(card.LipClosureTest, {{1634, 1590}, {2336, 1590}});
    Decimal({2813, 1800, 170, 90}, card.IncisorGapMaxOpening);
    Decimal({2687, 1910, 170, 90}, card.IncisorGapAtRest);

    // Electromyography: row 4 x test + muscle, columns right before, right after, left before,
    // left after.
    const int emgX[] = {2687, 3404, 3808, 4212};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 24; ++row)
            Text({emgX[column], 2416 + 90 * row, 404, 90}, Centred, card.Electromyography[row * 4 + column]);

    // Myotonometry: group 2 x state + side (0 right, 1 left), three studies each; the right
    // side's columns first.
    const int groupOfColumn[] = {0, 2, 4, 1, 3, 5};
    const int myoX[] = {1154, 1731, 2308, 2885, 3461, 4039};
    const int studyY[] = {5065, 5164, 5260};
    for (int column = 0; column < 6; ++column)
        for (int study = 0; study < 3; ++study)
            Text({myoX[column], studyY[study], 577, 90}, Centred,
                 card.Myotonometry[groupOfColumn[column] * 3 + study]);

    // Periotest: rows 1 to 3 of the upper jaw, then of the lower. The values are kept tooth by
    // tooth, three rows each, for the teeth 11 to 16, 21 to 26, then 31 to 36, 41 to 46.
    const int rowY[] = {5584, 5683, 5781, 6077, 6183, 6286};
    for (int row = 0; row < 6; ++row)
        Date({770, rowY[row], 558, 90}, card.PeriotestDates[row]);
    const int toothX[] = {1485, 1744, 2009, 2275, 2540, 2804, 3074, 3335, 3599, 3864, 4129, 4394};
    const int upperTooth[] = {5, 4, 3, 2, 1, 0, 6, 7, 8, 9, 10, 11};
    const int lowerTooth[] = {23, 22, 21, 20, 19, 18, 12, 13, 14, 15, 16, 17};
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row < 6; ++row) {
            const int tooth = row < 3 ? upperTooth[column] : lowerTooth[column];
            Text({toothX[column], rowY[row], 265, 90}, Centred, card.PeriotestValues[3 * tooth + row % 3]);
        }
}

} // namespace Tovo::Geometry
