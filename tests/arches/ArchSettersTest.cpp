// The arch forms every arch offers and the user's edits of an arch: each records one undo step
// when it should (none for a value already held), stores the value and tells the scene; a chosen
// form makes the arch hit-test along it.

#include "tests/geometry/SceneFixture.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Matrix.h"

#include <gtest/gtest.h>

#include <functional>

namespace Tovo::Test {
namespace {

using Arches::Arch;
using Arches::ArchParameters;
using History::HistoryManager;
using Math::Matrix;
using Math::Point;

class ArchSetters : public SceneFixture {
protected:
    Arch& Lower() { return *scene->GetMandibleArch(); }
    // The undo steps in the history.
    static int Steps()
    {
        int steps = 0;
        for (; HistoryManager::GetInstance()->CanUndo(); ++steps)
            HistoryManager::GetInstance()->Undo();
        for (int i = 0; i < steps; ++i)
            HistoryManager::GetInstance()->Redo();
        return steps;
    }
};

TEST_F(ArchSetters, EveryArchOffersTheStandardFormsAndUsesNoneAtFirst)
{
    for (const Arch* arch : {static_cast<const Arch*>(scene->GetMaxillaArch()),
                             static_cast<const Arch*>(scene->GetMandibleArch())}) {
        ASSERT_EQ(arch->GetForms().size(), 5u);
        EXPECT_EQ(arch->GetParameters().form, nullptr);
        EXPECT_EQ(arch->GetFormIndex(), -1);
        EXPECT_EQ(arch->GetCurveLength(), 0.0f);
        int id = 0;
        for (const auto& form : arch->GetForms()) {
            EXPECT_EQ(form->id, ++id);
            ASSERT_EQ(form->points.size(), 41u);
            // Symmetric about the midline, deepest at the front.
            EXPECT_FLOAT_EQ(form->points.front().x, -form->points.back().x);
            EXPECT_NEAR(form->points.front().y, form->points.back().y, 1e-4f);
            EXPECT_GT(form->points[20].y, form->points.front().y + 10.0f);
        }
    }
    EXPECT_EQ(Lower().GetForms()[1]->name, L"Catenary");
}

TEST_F(ArchSetters, TheArchMatrixPlacesTheScaledFormPoints)
{
    ArchParameters& p = Lower().GetParameters();
    p.position = Point(10.0f, -4.0f, 2.0f);
    p.rotation = Point(0.0f, 0.0f, 90.0f);
    p.scale = Point(2.0f, 3.0f, 0.5f);
    // (1, 1, 4) scaled is (2, 3, 2); turned a quarter about z, (-3, 2, 2); moved, (7, -2, 4).
    const Point scaled = Point(1.0f, 1.0f, 4.0f).Transform(Lower().GetScaleMatrix());
    EXPECT_FLOAT_EQ(scaled.x, 2.0f);
    EXPECT_FLOAT_EQ(scaled.y, 3.0f);
    EXPECT_FLOAT_EQ(scaled.z, 2.0f);
    const Point placed = Point(1.0f, 1.0f, 4.0f).Transform(Lower().GetMatrix());
    EXPECT_NEAR(placed.x, 7.0f, 1e-5f);
    EXPECT_NEAR(placed.y, -2.0f, 1e-5f);
    EXPECT_NEAR(placed.z, 4.0f, 1e-5f);
}

TEST_F(ArchSetters, EditsRecordOneStepEachAndTellTheScene)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool(const ArchParameters&)> changed;
        int steps;
    };
    const Case cases[] = {
        {"form", [&] { Lower().SetArchForm(3, nullptr); }, [](const ArchParameters& p) { return p.form && p.form->id == 3; }, 1},
        {"unknown form", [&] { Lower().SetArchForm(77, nullptr); }, [](const ArchParameters& p) { return p.form && p.form->id == 3; }, 0},
        {"lock", [&] { Lower().SetLocked(true); }, [](const ArchParameters& p) { return p.locked; }, 1},
        {"lock held", [&] { Lower().SetLocked(true); }, [](const ArchParameters& p) { return p.locked; }, 0},
        {"bolton", [&] { Lower().SetShowBolton(true); }, [](const ArchParameters& p) { return p.showBolton; }, 1},
        {"display held", [&] { Lower().SetBoltonDisplay(0); }, [](const ArchParameters& p) { return p.boltonMode == 0; }, 0},
        {"display", [&] { Lower().SetBoltonDisplay(2); }, [](const ArchParameters& p) { return p.boltonMode == 2; }, 1},
        {"clipping", [&] { Lower().SetBeginClipping(3.5f, true); }, [](const ArchParameters& p) { return p.beginClipping == 3.5f; }, 1},
        {"clipping unrecorded", [&] { Lower().SetEndClipping(2.0f, false); }, [](const ArchParameters& p) { return p.endClipping == 2.0f; }, 0},
        {"middle", [&] { Lower().SetMiddlePointOffset(-1.5f, true); }, [](const ArchParameters& p) { return p.middlePointOffset == -1.5f; }, 1},
        {"position", [&] { Lower().SetPosition(Point(5, 6, 7), true); }, [](const ArchParameters& p) { return p.position == Point(5, 6, 7); }, 1},
        {"rotation", [&] { Lower().SetRotation(Point(0, 0, 20), true); }, [](const ArchParameters& p) { return p.rotation == Point(0, 0, 20); }, 1},
        {"scale unrecorded", [&] { Lower().SetScale(Point(2, 1, 1), false); }, [](const ArchParameters& p) { return p.scale == Point(2, 1, 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        const ArchParameters before = Lower().GetParameters();
        recorder.calls.clear();
        c.edit();
        EXPECT_TRUE(c.changed(Lower().GetParameters()));
        EXPECT_EQ(Steps(), c.steps);
        const bool told = !recorder.calls.empty();
        EXPECT_EQ(told, c.steps > 0 || std::string(c.name).find("unrecorded") != std::string::npos);
        if (c.steps == 1) {
            // The step restores the whole block.
            HistoryManager::GetInstance()->Undo();
            EXPECT_EQ(Lower().GetParameters().form, before.form);
            EXPECT_EQ(Lower().GetParameters().position, before.position);
            EXPECT_EQ(Lower().GetParameters().locked, before.locked);
            HistoryManager::GetInstance()->Redo();
        }
    }
    // The scale counts in the length of the form: twice as wide, longer.
    const float wide = Lower().GetCurveLength();
    Lower().SetScale(Point(1, 1, 1), false);
    EXPECT_GT(wide, Lower().GetCurveLength() * 1.3f);
}

TEST_F(ArchSetters, ASetCollectsTheFormStepWithoutTellingTheScene)
{
    History::HistorySet set;
    recorder.calls.clear();
    Lower().SetArchForm(2, &set);
    EXPECT_EQ(Lower().GetParameters().form->id, 2);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(ArchSetters, AChosenFormHitTestsAlongItsPlacedPoints)
{
    Matrix view;
    view.Scale(0.01, 0.01, 0.01);
    EXPECT_EQ(Lower().HitTest(0.0f, 0.0f, view), -1) << "no form";
    Lower().SetArchForm(1, nullptr);
    Lower().SetPosition(Point(3, -20, 0), false);
    Matrix placed = view;
    placed.Multiply(Lower().GetMatrix());
    const Point front = Lower().GetParameters().form->points[20].Transform(placed);
    EXPECT_EQ(Lower().HitTest(front.x, front.y, view), Arch::WholeArch);
    EXPECT_EQ(Lower().HitTest(front.x, front.y + 0.05f, view), -1);
    Lower().SetLocked(true);
    EXPECT_EQ(Lower().HitTest(front.x, front.y, view), -1) << "locked";
}

// The clippings taken from a point on a form worked out by hand: the form (0, 0), (10, 0), (10, 10)
// at the origin, twice as wide, runs (0, 0) - (20, 0) - (20, 10). The begin is measured from the
// form's start along the first segment whose slab holds the point, the end likewise from the
// form's end: (15, 3) lies in both segments' slabs, so its end is taken on the last one. The
// second point given plays no part in the length; the form in use keeps the last pair given, also
// when no segment holds the first.
TEST_F(ArchSetters, ClippingsAtAPointRunAlongTheFirstSegmentThatHoldsIt)
{
    HistoryManager::GetInstance()->ClearHistory();
    Lower().ClipBeginAtPoint(Point(15, 3, 0), Point(1, 1, 0));
    EXPECT_EQ(Lower().GetParameters().beginClipping, 0.0f) << "no form";
    for (const std::unique_ptr<Arches::ArchForm>& form : Lower().GetForms())
        EXPECT_TRUE(form->clippingPoints.empty());
    Lower().GetForms()[0]->points = {Point(0, 0, 0), Point(10, 0, 0), Point(10, 10, 0)};
    ASSERT_TRUE(Lower().SelectForm(0));
    Lower().SetPosition(Point(0, 0, 0), false);
    Lower().SetScale(Point(2, 1, 1), false);
    const struct {
        Point at;
        float begin, end;
    } cases[] = {
        {Point(15, 3, 0), 15.0f, 7.0f},
        {Point(22, 4, 0), 24.0f, 6.0f},
        {Point(-5, -5, 0), 24.0f, 6.0f}, // beside every segment: both stay as they were
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        recorder.calls.clear();
        const Point far(c.at.x + 100.0f, 0, 0);
        Lower().ClipBeginAtPoint(c.at, far);
        EXPECT_NEAR(Lower().GetParameters().beginClipping, c.begin, 1e-5f);
        const Point other(c.at.x, c.at.y - 50.0f, 0);
        Lower().ClipEndAtPoint(c.at, other);
        EXPECT_NEAR(Lower().GetParameters().endClipping, c.end, 1e-5f);
        const std::vector<Point>& kept = Lower().GetForms()[0]->clippingPoints;
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].Distance(c.at), 0.0f);
        EXPECT_EQ(kept[1].Distance(other), 0.0f);
        EXPECT_TRUE(Lower().GetForms()[1]->clippingPoints.empty()) << "only the form in use keeps them";
        EXPECT_EQ(recorder.calls.empty(), c.at.x < 0.0f);
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
