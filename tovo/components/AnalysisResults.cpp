/*
 * Turns the results of seven orthodontic analyses into lists of captioned rows that a page or a
 * printout can go through without knowing the analysis. Rows picks a builder by the concrete type
 * of the analysis; the builder runs Calculate first and reads the results after it, so the values
 * belong to the measurements as they stand at the call. The rows hold copies of the numbers,
 * untranslated captions and the tooth-measurement kinds behind a value as plain integers. Caption
 * and Format make text of a row later, and Decimals gives the precision to hand to Format.
 */
#include "tovo/components/AnalysisResults.h"

#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"

#include <QCoreApplication>

#include <cmath>

namespace Tovo::Components {

namespace {

using Rows = std::vector<AnalysisResultRow>;
using namespace Measurements;

// Tooth-width kinds of the teeth read by several rows.
const std::vector<int> UpperIncisors{0, 1, 8, 9};
// Kinds 16 to 21 are the lower left teeth and 24 to 29 the lower right, counted outward from the
// midline; in the upper jaw 0 to 5 are the right side and 8 to 13 the left. So 16, 17, 24 and 25
// are the two incisors on either side of the lower midline.
const std::vector<int> LowerIncisors{16, 17, 24, 25};
// The incisors plus the canines, kinds 2 and 10: the six front teeth behind the partial Bolton
// sums.
const std::vector<int> UpperAnterior{0, 1, 2, 8, 9, 10};
const std::vector<int> LowerAnterior{16, 17, 18, 24, 25, 26};
// Six teeth a side, from the central incisor to the first molar. The numbering leaves a gap
// between the sides, so 6, 7, 14 and 15 do not occur here and the lists cannot be replaced by one
// running range.
const std::vector<int> UpperTwelve{0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
const std::vector<int> LowerTwelve{16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29};

// Takes first by value, so the shared constant lists stay as they are. UpperAnterior and
// LowerAnterior give twelve kinds, the upper six in front: 0, 1, 2, 8, 9, 10, 16 and so on.
// Nothing is sorted, and a kind in both lists would appear twice.
std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Rows TonnRows(TonnAnalyse& tonn)
{
    // Must come before the result is read, or the rows would show the values of an earlier run.
    tonn.Calculate();
    const TonnAnalyse::Result& r = tonn.GetResult();
    return {{QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Measured index"), r.index, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Expected index"), r.norm, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper measured"), r.upperIncisors, UpperIncisors},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper expected"), r.expectedUpperIncisors, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper deviation"),
             r.upperIncisors - r.expectedUpperIncisors, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower measured"), r.lowerIncisors, LowerIncisors},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower expected"), r.expectedLowerIncisors, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower deviation"),
             r.lowerIncisors - r.expectedLowerIncisors, {}}};
}

// Builds two blocks of nine rows, first for the six front teeth of a jaw and then for the twelve.
// Both blocks use the captions "Maxilla index", "Mandible index" and their companions, so a
// caption does not identify a row: the position in the list tells the blocks apart. A new row has
// to go into the block it belongs to.
Rows BoltonRows(BoltonAnalyse& bolton)
{
    bolton.Calculate();
    // The two ratio rows compare the jaws and so highlight the teeth of both, twelve kinds for the
    // partial index and twenty-four for the entire one; a sum row highlights the teeth of its own
    // jaw.
    return {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Partial index"), bolton.GetPartialIndex(),
         Joined(UpperAnterior, LowerAnterior)},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Partial exp. index"), bolton.GetPartialIndexExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Partial deviation"), bolton.GetPartialIndexDeviation(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla index"), bolton.GetMaxillaPartialSum(), UpperAnterior},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla exp. index"), bolton.GetMaxillaPartialExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla deviation"), bolton.GetMaxillaPartialDeviation(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible index"), bolton.GetMandiblePartialSum(), LowerAnterior},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible exp. index"), bolton.GetMandiblePartialExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible deviation"), bolton.GetMandiblePartialDeviation(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Entire index"), bolton.GetEntireIndex(),
         Joined(UpperTwelve, LowerTwelve)},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Entire exp. index"), bolton.GetEntireIndexExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Entire deviation"), bolton.GetEntireIndexDeviation(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla index"), bolton.GetMaxillaEntireSum(), UpperTwelve},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla exp. index"), bolton.GetMaxillaEntireExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla deviation"), bolton.GetMaxillaEntireDeviation(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible index"), bolton.GetMandibleEntireSum(), LowerTwelve},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible exp. index"), bolton.GetMandibleEntireExpected(), {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible deviation"), bolton.GetMandibleEntireDeviation(), {}}};
}

