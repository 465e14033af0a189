// The gaps between neighbouring teeth of the set-up against CGAL: the smallest distance between
// two tooth meshes, the contacts of box teeth whose contact points sit on their facing sides,
// and stripping, which opens the gap between two teeth laid out on the arch curve or on the 3D
// arch by the amount.

#include "CgalMeshes.h"
#include "FiorelliArchFixture.h"
#include "SceneFixture.h"
#include "SetupBoxTeeth.h"

#include "tests/support/LogCapture.h"

#include "tovo/arches/ArchCurve.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Matrix;
using Math::Point;

using CgalPrimitive = CGAL::AABB_face_graph_triangle_primitive<CgalMesh>;
using CgalTree = CGAL::AABB_tree<CGAL::AABB_traits<CgalKernel, CgalPrimitive>>;

// CGAL's smallest distance between two closed meshes: 0 when they cross, else the least distance
// from the vertices and from points every 1/1024 along the edges of each to the other's surface.
double CgalMeshDistance(const CgalMesh& a, const CgalMesh& b)
{
    if (CGAL::Polygon_mesh_processing::do_intersect(a, b))
        return 0.0;
    double best = DBL_MAX;
    const auto towards = [&best](const CgalMesh& from, const CgalMesh& to) {
        CgalTree tree(faces(to).first, faces(to).second, to);
        tree.accelerate_distance_queries();
        for (CgalMesh::Edge_index e : edges(from)) {
            const CgalKernel::Point_3& p = from.point(source(e, from));
            const CgalKernel::Point_3& q = from.point(target(e, from));
            for (int k = 0; k <= 1024; ++k)
                best = std::min(best, tree.squared_distance(p + (q - p) * (k / 1024.0)));
        }
    };
    towards(a, b);
    towards(b, a);
    return std::sqrt(best);
}

// Teeth 12 and 13 (indices 1 and 2) as boxes of Width along x, 6 deep and 10 high, their contact
// points on the middle of their sides across x (point 0 on -x, point 1 on +x).
constexpr float Width = 7.0f;
constexpr int ToothTwelveId = 12 * 256;
constexpr int ToothThirteenId = 13 * 256;

class SetupGap : public SceneFixture {
protected:
    Geometry::GeometryObject* AddBoxTooth(int index, int id, bool contour = true)
    {
        return Tovo::Test::AddBoxTooth(*scene, index, id, Width, contour);
    }

    static Matrix Placed(float x, float y, float aboutZ, float aboutX = 0.0f)
    {
        Matrix m;
        m.Translate(x, y, 0.0f);
        m.RotateZ(aboutZ);
        m.RotateX(aboutX);
        return m;
    }

    double CgalGap(Geometry::GeometryObject* a, Geometry::GeometryObject* b)
    {
        return CgalMeshDistance(ToCgal(*a, a->GetWorldMatrix()), ToCgal(*b, b->GetWorldMatrix()));
    }
};

TEST_F(SetupGap, TheSmallestDistanceBetweenTwoTeethIsCgals)
{
    Geometry::GeometryObject* twelve = AddBoxTooth(1, ToothTwelveId);
    Geometry::GeometryObject* thirteen = AddBoxTooth(2, ToothThirteenId);
    struct Case {
        const char* name;
        Matrix b;
    } cases[] = {
        {"facing sides 1.25 apart", Placed(Width + 1.25f, 0.0f, 0.0f)},
        {"a corner towards a side", Placed(Width + 2.0f, 1.0f, 30.0f)},
        {"tilted both ways", Placed(Width + 3.0f, -2.0f, 35.0f, 40.0f)},
        {"beside each other", Placed(0.5f, 7.5f, 10.0f)},
        {"crossing", Placed(Width - 0.5f, 0.0f, 5.0f)},
    };
    const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
    const Matrix a = Placed(0.25f, -0.5f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twelve->GetParameters()->objectMatrix = a;
        thirteen->GetParameters()->objectMatrix = c.b;
        const double reference = CgalGap(twelve, thirteen);
        EXPECT_NEAR(setup.MeasureTeethGap(*scene, twelve, a, thirteen, c.b), reference, 1e-3);
    }
    // No gap without a contour, or for a mesh that is no tooth.
    EXPECT_EQ(setup.MeasureTeethGap(*scene, twelve, a, Mesh(ToothElevenId), Matrix()), FLT_MAX);
    EXPECT_EQ(setup.MeasureTeethGap(*scene, Mesh(MaxillaModelId), Matrix(), thirteen, a), FLT_MAX);
}

