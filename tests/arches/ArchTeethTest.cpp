// The measured teeth of the jaw arches laid out along the placed form from its middle (against an
// independent numpy walk by arc length where the form bends), the tooth offsets by slot, the
// width sum, the tooth hit test before the arch's own, and the tooth drags that change a
// tooth's offset within 0-10 in one undo step.

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/Measurement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace Tovo::Test {
namespace {

using Arches::Arch;
using Arches::ToothPositions;
using History::HistoryManager;
using Math::Matrix;
using Math::Point;
using Math::Vector;

constexpr int WholeArch = Arch::WholeArch;

// Width (mm) of tooth index i in these tests: no two alike.
float Width(int index)
{
    return 5.0f + 0.375f * static_cast<float>(index % 8) + 0.125f * static_cast<float>(index / 8);
}

class ArchTeeth : public SceneFixture {
protected:
    Arch* Maxilla() { return scene->GetMaxillaArch(); }
    Arch* Mandible() { return scene->GetMandibleArch(); }
    Arch* JawArch(bool upper) { return upper ? Maxilla() : Mandible(); }

    // Gives the arch a form of these points (arch space) and makes it current.
    void GiveForm(Arch* arch, const std::vector<Point>& points)
    {
        auto form = std::make_unique<Arches::ArchForm>();
        form->points = points;
        arch->GetParameters().form = form.get();
        arch->GetForms().push_back(std::move(form));
    }

    // Measures tooth index with width on its jaw's model.
    void Measure(int index, float width)
    {
        Measurements::Measurement* tooth = scene->GetToothMeasurement(index);
        ASSERT_NE(tooth, nullptr);
        const int id = index < 16 ? MaxillaModelId : MandibleModelId;
        tooth->SetPoint(0, Math::GeometryObjectPoint(Point(1, 2, 3), id, 0));
        tooth->SetPoint(1, Math::GeometryObjectPoint(Point(1 + width, 2, 3), id, 0));
    }

    // Every tooth of both jaws but the third molars, with Width.
    void MeasureTwentyEightTeeth()
    {
        for (int index = 0; index < 32; ++index)
            if (index % 8 != 7)
                Measure(index, Width(index));
    }

    // The arch-space point s mm along a straight form from from towards to, placed by the arch.
    static Point Along(const Arch& arch, const Point& from, const Point& to, float s)
    {
        const Point p = from + Math::Normalized(to - from) * s;
        return p.Transform(arch.GetMatrix());
    }
};

TEST_F(ArchTeeth, TwentyEightTeethStartAtTheMovedMiddleAndTouchOnBothSidesOfBothJaws)
{
    MeasureTwentyEightTeeth();
    // A straight form 120 mm long in unequal steps, turned and scaled by the arch.
    const Point first(-60, 0, 0);
    const Point last(60, 0, 0);
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "maxilla" : "mandible");
        Arch* arch = JawArch(upper);
        GiveForm(arch, {first, Point(-25, 0, 0), Point(0, 0, 0), Point(10, 0, 0), last});
        arch->GetParameters().rotation = Point(0, 0, 30);
        arch->GetParameters().middlePointOffset = 1.5f;
        const int startA = upper ? 8 : 16;
        const int startB = upper ? 0 : 24;
        const ToothPositions positions = arch->GetToothPositions();
        ASSERT_EQ(positions.size(), 14u);
        // Side A runs from the middle (60 + 1.5 from the start) towards the form's end.
        float s = 61.5f;
        for (int index = startA; index < startA + 7; ++index) {
            SCOPED_TRACE(index);
            const auto& [far, near] = positions.at(index);
            ExpectPointNear(near, Along(*arch, first, last, s));
            ExpectPointNear(far, Along(*arch, first, last, s + Width(index)));
            if (index > startA) {
                EXPECT_EQ(near, positions.at(index - 1).first) << "touches the previous tooth";
            }
            s += Width(index);
        }
        // Side B runs from the same middle (60 - 1.5 from the end) towards the form's start.
        s = 58.5f;
        for (int index = startB; index < startB + 7; ++index) {
            SCOPED_TRACE(index);
            const auto& [far, near] = positions.at(index);
            ExpectPointNear(far, Along(*arch, last, first, s));
            ExpectPointNear(near, Along(*arch, last, first, s + Width(index)));
            if (index > startB) {
                EXPECT_EQ(far, positions.at(index - 1).second) << "touches the previous tooth";
            }
            s += Width(index);
        }
        // Both sides start at one middle, each reached along the form from its own end.
        ExpectPointNear(positions.at(startA).second, positions.at(startB).first);
    }
}

