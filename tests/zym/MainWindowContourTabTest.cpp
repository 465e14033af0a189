// The contour tab docked in the window over the sample study with its jaw scan (the mandible),
// played as a user: the manual way chosen when the tab shows, Next to the lower jaw, a lower
// molar chosen and points picked around a crown of the scan, Next to the drawn contour and Next
// to accept it; each step is one undo step. The window's picture stays in the build folder.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellDockedTabFixture.h"
#include "tovo/components/AnalyseSemiProDialog.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::ContourTabWidget;
using History::HistoryManager;

constexpr int LowerMolar = 29; // FDI 46

class MainWindowContourTab : public ShellDockedTabFixture<ContourTabWidget>
{
protected:
    // Hidden at first: showing it asks the segmentation choice.
    MainWindowContourTab()
        : ShellDockedTabFixture("Contours", false)
    {
    }
    // Floating, so that the panels of its steps do not resize the window's layout: a resize refits
    // the slice views as an undo step of its own, which would stand between a step and its undo.
    void SetUp() override
    {
        ShellDockedTabFixture::SetUp();
        if (tab)
            tab->setFloating(true);
    }

    void Press(int view, const char* text)
    {
        QPushButton* found = nullptr;
        for (QPushButton* button : tab->GetStepPanel(view)->findChildren<QPushButton*>())
            if (button->text() == QLatin1Char(' ') + QLatin1String(text) + QLatin1Char(' '))
                found = button;
        ASSERT_NE(found, nullptr);
        ASSERT_TRUE(found->isEnabled());
        QTest::mouseClick(found, Qt::LeftButton);
    }
    // Undoes the top step and redoes it, checking the contour view before and after.
    void ExpectOneStep(int before, int after)
    {
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Scene().GetContourView(), before);
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(Scene().GetContourView(), after);
        tab->SetStudy(window->GetStudy());
    }

};

TEST_F(MainWindowContourTab, LowerMolarContourPickedDrawnAndAccepted)
{
    WhenShown<Components::AnalyseSemiProDialog>(*window, [](Components::AnalyseSemiProDialog* dialog) {
        dialog->ManualModePushButtonClickedSlot();
    });
    tab->show();
    ASSERT_TRUE(WaitUntil([this] { return Scene().GetContourView() == 1; }));
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());

    Press(1, "Next");
    ASSERT_EQ(Scene().GetContourView(), 2);
    ExpectOneStep(1, 2);
    // The floating tab's window takes the click's focus.
    QApplication::setActiveWindow(tab);
    Components::MeasurementEdit* molar = tab->GetToothEdit(LowerMolar);
    ASSERT_TRUE(molar->isEnabled());
    QTest::mouseClick(molar, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([this] { return Scene().GetParameters().contourEditTooth == LowerMolar; }));

    // Eight scan vertices on a ring of 2 mm around the scan's highest vertex (a cusp).
    const Geometry::GeometryObject* jaw = Scene().GetObjects().front();
    const Geometry::Vertex* vertices = jaw->GetVertices();
    int top = 0;
    for (int v = 1; v < jaw->GetVertexCount(); ++v)
        if (vertices[v].position.z > vertices[top].position.z)
            top = v;
    const Math::Point cusp = vertices[top].position;
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4.0;
        const double tx = cusp.x + 2.0 * std::cos(a), ty = cusp.y + 2.0 * std::sin(a);
        int best = -1;
        double bestDistance = 1e9;
        for (int v = 0; v < jaw->GetVertexCount(); ++v) {
            const Math::Point& p = vertices[v].position;
            const double d = std::hypot(p.x - tx, p.y - ty) + std::abs(p.z - cusp.z) * 0.25;
            if (d < bestDistance) {
                bestDistance = d;
                best = v;
            }
        }
        ASSERT_TRUE(Scene().AddToothContourPoint(Math::GeometryObjectPoint(vertices[best].position, jaw->GetObjectId())));
    }
    tab->SetStudy(window->GetStudy());
    EXPECT_TRUE(molar->styleSheet().contains("rgb(64, 64, 255)"));

    // No upper contour: the contours are drawn and the lower jaw's step comes next.
    Press(2, "Next");
    ASSERT_EQ(Scene().GetContourView(), 4);
    const Contours::ToothContour* contour = Scene().GetToothContour(LowerMolar);
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->IsFinished());
    EXPECT_GE(contour->GetPoints().size(), 8u);
    ExpectOneStep(2, 4);

    Press(4, "Next");
    EXPECT_EQ(Scene().GetContourView(), 6);
    EXPECT_EQ(Scene().GetSegmentationStage(), 3);
    ExpectOneStep(4, 6);
    QApplication::processEvents();
    const QString shots = ScreenshotFolder("tests/zym/MainWindowContourTabTest-screenshots");
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/lower-molar-accepted.png")));
    EXPECT_TRUE(tab->grab().save(shots + QStringLiteral("/lower-molar-accepted-tab.png")));

    // Next clips the molar out of the scan with its root cone: the last step, one undo step.
    // A failure would tell its message; it is answered so that the case can say what it was.
    QString failure;
    WhenShown<QMessageBox>(*window, [&failure](QMessageBox* box) {
        failure = box->windowTitle() + QLatin1Char(' ') + box->text();
        box->accept();
    });
    Press(6, "Next");
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_EQ(Scene().GetContourView(), 7);
    EXPECT_EQ(Scene().GetSegmentationStage(), 5);
    const Geometry::GeometryObject* tooth = Scene().GetGeometryObject(Geometry::Geometry::GetToothObjectId(LowerMolar));
    ASSERT_NE(tooth, nullptr);
    EXPECT_GT(tooth->GetFaceCount(), 0);
    EXPECT_TRUE(tab->GetStepPanel(7)->isVisible());
    ExpectOneStep(6, 7);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/lower-molar-segmented.png")));
    EXPECT_TRUE(tab->grab().save(shots + QStringLiteral("/lower-molar-segmented-tab.png")));
}

} // namespace
} // namespace Tovo::Test