// Builds a maxilla block and a mandible block, with space, tooth width and leeway split into
// right, incisors and left plus a total. The ratio row is repeated at the head of the lower block
// with printedOnly set, which makes 28 rows, 27 of them meant for the page. A reader that lists
// rows on screen has to test that flag or the ratio shows twice.
Rows AnterioRows(AnterioAnalyse& anterio)
{
    anterio.Calculate();
    const AnterioAnalyse::Result& r = anterio.GetResult();
    // The tooth-width totals are added up here from the three parts, while the totals for space
    // and leeway are taken from the result. With parts of 21.0, 30.0 and 21.5 the total row shows
    // 72.5.
    const float upperTeeth = r.maxillaTeeth.right + r.maxillaTeeth.incisors + r.maxillaTeeth.left;
    const float lowerTeeth = r.mandibleTeeth.right + r.mandibleTeeth.incisors + r.mandibleTeeth.left;
    return {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Anterio ratio"), r.ratio, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla space PC"), r.maxillaSpace.right, {44}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla space I"), r.maxillaSpace.incisors, {34, 35}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla space CP"), r.maxillaSpace.left, {45}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla space Total"), r.maxillaSpace.total, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla teeth width PC"), r.maxillaTeeth.right, {2, 3, 4}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla teeth width I"), r.maxillaTeeth.incisors, {1, 0, 8, 9}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla teeth width CP"), r.maxillaTeeth.left, {10, 11, 12}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla teeth width Total"), upperTeeth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla leeway PC"), r.maxillaLeeway.right, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla leeway I"), r.maxillaLeeway.incisors, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla leeway CP"), r.maxillaLeeway.left, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla leeway Total"), r.maxillaLeeway.total, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Build up / Striping"), r.maxillaBuildUp, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Anterio ratio"), r.ratio, {}, true},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible space PC"), r.mandibleSpace.right, {47}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible space I"), r.mandibleSpace.incisors, {40, 41}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible space CP"), r.mandibleSpace.left, {46}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible space Total"), r.mandibleSpace.total, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible teeth width PC"), r.mandibleTeeth.right,
         {26, 27, 28}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible teeth width I"), r.mandibleTeeth.incisors,
         {17, 16, 24, 25}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible teeth width CP"), r.mandibleTeeth.left,
         {18, 19, 20}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible teeth width Total"), lowerTeeth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible leeway PC"), r.mandibleLeeway.right, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible leeway I"), r.mandibleLeeway.incisors, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible leeway CP"), r.mandibleLeeway.left, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible leeway Total"), r.mandibleLeeway.total, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Build up / Striping"), r.mandibleBuildUp, {}}};
}

// Builds six segment rows per jaw, with a sum after the third and after the sixth and the
// discrepancy last. Segment S1 is array element 0, so S4 reads element 3. The length kinds run
// upward in the maxilla, 32 for S1 to 37 for S6, but downward in the mandible, 43 for S1 to 38 for
// S6; copying the upper numbering pattern to the lower jaw would highlight the wrong side.
Rows LundstromRows(LundstromAnalyse& lundstrom)
{
    lundstrom.Calculate();
    const auto& upper = lundstrom.GetMaxilla().segments;
    const auto& lower = lundstrom.GetMandible().segments;
    // Each segment highlights its length and the widths of its two teeth; the lower segments run
    // from 45-46 (S1) to 35-36 (S6).
    return {{QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S1"), upper[0], {32, 5, 4}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S2"), upper[1], {33, 3, 2}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S3"), upper[2], {34, 0, 1}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla SUM 123"), lundstrom.GetMaxillaSum123(), {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S4"), upper[3], {35, 8, 9}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S5"), upper[4], {36, 10, 11}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla S6"), upper[5], {37, 13, 12}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla SUM 456"), lundstrom.GetMaxillaSum456(), {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla discrepancy"),
             lundstrom.GetMaxilla().discrepancy, {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S1"), lower[0], {43, 28, 29}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S2"), lower[1], {42, 26, 27}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S3"), lower[2], {41, 24, 25}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible SUM 123"), lundstrom.GetMandibleSum123(), {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S4"), lower[3], {40, 16, 17}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S5"), lower[4], {39, 18, 19}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible S6"), lower[5], {38, 20, 21}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible SUM 456"), lundstrom.GetMandibleSum456(), {}},
            {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible discrepancy"),
             lundstrom.GetMandible().discrepancy, {}}};
}

// Builds the incisor sum and then measured, expected and deviation for the front and back width of
// either jaw.
Rows PontRows(PontAnalyse& pont)
{
    pont.Calculate();
    // One expected front width and one expected back width serve both jaws, so those values appear
    // twice in the list, while the deviations are separate for the maxilla and the mandible.
    const PontAnalyse::Result& r = pont.GetResult();
    return {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper incisors sum"), r.upperIncisors, UpperIncisors},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla ant. measured"), r.maxillaAnteriorWidth, {49}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla ant. expected"), r.expectedAnteriorWidth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla ant. deviation"), r.maxillaAnteriorDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla post. measured"), r.maxillaPosteriorWidth, {48}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla post. expected"), r.expectedPosteriorWidth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla post. deviation"), r.maxillaPosteriorDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible ant. measured"), r.mandibleAnteriorWidth, {50}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible ant. expected"), r.expectedAnteriorWidth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible ant. deviation"), r.mandibleAnteriorDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible post. measured"), r.mandiblePosteriorWidth, {51}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible post. expected"), r.expectedPosteriorWidth, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible post. deviation"),
         r.mandiblePosteriorDeviation, {}}};
}

