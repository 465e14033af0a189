// The orthodontic model analyses read from a scene's tooth measurements: the base queries, the
// tooth-width ratios (Bolton, Tonn, anterior ratio) and the space and arch analyses (Lundstrom,
// Pont, Korkhaus, Popovich). Expected values are worked out here from the published formulas over
// tables of widths keyed by FDI tooth number, independently of the kinds the analyses read.

#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/TeethHeightsAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"

#include <initializer_list>
#include <map>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace AnalysesTestCases {

using namespace Measurements;

// The tooth-width kind of an FDI tooth number (11-18, 21-28, 31-38, 41-48).
int WidthKind(int fdi)
{
    // The tens digit picks the quadrant and the units digit the tooth, both counted from 1: 11
    // gives 0, 18 gives 7, 21 gives 8 and 46 gives 3 * 8 + 5 = 29. Numbers outside the listed
    // ranges are not caught; 19 would land on 8, the kind of tooth 21.
    return (fdi / 10 - 1) * 8 + fdi % 10 - 1;
}

// A typical permanent dentition (mm), the same on both sides.
std::map<int, double> TypicalWidths()
{
    // Index 0 is the central incisor. Several tests state sums of these numbers by hand (upper
    // incisors 30, lower incisors 21, first molar to first molar 92 above and 84 below), so a
    // changed width means reworking those figures.
    const double upper[] = {8.5, 6.5, 7.5, 7.0, 6.5, 10.0, 9.0, 8.5};
    const double lower[] = {5.0, 5.5, 6.5, 7.0, 7.0, 11.0, 10.5, 10.0};
    std::map<int, double> widths;
    for (int tooth = 1; tooth <= 8; ++tooth) {
        widths[10 + tooth] = widths[20 + tooth] = upper[tooth - 1];
        widths[30 + tooth] = widths[40 + tooth] = lower[tooth - 1];
    }
    return widths;
}

// Uses at(), so a tooth absent from the table throws std::out_of_range instead of quietly adding 0
// to an expected value.
double Sum(const std::map<int, double>& widths, std::initializer_list<int> teeth)
{
    double sum = 0.0;
    for (int tooth : teeth)
        sum += widths.at(tooth);
    return sum;
}

// Fills tooth measurements in the fixture's scene and fetches the scene's own analysis objects. A
// test first measures, then calls Calculate, then reads results: the analyses do not follow later
// changes to the measurements until Calculate runs again.
class AnalysesTest : public SceneFixture {
protected:
    // Gives the two-point tooth measurement of kind the length (along x, lying on a jaw model).
    void Measure(int kind, double length, float z = 0.0f)
    {
        // Asking for a kind creates its entry, as the test without measurements shows. A failed
        // ASSERT here leaves this helper alone; the calling test runs on.
        Measurement* measurement = scene->GetToothMeasurement(kind);
        ASSERT_NE(measurement, nullptr) << kind;
        // Both points carry the id of the jaw the kind belongs to, so the measurement lies on the
        // matching model.
        const int id = Geometry::GeometryParameters::IsMandibleToothMeasurement(kind) ? MandibleModelId : MaxillaModelId;
        measurement->SetPoint(0, GeometryObjectPoint(Point(0, 0, 0), id, 0));
        // With z at 0 the spatial width and the width in the occlusal plane are both equal to
        // length. A length of 0 puts both points on the same spot, which still counts as measured.
        measurement->SetPoint(1, GeometryObjectPoint(Point(static_cast<float>(length), 0, z), id, 0));
    }

    // Writes just the teeth in the map. Others keep whatever an earlier call gave them, so leaving
    // a tooth out of the map does not unmeasure it.
    void MeasureTeeth(const std::map<int, double>& widths)
    {
        for (const auto& [fdi, width] : widths)
            Measure(WidthKind(fdi), width);
    }

    template <class Kind>
    Kind& Analysis()
    {
        // EXPECT is used because gtest's ASSERT macros need a function returning void. The
        // reference is to the object held by the scene, so a later call sees the results of the
        // last Calculate.
        Kind* analyse = FindAnalyse<Kind>(scene->GetAnalyses());
        EXPECT_NE(analyse, nullptr);
        return *analyse;
    }
};