// Box teeth side by side along x: the contact of 12 and 13 is the distance between their facing
// sides, which CGAL measures between the meshes while they stay apart; crossing teeth give the
// depth of their overlap, negative.
TEST_F(SetupGap, ContactsOfFacingTeethAreTheirMeshDistance)
{
    Geometry::GeometryObject* twelve = AddBoxTooth(1, ToothTwelveId);
    Geometry::GeometryObject* thirteen = AddBoxTooth(2, ToothThirteenId);
    for (const float apart : {2.5f, 0.75f, 0.125f, -0.3f}) {
        SCOPED_TRACE(apart);
        twelve->GetParameters()->objectMatrix = Placed(-3.0f, 1.0f, 0.0f);
        thirteen->GetParameters()->objectMatrix = Placed(-3.0f + Width + apart, 1.0f, 0.0f);
        scene->GetParameters().virtualSetup.CalculateTeethDistances(*scene);
        const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
        ASSERT_EQ(setup.contactIndex.count({ToothTwelveId, ToothThirteenId}), 1u);
        const float contact = setup.contacts[static_cast<size_t>(setup.contactIndex.at({ToothTwelveId, ToothThirteenId}))].distance;
        const double mesh = CgalGap(twelve, thirteen);
        if (apart > 0.0f)
            EXPECT_NEAR(contact, mesh, 1e-4);
        else
            EXPECT_EQ(mesh, 0.0);
        EXPECT_NEAR(contact, apart, 1e-4);
    }
}

// The two contact points of a tooth picked the other way round: the contact is still measured
// between the facing sides.
TEST_F(SetupGap, AContactDoesNotDependOnTheOrderItsPointsWerePicked)
{
    Geometry::GeometryObject* twelve = AddBoxTooth(1, ToothTwelveId);
    Geometry::GeometryObject* thirteen = AddBoxTooth(2, ToothThirteenId);
    twelve->GetParameters()->objectMatrix = Placed(-3.0f, 1.0f, 0.0f);
    thirteen->GetParameters()->objectMatrix = Placed(-3.0f + Width + 0.75f, 1.0f, 0.0f);
    const auto swapContactPoints = [&](int index) {
        Brackets::BracketTooth* tooth = scene->GetToothAt(index);
        const Math::GeometryObjectPoint first = tooth->GetMeasurementPoint(0);
        tooth->SetMeasurementPoint(0, tooth->GetMeasurementPoint(1), true);
        tooth->SetMeasurementPoint(1, first, true);
    };
    for (const int swapped : {0, 1, 2, 1}) {
        SCOPED_TRACE(swapped);
        if (swapped)
            swapContactPoints(swapped);
        scene->GetParameters().virtualSetup.CalculateTeethDistances(*scene);
        const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
        ASSERT_EQ(setup.contactIndex.count({ToothTwelveId, ToothThirteenId}), 1u);
        EXPECT_NEAR(setup.contacts[static_cast<size_t>(setup.contactIndex.at({ToothTwelveId, ToothThirteenId}))].distance,
                    0.75f, 1e-4);
    }
}

