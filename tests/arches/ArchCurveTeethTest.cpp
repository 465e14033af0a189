// The measured teeth laid out along an arch curve (against a numpy walk by arc length over the
// curve's samples), the gaps kept per tooth with their undo, and the additions read by mesh id.

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Measurement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

namespace Tovo::Test::ArchCurveTeethCases {
namespace {

using Math::Point;

class ArchCurveTeeth : public SceneFixture {
protected:
    void Measure(int index, float width) { MeasureBetween(index, Point(0, 0, 0), Point(width, 0, 0)); }

    void MeasureBetween(int index, const Point& a, const Point& b)
    {
        Measurements::Measurement* tooth = scene->GetToothMeasurement(index);
        ASSERT_NE(tooth, nullptr);
        tooth->SetPoint(0, Math::GeometryObjectPoint(a, MaxillaModelId, 0));
        tooth->SetPoint(1, Math::GeometryObjectPoint(b, MaxillaModelId, 0));
    }
};

// A bent upper curve: side A (21 on) starts after 21's gap, side B (11 on) at the middle; tooth
// 12 is not measured, so 13 follows 11 after its own gap; 26 runs off the curve and ends side A.
TEST_F(ArchCurveTeeth, TeethLieAlongTheCurveAsNumpyWalksIt)
{
    Arches::ArchCurve* curve = scene->GetUpperArchCurve();
    curve->GetPoints() = {Point(-25, -5, 0), Point(-18, 18, 1), Point(0, 28, 2), Point(18, 18, 1), Point(25, -5, 0)};
    const std::map<int, float> widths = {{8, 8.5f}, {9, 6.75f}, {10, 7.5f}, {11, 7.0f}, {12, 7.25f}, {13, 10.0f},
                                         {0, 8.25f}, {2, 7.75f}, {3, 7.0f}};
    for (const auto& [index, width] : widths)
        Measure(index, width);
    struct Spacing {
        int set;
        int tooth;
        float first, gap, second;
    };
    const std::map<int, Spacing> spacing = {{8, {0, 0, 0.25f, 0.5f, 0.125f}}, {9, {0, 1, 0.0f, 0.75f, 0.5f}},
                                            {0, {1, 0, 0.5f, 1.5f, 0.25f}}, {2, {1, 2, 0.375f, 0.625f, 0.0f}}};
    QJsonObject request{{"startA", 8}, {"startB", 0}};
    QJsonArray points;
    for (const Point& p : curve->GetPoints())
        points.append(QJsonArray{p.x, p.y, p.z});
    request["points"] = points;
    QJsonObject widthsJson, spacingJson;
    for (const auto& [index, width] : widths)
        widthsJson[QString::number(index)] = width;
    for (const auto& [index, s] : spacing) {
        Arches::ToothSpacing& entry = curve->GetSpacing(s.set)[static_cast<size_t>(s.tooth)];
        entry = {s.first, s.gap, s.second};
        spacingJson[QString::number(index)] = QJsonArray{s.first, s.gap, s.second};
    }
    request["widths"] = widthsJson;
    request["spacing"] = spacingJson;

    QProcess python;
    python.start(SystemPython(), {SourceDir() + QStringLiteral("/tests/arches/arch_curve_teeth.py")});
    ASSERT_TRUE(python.waitForStarted());
    python.write(QJsonDocument(request).toJson());
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    const Arches::ToothPositions positions = curve->GetTeethPositions();
    ASSERT_EQ(positions.size(), static_cast<size_t>(expected.size()));
    EXPECT_EQ(positions.count(13), 0u);
    for (const auto& [index, pair] : positions) {
        SCOPED_TRACE(index);
        const QJsonArray reference = expected[QString::number(index)].toArray();
        ASSERT_EQ(reference.size(), 2);
        const auto point = [&](int k) {
            const QJsonArray p = reference[k].toArray();
            return Point(static_cast<float>(p[0].toDouble()), static_cast<float>(p[1].toDouble()),
                         static_cast<float>(p[2].toDouble()));
        };
        ExpectPointNear(pair.first, point(0), 2e-3f);
        ExpectPointNear(pair.second, point(1), 2e-3f);
    }
}

// Gaps are kept per tooth of the curve's own jaw; recording one goes into the given set and its
// undo brings the gap back.
TEST_F(ArchCurveTeeth, ToothGapsAreKeptPerToothWithUndo)
{
    Arches::ArchCurve* lower = scene->GetLowerArchCurve();
    lower->SetToothAdjustment(18, 1.5f, nullptr);
    lower->SetToothAdjustment(29, 0.75f, nullptr);
    lower->SetToothAdjustment(3, 9.0f, nullptr);
    EXPECT_EQ(lower->GetSpacing(0)[2].gap, 1.5f);
    EXPECT_EQ(lower->GetSpacing(1)[5].gap, 0.75f);
    EXPECT_EQ(lower->GetToothAdjustment(3), 0.0f);
    EXPECT_EQ(scene->GetUpperArchCurve()->GetToothAdjustment(3), 0.0f);

    auto* set = new History::HistorySet();
    lower->SetToothAdjustment(18, 4.0f, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    EXPECT_EQ(lower->GetToothAdjustment(18), 4.0f);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(lower->GetToothAdjustment(18), 1.5f);
    EXPECT_EQ(lower->GetToothAdjustment(29), 0.75f);
    RedoAllSteps();
    EXPECT_EQ(lower->GetToothAdjustment(18), 4.0f);
}

// The additions are read by mesh id under the same rule they are stored by: tooth 11 (index 0,
// set B) reports its additions whether or not it has a bracket tooth; what is stored for an id is
// what is read back; a tooth of the other jaw or an id of no tooth reads 0.
TEST_F(ArchCurveTeeth, AdditionsAreReadByMeshIdAsTheyAreStored)
{
    Arches::ArchCurve* upper = scene->GetUpperArchCurve();
    upper->GetSpacing(1)[0] = {0.5f, 2.0f, 0.25f};
    ASSERT_EQ(scene->GetToothOfObject(ToothElevenId), nullptr);
    EXPECT_EQ(upper->GetToothExtension(ToothElevenId, 1), 0.5f);
    EXPECT_EQ(upper->GetToothExtension(ToothElevenId, 2), 0.25f);
    EXPECT_EQ(upper->GetToothExtension(ToothElevenId, 3), 0.0f);
    scene->GetBracketTeeth()[0] = new Brackets::BracketTooth(scene.get(), 0);
    EXPECT_EQ(upper->GetToothExtension(ToothElevenId, 1), 0.5f);

    struct Case {
        const char* name;
        int id;
        float read;  // what the upper curve reads back after storing 1.25
    };
    for (const Case& c : {Case{"tooth 23", 23 * 256, 1.25f}, Case{"tooth 18", 18 * 256, 1.25f},
                          Case{"tooth 41", (256 + 41) << 8, 0.0f}, Case{"the jaw model", MaxillaModelId, 0.0f}}) {
        SCOPED_TRACE(c.name);
        upper->SetToothExtension(c.id, 2, 1.25f, nullptr);
        EXPECT_EQ(upper->GetToothExtension(c.id, 2), c.read);
    }
}

// The additions are stored by mesh id into the slot of its tooth: tooth 11 (index 0) is slot 0 of
// set B on the upper curve; a lower tooth or another which changes nothing; a set takes the step.
TEST_F(ArchCurveTeeth, AdditionsAreStoredByMeshIdWithUndo)
{
    Arches::ArchCurve* upper = scene->GetUpperArchCurve();
    upper->SetToothExtension(ToothElevenId, 1, 0.5f, nullptr);
    upper->SetToothExtension(ToothElevenId, 2, 0.25f, nullptr);
    upper->SetToothExtension(ToothElevenId, 3, 9.0f, nullptr);
    constexpr int ToothFortyOneId = (256 + 41) << 8;
    upper->SetToothExtension(ToothFortyOneId, 1, 9.0f, nullptr);
    EXPECT_EQ(upper->GetSpacing(1)[0].firstAddition, 0.5f);
    EXPECT_EQ(upper->GetSpacing(1)[0].secondAddition, 0.25f);
    EXPECT_EQ(upper->GetSpacing(1)[0].gap, 0.0f);
    for (int set = 0; set < 2; ++set)
        for (int slot = set == 1 ? 1 : 0; slot < 8; ++slot)
            EXPECT_EQ(upper->GetSpacing(set)[static_cast<size_t>(slot)].firstAddition, 0.0f) << set << slot;

    auto* set = new History::HistorySet();
    upper->SetToothExtension(ToothElevenId, 1, 3.0f, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    EXPECT_EQ(upper->GetSpacing(1)[0].firstAddition, 3.0f);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(upper->GetSpacing(1)[0].firstAddition, 0.5f);
    RedoAllSteps();
    EXPECT_EQ(upper->GetSpacing(1)[0].firstAddition, 3.0f);
}

// Control points are picked within 0.01 of the cursor through the view (depth dropped, the first
// of two at one place), and moved by a displacement as one undo step when recorded.
TEST_F(ArchCurveTeeth, ControlPointsArePickedAndMovedWithUndo)
{
    Arches::ArchCurve* lower = scene->GetLowerArchCurve();
    lower->GetPoints() = {Point(-10, 0, 0), Point(0, 10, 5), Point(10, 0, -3), Point(0, 10, -7)};
    Math::Matrix view;
    view.Scale(0.01, 0.01, 0.01);
    EXPECT_EQ(lower->PickPoint(0.1f, 0.0f, view), 2);
    EXPECT_EQ(lower->PickPoint(0.0f, 0.1f, view), 1) << "two points at one place: the first";
    EXPECT_EQ(lower->PickPoint(0.0f, 0.109f, view), 1);
    EXPECT_EQ(lower->PickPoint(0.0f, 0.111f, view), -1);

    recorder.calls.clear();
    lower->MovePoint(2, Math::Vector(1, 2, 3), true);
    ExpectPointNear(lower->GetPoints()[2], Point(11, 2, 0), 0.0f);
    EXPECT_FALSE(recorder.calls.empty());
    lower->MovePoint(4, Math::Vector(1, 2, 3), true);
    lower->MovePoint(-1, Math::Vector(1, 2, 3), true);
    lower->MovePoint(0, Math::Vector(0, 0, 1), false);
    ExpectPointNear(lower->GetPoints()[0], Point(-10, 0, 1), 0.0f);
    EXPECT_EQ(UndoAllSteps(), 1);
    ExpectPointNear(lower->GetPoints()[2], Point(10, 0, -3), 0.0f);
    RedoAllSteps();
    ExpectPointNear(lower->GetPoints()[2], Point(11, 2, 0), 0.0f);
}

// The first points of an empty curve come from the measured teeth: each 2 mm wide along x, the
// middles of 21, 22, 23 (24) at (2, 0), (5, 1), (8, 3) (11, 6) and of 11, 12, 13 mirrored. The
// expected points are worked out by hand: the middle of 13; of 12 (the middle one of three); of
// 11 and 21 together, (0, 0); of 22 (three teeth) or of 22 and 23 (four); of the last tooth of
// side A; both ends then go 70% of their end spans farther out.
TEST_F(ArchCurveTeeth, EmptyCurveIsBuiltFromThreeOrMoreMeasuredTeethASide)
{
    const auto measure = [this](int index, float x, float y) {
        MeasureBetween(index, Point(x - 1, y, 0), Point(x + 1, y, 0));
    };
    const Point middles[4] = {Point(2, 0, 0), Point(5, 1, 0), Point(8, 3, 0), Point(11, 6, 0)};
    for (int k = 0; k < 3; ++k) {
        measure(8 + k, middles[k].x, middles[k].y);
        if (k < 2)
            measure(k, -middles[k].x, middles[k].y);
    }
    Arches::ArchCurve* curve = scene->GetUpperArchCurve();
    curve->InitializeFromTeeth();
    EXPECT_TRUE(curve->GetPoints().empty()) << "two measured teeth on side B";

    measure(2, -8, 3);
    curve->InitializeFromTeeth();
    const std::vector<Point> three = {Point(-10.1f, 4.4f, 0), Point(-5, 1, 0), Point(0, 0, 0), Point(5, 1, 0),
                                      Point(10.1f, 4.4f, 0)};
    ASSERT_EQ(curve->GetPoints().size(), three.size());
    for (size_t i = 0; i < three.size(); ++i)
        ExpectPointNear(curve->GetPoints()[i], three[i], 1e-5f);

    // A curve with points keeps them; a fourth tooth on side A takes its two middle teeth.
    measure(11, 11, 6);
    curve->InitializeFromTeeth();
    EXPECT_EQ(curve->GetPoints().size(), three.size());
    curve->GetPoints().clear();
    curve->InitializeFromTeeth();
    ASSERT_EQ(curve->GetPoints().size(), 5u);
    ExpectPointNear(curve->GetPoints()[3], Point(6.5f, 2, 0), 1e-5f);
    ExpectPointNear(curve->GetPoints()[4], Point(14.15f, 8.8f, 0), 1e-5f);
}

} // namespace
} // namespace Tovo::Test::ArchCurveTeethCases