TEST_F(AnalysesTest, WidthInTheOcclusalPlaneIgnoresHeightAndOtherClasses)
{
    Measurement* contact = scene->GetToothMeasurement(54);
    contact->SetPoint(0, GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 0));
    // The 3-4-12 offset separates the two widths: sqrt(9 + 16) = 5 with the height left out,
    // sqrt(25 + 144) = 13 with it.
    contact->SetPoint(1, GeometryObjectPoint(Point(3, 4, 12), MaxillaModelId, 0));
    const BoltonAnalyse& bolton = Analysis<BoltonAnalyse>();
    EXPECT_FLOAT_EQ(bolton.GetWidth2D(54), 5.0f);
    EXPECT_FLOAT_EQ(bolton.GetWidth(54), 13.0f);
    EXPECT_TRUE(bolton.IsMeasured(54));
    // Kinds 52 and 53 measure from a line: no two points of their own.
    Measure(49, 30.0);
    // Kind 49 has just been laid from (0, 0, 0) to (30, 0, 0), and the point at y = 10 is 10 mm
    // from that line. Without kind 49 there would be no line to measure from.
    scene->GetToothMeasurement(53)->SetPoint(0, GeometryObjectPoint(Point(15, 10, 0), MaxillaModelId, 0));
    EXPECT_FLOAT_EQ(bolton.GetWidth(53), 10.0f);
    EXPECT_EQ(bolton.GetWidth2D(53), 0.0f);
    EXPECT_EQ(bolton.GetWidth2D(55), 0.0f);
    EXPECT_FALSE(bolton.IsMeasured(55));
}

TEST_F(AnalysesTest, WithoutToothMeasurementsEveryResultStaysZeroAndTheAskedKindsExist)
{
    BoltonAnalyse& bolton = Analysis<BoltonAnalyse>();
    bolton.Calculate();
    EXPECT_EQ(bolton.GetEntireIndexDeviation(), 0.0f);
    EXPECT_EQ(bolton.GetMandibleEntireSum(), 0.0f);
    TonnAnalyse& tonn = Analysis<TonnAnalyse>();
    tonn.Calculate();
    EXPECT_EQ(tonn.GetResult().expectedUpperIncisors, 0.0f);
    // The norm of 74 is there even though nothing could be calculated, unlike Bolton's expected
    // indices, which stay 0 until every tooth is measured.
    EXPECT_EQ(tonn.GetResult().norm, 74.0f);
    PontAnalyse& pont = Analysis<PontAnalyse>();
    pont.Calculate();
    // A deviation of 0 here means that no calculation took place; with the incisors measured, a
    // missing arch width gives minus the expected width instead.
    EXPECT_EQ(pont.GetResult().maxillaPosteriorDeviation, 0.0f);
    LundstromAnalyse& lundstrom = Analysis<LundstromAnalyse>();
    lundstrom.Calculate();
    EXPECT_EQ(lundstrom.GetMaxilla().discrepancy, 0.0f);
    // Each stops at its first missing tooth (11, kind 0), having asked for nothing else.
    const auto& measurements = scene->GetToothMeasurements();
    // The single entry is the result of four lookups of the same kind, one by each analysis. An
    // analysis that first gathered all its teeth would leave more entries behind.
    ASSERT_EQ(measurements.size(), 1u);
    EXPECT_EQ(measurements.begin()->first, 0);
    EXPECT_NE(measurements.begin()->second, nullptr);
}

