// The Orientation tab on the sample study (the CT series of scripts/make-sample-data.sh with its
// jaw scan as the mandible): four Frankfort points picked on the jaw, the scene turned on their
// plane in one undo step, checked against the frame worked out by hand; cancel and the natural
// head position buttons.
#include "tovo/components/tabwidgets/OrientationTabWidget.h"

#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::OrientationTabWidget;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/OrientationTab-screenshots");

class OrientationTab : public SampleTabFixture<OrientationTabWidget> {
protected:
    void SetUp() override { ShowTab("Orientation", QSize(300, 560)); }
    QPushButton* Button(const char* name) { return tab->findChild<QPushButton*>(name); }
    void Click(const char* name)
    {
        ASSERT_TRUE(Button(name)->isEnabled()) << name;
        QTest::mouseClick(Button(name), Qt::LeftButton);
        Refresh();
    }

    /// Four points on the jaw far apart: its leftmost, rightmost, rearmost and frontmost vertex
    /// (in its own coordinates), in that order.
    std::vector<Math::GeometryObjectPoint> JawPoints()
    {
        Geometry::GeometryObject* jaw = Scene().GetObjects().back();
        const Geometry::Vertex* v = jaw->GetVertices();
        int extreme[4] = {0, 0, 0, 0};
        for (int i = 1; i < jaw->GetVertexCount(); ++i) {
            if (v[i].position.x < v[extreme[0]].position.x)
                extreme[0] = i;
            if (v[i].position.x > v[extreme[1]].position.x)
                extreme[1] = i;
            if (v[i].position.y < v[extreme[2]].position.y)
                extreme[2] = i;
            if (v[i].position.y > v[extreme[3]].position.y)
                extreme[3] = i;
        }
        std::vector<Math::GeometryObjectPoint> points;
        for (int i : extreme)
            points.emplace_back(v[i].position, jaw->GetObjectId());
        return points;
    }

};

TEST_F(OrientationTab, FourPickedPointsTurnTheSceneOnTheirFrankfortPlaneInOneStep)
{
    EXPECT_TRUE(Button("pickOrientationPoints")->isEnabled());
    EXPECT_FALSE(Button("doneOrientationPoints")->isEnabled());
    EXPECT_FALSE(Button("cancelOrientationPoints")->isEnabled());
    EXPECT_TRUE(Button("naturalFront")->isEnabled());
    auto* method = tab->findChild<QComboBox*>("frankfortMethod");
    ASSERT_EQ(method->count(), 2);
    EXPECT_EQ(method->itemText(0), QStringLiteral("Frankfort plane: Two Porion points"));
    EXPECT_EQ(method->itemText(1), QStringLiteral("Frankfort plane: Two Orbitale points"));

    Click("pickOrientationPoints");
    EXPECT_EQ(Scene().GetParameters().pickMode, 2);
    EXPECT_FALSE(Button("pickOrientationPoints")->isEnabled());
    EXPECT_TRUE(Button("cancelOrientationPoints")->isEnabled());

    // The 3D view hands over the points picked on the jaw; the same spot twice counts once.
    const std::vector<Math::GeometryObjectPoint> points = JawPoints();
    EXPECT_TRUE(Scene().AddGeometryObjectPoint(points[0]));
    EXPECT_FALSE(Scene().AddGeometryObjectPoint(points[0]));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(Scene().AddGeometryObjectPoint(points[i])) << i;
    // A fifth click changes nothing.
    const int fourPoints = UndoSteps();
    Scene().AddGeometryObjectPoint(Math::GeometryObjectPoint(
        Math::Point(points[0].point.x + 5.0f, points[0].point.y, points[0].point.z), points[0].objectId));
    EXPECT_EQ(UndoSteps(), fourPoints);
    Refresh();
    EXPECT_EQ(Scene().GetParameters().orientationPoints.size(), 4u);
    EXPECT_TRUE(Button("doneOrientationPoints")->isEnabled());
    Math::Point world[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Scene().GetPickedPoint(points[i], world[i]));

    // The orbitale pictures, then back to both porions.
    method->setCurrentIndex(1);
    EXPECT_EQ(tab->findChild<QStackedWidget*>()->currentIndex(), 1);
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("orbitale-picking"));
    method->setCurrentIndex(0);
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("porion-picking"));
    const int steps = UndoSteps();
    const Math::Matrix before = Scene().GetParameters().sceneMatrix;

    Click("doneOrientationPoints");
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_TRUE(Scene().GetParameters().orientationPoints.empty());
    EXPECT_TRUE(Button("pickOrientationPoints")->isEnabled());
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Read in the new frame: the first three points lie in its horizontal plane z = 0, the two
    // porions (points 2 and 3) on its axis y = 0, and point 4 in the plane x = 0 across the axis.
    Math::Matrix inverse = Scene().GetParameters().sceneMatrix;
    ASSERT_TRUE(inverse.Invert());
    Math::Point local[4];
    for (int i = 0; i < 4; ++i)
        local[i] = world[i].Transform(inverse);
    const float tolerance = 1e-3f * (1.0f + world[0].Distance(world[1]));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(local[i].z, 0.0f, tolerance) << i;
    EXPECT_NEAR(local[1].y, 0.0f, tolerance);
    EXPECT_NEAR(local[2].y, 0.0f, tolerance);
    EXPECT_NEAR(local[3].x, 0.0f, tolerance);
    // The jaw stays where it is in the world.
    Math::Point after;
    ASSERT_TRUE(Scene().GetPickedPoint(points[0], after));
    EXPECT_NEAR(after.Distance(world[0]), 0.0f, 1e-3f);

    // One undo brings the old frame, the four points and the picking back.
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Scene().GetParameters().pickMode, 2);
    EXPECT_EQ(Scene().GetParameters().orientationPoints.size(), 4u);
    EXPECT_TRUE(Button("doneOrientationPoints")->isEnabled());
    EXPECT_NEAR(Math::Point(1, 2, 3).Transform(Scene().GetParameters().sceneMatrix).Distance(
                    Math::Point(1, 2, 3).Transform(before)),
                0.0f, 1e-4f);

    // Cancel drops the points and ends the picking, one step; undo takes it back.
    Click("cancelOrientationPoints");
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_TRUE(Scene().GetParameters().orientationPoints.empty());
    EXPECT_FALSE(Button("cancelOrientationPoints")->isEnabled());
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetParameters().orientationPoints.size(), 4u);
}

TEST_F(OrientationTab, NaturalHeadButtonsAskForTheViewTurnedByTheirAngle)
{
    QSignalSpy asked(tab.get(), &OrientationTabWidget::SetNaturalHeadPositioningFromCurrentView);
    Click("naturalFront");
    Click("naturalLeft");
    Click("naturalRight");
    ASSERT_EQ(asked.count(), 3);
    EXPECT_EQ(asked.at(0).at(0).toFloat(), 0.0f);
    EXPECT_EQ(asked.at(1).at(0).toFloat(), 90.0f);
    EXPECT_EQ(asked.at(2).at(0).toFloat(), -90.0f);
}

TEST_F(OrientationTab, WithoutAStudyEveryButtonIsOff)
{
    tab->SetStudy(nullptr);
    for (const char* name : {"pickOrientationPoints", "doneOrientationPoints", "cancelOrientationPoints",
                             "naturalFront", "naturalLeft", "naturalRight"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("no-study"));
}

} // namespace
} // namespace Tovo::Test