// Builds the incisor sum and then measured, expected and deviation for the right and left side of
// either jaw. The sides of a jaw share one expected value. The kinds are 44 right and 45 left in
// the maxilla, but 47 right and 46 left in the mandible.
Rows PopovichRows(PopovithAnalyse& popovich)
{
    popovich.Calculate();
    const PopovithAnalyse::Result& r = popovich.GetResult();
    return {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lover incisors sum"), r.lowerIncisors, LowerIncisors},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla right measured"), r.maxillaRight, {44}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla right expected"), r.maxillaExpected, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla right deviation"), r.maxillaRightDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla left measured"), r.maxillaLeft, {45}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla left expected"), r.maxillaExpected, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla left deviation"), r.maxillaLeftDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible right measured"), r.mandibleRight, {47}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible right expected"), r.mandibleExpected, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible right deviation"), r.mandibleRightDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible left measured"), r.mandibleLeft, {46}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible left expected"), r.mandibleExpected, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible left deviation"), r.mandibleLeftDeviation, {}}};
}

// Builds the incisor sum and three rows per jaw. Here the jaws have expected lengths of their own,
// unlike the widths in PontRows. The maxilla length is kind 53 and the mandible length 52, so the
// lower number belongs to the lower jaw.
Rows KorkhausRows(KorkhausAnalyse& korkhaus)
{
    korkhaus.Calculate();
    const KorkhausAnalyse::Result& r = korkhaus.GetResult();
    return {
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper incisors sum"), r.upperIncisors, UpperIncisors},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla measured"), r.maxillaLength, {53}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla expected"), r.expectedMaxillaLength, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Maxilla deviation"), r.maxillaDeviation, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible measured"), r.mandibleLength, {52}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible expected"), r.expectedMandibleLength, {}},
        {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Mandible deviation"), r.mandibleDeviation, {}}};
}

} // namespace

// The parameter is not const because the builders call Calculate on it. The returned rows are a
// snapshot: they do not follow later changes of the measurements, and a caller that wants new
// values has to call again.
std::vector<AnalysisResultRow> AnalysisResults::Rows(Measurements::Analyse& analyse)
{
    // Casting the address rather than the reference gives null for another type instead of an
    // exception, so the tests can run on to the next one. A new analysis needs a builder and a
    // test in this chain.
    if (auto* tonn = dynamic_cast<TonnAnalyse*>(&analyse))
        return TonnRows(*tonn);
    if (auto* bolton = dynamic_cast<BoltonAnalyse*>(&analyse))
        return BoltonRows(*bolton);
    if (auto* anterio = dynamic_cast<AnterioAnalyse*>(&analyse))
        return AnterioRows(*anterio);
    if (auto* lundstrom = dynamic_cast<LundstromAnalyse*>(&analyse))
        return LundstromRows(*lundstrom);
    if (auto* pont = dynamic_cast<PontAnalyse*>(&analyse))
        return PontRows(*pont);
    if (auto* popovich = dynamic_cast<PopovithAnalyse*>(&analyse))
        return PopovichRows(*popovich);
    if (auto* korkhaus = dynamic_cast<KorkhausAnalyse*>(&analyse))
        return KorkhausRows(*korkhaus);
    // Reached when none of the seven types matched; nothing has been calculated in that case.
    return {};
}

// Does not calculate, so it can be asked before or after Rows. The result is meant for Format:
// with a dot as separator, 0.25 is written "0.25" for Lundstrom and "0.3" for another analysis.
int AnalysisResults::Decimals(const Measurements::Analyse& analyse)
{
    return dynamic_cast<const LundstromAnalyse*>(&analyse) ? 2 : 1;
}

// Rounds before the locale writes the number, so that the sign can be settled on the rounded
// value. Halves go away from zero: 0.25 with one decimal becomes 2.5, then 3, then 0.3.
QString AnalysisResults::Format(float value, int decimals, const QLocale& locale)
{
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(double(value) * scale) / scale;
    // Negative zero compares equal to zero, so this test catches it. With one decimal, -0.04 is
    // scaled to -0.4 and rounded to -0.0, which is replaced by plain 0.0; -0.06 becomes -0.1 and
    // keeps its sign.
    return locale.toString(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

// Translates at the time of the call, so the text follows the language then installed.
QString AnalysisResults::Caption(const AnalysisResultRow& row)
{
    // The context and the caption together are the lookup key and must match the strings marked in
    // the row builders letter for letter. Where no translation is found, Qt returns the caption
    // itself.
    return QCoreApplication::translate("Tovo::Components::AnalisysTabWidget", row.caption);
}

} // namespace Tovo::Components
