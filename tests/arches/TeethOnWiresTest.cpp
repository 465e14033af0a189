// The bracketed teeth laid out along the jaw arches' wires (against an independent numpy walk by
// arc length): distances from the widths, the wire angle, teeth without a measurement, stored
// distances, a jaw without a form, reset positions, and neighbours pushed apart until their
// meshes no longer collide, as one undo step.

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/brackets/HistoryCommandBracketSettings.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/Measurement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Point;
using Math::Vector;

// What the numpy walk expects of one tooth.
struct WirePlace {
    Point point;
    float angle = 0.0f;
    bool keepsDistance = true;
    float distance = 0.0f;
};

// One tooth of a test: its mesh is a box of this extent along its contact line.
struct WireTooth {
    int index;
    bool measured;
    float width;
    float stored;
    float length;
    bool ownMesh = true;
};

std::vector<std::vector<WireTooth>> ThinPlates();

class TeethOnWires : public SceneFixture {
protected:
    // The thin plates of ThinPlates as upper teeth, on a nearly straight upper wire.
    std::vector<std::vector<WireTooth>> AddThinPlates()
    {
        GiveForm(scene->GetMaxillaArch(), {Point(-50, 2, 0), Point(0, 0, 0), Point(50, 2, 0)});
        const std::vector<std::vector<WireTooth>> sides = ThinPlates();
        for (const std::vector<WireTooth>& side : sides)
            for (const WireTooth& wt : side)
                AddTooth(wt);
        return sides;
    }
    // Gives the arch of the jaw a form of these points (arch space), the current one.
    static void GiveForm(Arches::Arch* arch, const std::vector<Point>& points)
    {
        auto form = std::make_unique<Arches::ArchForm>();
        form->points = points;
        arch->GetParameters().form = form.get();
        arch->GetForms().push_back(std::move(form));
    }