TEST_F(ArchTeeth, MissingOrClearedTeethAreSkippedAndTheNextFollowsAfterItsOwnOffset)
{
    const Point first(-60, 0, 0);
    const Point last(60, 0, 0);
    GiveForm(Maxilla(), {first, last});
    for (int index : {0, 1, 2, 3, 8, 9, 11, 12})
        Measure(index, Width(index));
    // Tooth 10 has one point only; tooth 2 is cleared (complete, but no tooth).
    scene->GetToothMeasurement(10)->SetPoint(0, Math::GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 0));
    scene->GetToothMeasurement(2)->Clear();
    ASSERT_TRUE(scene->GetToothMeasurement(2)->IsComplete());
    ASSERT_FALSE(scene->GetToothMeasurement(10)->IsComplete());
    const std::map<int, float> offsets{{8, 0.5f}, {0, 0.75f}, {10, 3.0f}, {11, 1.25f}, {2, 2.0f}, {3, 0.25f}};
    for (const auto& [index, offset] : offsets)
        Maxilla()->SetToothOffset(index, offset, nullptr);

    const ToothPositions positions = Maxilla()->GetToothPositions();
    std::vector<int> teeth;
    for (const auto& entry : positions)
        teeth.push_back(entry.first);
    EXPECT_EQ(teeth, (std::vector<int>{0, 1, 3, 8, 9, 11, 12}));
    // The first tooth of each side starts after its own offset from the middle.
    ExpectPointNear(positions.at(8).second, Along(*Maxilla(), first, last, 60.5f));
    ExpectPointNear(positions.at(0).first, Along(*Maxilla(), last, first, 60.75f));
    // A skipped tooth's offset is not spent: the next one follows the last tooth laid out.
    const Point end9 = positions.at(9).first;
    ExpectPointNear(positions.at(11).second, end9 + Math::Normalized(last - first) * 1.25f);
    const Point end1 = positions.at(1).second;
    ExpectPointNear(positions.at(3).first, end1 + Math::Normalized(first - last) * 0.25f);
}

// Runs the numpy layout on the arch's placed form and reads its teeth.
ToothPositions NumpyLayout(const Arch& arch, const std::vector<std::vector<int>>& sides,
                           const std::map<int, float>& widths)
{
    QJsonObject input;
    QJsonArray matrix;
    for (double e : arch.GetMatrix().m)
        matrix.append(e);
    input["matrix"] = matrix;
    QJsonArray form;
    for (const Point& p : arch.GetParameters().form->points)
        form.append(QJsonArray{p.x, p.y, p.z});
    input["form"] = form;
    input["middle"] = arch.GetParameters().middlePointOffset;
    QJsonArray sideList;
    for (const std::vector<int>& side : sides) {
        QJsonArray teeth;
        for (int index : side)
            teeth.append(QJsonArray{index, widths.at(index), arch.GetToothOffset(index)});
        sideList.append(teeth);
    }
    input["sides"] = sideList;
    QProcess python;
    python.start(SystemPython(), {SourceDir() + QStringLiteral("/tests/arches/arch_tooth_layout.py")});
    EXPECT_TRUE(python.waitForStarted());
    python.write(QJsonDocument(input).toJson());
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(300000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    ToothPositions positions;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 7)
            continue;
        positions[f[0].toInt()] = {Point(f[1].toFloat(), f[2].toFloat(), f[3].toFloat()),
                                   Point(f[4].toFloat(), f[5].toFloat(), f[6].toFloat())};
    }
    return positions;
}