class Stripping : public SetupGap {
protected:
    // Teeth 11 to 14 measured Width wide on the upper curve; 12 and 13 are box teeth laid out on
    // it by the copy from the arch.
    void SetUp() override
    {
        SceneFixture::SetUp();
        MeasureUpperTeethOnCurve(*scene, Width, MaxillaModelId);
        twelve = AddBoxTooth(1, ToothTwelveId);
        thirteen = AddBoxTooth(2, ToothThirteenId);
        scene->SetSetupFromArch();
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    Geometry::GeometryObject* twelve = nullptr;
    Geometry::GeometryObject* thirteen = nullptr;
};

// From 12 to 13 on the right side: 13 moves away, its gap on the curve growing in tenths until
// the teeth stand more than the amount apart (CGAL's distance), one undo step undone exactly.
TEST_F(Stripping, TheGapOpensByTheAmountAsOneUndoStep)
{
    Arches::ArchCurve* curve = scene->GetUpperArchCurve();
    ASSERT_LT(CgalGap(twelve, thirteen), 0.01);
    const Matrix twelveBefore = twelve->GetParameters()->objectMatrix;
    const Matrix thirteenBefore = thirteen->GetParameters()->objectMatrix;

    scene->StripTeethOnArch(1, 2, 0.5f);

    const double gap = CgalGap(twelve, thirteen);
    EXPECT_GT(gap, 0.5);
    EXPECT_LT(gap, 0.65);
    EXPECT_GT(curve->GetToothAdjustment(2), 0.45f);
    EXPECT_EQ(curve->GetToothAdjustment(1), 0.0f);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(twelve->GetParameters()->objectMatrix.m[k], twelveBefore.m[k], 1e-5) << "element " << k;

    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(curve->GetToothAdjustment(2), 0.0f);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(thirteen->GetParameters()->objectMatrix.m[k], thirteenBefore.m[k]) << "element " << k;
}

// A pair that already stands farther apart than the amount, with the moving tooth's gap at 0,
// only starts that gap again at 0: 13's 2 mm gap goes, 13 comes back to 12.
TEST_F(Stripping, APairAlreadyApartOnlyResetsTheGap)
{
    Arches::ArchCurve* curve = scene->GetUpperArchCurve();
    curve->SetToothAdjustment(2, 2.0f, nullptr);
    scene->SetSetupFromArch();
    History::HistoryManager::GetInstance()->ClearHistory();
    // Boxes on a bent curve: the gap between their inner corners is less than the one on the curve.
    EXPECT_GT(CgalGap(twelve, thirteen), 0.25);

    scene->StripTeethOnArch(1, 2, -1.0f);

    EXPECT_EQ(curve->GetToothAdjustment(2), 0.0f);
    EXPECT_LT(CgalGap(twelve, thirteen), 0.01);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(curve->GetToothAdjustment(2), 2.0f);
}

// Stripping a contact strips from its first tooth to its second; a tooth where no contact
// starts strips nothing.
TEST_F(Stripping, AContactIsStrippedFromItsFirstTooth)
{
    const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
    ASSERT_EQ(setup.contactIndex.count({ToothTwelveId, ToothThirteenId}), 1u);
    EXPECT_FALSE(setup.StripContact(*scene, ToothThirteenId, 0.5f));
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());

    EXPECT_TRUE(setup.StripContact(*scene, ToothTwelveId, 0.75f));
    EXPECT_GT(CgalGap(twelve, thirteen), 0.75);
    EXPECT_EQ(UndoAllSteps(), 1);
}

// A tooth index beyond the teeth, or one that only finds its jaw's model, writes its log line and
// strips nothing, on the arch curve and on the 3D arch alike.
TEST_F(Stripping, MissingTeethOnlyLog)
{
    const struct {
        int from, to;
        const char* line;
    } cases[] = {
        {1, 40, "Stripping: from or to object not found"},
        {1, 5, "Stripping: from or to object are not tooth"},
    };
    MakeCompleteFiorelliArch(scene->GetFiorelliArch());
    for (const bool on3DArch : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.line) + (on3DArch ? " on the 3D arch" : " on the arch curve"));
            LogCapture log;
            if (on3DArch)
                scene->StripTeethOn3DArch(c.from, c.to, 0.5f);
            else
                scene->StripTeethOnArch(c.from, c.to, 0.5f);
            ASSERT_EQ(log.Lines().size(), 1);
            EXPECT_EQ(log.Lines()[0].trimmed(), QString::fromLatin1(c.line));
            EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
            EXPECT_EQ(scene->GetFiorelliArch().GetToothOffset(12), 0.0f);
            EXPECT_EQ(scene->GetFiorelliArch().GetToothOffset(13), 0.0f);
        }
    }
}