TEST_F(AnalysesTest, FixedFactsOfEachAnalysis)
{
    const struct {
        const Analyse* analyse;
        const wchar_t* name;
        int start;
        std::initializer_list<int> used;
        std::initializer_list<int> unused;
    } rows[] = {
        {&Analysis<BoltonAnalyse>(), L"Bolton", 6, {0, 6, 14, 22, 30}, {7, 15, 23, 31, 32, -1}},
        {&Analysis<TonnAnalyse>(), L"Tonn", 1, {0, 1, 8, 9, 16, 17, 24, 25}, {2, 10, 18, 26, 48}},
        {&Analysis<AnterioAnalyse>(), L"Anterio", 4, {4, 12, 20, 28, 34, 35, 40, 41, 44, 47}, {5, 33, 36, 39, 42, 48}},
        {&Analysis<LundstromAnalyse>(), L"Lundstrom", 5, {5, 13, 21, 29, 32, 43}, {6, 14, 30, 44}},
        {&Analysis<PontAnalyse>(), L"Pont", 1, {0, 1, 8, 9, 48, 51}, {2, 16, 52}},
        {&Analysis<PopovithAnalyse>(), L"Popovich", 1, {16, 17, 24, 25, 44, 47}, {0, 18, 48}},
        {&Analysis<KorkhausAnalyse>(), L"Korkhaus", 1, {0, 1, 8, 9, 49, 50, 52, 53}, {48, 51, 16}},
        {&Analysis<TeethHeightsAnalyse>(), L"Teeth heights", 82, {76, 107}, {75, 108, 0}},
    };
    for (const auto& row : rows) {
        // A wide string does not stream into the narrow trace message, hence the detour through
        // PrintToString.
        SCOPED_TRACE(::testing::PrintToString(std::wstring(row.name)));
        EXPECT_EQ(row.analyse->GetName(), row.name);
        EXPECT_EQ(row.analyse->GetStartMeasurement(), row.start);
        for (int kind : row.used)
            EXPECT_TRUE(row.analyse->UsesMeasurement(kind)) << kind;
        for (int kind : row.unused)
            EXPECT_FALSE(row.analyse->UsesMeasurement(kind)) << kind;
    }
}