    // A bracketed tooth with a box mesh: length along its contact line (object x), a cross
    // section of half size half, centred away from the origin so that the placement has to use the
    // contact points; its width measured when asked, its stored distance to the previous tooth.
    Brackets::BracketTooth* AddTooth(const WireTooth& wt)
    {
        const int id = Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(wt.index));
        // Neighbours never share a cross section, so that their faces cross where they overlap.
        const float half = 4.0f + 0.5f * static_cast<float>(wt.index % 3);
        const Point centre(3.0f * static_cast<float>(wt.index), 7.0f, -2.0f);
        if (wt.ownMesh) {
            Geometry::GeometryObject* object = scene->GetGeometryObject(id);
            if (!object)
                object = scene->AddGeometryObject(id, L"Tooth");
            MakeBox(object, centre, Vector(wt.length * 0.5f, half, half));
        }
        auto* tooth = new Brackets::BracketTooth(scene.get(), wt.index);
        scene->GetBracketTeeth()[wt.index] = tooth;
        tooth->GetSettings().bracketUsed = true;
        tooth->GetSettings().distanceToPrevious = wt.stored;
        const int jawModel = wt.index < 16 ? MaxillaModelId : MandibleModelId;
        tooth->SetMeasurementPoint(0, Math::GeometryObjectPoint(centre + Vector(-1.0f, 0, 0), id, 0), true);
        tooth->SetMeasurementPoint(1, Math::GeometryObjectPoint(centre + Vector(1.0f, 0, 0), id, 0), true);
        if (wt.measured) {
            Measurements::Measurement* measurement = scene->GetToothMeasurement(wt.index);
            measurement->SetPoint(0, Math::GeometryObjectPoint(Point(1, 2, 3), jawModel, 0));
            measurement->SetPoint(1, Math::GeometryObjectPoint(Point(1 + wt.width, 2, 3), jawModel, 0));
        }
        return tooth;
    }

    // Gives object an axis-aligned box around centre, faces turned inwards.
    static void MakeBox(Geometry::GeometryObject* object, const Point& centre, const Vector& half)
    {
        object->CreateVertices(8);
        object->CreateFaces(12);
        Geometry::Vertex* v = object->GetVertices();
        for (int i = 0; i < 8; ++i)
            v[i].position = centre + Vector(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                            i & 4 ? half.z : -half.z);
        const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        Geometry::Face* f = object->GetFaces();
        for (int q = 0; q < 6; ++q) {
            const int* c = quads[q];
            for (int t = 0; t < 2; ++t) {
                int a = c[0], b = c[1 + t], d = c[2 + t];
                const Vector normal = (v[b].position - v[a].position).Cross(v[d].position - v[a].position);
                const Point faceCentre = v[a].position + ((v[b].position - v[a].position) + (v[d].position - v[a].position)) * (1.0f / 3.0f);
                if (normal.Dot(faceCentre - centre) > 0.0f)
                    std::swap(b, d);
                f[2 * q + t] = Geometry::Face(a, b, d);
            }
        }
        object->RecalculateGeometry();
    }

    // The numpy layout of one jaw.
    std::map<int, WirePlace> Numpy(const Arches::Arch& arch, bool firstForward, bool check, bool reset,
                                  const std::vector<std::vector<WireTooth>>& sides)
    {
        QJsonObject input;
        QJsonArray form;
        for (const Point& p : arch.GetParameters().form->points)
            form.append(QJsonArray{p.x, p.y, p.z});
        input["form"] = form;
        const Point& s = arch.GetParameters().scale;
        input["scale"] = QJsonArray{s.x, s.y, s.z};
        input["middle"] = arch.GetParameters().middlePointOffset;
        input["firstForward"] = firstForward;
        input["check"] = check;
        input["reset"] = reset;
        QJsonArray sideList;
        for (const std::vector<WireTooth>& side : sides) {
            QJsonArray teeth;
            for (const WireTooth& t : side)
                teeth.append(QJsonObject{{"index", t.index},
                                         {"width", t.measured ? QJsonValue(t.width) : QJsonValue()},
                                         {"distance", t.stored},
                                         {"length", t.length}});
            sideList.append(teeth);
        }
        input["sides"] = sideList;
        QProcess python;
        python.start(SystemPython(), {SourceDir() + QStringLiteral("/tests/arches/teeth_on_wires.py")});
        EXPECT_TRUE(python.waitForStarted());
        python.write(QJsonDocument(input).toJson());
        python.closeWriteChannel();
        EXPECT_TRUE(python.waitForFinished(300000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        std::map<int, WirePlace> expected;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f.size() != 6)
                continue;
            WirePlace& e = expected[f[0].toInt()];
            e.point = Point(f[1].toFloat(), f[2].toFloat(), f[3].toFloat());
            e.angle = f[4].toFloat();
            e.keepsDistance = f[5] == "keep";
            e.distance = e.keepsDistance ? 0.0f : f[5].toFloat();
        }
        return expected;
    }

    // Every tooth of the sides placed as expected; those that numpy does not place untouched.
    void ExpectPlaced(const std::map<int, WirePlace>& expected, const std::vector<std::vector<WireTooth>>& sides,
                      float distanceTolerance = 1e-4f)
    {
        for (const std::vector<WireTooth>& side : sides)
            for (const WireTooth& wt : side) {
                SCOPED_TRACE(wt.index);
                const Brackets::BracketSettings& s = scene->GetTooth(wt.index)->GetSettings();
                const auto found = expected.find(wt.index);
                if (found == expected.end()) {
                    ExpectPointNear(s.wirePoint.point, Point(), 0.0f);
                    EXPECT_EQ(s.distanceToPrevious, wt.stored);
                    continue;
                }
                ExpectPointNear(s.wirePoint.point, found->second.point, 1e-3f);
                // Near a bend a point within rounding of a sample boundary counts one sample of
                // the neighbour's direction more or less: a sixtieth of the bend (under 0.1 here).
                EXPECT_NEAR(s.wireValue, found->second.angle, 0.1f);
                EXPECT_NEAR(s.distanceToPrevious, found->second.keepsDistance ? wt.stored : found->second.distance,
                            distanceTolerance);
            }
    }
};