TEST_F(ArchTeeth, BentFormLaysOutTheTeethAsNumpyDoesUntilTheFormRunsOut)
{
    // A parabolic lower form, tilted, scaled and moved, with offsets and a shifted middle; the
    // form is short enough that side B's last teeth run out of it.
    std::vector<Point> form;
    for (int i = -6; i <= 6; ++i) {
        const float x = 4.5f * static_cast<float>(i);
        form.emplace_back(x, 30.0f - x * x / 25.0f, 0.25f * static_cast<float>(i));
    }
    GiveForm(Mandible(), form);
    Arches::ArchParameters& p = Mandible()->GetParameters();
    p.rotation = Point(10, -5, 25);
    p.scale = Point(1.1f, 0.9f, 1.0f);
    p.position = Point(2, -18, 4);
    p.middlePointOffset = -2.25f;
    std::map<int, float> widths;
    for (int index = 16; index < 32; ++index)
        if (index != 20 && index != 31) {
            widths[index] = Width(index) + 0.75f;
            Measure(index, widths[index]);
        }
    for (int index : {16, 18, 21, 24, 27})
        Mandible()->SetToothOffset(index, 0.3f * static_cast<float>(index % 5 + 1), nullptr);

    const ToothPositions positions = Mandible()->GetToothPositions();
    const ToothPositions expected =
        NumpyLayout(*Mandible(), {{16, 17, 18, 19, 21, 22, 23}, {24, 25, 26, 27, 28, 29, 30}}, widths);
    ASSERT_GE(expected.size(), 8u);
    ASSERT_LT(expected.size(), 14u) << "the form should run out before the last teeth";
    ASSERT_EQ(positions.size(), expected.size());
    for (const auto& [index, ends] : expected) {
        SCOPED_TRACE(index);
        ASSERT_EQ(positions.count(index), 1u);
        ExpectPointNear(positions.at(index).first, ends.first, 2e-4f);
        ExpectPointNear(positions.at(index).second, ends.second, 2e-4f);
    }
}

TEST_F(ArchTeeth, WithoutAFormOrMeasuredTeethNothingIsLaidOut)
{
    MeasureTwentyEightTeeth();
    EXPECT_TRUE(Maxilla()->GetToothPositions().empty()) << "no form";
    GiveForm(Mandible(), {Point(-60, 0, 0), Point(60, 0, 0)});
    for (int index = 16; index < 32; ++index)
        scene->GetToothMeasurement(index)->Clear();
    EXPECT_TRUE(Mandible()->GetToothPositions().empty()) << "cleared teeth";
}

TEST_F(ArchTeeth, MeasuredTeethAreFoundWithinTheirQuadrantOnly)
{
    for (int index : {2, 5, 9})
        Measure(index, Width(index));
    struct Case {
        int from;
        bool next;
        int found; // -1: none
    };
    const Case cases[] = {{0, false, 2}, {2, false, 2}, {2, true, 5}, {5, true, -1}, {6, false, -1},
                          {7, true, -1}, {8, false, 9}, {9, true, -1}, {-1, false, -1}, {32, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.next ? " next" : ""));
        int index = c.from;
        const Measurements::Measurement* tooth =
            c.next ? Maxilla()->NextMeasuredTooth(index) : Maxilla()->FindMeasuredTooth(index);
        if (c.found < 0) {
            EXPECT_EQ(tooth, nullptr);
            continue;
        }
        EXPECT_EQ(index, c.found);
        EXPECT_EQ(tooth, scene->GetToothMeasurement(c.found));
    }
}

