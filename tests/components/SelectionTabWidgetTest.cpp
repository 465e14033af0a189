// The Selection tab on the sample study (the CT series of scripts/make-sample-data.sh with its
// jaw scan as the mandible): the brush started, a stroke over the jaw as the 3D view hands it
// over, the selection inverted and cleared, the brush resized and stopped, each one undo step.
#include "tovo/components/tabwidgets/SelectionTabWidget.h"

#include "tests/components/SampleTabFixture.h"
#include "tests/components/SkinShots.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Selection.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::SelectionTabWidget;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SelectionTab-screenshots");

class SelectionTab : public SampleTabFixture<SelectionTabWidget> {
protected:
    void SetUp() override { ShowTab("Selection", QSize(240, 260)); }
    Geometry::GeometryObject& Jaw() { return *Scene().GetObjects().back(); }
    QPushButton* Button(const char* name) { return tab->findChild<QPushButton*>(name); }
    void Click(const char* name)
    {
        ASSERT_TRUE(Button(name)->isEnabled()) << name;
        QTest::mouseClick(Button(name), Qt::LeftButton);
        Refresh();
    }
    int SelectedFaces()
    {
        int count = 0;
        for (int f = 0; f < Jaw().GetFaceCount(); ++f)
            count += (Jaw().GetFaces()[f].flags & Geometry::Face::SelectedFlag) ? 1 : 0;
        return count;
    }

};

TEST_F(SelectionTab, BrushStrokeInvertClearAndStopEachOneStep)
{
    EXPECT_TRUE(Button("startBrush")->isEnabled());
    EXPECT_FALSE(Button("stopBrush")->isEnabled());
    Click("startBrush");
    EXPECT_EQ(Scene().GetParameters().pickMode, 32);
    EXPECT_TRUE(Button("stopBrush")->isEnabled());
    EXPECT_EQ(UndoSteps(), 1);

    // A stroke over two points of the jaw, as the 3D view reports the press and the move, then
    // the release.
    const Geometry::Vertex* v = Jaw().GetVertices();
    const float radius = Scene().GetSelection()->GetBrushRadius();
    const Math::Point first = v[0].position;
    const Math::Point second = v[Jaw().GetVertexCount() / 2].position;
    ASSERT_TRUE(Scene().AddGeometryObjectPoint(Math::GeometryObjectPoint(first, Jaw().GetObjectId())));
    ASSERT_TRUE(Scene().AddGeometryObjectPoint(Math::GeometryObjectPoint(second, Jaw().GetObjectId())));
    Scene().CommitFaceSelection();
    Scene().MouseDragPickedPointEnd();
    Refresh();
    // Exactly the faces with a corner within the brush of either point are selected.
    int expected = 0;
    for (int f = 0; f < Jaw().GetFaceCount(); ++f) {
        bool near = false;
        for (int corner : Jaw().GetFaces()[f].corners)
            near = near || v[corner].position.Distance(first) < radius || v[corner].position.Distance(second) < radius;
        const bool selected = (Jaw().GetFaces()[f].flags & Geometry::Face::SelectedFlag) != 0;
        EXPECT_EQ(selected, near) << f;
        expected += near ? 1 : 0;
    }
    ASSERT_GT(expected, 0);
    EXPECT_EQ(SelectedFaces(), expected);
    EXPECT_EQ(UndoSteps(), 2);
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("painting"));
    // A release without a stroke (the camera turned) records nothing.
    Scene().CommitFaceSelection();
    EXPECT_EQ(UndoSteps(), 2);

    Click("invertSelection");
    EXPECT_EQ(SelectedFaces(), Jaw().GetFaceCount() - expected);
    EXPECT_EQ(UndoSteps(), 3);
    Click("clearSelection");
    EXPECT_EQ(SelectedFaces(), 0);
    EXPECT_EQ(UndoSteps(), 4);
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(SelectedFaces(), expected);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(SelectedFaces(), 0);
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(SelectedFaces(), expected);

    // Stopping clears the selection and ends the brush.
    Refresh();
    Click("stopBrush");
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_EQ(SelectedFaces(), 0);
    EXPECT_TRUE(Button("startBrush")->isEnabled());
}

TEST_F(SelectionTab, ARunOfBrushSizeChangesIsOneStepAndHidingTheTabStopsTheBrush)
{
    auto* size = tab->findChild<Components::DoubleSpinBox*>("brushSize");
    size->setFocus();
    ASSERT_TRUE(WaitUntil([size] { return size->hasFocus(); }));
    const double start = size->value();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(size, Qt::Key_Up);
    EXPECT_FLOAT_EQ(Scene().GetSelection()->GetBrushRadius(), static_cast<float>(start + 1.5));
    EXPECT_EQ(UndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(Scene().GetSelection()->GetBrushRadius(), static_cast<float>(start));

    Click("startBrush");
    tab->hide();
    Refresh();
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    EXPECT_FALSE(Scene().GetSelection()->IsBrushEnabled());
}

TEST_F(SelectionTab, WithoutAStudyEveryControlIsOff)
{
    tab->SetStudy(nullptr);
    for (const char* name : {"startBrush", "stopBrush", "invertSelection", "clearSelection"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    SaveInBothSkins(tab.get(), kShots, QStringLiteral("no-study"));
}

} // namespace
} // namespace Tovo::Test