TEST_F(TeethOnWires, BentWireLaysOutTheTeethFromTheMiddleAsNumpyDoesAndOnlyItsFormAndScaleCount)
{
    // A parabolic upper form, scaled, with its middle shifted; the arch's position and rotation
    // must not move the wire.
    std::vector<Point> form;
    for (int i = -8; i <= 8; ++i) {
        const float x = 5.0f * static_cast<float>(i);
        form.emplace_back(x + 0.3f, 0.02f * x * x, 0.1f * static_cast<float>(i));
    }
    Arches::Arch* arch = scene->GetMaxillaArch();
    GiveForm(arch, form);
    Arches::ArchParameters& p = arch->GetParameters();
    p.scale = Point(1.2f, 0.9f, 1.0f);
    p.middlePointOffset = 2.5f;
    p.position = Point(4, -30, 7);
    p.rotation = Point(20, 0, 35);
    // 11..15 on the first side (13 without a measurement, 14 with a stored distance, 15 without a
    // mesh, 16 without a bracket), 21..25 on the second (22 without a measurement, 24 stored).
    const std::vector<std::vector<WireTooth>> sides = {
        {{0, true, 8.5f, -1, 4}, {1, true, 7.0f, -1, 4}, {2, false, 0, -1, 4}, {3, true, 7.25f, 6.5f, 4},
         {4, true, 6.75f, -1, 4, false}, {5, true, 9.5f, -1, 4}, {6, true, 9.75f, -1, 4}},
        {{8, true, 8.25f, -1, 4}, {9, false, 0, -1, 4}, {10, true, 7.75f, -1, 4}, {11, true, 7.5f, 5.5f, 4},
         {12, true, 6.5f, -1, 4}, {13, true, 10.0f, -1, 4}, {14, true, 10.5f, -1, 4}}};
    for (const std::vector<WireTooth>& side : sides)
        for (const WireTooth& wt : side)
            AddTooth(wt);
    // Tooth 16 keeps no bracket and tooth 15 has no mesh of its own: neither takes part.
    scene->GetTooth(5)->GetSettings().bracketUsed = false;
    // The lower jaw has no form: its tooth stays where it was.
    AddTooth({16, true, 6.0f, -1, 4});

    EXPECT_TRUE(scene->UpdateTeethOnWires(false, 0, nullptr));

    std::vector<std::vector<WireTooth>> taking = sides;
    for (std::vector<WireTooth>& side : taking)
        side.erase(std::remove_if(side.begin(), side.end(), [](const WireTooth& t) { return t.index == 4 || t.index == 5; }),
                   side.end());
    const std::map<int, WirePlace> expected = Numpy(*arch, false, false, false, taking);
    ASSERT_GE(expected.size(), 10u) << "the wire holds most of the teeth";
    ASSERT_LT(expected.size(), 12u) << "the wire runs out before the last molars";
    ExpectPlaced(expected, taking);
    for (int untouched : {4, 5, 16}) {
        SCOPED_TRACE(untouched);
        ExpectPointNear(scene->GetTooth(untouched)->GetSettings().wirePoint.point, Point(), 0.0f);
    }
    // Without collision checks nothing is recorded.
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());

    // Two upper central incisors of width 8 on their own: 5.6 from the middle towards the
    // wire's first point, the second 11.2 from the first towards its last point.
    for (int index : {0, 8})
        scene->GetTooth(index)->GetSettings().distanceToPrevious = -1;
    for (int index : {1, 2, 3, 9, 10, 11, 12, 13, 14})
        scene->GetTooth(index)->GetSettings().bracketUsed = false;
    for (int index : {0, 8}) {
        Measurements::Measurement* m = scene->GetToothMeasurement(index);
        m->SetPoint(1, Math::GeometryObjectPoint(Point(9, 2, 3), MaxillaModelId, 0));
    }
    p.middlePointOffset = 0.0f;
    p.scale = Point(1, 1, 1);
    GiveForm(arch, {Point(-40, 0, 0), Point(0, 0, 0), Point(40, 0, 0)});
    scene->UpdateTeethOnWires(false, 0, nullptr);
    ExpectPointNear(scene->GetTooth(0)->GetSettings().wirePoint.point, Point(-5.6f, 0, 0), 1e-4f);
    ExpectPointNear(scene->GetTooth(8)->GetSettings().wirePoint.point, Point(5.6f, 0, 0), 1e-4f);
    EXPECT_NEAR(scene->GetTooth(8)->GetSettings().distanceToPrevious, 11.2f, 1e-5f);
    EXPECT_NEAR(scene->GetTooth(0)->GetSettings().wireValue, 270.0f, 1e-3f);
}