TEST_F(ArchTeeth, OffsetsGoToTheirJawsSlotsAndAreRecordedIntoAGivenSet)
{
    struct Case {
        bool upper;
        int index;
        int slot; // -1: not the arch's tooth
    };
    const Case cases[] = {{true, 8, 0},   {true, 15, 7},   {true, 0, 8},    {true, 7, 15},  {true, 16, -1},
                          {false, 16, 0}, {false, 23, 7},  {false, 24, 8},  {false, 31, 15}, {false, 3, -1},
                          {true, -1, -1}, {false, 32, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.upper ? "upper " : "lower ") << c.index);
        Arch* arch = JawArch(c.upper);
        const Arches::ArchParameters before = arch->GetParameters();
        History::HistorySet set;
        arch->SetToothOffset(c.index, 4.5f, &set);
        float* offsets = arch->GetParameters().toothOffsets;
        for (int slot = 0; slot < 16; ++slot)
            EXPECT_EQ(offsets[slot], slot == c.slot ? 4.5f : before.toothOffsets[slot]) << slot;
        EXPECT_EQ(arch->GetToothOffset(c.index), c.slot < 0 ? 0.0f : 4.5f);
        EXPECT_EQ(set.GetCommandCount(), c.slot < 0 ? 0 : 1);
        // The recorded block is the one before: executing the set gives it back.
        set.Execute();
        if (c.slot >= 0) {
            EXPECT_EQ(offsets[c.slot], before.toothOffsets[c.slot]);
        }
        std::fill(offsets, offsets + 16, 0.0f);
    }
}

