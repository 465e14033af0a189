// The contour tab docked in the window over the sample study with its jaw scan (the mandible),
// played as a user: the manual way chosen when the tab shows, Next to the lower jaw, a lower
// molar chosen and points picked around a crown of the scan, Next to the drawn contour and Next
// to accept it; each step is one undo step. Also a set-up contact chosen by a click on its label
// in the window's 3D view and stripped from the set-up page. The window's pictures stay in the
// build folder.
#include "MainWindow.h"
#include "tests/components/CameraReference.h"
#include "tests/geometry/SetupBoxTeeth.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellDockedTabFixture.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/AnalyseSemiProDialog.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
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
    // The enabled button of the tab with that word.
    QPushButton* Button(const char* text) const
    {
        for (QPushButton* button : tab->findChildren<QPushButton*>())
            if (button->text() == QLatin1Char(' ') + QLatin1String(text) + QLatin1Char(' ') && button->isEnabled())
                return button;
        ADD_FAILURE() << "no enabled button " << text;
        return nullptr;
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

// Box teeth 12, 13 and 14 laid out on the upper arch curve by the set-up page's Copy from arch,
// seen from above in the window's 3D view. A left click where the label of the contact of 13 and
// 14 shows (that contact's point projected by the numpy camera reference from the view's camera)
// chooses that contact while the tab shows, and the page's list follows; Strip contact then opens
// that gap by the amount, leaving 12 and 13 in place, and one undo step puts 14 back. The same
// click with the tab hidden chooses nothing; a contact chosen in the list is the view's choice.
TEST_F(MainWindowContourTab, AContactLabelClickedInThe3DViewIsTheOneStripped)
{
    constexpr float Width = 7.0f;
    const Math::Point half(Width / 2, 3.0f, 5.0f);
    Geometry::Geometry& scene = Scene();
    Geometry::GeometryObject* jaw = scene.GetObjects().front();
    std::map<int, Geometry::GeometryObject*> teeth;
    for (const int code : {12, 13, 14})
        teeth[code] = AddBoxTooth(scene, code - 11, code * 256, Width);
    MeasureUpperTeethOnCurve(scene, Width, jaw->GetObjectId());
    jaw->GetParameters()->visible = false;
    scene.SetSegmentationStage(5, nullptr);
    scene.SetCurrentContourView(8, nullptr);
    scene.CreateInitialAndFinalPositions();
    tab->show();
    ASSERT_TRUE(WaitUntil([this] { return Scene().IsContourTabActive(); }));
    QPushButton* copy = Button("Copy from arch");
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    auto* contacts = tab->findChild<QComboBox*>(QStringLiteral("contacts"));
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->count(), 2);
    ASSERT_EQ(contacts->currentData().toInt(), 12 * 256);

    window->GetAction("One view")->trigger();
    Components::GLWidget* view = window->CurrentView()->GetFocusedGLWidget();
    ASSERT_NE(view, nullptr);
    window->GetAction("Top view")->trigger();
    QApplication::processEvents();
    // Where the contact of 13 and 14 shows: between 13's +x side and 14's -x side in the world.
    const Math::Point facing13 = Math::Point(Width / 2, 0, 0).Transform(teeth[13]->GetWorldMatrix());
    const Math::Point facing14 = Math::Point(-Width / 2, 0, 0).Transform(teeth[14]->GetWorldMatrix());
    const Math::Point contact((facing13.x + facing14.x) / 2, (facing13.y + facing14.y) / 2,
                              (facing13.z + facing14.z) / 2);
    const QJsonArray answers = RunCameraReference({QJsonObject{{"kind", "project"},
                                                               {"camera", CameraJson(view->GetCameraState())},
                                                               {"width", view->width()},
                                                               {"height", view->height()},
                                                               {"point", PointJson(contact)}}});
    ASSERT_EQ(answers.size(), 1);
    const QJsonArray pixel = answers[0].toObject()["pixel"].toArray();
    const QPoint label(static_cast<int>(std::lround(pixel[0].toDouble())), static_cast<int>(std::lround(pixel[1].toDouble())));
    ASSERT_TRUE(view->rect().contains(label)) << label.x() << " " << label.y();
    const int& chosen = scene.GetParameters().virtualSetup.chosenContact;

    tab->hide();
    ASSERT_TRUE(WaitUntil([this] { return !Scene().IsContourTabActive(); }));
    QTest::mouseClick(view, Qt::LeftButton, {}, label);
    EXPECT_EQ(chosen, -1);

    tab->show();
    ASSERT_TRUE(WaitUntil([this] { return Scene().IsContourTabActive(); }));
    // The tab brings back the set-up step the scene showed, which drops the contacts: the teeth
    // distances are taken again.
    ASSERT_EQ(contacts->count(), 0);
    QPushButton* distances = Button("Teeth distances");
    ASSERT_NE(distances, nullptr);
    QTest::mouseClick(distances, Qt::LeftButton);
    ASSERT_EQ(contacts->count(), 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, label);
    ASSERT_TRUE(WaitUntil([&] { return chosen == 13 * 256; }));
    tab->SetStudy(window->GetStudy()); // the window refreshes its tabs on the study's change
    EXPECT_EQ(contacts->currentData().toInt(), 13 * 256);
    const QImage frame = OnScreen(view);
    EXPECT_TRUE(frame.save(ScreenshotFolder("tests/zym/MainWindowContourTabTest-screenshots") +
                           QStringLiteral("/contact-label-chosen.png")));

    History::HistoryManager::GetInstance()->ClearHistory();
    std::map<int, Math::Matrix> before;
    for (const auto& [code, mesh] : teeth)
        before[code] = mesh->GetParameters()->objectMatrix;
    const double gap1213 = BoxGap(teeth[12]->GetWorldMatrix(), teeth[13]->GetWorldMatrix(), half);
    tab->findChild<QDoubleSpinBox*>(QStringLiteral("stripAmount"))->setValue(0.5);
    QPushButton* strip = Button("Strip contact");
    ASSERT_NE(strip, nullptr);
    QTest::mouseClick(strip, Qt::LeftButton);
    const double opened = BoxGap(teeth[13]->GetWorldMatrix(), teeth[14]->GetWorldMatrix(), half);
    EXPECT_GT(opened, 0.5);
    EXPECT_LT(opened, 0.69);
    EXPECT_NEAR(BoxGap(teeth[12]->GetWorldMatrix(), teeth[13]->GetWorldMatrix(), half), gap1213, 1e-4);
    for (const int code : {12, 13})
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(teeth[code]->GetParameters()->objectMatrix.m[k], before[code].m[k], 1e-5) << code << " " << k;

    int steps = 0;
    for (; History::HistoryManager::GetInstance()->CanUndo(); ++steps)
        History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(steps, 1);
    for (const auto& [code, mesh] : teeth)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(mesh->GetParameters()->objectMatrix.m[k], before[code].m[k]) << code << " " << k;

    // Chosen in the list instead, the contact of 12 and 13 is the one the view marks.
    tab->SetStudy(window->GetStudy());
    ASSERT_EQ(contacts->currentData().toInt(), 13 * 256);
    contacts->setFocus();
    QTest::keyClick(contacts, Qt::Key_Up);
    EXPECT_EQ(chosen, 12 * 256);
}

} // namespace
} // namespace Tovo::Test