TEST_F(TeethOnWires, CollidingNeighboursArePushedApartInCoarseThenFineStepsAsOneUndoStep)
{
    // A straight lower wire along x; the boxes reach 9.91 along it, the widths give 8.4 between
    // neighbours, so every neighbour collides at first. The lower jaw's first side walks towards
    // the wire's last point.
    Arches::Arch* arch = scene->GetMandibleArch();
    GiveForm(arch, {Point(-80, 0, 0), Point(-30, 0, 0), Point(-5, 0, 0), Point(20, 0, 0), Point(80, 0, 0)});
    const std::vector<std::vector<WireTooth>> sides = {
        {{16, true, 6.0f, -1, 9.91f}, {17, true, 6.0f, 3.0f, 9.91f}, {18, true, 6.0f, -1, 3.0f}},
        {{24, true, 6.0f, -1, 9.91f}, {25, false, 0, -1, 9.91f}}};
    for (const std::vector<WireTooth>& side : sides)
        for (const WireTooth& wt : side)
            AddTooth(wt);

    EXPECT_TRUE(scene->UpdateTeethOnWires(true, 0, nullptr));
    const std::map<int, WirePlace> expected = Numpy(*arch, true, true, false, sides);
    ASSERT_EQ(expected.size(), 5u);
    ExpectPlaced(expected, sides, 1e-3f);
    // The neighbours of 9.91 end just free of each other after the fine steps.
    const float gap = scene->GetTooth(17)->GetSettings().wirePoint.point.x -
                      scene->GetTooth(16)->GetSettings().wirePoint.point.x;
    EXPECT_GT(gap, 9.91f);
    EXPECT_LT(gap, 9.91f + 0.025f + 1e-3f);

    // The whole run is one undo step that puts every distance and wire point back.
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo());
    for (const std::vector<WireTooth>& side : sides)
        for (const WireTooth& wt : side) {
            SCOPED_TRACE(wt.index);
            EXPECT_EQ(scene->GetTooth(wt.index)->GetSettings().distanceToPrevious, wt.stored);
            ExpectPointNear(scene->GetTooth(wt.index)->GetSettings().wirePoint.point, Point(), 0.0f);
        }
}

// Upper teeth as thin plates that never touch, each with its own stored distance.
std::vector<std::vector<WireTooth>> ThinPlates()
{
    return {{{0, true, 8.0f, 2.5f, 0.1f}, {1, true, 7.0f, 9.0f, 0.1f}, {2, true, 6.0f, -1, 0.1f}},
            {{8, true, 8.0f, 12.0f, 0.1f}, {9, false, 0, 4.0f, 0.1f}}};
}