TEST_F(ArchTeeth, WidthSumAddsEachJawsWidthsRoundedToHundredths)
{
    struct Case {
        const char* name;
        std::map<int, float> widths;
        float maxilla, mandible;
    };
    const Case cases[] = {
        {"two halves round up each", {{0, 6.125f}, {9, 6.125f}}, 12.26f, 0.0f},
        {"each jaw its own teeth", {{15, 7.004f}, {16, 5.5f}, {31, 4.996f}}, 7.0f, 10.5f},
        {"none", {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int index = 0; index < 32; ++index)
            scene->GetToothMeasurement(index)->ClearPoints();
        for (const auto& [index, width] : c.widths)
            Measure(index, width);
        EXPECT_FLOAT_EQ(Maxilla()->GetTeethWidthSum(), c.maxilla);
        EXPECT_FLOAT_EQ(Mandible()->GetTeethWidthSum(), c.mandible);
    }
}

// ---- Tooth hit test and tooth drags ----

class ArchToothHandles : public ArchTeeth {
protected:
    void SetUp() override
    {
        ArchTeeth::SetUp();
        MeasureTwentyEightTeeth();
        for (bool upper : {true, false}) {
            GiveForm(JawArch(upper), {Point(-60, 0, 0), Point(-20, 10, 0), Point(20, 10, 0), Point(60, 0, 0)});
            JawArch(upper)->GetParameters().showBolton = true;
        }
        view.Scale(0.01, 0.01, 0.01);
        view.RotateX(-40.0f);
        view.RotateZ(10.0f);
        HistoryManager::GetInstance()->ClearHistory();
    }

    // The cursor at the share t of the tooth's segment (from its boundary nearer the form's
    // start) through view.
    Point OnTooth(Arch* arch, int index, float t)
    {
        const auto [far, near] = arch->GetToothPositions().at(index);
        Point p = near + (far - near) * t;
        p = p.Transform(view);
        p.z = 0.0f;
        return p;
    }

    Matrix view;
};

TEST_F(ArchToothHandles, ToothHitTestComesFirstOnlyWithAFormUnlockedAndShown)
{
    struct Case {
        const char* name;
        bool upper;
        int tooth;      // the tooth the cursor is put on, -1: far from everything
        float across;   // cursor moved this far across the view (normalised units)
        std::function<void(Arches::ArchParameters&)> set;
        int expected;
    };
    const auto none = [](Arches::ArchParameters&) {};
    const Case cases[] = {
        {"no hit far away", true, -1, 0.0f, none, -1},
        {"just beside a tooth", true, 10, 0.012f, none, -1},
        {"within the distance", true, 10, 0.008f, none, 10},
        {"locked", true, 10, 0.0f, [](Arches::ArchParameters& p) { p.locked = true; }, -1},
        {"teeth not shown: the arch", true, 10, 0.0f, [](Arches::ArchParameters& p) { p.showBolton = false; },
         WholeArch},
        {"no form", false, 20, 0.0f, [](Arches::ArchParameters& p) { p.form = nullptr; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arch* arch = JawArch(c.upper);
        const Point cursor = c.tooth < 0 ? Point(0.9f, -0.9f, 0.0f) : OnTooth(arch, c.tooth, 0.5f) + Vector(0, c.across, 0);
        const Arches::ArchParameters kept = arch->GetParameters();
        c.set(arch->GetParameters());
        EXPECT_EQ(arch->HitTest(cursor.x, cursor.y, view), c.expected);
        arch->GetParameters() = kept;
    }
    // Each laid-out tooth of both jaws is hit at its segment's middle, and near its two ends.
    for (bool upper : {true, false})
        for (const auto& entry : JawArch(upper)->GetToothPositions())
            for (float t : {0.05f, 0.5f, 0.95f}) {
                const Point cursor = OnTooth(JawArch(upper), entry.first, t);
                EXPECT_EQ(JawArch(upper)->HitTest(cursor.x, cursor.y, view), entry.first) << t;
            }
    // Beyond the teeth the arch's own line still answers.
    const Point formEnd = Point(58, 0.5f, 0).Transform(JawArch(true)->GetMatrix()).Transform(view);
    EXPECT_EQ(JawArch(true)->HitTest(formEnd.x, formEnd.y, view), WholeArch);
}

TEST_F(ArchToothHandles, ToothMovesChangeItsOffsetWithinZeroToTenInOneUndoStep)
{
    struct Case {
        const char* name;
        bool upper;
        int tooth;
        float from;
        float outwards; // mm along the tooth's direction away from the middle; negative inwards
        float expected;
    };
    const Case cases[] = {
        {"outwards 15 from 0", true, 9, 0.0f, 15.0f, 10.0f},
        {"inwards 5 from 3", true, 9, 3.0f, -5.0f, 0.0f},
        {"outwards 2 from 3", false, 26, 3.0f, 2.0f, 5.0f},
        {"inwards 1.5 from 3 on side B", true, 2, 3.0f, -1.5f, 1.5f},
        {"first tooth of side A", false, 16, 1.0f, 4.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        Arch* arch = JawArch(c.upper);
        arch->SetToothOffset(c.tooth, c.from, nullptr);
        const auto [far, near] = arch->GetToothPositions().at(c.tooth);
        // Side A's teeth run towards the form's end: far is their end; side B's towards its start.
        const bool sideA = c.upper ? c.tooth >= 8 : c.tooth < 24;
        const Vector out = sideA ? Math::Normalized(far - near) : Math::Normalized(near - far);
        recorder.calls.clear();
        arch->Move(c.tooth, out * c.outwards, true);
        EXPECT_FLOAT_EQ(arch->GetToothOffset(c.tooth), c.expected);
        EXPECT_EQ(recorder.Count("StateModified"), 1);
        EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
        const Arch* other = JawArch(!c.upper);
        EXPECT_EQ(other->GetToothOffset(c.tooth), 0.0f);
        EXPECT_EQ(UndoAllSteps(), 1);
        EXPECT_EQ(arch->GetToothOffset(c.tooth), c.from);
        RedoAllSteps();
        EXPECT_FLOAT_EQ(arch->GetToothOffset(c.tooth), c.expected);
        arch->SetToothOffset(c.tooth, 0.0f, nullptr);
    }
}

TEST_F(ArchToothHandles, MovesOfTeethNotLaidOutOrOfTheOtherJawChangeNoOffset)
{
    scene->GetToothMeasurement(12)->ClearPoints();
    Maxilla()->SetToothOffset(12, 2.0f, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    const Arches::ArchParameters before = Maxilla()->GetParameters();
    for (int target : {12, 7, 20, -1}) {
        SCOPED_TRACE(target);
        Maxilla()->Move(target, Vector(5, 0, 0), false);
        for (int slot = 0; slot < 16; ++slot)
            EXPECT_EQ(Maxilla()->GetParameters().toothOffsets[slot], before.toothOffsets[slot]);
        ExpectPointNear(Maxilla()->GetParameters().position, before.position, 0.0f);
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