// Teeth 12 to 14 and 22, 23 as boxes as long as the teeth of the complete 3D arch (3 mm), laid
// out on that arch by the copy from it; tooth 11 is a mesh without a bracket tooth.
class StrippingOn3DArch : public SetupGap {
protected:
    static constexpr float ToothLength = 3.0f;
    // (tooth index, tooth code)
    static constexpr std::array<std::pair<int, int>, 5> Teeth = {{{1, 12}, {2, 13}, {3, 14}, {9, 22}, {10, 23}}};

    void SetUp() override
    {
        SceneFixture::SetUp();
        for (const auto& [index, code] : Teeth)
            teeth[code] = Tovo::Test::AddBoxTooth(*scene, index, code * 256, ToothLength);
        MakeCompleteFiorelliArch(scene->GetFiorelliArch());
        scene->SetSetupFrom3DArch();
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    std::map<int, Geometry::GeometryObject*> teeth;
};

// Stripping a contact while the 3D arch is complete goes along that arch: the space before the
// tooth farther from the middle grows there (the arch curve keeps its values) until CGAL measures
// the two meshes more than the amount apart; the teeth nearer the middle and those of the other
// side keep their place, and one undo step puts the arch's values and every mesh back exactly.
TEST_F(StrippingOn3DArch, TheGapOpensByTheAmountAndTheOtherSideStays)
{
    const struct {
        const char* name;
        int first, second, moving;
        std::vector<int> staying;
    } cases[] = {
        {"12 to 13 on the right", 12, 13, 13, {12, 22, 23}},
        {"23 to 22 on the left", 23, 22, 23, {12, 13, 14, 22}},
    };
    const Arches::FiorelliArch& arch = scene->GetFiorelliArch();
    const Arches::ArchCurve& curve = *scene->GetUpperArchCurve();
    ASSERT_TRUE(arch.IsComplete());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, Matrix> before;
        for (const auto& [code, mesh] : teeth)
            before[code] = mesh->GetParameters()->objectMatrix;
        const Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
        ASSERT_EQ(setup.contactIndex.count({c.first * 256, c.second * 256}), 1u);

        EXPECT_TRUE(setup.StripContact(*scene, c.first * 256, 0.5f));

        const double gap = CgalGap(teeth[c.first], teeth[c.second]);
        EXPECT_GT(gap, 0.5);
        EXPECT_LT(gap, 0.65);
        EXPECT_GT(arch.GetToothOffset(c.moving), 0.45f);
        for (const auto& [index, code] : Teeth) {
            if (code != c.moving) {
                EXPECT_EQ(arch.GetToothOffset(code), 0.0f) << code;
            }
            EXPECT_EQ(curve.GetToothAdjustment(index), 0.0f) << code;
        }
        for (const int code : c.staying)
            for (int k = 0; k < 16; ++k)
                EXPECT_NEAR(teeth[code]->GetParameters()->objectMatrix.m[k], before[code].m[k], 1e-5)
                    << "tooth " << code << " element " << k;

        EXPECT_EQ(UndoAllSteps(), 1);
        EXPECT_EQ(arch.GetToothOffset(c.moving), 0.0f);
        for (const auto& [code, mesh] : teeth)
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(mesh->GetParameters()->objectMatrix.m[k], before[code].m[k])
                    << "tooth " << code << " element " << k;
    }
}

// A copy from the 3D arch after a stripping, undone, leaves the teeth where the stripping put them.
TEST_F(StrippingOn3DArch, UndoingACopyAfterAStrippingGivesTheStrippedTeethBack)
{
    EXPECT_TRUE(scene->GetParameters().virtualSetup.StripContact(*scene, 12 * 256, 0.5f));
    std::map<int, Matrix> stripped;
    for (const auto& [code, mesh] : teeth)
        stripped[code] = mesh->GetParameters()->objectMatrix;
    History::HistoryManager::GetInstance()->ClearHistory();

    scene->SetSetupFrom3DArch();
    EXPECT_LT(CgalGap(teeth[12], teeth[13]), 0.5);
    EXPECT_EQ(UndoAllSteps(), 1);

    for (const auto& [code, mesh] : teeth)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(mesh->GetParameters()->objectMatrix.m[k], stripped[code].m[k]) << "tooth " << code << " element " << k;
}

} // namespace
} // namespace Tovo::Test