TEST_F(TeethOnWires, ResetPositionsRecomputeTheDistancesAndPlaceEachToothAtThreeTenthsOfIt)
{
    // Thin plates that never touch; every stored distance is replaced and each tooth stands at
    // 0.3 of it; the first tooth keeps its own.
    Arches::Arch* arch = scene->GetMaxillaArch();
    const std::vector<std::vector<WireTooth>> sides = AddThinPlates();
    EXPECT_TRUE(scene->UpdateTeethOnWires(true, 1, nullptr));
    const std::map<int, WirePlace> expected = Numpy(*arch, false, true, true, sides);
    ASSERT_EQ(expected.size(), 5u);
    ExpectPlaced(expected, sides);
    // The first tooth's distance came from its settings: it hands on no width to the second.
    EXPECT_NEAR(scene->GetTooth(1)->GetSettings().distanceToPrevious, 0.7f * 7.0f, 1e-5f);
}

TEST_F(TeethOnWires, TheSwitchPutsTheTeethOnTheWiresWithResetPositionsInOneUndoStepWithTheView)
{
    // The same plates as above, put on the wires by the scene's switch instead.
    Arches::Arch* arch = scene->GetMaxillaArch();
    const std::vector<std::vector<WireTooth>> sides = AddThinPlates();
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    history->ClearHistory();
    scene->SetTeethOnWires(true, nullptr);
    EXPECT_TRUE(scene->GetParameters().teethOnWiresShown);
    ExpectPlaced(Numpy(*arch, false, true, true, sides), sides);

    // One step takes the view and every placement back.
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(scene->GetParameters().teethOnWiresShown);
    for (int index : {0, 1, 2, 8})
        ExpectPointNear(scene->GetTooth(index)->GetSettings().wirePoint.point, Point(), 0.0f);
    history->Redo();
    EXPECT_TRUE(scene->GetParameters().teethOnWiresShown);

    // Switched off: one more step, the view off.
    scene->SetTeethOnWires(false, nullptr);
    EXPECT_FALSE(scene->GetParameters().teethOnWiresShown);
    history->Undo();
    EXPECT_TRUE(scene->GetParameters().teethOnWiresShown);
}

// A change of one tooth's bracket settings moves the teeth after it on the wire; undo and redo of
// that change lay every tooth out again by the settings they bring back.
TEST_F(TeethOnWires, UndoAndRedoOfABracketSettingsChangePutTheTeethBackOnTheirWires)
{
    Arches::Arch* arch = scene->GetMaxillaArch();
    const std::vector<std::vector<WireTooth>> sides = AddThinPlates();
    scene->GetParameters().teethOnWiresShown = true;
    scene->UpdateTeethOnWires(false, 0, nullptr);
    const std::map<int, WirePlace> onWires = Numpy(*arch, false, false, false, sides);
    ExpectPlaced(onWires, sides);
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    history->ClearHistory();

    // Tooth 12 three millimetres farther from tooth 11, recorded for tooth 12 alone: tooth 13
    // follows it along the straight half of the wire.
    Brackets::BracketTooth* second = scene->GetTooth(1);
    const Point thirdBefore = scene->GetTooth(2)->GetSettings().wirePoint.point;
    const float distanceBefore = second->GetSettings().distanceToPrevious;
    auto* set = new History::HistorySet();
    set->AddCommand(new History::Brackets::HistoryCommandBracketSettings(set, second));
    second->GetSettings().distanceToPrevious += 3.0f;
    scene->UpdateTeethOnWires(false, 0, nullptr);
    history->PushSet(set);
    const Point thirdMoved = scene->GetTooth(2)->GetSettings().wirePoint.point;
    EXPECT_NEAR((thirdMoved - thirdBefore).Length(), 3.0f, 1e-3f);

    history->Undo();
    ExpectPlaced(onWires, sides);
    history->Redo();
    EXPECT_NEAR(second->GetSettings().distanceToPrevious, distanceBefore + 3.0f, 1e-4f);
    ExpectPointNear(scene->GetTooth(2)->GetSettings().wirePoint.point, thirdMoved, 1e-4f);
}

} // namespace
} // namespace Tovo::Test
