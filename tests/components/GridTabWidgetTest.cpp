// The grid tab on the sample study: each of the six value boxes, typed into as a user does, moves
// or turns the scene's grid along the axis it names (the tab's X, Y, Z are the grid's -x, z, -y;
// its turns X, Y, Z the grid's x, -z, y), each change one undo step; the boxes show the grid's
// placement the same way; the plane boxes show and hide the planes; nothing is editable while
// the scene does not show its grid.
#include "tovo/components/tabwidgets/GridTabWidget.h"

#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Point.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Components::DoubleSpinBox;
using Components::GridTabWidget;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/GridTab-screenshots");

struct Placement {
    float position[3];
    float rotation[3];
};

// The grid the cases start from.
constexpr Placement kStart{{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}};

class GridTab : public SampleTabFixture<GridTabWidget> {
protected:
    void SetUp() override
    {
        ShowTab("Grid", QSize(320, 260));
        if (HasFatalFailure())
            return;
        grid = Scene().GetGrid();
        ASSERT_NE(grid, nullptr);
        Place(kStart);
        Scene().SetGridShown(true);
        Refresh();
    }

    void Place(const Placement& p)
    {
        Geometry::GridState& state = grid->GetState();
        state.position = Math::Point(p.position[0], p.position[1], p.position[2]);
        for (int i = 0; i < 3; ++i)
            state.rotation[i] = p.rotation[i];
    }

    void ExpectPlacement(const Placement& p)
    {
        const Geometry::GridState& state = grid->GetState();
        EXPECT_FLOAT_EQ(state.position.x, p.position[0]);
        EXPECT_FLOAT_EQ(state.position.y, p.position[1]);
        EXPECT_FLOAT_EQ(state.position.z, p.position[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(state.rotation[i], p.rotation[i]) << "rotation " << i;
    }

    // Types a value as a user would: focus, text, Return.
    void Type(DoubleSpinBox* box, double value)
    {
        TypeIntoSpinBox(box, value);
        Refresh();
    }

    Geometry::Grid* grid = nullptr;
};

TEST_F(GridTab, EachBoxMovesOrTurnsTheGridAlongItsOwnAxis)
{
    struct Case {
        const char* box;
        int index;
        double typed;
        Placement expected;
    };
    const Case cases[] = {
        {"position X", 0, 12.5, {{-12.5f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}}},
        {"position Y", 1, 12.5, {{1.0f, 2.0f, 12.5f}, {10.0f, 20.0f, 30.0f}}},
        {"position Z", 2, 12.5, {{1.0f, -12.5f, 3.0f}, {10.0f, 20.0f, 30.0f}}},
        {"rotation X", 3, -45.0, {{1.0f, 2.0f, 3.0f}, {-45.0f, 20.0f, 30.0f}}},
        {"rotation Y", 4, -45.0, {{1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 45.0f}}},
        {"rotation Z", 5, -45.0, {{1.0f, 2.0f, 3.0f}, {10.0f, -45.0f, 30.0f}}},
    };
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Place(kStart);
        history.ClearHistory();
        Refresh();
        DoubleSpinBox* box = tab->GetValueBox(c.index);
        ASSERT_TRUE(box && box->isEnabled());
        Type(box, c.typed);
        ExpectPlacement(c.expected);
        EXPECT_DOUBLE_EQ(box->value(), c.typed) << "the box shows the grid's new placement";
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        ExpectPlacement(kStart);
        EXPECT_FALSE(history.CanUndo()) << "one undo step";
        history.Redo();
        ExpectPlacement(c.expected);
        // Focus elsewhere, so that the next box's first report is an undo step again.
        tab->GetPlaneBox(0)->setFocus();
    }
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("turned"));
}

TEST_F(GridTab, TheBoxesShowTheGridsPlacementOnTheTabsAxes)
{
    struct Case {
        Placement grid;
        double shown[6];
        bool planes[3];
    };
    const Case cases[] = {
        {kStart, {-1.0, 3.0, -2.0, 10.0, -30.0, 20.0}, {true, false, true}},
        {{{-4.5f, 0.0f, 7.0f}, {0.0f, -90.0f, 15.0f}}, {4.5, 7.0, -0.0, 0.0, -15.0, -90.0}, {false, true, false}},
    };
    for (const Case& c : cases) {
        Place(c.grid);
        grid->GetState().showXY = c.planes[0];
        grid->GetState().showYZ = c.planes[1];
        grid->GetState().showZX = c.planes[2];
        History::HistoryManager::GetInstance()->ClearHistory();
        Refresh();
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(tab->GetValueBox(i)->value(), c.shown[i]) << "box " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tab->GetPlaneBox(i)->isChecked(), c.planes[i]) << "plane " << i;
        ExpectPlacement(c.grid);
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo()) << "showing is no edit";
    }
}

TEST_F(GridTab, PlaneBoxesShowAndHideThePlanes)
{
    grid->GetState().showXY = grid->GetState().showYZ = grid->GetState().showZX = false;
    Refresh();
    bool Geometry::GridState::*const flags[3] = {&Geometry::GridState::showXY, &Geometry::GridState::showYZ,
                                                 &Geometry::GridState::showZX};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QCheckBox* box = tab->GetPlaneBox(i);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        EXPECT_TRUE(grid->GetState().*flags[i]);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(grid->GetState().*flags[other], other <= i) << "plane " << other;
    }
    QTest::mouseClick(tab->GetPlaneBox(1), Qt::LeftButton, Qt::NoModifier, QPoint(8, tab->GetPlaneBox(1)->height() / 2));
    EXPECT_FALSE(grid->GetState().showYZ);
    EXPECT_TRUE(grid->GetState().showXY);
}

TEST_F(GridTab, NothingIsEditableWhileTheSceneHidesItsGrid)
{
    Scene().SetGridShown(false);
    Refresh();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(tab->GetValueBox(i)->isEnabled()) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tab->GetPlaneBox(i)->isEnabled()) << i;
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("grid-hidden"));

    // Without a study the slots leave the grid alone.
    tab->SetStudy(nullptr);
    tab->PositionXChangedSlot(99.0, true);
    tab->RotationZChangedSlot(99.0, true);
    tab->XYGridCheckBoxChangedSlot(Qt::Checked);
    ExpectPlacement(kStart);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
