// Both arches clipped at the first molars: each arch keeps the length between the mesial sides
// of its jaw's two first molars, worked out by hand on a straight form.

#include "tests/geometry/SceneFixture.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

// Tooth indices of 35, 36, 45 and 46.
constexpr int Lower35 = 20, Lower36 = 21, Lower45 = 28, Lower46 = 29;

class GeometryArchClipping : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The lower arch's form runs straight from (-30, 0) to (30, 0) in the mandible's space;
        // the right teeth lie towards its start.
        Arches::Arch& lower = *scene->GetMandibleArch();
        lower.GetForms()[0]->points = {Point(-30, 0, 0), Point(0, 0, 0), Point(30, 0, 0)};
        ASSERT_TRUE(lower.SelectForm(0));
        lower.SetPosition(Point(0, 0, 0), false);
        // The molars' mesial points are 18 and 17 from the middle: on the right reference point 1
        // (nearer to 45), on the left reference point 0 (nearer to 35).
        AddTooth(Lower45, {Point(-15, 0, 0), Point(-12, 0, 0)});
        AddTooth(Lower46, {Point(-25, 1, 0), Point(-18, 1, 0)});
        AddTooth(Lower35, {Point(14, 0, 0), Point(11, 0, 0)});
        AddTooth(Lower36, {Point(17, -1, 0), Point(26, -1, 0)});
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    // A bracket tooth without a mesh of its own (it lies on the mandible model) and its reference
    // points 0 and 1.
    void AddTooth(int index, const std::pair<Point, Point>& points)
    {
        auto* tooth = new Brackets::BracketTooth(scene.get(), index);
        tooth->SetReferencePoint(0, GeometryObjectPoint(points.first, MandibleModelId));
        tooth->SetReferencePoint(1, GeometryObjectPoint(points.second, MandibleModelId));
        scene->GetBracketTeeth()[index] = tooth;
    }

    const Arches::ArchParameters& Lower() const { return scene->GetMandibleArch()->GetParameters(); }
};

// From the start at -30 to the right mesial point at -18: 12; from the end at 30 to the left one
// at 17: 13. The upper arch, without its teeth, keeps its clippings, and nothing is recorded.
TEST_F(GeometryArchClipping, EachArchIsClippedAtTheMesialSidesOfItsFirstMolars)
{
    scene->GetMaxillaArch()->SetBeginClipping(2.0f, false);
    scene->CalculateArchWidthPoints();
    EXPECT_NEAR(Lower().beginClipping, 12.0f, 1e-4f);
    EXPECT_NEAR(Lower().endClipping, 13.0f, 1e-4f);
    // The form keeps the left molar's pair, its mesial point first.
    const std::vector<Point>& kept = Lower().form->clippingPoints;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(kept[0].Distance(Point(17, -1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(kept[1].Distance(Point(26, -1, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(scene->GetMaxillaArch()->GetParameters().beginClipping, 2.0f);
    EXPECT_EQ(scene->GetMaxillaArch()->GetParameters().endClipping, 0.0f);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// The mandible moved and turned in the scene carries its teeth and its arch alike: the clippings
// stay those of the jaw's own space.
TEST_F(GeometryArchClipping, AMovedJawKeepsTheClippingsOfItsOwnSpace)
{
    Math::Matrix moved;
    moved.SetIdentity();
    moved.Translate(5.0f, 7.0f, 2.0f);
    moved.RotateZ(30.0f);
    Mesh(MandibleModelId)->GetParameters()->objectMatrix = moved;
    scene->CalculateArchWidthPoints();
    EXPECT_NEAR(Lower().beginClipping, 12.0f, 1e-4f);
    EXPECT_NEAR(Lower().endClipping, 13.0f, 1e-4f);
}

// Without one of the four teeth the arch keeps both clippings.
TEST_F(GeometryArchClipping, AMissingPremolarLeavesBothClippings)
{
    delete scene->GetBracketTeeth()[Lower45];
    scene->GetBracketTeeth().erase(Lower45);
    scene->GetMandibleArch()->SetEndClipping(4.0f, false);
    scene->CalculateArchWidthPoints();
    EXPECT_EQ(Lower().beginClipping, 0.0f);
    EXPECT_EQ(Lower().endClipping, 4.0f);
}

} // namespace
} // namespace Tovo::Test