TEST_F(AnalysesTest, BoltonRatiosAgainstTheirNorms)
{
    const struct {
        const char* name;
        std::map<int, double> widths;
    } cases[] = {
        {"all teeth 7 mm", [] {
             // Equal widths make both ratios exactly 100, so the deviations are 100 - 91.3 = 8.7
             // and 100 - 77.2 = 22.8.
             std::map<int, double> w = TypicalWidths();
             for (auto& entry : w)
                 entry.second = 7.0;
             return w;
         }()},
        {"typical dentition", TypicalWidths()},
        {"wide lower incisors", [] {
             std::map<int, double> w = TypicalWidths();
             w[31] = w[41] = 5.5;
             w[32] = w[42] = 6.0;
             return w;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each table holds all 32 teeth and so overwrites the previous case completely; the cases
        // need no reset between them.
        MeasureTeeth(c.widths);
        // For the typical dentition these sums are 34 and 45 for the six front teeth and 84 and 92
        // for the twelve, giving indices of 75.56 and 91.30.
        const double lower6 = Sum(c.widths, {31, 32, 33, 41, 42, 43});
        const double upper6 = Sum(c.widths, {11, 12, 13, 21, 22, 23});
        const double lower12 = lower6 + Sum(c.widths, {34, 35, 36, 44, 45, 46});
        const double upper12 = upper6 + Sum(c.widths, {14, 15, 16, 24, 25, 26});
        BoltonAnalyse& bolton = Analysis<BoltonAnalyse>();
        bolton.Calculate();
        ASSERT_TRUE(bolton.IsCalculated());
        EXPECT_NEAR(bolton.GetEntireIndex(), 100.0 * lower12 / upper12, 1e-4);
        EXPECT_NEAR(bolton.GetPartialIndex(), 100.0 * lower6 / upper6, 1e-4);
        EXPECT_FLOAT_EQ(bolton.GetEntireIndexExpected(), 91.3f);
        EXPECT_FLOAT_EQ(bolton.GetPartialIndexExpected(), 77.2f);
        EXPECT_NEAR(bolton.GetEntireIndexDeviation(), 100.0 * lower12 / upper12 - 91.3, 1e-4);
        EXPECT_NEAR(bolton.GetPartialIndexDeviation(), 100.0 * lower6 / upper6 - 77.2, 1e-4);
        EXPECT_NEAR(bolton.GetMaxillaEntireSum(), upper12, 1e-4);
        EXPECT_NEAR(bolton.GetMandibleEntireSum(), lower12, 1e-4);
        // Each jaw's expected sum is derived from the other jaw's measured one: 84 / 0.913 =
        // 92.004 above, 92 * 0.913 = 83.996 below.
        EXPECT_NEAR(bolton.GetMaxillaEntireExpected(), lower12 / 0.913, 1e-3);
        EXPECT_NEAR(bolton.GetMandibleEntireExpected(), upper12 * 0.913, 1e-3);
        // Deviations are actual minus expected, so a positive value means more tooth width than
        // the opposite jaw asks for. The two jaws get opposite signs for the same mismatch: -0.004
        // above and 0.004 below in the typical dentition.
        EXPECT_NEAR(bolton.GetMaxillaEntireDeviation(), upper12 - lower12 / 0.913, 1e-3);
        EXPECT_NEAR(bolton.GetMandibleEntireDeviation(), lower12 - upper12 * 0.913, 1e-3);
        EXPECT_NEAR(bolton.GetMaxillaPartialSum(), upper6, 1e-4);
        EXPECT_NEAR(bolton.GetMandiblePartialSum(), lower6, 1e-4);
        EXPECT_NEAR(bolton.GetMaxillaPartialExpected(), lower6 / 0.772, 1e-3);
        EXPECT_NEAR(bolton.GetMandiblePartialExpected(), upper6 * 0.772, 1e-3);
        EXPECT_NEAR(bolton.GetMaxillaPartialDeviation(), upper6 - lower6 / 0.772, 1e-3);
        EXPECT_NEAR(bolton.GetMandiblePartialDeviation(), lower6 - upper6 * 0.772, 1e-3);
    }
    // The last case reads as a lower anterior excess: 36/45 = 80 %, 2.2 mm over the 34.74 mm asked.
    EXPECT_NEAR(Analysis<BoltonAnalyse>().GetPartialIndex(), 80.0, 1e-4);
    // Read from the last case without a new Calculate: 45 * 0.772 = 34.74 and 36 - 34.74 = 1.26.
    EXPECT_NEAR(Analysis<BoltonAnalyse>().GetMandiblePartialDeviation(), 1.26, 1e-3);
}

TEST_F(AnalysesTest, BoltonWaitsForEveryToothAndTakesClearedTeethAsZero)
{
    std::map<int, double> widths = TypicalWidths();
    // Tooth 46 is removed before the scene is filled, so its measurement never gets any points.
    widths.erase(46);
    MeasureTeeth(widths);
    BoltonAnalyse& bolton = Analysis<BoltonAnalyse>();
    bolton.Calculate();
    EXPECT_FALSE(bolton.IsCalculated());
    // The expected index is among the zeros: the norm of 91.3 appears only as part of a finished
    // calculation.
    for (float value : {bolton.GetEntireIndex(), bolton.GetEntireIndexExpected(), bolton.GetPartialIndexDeviation(),
                        bolton.GetMaxillaEntireSum(), bolton.GetMandiblePartialExpected()})
        EXPECT_EQ(value, 0.0f);
    Measure(WidthKind(46), 11.0);
    bolton.Calculate();
    EXPECT_NEAR(bolton.GetEntireIndex(), 100.0 * 84.0 / 92.0, 1e-4); // 91.30

    // Cleared upper teeth are measured with width 0: the indices stay 0, the deviations are -norm.
    for (int fdi : {11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26})
        scene->GetToothMeasurement(WidthKind(fdi))->Clear();
    // Clear differs from the ClearPoints of later tests. After Clear the teeth still count as
    // measured, so the calculation runs with an upper sum of 0; after ClearPoints they count as
    // missing.
    bolton.Calculate();
    EXPECT_TRUE(bolton.IsCalculated());
    // The division by the zero upper sum is avoided and the index is set to 0, which makes the
    // deviation 0 - 91.3.
    EXPECT_EQ(bolton.GetEntireIndex(), 0.0f);
    EXPECT_FLOAT_EQ(bolton.GetEntireIndexDeviation(), -91.3f);
    EXPECT_FLOAT_EQ(bolton.GetPartialIndexDeviation(), -77.2f);
}

TEST_F(AnalysesTest, TonnIncisorIndex)
{
    const struct {
        double upper[4]; // 11, 12, 21, 22
        double lower[4]; // 31, 32, 41, 42
    } cases[] = {
        {{8.5, 6.5, 8.5, 6.5}, {5.0, 5.5, 5.0, 5.5}},
        {{9.0, 6.0, 9.0, 6.0}, {5.5, 5.6, 5.5, 5.6}}, // 22.2 / 30: exactly the norm
        {{0.0, 0.0, 0.0, 0.0}, {5.0, 5.5, 5.0, 5.5}}, // cleared upper incisors
    };
    for (const auto& c : cases) {
        const int upperTeeth[] = {11, 12, 21, 22};
        const int lowerTeeth[] = {31, 32, 41, 42};
        double upper = 0.0, lower = 0.0;
        for (int i = 0; i < 4; ++i) {
            Measure(WidthKind(upperTeeth[i]), c.upper[i]);
            Measure(WidthKind(lowerTeeth[i]), c.lower[i]);
            upper += c.upper[i];
            lower += c.lower[i];
        }
        SCOPED_TRACE(upper);
        TonnAnalyse& tonn = Analysis<TonnAnalyse>();
        tonn.Calculate();
        const TonnAnalyse::Result& r = tonn.GetResult();
        EXPECT_NEAR(r.upperIncisors, upper, 1e-5);
        EXPECT_NEAR(r.lowerIncisors, lower, 1e-5);
        // With no upper width the index must be 0, not infinite. The expected upper width of 28.38
        // is still asked for in that case, so the calculation has to go on past the zero.
        EXPECT_NEAR(r.index, upper > 0 ? 100.0 * lower / upper : 0.0, 1e-4);
        EXPECT_NEAR(r.expectedUpperIncisors, lower * 100.0 / 74.0, 1e-4);
        EXPECT_NEAR(r.expectedLowerIncisors, 0.74 * upper, 1e-4);
    }
}

TEST_F(AnalysesTest, AnteriorRatioSpaceAndLeeway)
{
    const std::map<int, double> widths = TypicalWidths();
    MeasureTeeth(widths);
    // Spaces: 13-15 and 23-25 above, 43-45 and 33-35 below; incisor pairs 11-12, 21-22, 31-32, 41-42.
    const struct {
        // In the order of the list the spaces are upper right, upper left, incisors 11-12,
        // incisors 21-22, lower left, lower right, incisors 31-32 and 41-42. All eight lengths
        // differ, so a mix-up of two kinds changes a checked value.
        int kind;
        double space;
    } spaces[] = {{44, 22.0}, {45, 20.5}, {34, 14.0}, {35, 15.5}, {46, 21.0}, {47, 19.5}, {40, 10.0}, {41, 11.5}};
    for (const auto& s : spaces)
        Measure(s.kind, s.space);
    AnterioAnalyse& anterio = Analysis<AnterioAnalyse>();
    anterio.Calculate();
    const AnterioAnalyse::Result& r = anterio.GetResult();
    EXPECT_NEAR(r.ratio, 100.0 * Sum(widths, {31, 32, 33, 41, 42, 43}) / Sum(widths, {11, 12, 13, 21, 22, 23}), 1e-4);
    const double upperRight = Sum(widths, {13, 14, 15});
    const double upperIncisors = Sum(widths, {11, 12, 21, 22});
    const double upperLeft = Sum(widths, {23, 24, 25});
    const double lowerRight = Sum(widths, {43, 44, 45});
    const double lowerIncisors = Sum(widths, {31, 32, 41, 42});
    const double lowerLeft = Sum(widths, {33, 34, 35});
    // The lateral teeth are canine and both premolars of each side: 2 * 21 = 42 above and 2 * 20.5
    // = 41 below.
    const double upperLateral = upperRight + upperLeft;
    const double lowerLateral = lowerRight + lowerLeft;
    // Space is what was measured, teeth is the sum of the widths, and leeway is space minus teeth:
    // right above 22 - 21 = 1, incisors 29.5 - 30 = -0.5, left 20.5 - 21 = -0.5, together 0. A
    // negative leeway is a lack of space. The build-ups relate the lateral teeth of the jaws
    // through 0.772: 42 * 0.772 - 41 = -8.576 and 41 / 0.772 - 42 = 11.109.
    const struct {
        const char* what;
        float actual;
        double expected;
    } values[] = {
        {"maxilla space right", r.maxillaSpace.right, 22.0},
        {"maxilla space incisors", r.maxillaSpace.incisors, 29.5},
        {"maxilla space left", r.maxillaSpace.left, 20.5},
        {"maxilla space total", r.maxillaSpace.total, 72.0},
        {"maxilla leeway right", r.maxillaLeeway.right, 22.0 - upperRight},
        {"maxilla leeway incisors", r.maxillaLeeway.incisors, 29.5 - upperIncisors},
        {"maxilla leeway left", r.maxillaLeeway.left, 20.5 - upperLeft},
        {"maxilla leeway total", r.maxillaLeeway.total, 72.0 - upperRight - upperIncisors - upperLeft},
        {"maxilla teeth right", r.maxillaTeeth.right, upperRight},
        {"maxilla teeth incisors", r.maxillaTeeth.incisors, upperIncisors},
        {"maxilla teeth left", r.maxillaTeeth.left, upperLeft},
        {"maxilla lateral", r.maxillaLateralTeeth, upperLateral},
        {"maxilla build-up", r.maxillaBuildUp, upperLateral * 0.772 - lowerLateral},
        {"mandible space right", r.mandibleSpace.right, 19.5},
        {"mandible space incisors", r.mandibleSpace.incisors, 21.5},
        {"mandible space left", r.mandibleSpace.left, 21.0},
        {"mandible space total", r.mandibleSpace.total, 62.0},
        {"mandible leeway right", r.mandibleLeeway.right, 19.5 - lowerRight},
        {"mandible leeway incisors", r.mandibleLeeway.incisors, 21.5 - lowerIncisors},
        {"mandible leeway left", r.mandibleLeeway.left, 21.0 - lowerLeft},
        {"mandible leeway total", r.mandibleLeeway.total, 62.0 - lowerRight - lowerIncisors - lowerLeft},
        {"mandible teeth right", r.mandibleTeeth.right, lowerRight},
        {"mandible lateral", r.mandibleLateralTeeth, lowerLateral},
        {"mandible build-up", r.mandibleBuildUp, lowerLateral / 0.772 - upperLateral},
    };
    for (const auto& v : values)
        EXPECT_NEAR(v.actual, v.expected, 1e-4) << v.what;

    // Cleared upper anterior teeth give no ratio instead of an infinite one.
    for (int fdi : {11, 12, 13, 21, 22, 23})
        scene->GetToothMeasurement(WidthKind(fdi))->Clear();
    anterio.Calculate();
    EXPECT_EQ(anterio.GetResult().ratio, 0.0f);

    // One space missing: nothing is computed.
    scene->GetToothMeasurement(46)->ClearPoints();
    // The widths are restored so that the missing space of kind 46 is the one reason left for a
    // zero ratio. The zero total also shows that Calculate drops earlier results, as the first run
    // gave 72.
    MeasureTeeth(widths);
    anterio.Calculate();
    EXPECT_EQ(anterio.GetResult().ratio, 0.0f);
    EXPECT_EQ(anterio.GetResult().maxillaSpace.total, 0.0f);
}

TEST_F(AnalysesTest, LundstromSegments)
{
    const std::map<int, double> widths = TypicalWidths();
    MeasureTeeth(widths);
    // Segment kind, its two teeth and the measured space, from the patient's right to the left.
    const struct {
        // Upper kinds count up from 32 while lower kinds count down from 43 on the way from right
        // to left; the row position is the segment index, whichever way the kinds run.
        int kind, first, second;
        double space;
    } upper[] = {{32, 16, 15, 17.0}, {33, 14, 13, 14.0}, {34, 12, 11, 15.5},
                 {35, 21, 22, 15.0}, {36, 23, 24, 14.5}, {37, 25, 26, 16.0}},
      lower[] = {{43, 45, 46, 18.5}, {42, 43, 44, 13.0}, {41, 41, 42, 10.0},
                 {40, 32, 31, 11.0}, {39, 34, 33, 13.5}, {38, 36, 35, 18.0}};
    double upperDiscrepancy = 0.0, lowerDiscrepancy = 0.0;
    for (int i = 0; i < 6; ++i) {
        Measure(upper[i].kind, upper[i].space);
        Measure(lower[i].kind, lower[i].space);
        // A segment is its space minus its two teeth: 17 - 10 - 6.5 = 0.5 for the first upper one.
        // Negative values mean crowding.
        upperDiscrepancy += upper[i].space - widths.at(upper[i].first) - widths.at(upper[i].second);
        lowerDiscrepancy += lower[i].space - widths.at(lower[i].first) - widths.at(lower[i].second);
    }
    LundstromAnalyse& lundstrom = Analysis<LundstromAnalyse>();
    lundstrom.Calculate();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(lundstrom.GetMaxilla().segments[i],
                    upper[i].space - widths.at(upper[i].first) - widths.at(upper[i].second), 1e-5);
        EXPECT_NEAR(lundstrom.GetMandible().segments[i],
                    lower[i].space - widths.at(lower[i].first) - widths.at(lower[i].second), 1e-5);
    }
    EXPECT_NEAR(lundstrom.GetMaxilla().discrepancy, upperDiscrepancy, 1e-4);
    EXPECT_NEAR(lundstrom.GetMandible().discrepancy, lowerDiscrepancy, 1e-4);
    // Segments 1 to 3 are the patient's right half and 4 to 6 the left. Above they come to 0.5 and
    // -0.5, below to -0.5 and 0.5.
    EXPECT_NEAR(lundstrom.GetMaxillaSum123(), 17.0 - 16.5 + 14.0 - 14.5 + 15.5 - 15.0, 1e-5);
    EXPECT_NEAR(lundstrom.GetMaxillaSum456(), 15.0 - 15.0 + 14.5 - 14.5 + 16.0 - 16.5, 1e-5);
    EXPECT_NEAR(lundstrom.GetMandibleSum123(), 18.5 - 18.0 + 13.0 - 13.5 + 10.0 - 10.5, 1e-5);
    EXPECT_NEAR(lundstrom.GetMandibleSum456(), 11.0 - 10.5 + 13.5 - 13.5 + 18.0 - 18.0, 1e-5);

    // All teeth 7 mm, all segments 15 mm.
    for (int kind = 0; kind < 32; ++kind)
        Measure(kind, 7.0);
    // Every segment becomes 15 - 14 = 1, so a jaw totals 6 and a half 3. In the table above the
    // segments of each jaw cancel to 0, where a total that was never summed would go unnoticed.
    for (int kind = 32; kind <= 43; ++kind)
        Measure(kind, 15.0);
    lundstrom.Calculate();
    EXPECT_FLOAT_EQ(lundstrom.GetMaxilla().segments[3], 1.0f);
    EXPECT_FLOAT_EQ(lundstrom.GetMandible().discrepancy, 6.0f);
    EXPECT_FLOAT_EQ(lundstrom.GetMaxilla().discrepancy, 6.0f);
    EXPECT_FLOAT_EQ(lundstrom.GetMandibleSum456(), 3.0f);

    // Kind 40 belongs to the lower jaw, yet the upper results go to 0 as well: the analysis yields
    // both jaws or neither.
    scene->GetToothMeasurement(40)->ClearPoints();
    lundstrom.Calculate();
    EXPECT_EQ(lundstrom.GetMaxilla().segments[0], 0.0f);
    EXPECT_EQ(lundstrom.GetMaxilla().discrepancy, 0.0f);
}

TEST_F(AnalysesTest, PontAndKorkhausPredictArchWidthAndLengthFromTheUpperIncisors)
{
    MeasureTeeth(TypicalWidths()); // upper incisors 8.5 + 6.5 + 8.5 + 6.5 = 30
    Measure(49, 36.0);             // 14 to 24
    Measure(50, 33.0);             // 34 to 44
    Measure(51, 44.0);             // 36 to 46; 16 to 26 (kind 48) is not measured
    PontAnalyse& pont = Analysis<PontAnalyse>();
    pont.Calculate();
    const PontAnalyse::Result& p = pont.GetResult();
    // The divisors are the index norms in percent, 85 for the premolar width and 65 for the molar
    // width.
    const double anterior = 30.0 * 100.0 / 85.0;  // 35.294
    const double posterior = 30.0 * 100.0 / 65.0; // 46.154
    EXPECT_NEAR(p.upperIncisors, 30.0, 1e-5);
    EXPECT_NEAR(p.expectedAnteriorWidth, anterior, 1e-4);
    EXPECT_NEAR(p.expectedPosteriorWidth, posterior, 1e-4);
    EXPECT_NEAR(p.maxillaAnteriorWidth, 36.0, 1e-5);
    EXPECT_NEAR(p.maxillaAnteriorDeviation, 36.0 - anterior, 1e-4); // 0.706
    // A missing arch width does not stop this analysis as a missing incisor does. It counts as 0,
    // so the deviation is the full expected width with a minus sign.
    EXPECT_EQ(p.maxillaPosteriorWidth, 0.0f);
    EXPECT_NEAR(p.maxillaPosteriorDeviation, -posterior, 1e-4);
    EXPECT_NEAR(p.mandibleAnteriorDeviation, 33.0 - anterior, 1e-4);
    EXPECT_NEAR(p.mandiblePosteriorWidth, 44.0, 1e-5);
    EXPECT_NEAR(p.mandiblePosteriorDeviation, 44.0 - posterior, 1e-4);

    // Anterior arch lengths: the incisor point 16 mm in front of the 14-24 line, none below.
    scene->GetToothMeasurement(53)->SetPoint(0, GeometryObjectPoint(Point(18, 16, 0), MaxillaModelId, 0));
    // Kind 53 holds a single point and is measured from the line of kind 49, here (0, 0, 0) to
    // (36, 0, 0), which puts (18, 16, 0) 16 mm away. Kind 49 must therefore be set before this
    // calculation.
    KorkhausAnalyse& korkhaus = Analysis<KorkhausAnalyse>();
    korkhaus.Calculate();
    const KorkhausAnalyse::Result& k = korkhaus.GetResult();
    EXPECT_NEAR(k.upperIncisors, 30.0, 1e-5);
    EXPECT_NEAR(k.expectedMaxillaLength, anterior / 2.0, 1e-4); // 17.647
    // The lower arch is expected to be 2 mm shorter than the upper: 17.647 - 2 = 15.647. With no
    // lower length measured, its deviation is -15.647.
    EXPECT_NEAR(k.expectedMandibleLength, anterior / 2.0 - 2.0, 1e-4);
    EXPECT_NEAR(k.maxillaLength, 16.0, 1e-5);
    EXPECT_NEAR(k.maxillaDeviation, 16.0 - anterior / 2.0, 1e-4);
    EXPECT_EQ(k.mandibleLength, 0.0f);
    EXPECT_NEAR(k.mandibleDeviation, 2.0 - anterior / 2.0, 1e-4);

    // Upper incisors of 34 mm ask for 20 mm above and 18 mm below.
    Measure(WidthKind(11), 10.5);
    // The sum is now 10.5 + 6.5 + 10.5 + 6.5 = 34, so 34 * 100 / 85 = 40, and half of it is 20.
    Measure(WidthKind(21), 10.5);
    // Removing the point makes the upper length 0 while the prediction still runs, which gives 0 -
    // 20 as the deviation.
    scene->GetToothMeasurement(53)->ClearPoints();
    korkhaus.Calculate();
    EXPECT_NEAR(korkhaus.GetResult().expectedMaxillaLength, 20.0, 1e-5);
    EXPECT_NEAR(korkhaus.GetResult().expectedMandibleLength, 18.0, 1e-5);
    EXPECT_NEAR(korkhaus.GetResult().maxillaDeviation, -20.0, 1e-5);
}

TEST_F(AnalysesTest, PopovichPredictsTheLateralSegmentsFromTheLowerIncisors)
{
    MeasureTeeth(TypicalWidths()); // lower incisors 5 + 5.5 + 5 + 5.5 = 21
    Measure(44, 22.5);             // 13 to 15
    Measure(45, 21.0);             // 23 to 25
    Measure(47, 20.0);             // 43 to 45; 33 to 35 (kind 46) is not measured
    PopovithAnalyse& popovich = Analysis<PopovithAnalyse>();
    popovich.Calculate();
    const PopovithAnalyse::Result& r = popovich.GetResult();
    EXPECT_NEAR(r.lowerIncisors, 21.0, 1e-5);
    // One prediction per jaw serves both sides: 22.5 - 21.5 = 1 and 21 - 21.5 = -0.5 above, 20 -
    // 20.5 = -0.5 below. The unmeasured lower left counts as 0 and gives -20.5.
    EXPECT_NEAR(r.maxillaExpected, 21.5, 1e-5);
    EXPECT_NEAR(r.mandibleExpected, 20.5, 1e-5);
    EXPECT_NEAR(r.maxillaRight, 22.5, 1e-5);
    EXPECT_NEAR(r.maxillaRightDeviation, 1.0, 1e-5);
    EXPECT_NEAR(r.maxillaLeftDeviation, -0.5, 1e-5);
    EXPECT_NEAR(r.mandibleRightDeviation, -0.5, 1e-5);
    EXPECT_EQ(r.mandibleLeft, 0.0f);
    EXPECT_NEAR(r.mandibleLeftDeviation, -20.5, 1e-5);

    // Without all four lower incisors there is no prediction, and even the upper right space,
    // still measured at 22.5, is reported as 0.
    scene->GetToothMeasurement(WidthKind(41))->ClearPoints();
    popovich.Calculate();
    EXPECT_EQ(popovich.GetResult().maxillaExpected, 0.0f);
    EXPECT_EQ(popovich.GetResult().maxillaRight, 0.0f);
}

} // namespace
} // namespace Tovo::Test

}  // namespace AnalysesTestCases
