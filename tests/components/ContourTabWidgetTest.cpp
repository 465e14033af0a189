// The contour tab played as a user on a procedural maxilla of three crowns: the choice dialog
// when the tab shows, a tooth chosen in the tab and points picked around it (red below four
// points, green from four on), Next through the steps to the drawn contours, a contour point
// dragged with its neighbours following over the surface, the contours accepted; every step is
// one undo step and undoing them all gives the untouched scene back. Also the messages of the
// steps that refuse, the contour edit span's clamping and undo, and a comparison study that
// asks nothing. Pictures of the tab stay in the build folder.
#include "tests/components/ModalAnswers.h"
#include "tests/geometry/FiorelliArchFixture.h"
#include "tests/geometry/SetupBoxTeeth.h"
#include "tests/geometry/ThreeCrownMaxilla.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/TipDialog.h"
#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Components::ContourTabWidget;
using History::HistoryManager;
using Math::GeometryObjectPoint;

constexpr int MaxillaId = 0;
const char* const Red = "background-color: rgb(255, 0, 0)";
const char* const Green = "background-color: rgb(0, 255, 0)";
const char* const Blue = "background-color: rgb(64, 64, 255)";

class ContourTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        ApplicationSettings::Settings::Instance().ShowTips = false;
        study = std::make_unique<Studies::Study>(true);
        shape = ThreeCrownMaxilla();
        BuildProceduralJaw(*Scene().AddGeometryObject(MaxillaId, L"Maxilla"), shape);
        host = std::make_unique<QMainWindow>();
        host->setCentralWidget(new QLabel(QStringLiteral("3D view"), host.get()));
        tab = new ContourTabWidget(QStringLiteral("Contours"), host.get(), Qt::WindowFlags());
        host->addDockWidget(Qt::RightDockWidgetArea, tab);
        tab->SetStudy(study.get());
    }
    void TearDown() override
    {
        host.reset();
        HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    Geometry::Geometry& Scene() { return *study->GetActiveGeometry(); }
    // Shows the tab's window; the choice dialog it asks is answered with the button.
    void ShowAnswering(const char* button)
    {
        ModalAnswers answers({ClickText(QLatin1String(button))});
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        QApplication::setActiveWindow(host.get());
    }
    // Chooses the tooth in the tab as a click on its control does.
    void Choose(int tooth)
    {
        Components::MeasurementEdit* edit = tab->GetToothEdit(tooth);
        ASSERT_TRUE(edit->isEnabled());
        edit->clearFocus();
        tab->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return Scene().GetParameters().currentToothIndex == tooth; }));
    }
    // Picks points on the crown's gum ring as the 3D view's contour picking does (one undo step
    // each), the angles in degrees.
    void PickAround(int crown, std::initializer_list<float> degrees)
    {
        const ProceduralCrown& c = shape.crowns[static_cast<std::size_t>(crown)];
        for (float d : degrees) {
            const float a = d * static_cast<float>(M_PI) / 180.0f;
            const float x = c.x + 2.6f * std::cos(a);
            const float y = c.y + 2.6f * std::sin(a);
            ASSERT_TRUE(Scene().AddToothContourPoint(GeometryObjectPoint(Math::Point(x, y, shape.Height(x, y)), MaxillaId)));
        }
        tab->SetStudy(study.get()); // the window refreshes its tabs on the study's change
    }
    // Clicks the button of the step panel.
    void Press(int view, const char* text)
    {
        QWidget* panel = tab->GetStepPanel(view);
        ASSERT_TRUE(panel->isVisible());
        QPushButton* button = ButtonText(panel, TabVisibilityText(QLatin1String(text)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString Style(int tooth) const { return tab->GetToothEdit(tooth)->styleSheet(); }
    static QString TabVisibilityText(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }
    void Shoot(const char* name)
    {
        EXPECT_TRUE(tab->grab().save(ScreenshotFolder("tests/components/ContourTabWidgetTest-screenshots") +
                                     QLatin1Char('/') + QLatin1String(name)));
    }
    // Six points around each of the three crowns picked in view 1, Next to the lower jaw and
    // Next to the drawn contours (view 3).
    void DrawUpperContours()
    {
        ShowAnswering("Manual segmentation");
        for (int tooth = 0; tooth < 3; ++tooth) {
            Choose(tooth);
            PickAround(tooth, {0, 60, 120, 180, 240, 300});
        }
        Press(1, "Next");
        Press(2, "Next");
        ASSERT_EQ(Scene().GetContourView(), 3);
    }
    // Where a contour point lies on the screen of a view looking at the crowns' side.
    static Math::Matrix CrownSideView()
    {
        Math::Matrix view;
        view.RotateX(180.0f);
        return view;
    }
    int UndoAll()
    {
        int steps = 0;
        while (HistoryManager::GetInstance()->CanUndo()) {
            HistoryManager::GetInstance()->Undo();
            ++steps;
        }
        return steps;
    }

    std::unique_ptr<Studies::Study> study;
    ProceduralJawShape shape;
    std::unique_ptr<QMainWindow> host;
    ContourTabWidget* tab = nullptr;
};

TEST_F(ContourTab, ManualSegmentationStepByStepWithADraggedPoint)
{
    ShowAnswering("Manual segmentation");
    EXPECT_EQ(Scene().GetContourView(), 1);
    EXPECT_EQ(tab->windowTitle(), QStringLiteral("Teeth Segmentation"));
    EXPECT_TRUE(tab->GetStepPanel(1)->isVisible());
    EXPECT_FALSE(tab->GetToothEdit(16)->isEnabled());
    EXPECT_EQ(tab->GetStepLabel(1)->styleSheet(), QStringLiteral("color: red;"));
    Shoot("view1.png");

    // Tooth 0: six points; tooth 1: three; tooth 2 chosen last.
    Choose(0);
    EXPECT_EQ(Scene().GetParameters().contourEditTooth, 0);
    EXPECT_EQ(Scene().GetEditContextTooth(), 0);
    EXPECT_EQ(Scene().GetParameters().pickMode, 24);
    EXPECT_TRUE(Style(0).contains(Blue));
    PickAround(0, {0, 60, 120, 180, 240, 300});
    Choose(1);
    PickAround(1, {0, 120, 240});
    Choose(2);
    // Choosing a tooth is one undo step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetParameters().currentToothIndex, 1);
    HistoryManager::GetInstance()->Redo();
    tab->SetStudy(study.get());
    EXPECT_EQ(Scene().GetParameters().currentToothIndex, 2);
    EXPECT_TRUE(Style(0).contains(Green)) << Style(0).toStdString();
    EXPECT_TRUE(Style(1).contains(Red)) << Style(1).toStdString();
    EXPECT_TRUE(Style(2).contains(Blue));
    EXPECT_TRUE(Style(3).contains(Red));
    PickAround(2, {30, 90, 150, 210, 270, 330});
    Choose(1);
    PickAround(1, {300});
    Choose(0);
    EXPECT_TRUE(Style(1).contains(Green)) << Style(1).toStdString();
    Shoot("view1-points.png");

    // Next: the lower jaw's points; Next: the contours drawn from the points.
    Press(1, "Next");
    EXPECT_EQ(Scene().GetContourView(), 2);
    EXPECT_FALSE(tab->GetToothEdit(0)->isEnabled());
    EXPECT_TRUE(tab->GetToothEdit(16)->isEnabled());
    Press(2, "Next");
    ASSERT_EQ(Scene().GetContourView(), 3);
    // The contouring is one undo step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 2);
    EXPECT_FALSE(Scene().GetToothContour(0)->IsFinished());
    HistoryManager::GetInstance()->Redo();
    tab->SetStudy(study.get());
    ASSERT_EQ(Scene().GetContourView(), 3);
    EXPECT_EQ(Scene().GetSegmentationStage(), 2);
    for (int tooth = 0; tooth < 3; ++tooth) {
        SCOPED_TRACE(tooth);
        const Contours::ToothContour* contour = Scene().GetToothContour(tooth);
        ASSERT_NE(contour, nullptr);
        EXPECT_TRUE(contour->IsFinished());
        const ProceduralCrown& c = shape.crowns[static_cast<std::size_t>(tooth)];
        for (const GeometryObjectPoint& p : contour->GetPoints()) {
            EXPECT_NEAR(p.point.z, shape.Height(p.point.x, p.point.y), 0.05f);
            EXPECT_LT(std::hypot(p.point.x - c.x, p.point.y - c.y), 2.75f + c.radius);
        }
    }
    Shoot("view3.png");

    // Two neighbours on each side follow a dragged point; the third stays.
    QSpinBox* span = tab->findChild<QSpinBox*>(QStringLiteral("contourEditSpan"));
    span->setValue(2);
    EXPECT_EQ(Scene().GetContourEditSpan(), 2);
    Contours::ToothContour* contour = Scene().GetToothContour(0);
    const std::vector<GeometryObjectPoint> before = contour->GetPoints();
    const std::size_t n = before.size();
    ASSERT_GE(n, 8u);
    // The upper jaw is looked at from its crowns' side: the view turns z towards the viewer.
    Math::Matrix view;
    view.RotateX(180.0f);
    const Math::Point grabbed = before[0].point;
    const Math::Point onScreen = grabbed.Transform(view);
    ASSERT_TRUE(Scene().PickMeasurementHandle(onScreen.x, onScreen.y, 1.0f, view, true));
    // Away from the crown's centre, along the x axis.
    const float dx = grabbed.x > shape.crowns[0].x ? 0.5f : -0.5f;
    ASSERT_TRUE(Scene().MouseDragPickedPoint(onScreen.x + dx, onScreen.y, view, 0, 0x7FFFFFFF));
    Scene().MouseDragPickedPointEnd();
    const std::vector<GeometryObjectPoint>& after = contour->GetPoints();
    ASSERT_EQ(after.size(), n);
    EXPECT_NEAR(after[0].point.x, grabbed.x + dx, 0.05f);
    for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(2), n - 1, n - 2}) {
        SCOPED_TRACE(k);
        EXPECT_GT(std::hypot(after[k].point.x - before[k].point.x, after[k].point.y - before[k].point.y), 1e-3f);
        EXPECT_NEAR(after[k].point.z, shape.Height(after[k].point.x, after[k].point.y), 0.05f);
    }
    EXPECT_FLOAT_EQ(after[3].point.x, before[3].point.x);
    EXPECT_FLOAT_EQ(after[n - 3].point.y, before[n - 3].point.y);

    // No lower contours: Next accepts the contours and goes straight to the upper cones.
    Press(3, "Next");
    EXPECT_EQ(Scene().GetContourView(), 5);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 3);
    EXPECT_EQ(Scene().GetSegmentationStage(), 2);
    HistoryManager::GetInstance()->Redo();
    tab->SetStudy(study.get());
    EXPECT_EQ(Scene().GetContourView(), 5);
    EXPECT_EQ(Scene().GetSegmentationStage(), 3);
    EXPECT_TRUE(tab->GetStepPanel(5)->isVisible());
    EXPECT_EQ(tab->GetStepLabel(4)->styleSheet(), QStringLiteral("color: green;"));
    Shoot("view5.png");

    // Every step undone one at a time gives the scene back as it was.
    const int steps = UndoAll();
    EXPECT_EQ(Scene().GetContourView(), 0);
    EXPECT_TRUE(Scene().GetToothContours().empty());
    EXPECT_EQ(Scene().GetContourEditSpan(), 0);
    EXPECT_GT(steps, 0);
}

// The choice of manual segmentation is kept in the scene as its mode, in the step of the choice.
TEST_F(ContourTab, ManualChoiceSetsTheSegmentationModeInItsStep)
{
    ASSERT_EQ(Scene().GetSegmentationMode(), 0);
    ShowAnswering("Manual segmentation");
    EXPECT_EQ(Scene().GetSegmentationMode(), 1);
    EXPECT_EQ(Scene().GetContourView(), 1);
    // Back to before the choice (a tooth the shown tab focused is a step of its own).
    while (HistoryManager::GetInstance()->CanUndo() && Scene().GetContourView() != 0)
        HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 0);
    EXPECT_EQ(Scene().GetSegmentationMode(), 0);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Scene().GetContourView(), 1);
    EXPECT_EQ(Scene().GetSegmentationMode(), 1);
}

// Each refusal says why and records nothing.
TEST_F(ContourTab, RefusedStepsSayWhyAndRecordNothing)
{
    ShowAnswering("Manual segmentation");
    Press(1, "Next");
    ASSERT_EQ(Scene().GetContourView(), 2);
    struct Case {
        const char* what;
        int stage;
        std::function<void()> act;
        const char* title;
        const char* text;
    } cases[] = {
        {"next without contours", 2, [this] { Press(2, "Next"); }, "No contours", "Please define at least one contour"},
        {"accept without a created contour", 2, [this] { tab->AcceptAllContoursButtonClickedSlot(); }, "Warning",
         "Create at least 1 contour"},
        {"find contours at stage 0", 0, [this] { tab->FindContoursButtonClickedSlot(); }, "Warning",
         "Finding contours is not possible for this model.\nTry using the manual mode.\n"},
        {"find contours at stage 3", 3, [this] { tab->FindContoursButtonClickedSlot(); }, "Warning",
         "Finding contours is ready!"},
        {"find contours at stage 4", 4, [this] { tab->FindContoursButtonClickedSlot(); }, "Warning",
         "Teeth segmentation is ready!"},
        {"create contour at stage 3", 3, [this] { tab->CreateContourButtonClickedSlot(); }, "Warning",
         "All contours are accepted!"},
        {"accept at stage 3", 3, [this] { tab->AcceptAllContoursButtonClickedSlot(); }, "Warning",
         "All contours are ready!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene().SetSegmentationStage(c.stage, nullptr);
        const std::uint32_t last = HistoryManager::GetInstance()->GetLastCommandId();
        QString text;
        ModalAnswers answers({Click(QMessageBox::Ok, &text)});
        c.act();
        EXPECT_TRUE(answers.AllUsed());
        ASSERT_EQ(answers.Titles().size(), 1);
        EXPECT_EQ(answers.Titles().front(), QLatin1String(c.title));
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), last);
        EXPECT_EQ(Scene().GetContourView(), 2);
    }
    // Stage 2 asks nothing when finding contours.
    Scene().SetSegmentationStage(2, nullptr);
    ModalAnswers none({});
    tab->FindContoursButtonClickedSlot();
    EXPECT_TRUE(none.Titles().isEmpty());
}

TEST_F(ContourTab, ContourEditSpanIsClampedAndUndone)
{
    ShowAnswering("Manual segmentation");
    QSpinBox* span = tab->findChild<QSpinBox*>(QStringLiteral("contourEditSpan"));
    ASSERT_NE(span, nullptr);
    struct Case {
        int typed;
        int stored;
    } cases[] = {{4, 4}, {15, 10}, {-2, 0}, {7, 7}};
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        span->setValue(c.typed);
        EXPECT_EQ(span->value(), c.stored);
        EXPECT_EQ(Scene().GetContourEditSpan(), c.stored);
        EXPECT_EQ(tab->GetContourEditSpan(), c.stored);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(span->value(), previous);
        EXPECT_EQ(Scene().GetContourEditSpan(), previous);
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(Scene().GetContourEditSpan(), c.stored);
        previous = c.stored;
    }
}

TEST_F(ContourTab, PreviousBeforeAnySegmentationAsksTheChoiceAgain)
{
    ShowAnswering("Manual segmentation");
    ASSERT_TRUE(tab->IsChoiceAsked());
    Scene().SetCurrentContourView(3, nullptr);
    tab->SetStudy(study.get());
    ModalAnswers answers({ClickText(QStringLiteral("Cancel"))});
    Press(3, "Previous");
    EXPECT_EQ(answers.Titles(), QStringList{QStringLiteral("Analyse result")});
    EXPECT_EQ(Scene().GetContourView(), 0);
    EXPECT_TRUE(tab->GetStepPanel(1)->isVisible());
    // The reset and the second choice are one step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 3);
}

TEST_F(ContourTab, WithoutAStudyTheTabShowsNeitherActionsNorToothControls)
{
    ShowAnswering("Manual segmentation");
    ASSERT_TRUE(tab->GetToolAction(ContourTabWidget::ShowToothContoursAction)->isVisible());
    ASSERT_TRUE(tab->GetToothEdit(0)->isVisible());
    // The window closes the study: the tab hears of it before the study goes.
    tab->SetStudy(nullptr);
    study.reset();
    for (int action = 0; action < ContourTabWidget::ToolActionCount; ++action)
        EXPECT_FALSE(tab->GetToolAction(static_cast<ContourTabWidget::ToolAction>(action))->isVisible()) << action;
    for (int tooth = 0; tooth < ContourTabWidget::ToothCount; ++tooth) {
        EXPECT_FALSE(tab->GetToothEdit(tooth)->isVisible()) << tooth;
        EXPECT_FALSE(tab->GetToothEdit(tooth)->isEnabled()) << tooth;
    }
    for (int view = 1; view <= ContourTabWidget::StepCount; ++view)
        EXPECT_FALSE(tab->GetStepPanel(view)->isVisible()) << view;
}

TEST_F(ContourTab, ComparisonStudyAsksNothingAndShowsNoTip)
{
    ApplicationSettings::Settings::Instance().ShowTips = true;
    study->SetComparison(true);
    ModalAnswers answers({});
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QApplication::processEvents();
    EXPECT_TRUE(answers.Titles().isEmpty());
    EXPECT_FALSE(tab->GetTip()->isVisible());
    EXPECT_EQ(Scene().GetContourView(), 0);
}

TEST_F(ContourTab, ShowingTheTabTellsTheTipWhenTipsAreOn)
{
    for (bool tips : {false, true}) {
        SCOPED_TRACE(tips);
        ApplicationSettings::Settings::Instance().ShowTips = tips;
        tab->ClearChoiceAsked();
        tab->hide();
        ModalAnswers answers({ClickText(QStringLiteral("Cancel"))});
        host->show();
        tab->show();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(tab->GetTip()->isVisible(), tips);
    }
}

// The texts of the context menu the call opens (closed again at once).
QStringList MenuTexts(const std::function<void()>& open)
{
    QStringList texts;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        look.stop();
        for (QAction* action : menu->actions())
            texts << action->text();
        menu->close();
    });
    look.start(10);
    open();
    return texts;
}

QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    return rows;
}

// A segmented scene shows the set-up page: its layouts are renamed, copied, chosen and removed
// through the lists and their menus, one undo step each; a cancelled name changes nothing.
TEST_F(ContourTab, SetupPageManagesTheLayouts)
{
    Scene().SetSegmentationStage(5, nullptr);
    Scene().SetCurrentContourView(8, nullptr);
    Scene().CreateInitialAndFinalPositions();
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    EXPECT_EQ(tab->windowTitle(), QStringLiteral("Setup"));
    auto* initial = tab->findChild<QListWidget*>(QStringLiteral("initialLayouts"));
    auto* final = tab->findChild<QListWidget*>(QStringLiteral("finalLayouts"));
    ASSERT_TRUE(initial && final);
    EXPECT_TRUE(initial->isVisible());
    EXPECT_FALSE(tab->GetStepPanel(1)->isVisible());
    EXPECT_EQ(Rows(*initial), (QStringList{"Initial position", "Final position"}));
    EXPECT_EQ(initial->currentItem()->data(Qt::UserRole).toUInt(), Scene().GetInitialMatrixId());
    EXPECT_EQ(final->currentItem()->data(Qt::UserRole).toUInt(), Scene().GetFinalMatrixId());
    Shoot("setup.png");

    // Rename the final layout; cancelling a second rename changes nothing.
    {
        ModalAnswers answers({EnterText(QStringLiteral("Aligned"))});
        tab->RenameFinalMatrixActionTriggered();
        EXPECT_EQ(answers.Titles(), QStringList{"Change layout name"});
    }
    EXPECT_EQ(Rows(*final), (QStringList{"Initial position", "Aligned"}));
    const std::uint32_t renamed = HistoryManager::GetInstance()->GetLastCommandId();
    {
        ModalAnswers answers({[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
        tab->RenameInitialMatrixActionTriggered();
    }
    EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), renamed);
    EXPECT_EQ(Rows(*initial), (QStringList{"Initial position", "Aligned"}));
    HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_EQ(Rows(*final), (QStringList{"Initial position", "Final position"}));
    HistoryManager::GetInstance()->Redo();
    tab->SetStudy(study.get());

    // Copy the initial layout, choose the copy as the final one.
    {
        ModalAnswers answers({EnterText(QStringLiteral("Initial copy"))});
        tab->CopyInitialMatrixActionTriggered();
        EXPECT_EQ(answers.Titles(), QStringList{"Copy layout"});
    }
    EXPECT_EQ(Rows(*final), (QStringList{"Initial position", "Aligned", "Initial copy"}));
    final->setCurrentRow(2);
    EXPECT_EQ(Scene().GetNamedMatrices().at(Scene().GetFinalMatrixId()), L"Initial copy");
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetNamedMatrices().at(Scene().GetFinalMatrixId()), L"Aligned");
    // A refresh puts the list's row back without touching the scene.
    const std::uint32_t last = HistoryManager::GetInstance()->GetLastCommandId();
    tab->SetStudy(study.get());
    EXPECT_EQ(final->currentRow(), 1);
    EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), last);

    // Remove is offered while more than one layout is left.
    const auto menu = [&] { return MenuTexts([&] { tab->InitialMatrixListContextMenuRequestedSlot(QPoint(4, 4)); }); };
    EXPECT_EQ(menu(), (QStringList{"Remove", "Rename", "Copy"}));
    while (Scene().GetNamedMatrices().size() > 1) {
        initial->setCurrentRow(0);
        tab->RemoveInitialMatrixActionTriggered();
    }
    EXPECT_EQ(initial->count(), 1);
    EXPECT_EQ(menu(), (QStringList{"Rename", "Copy"}));

    // The slider shows the set-up step.
    auto* slider = tab->findChild<QSlider*>(QStringLiteral("setupStepSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 100);
    slider->setValue(40);
    EXPECT_EQ(Scene().GetSetupStep(), 40);
}

// Hiding the tab leaves every scene of the study in the final position, without an undo step;
// showing it again brings back the step each scene showed.
TEST_F(ContourTab, HiddenTabShowsTheFinalPositionUntilItComesBack)
{
    Scene().SetSegmentationStage(5, nullptr);
    Scene().SetCurrentContourView(8, nullptr);
    Scene().CreateInitialAndFinalPositions();
    auto* other = new Geometry::Geometry;
    study->AddGeometry(other);
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    auto* slider = tab->findChild<QSlider*>(QStringLiteral("setupStepSlider"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(40);
    other->SetSetupStep(40, false);
    ASSERT_EQ(Scene().GetSetupStep(), 40);

    tab->hide();
    ASSERT_TRUE(WaitUntil([&] { return Scene().GetSetupStep() == 100; }));
    EXPECT_EQ(other->GetSetupStep(), 100);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    tab->show();
    ASSERT_TRUE(WaitUntil([&] { return Scene().GetSetupStep() == 40; }));
    EXPECT_EQ(other->GetSetupStep(), 40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// Showing the tab again over a finished segmentation marks the study changed; hiding it does not.
TEST_F(ContourTab, ShowingTheTabOverAFinishedSegmentationNotifiesTheStudy)
{
    Scene().SetSegmentationStage(5, nullptr);
    Scene().CreateInitialAndFinalPositions();
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    study->SetSavePath(folder.filePath(QStringLiteral("contours.t3s")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    ASSERT_FALSE(study->IsModified());

    tab->hide();
    ASSERT_TRUE(WaitUntil([&] { return !Scene().IsContourTabActive(); }));
    EXPECT_FALSE(study->IsModified());
    tab->show();
    ASSERT_TRUE(WaitUntil([&] { return Scene().IsContourTabActive(); }));
    EXPECT_TRUE(study->IsModified());
}

// The required-step buttons go to the neighbouring listed step, one undo step each; a scene
// whose teeth have not moved shows no displacement and no rotation.
TEST_F(ContourTab, RequiredStepButtonsWalkTheListedSteps)
{
    Scene().SetSegmentationStage(5, nullptr);
    Scene().SetCurrentContourView(8, nullptr);
    Scene().CreateInitialAndFinalPositions();
    Scene().GetParameters().requiredSetupSteps = {10, 25, 60};
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    auto* slider = tab->findChild<QSlider*>(QStringLiteral("setupStepSlider"));
    struct Case {
        int from;
        const char* button;
        int to;
    } cases[] = {{30, "Previous required step", 25}, {30, "Next required step", 60},
                 {60, "Next required step", 60},     {5, "Previous required step", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        Scene().SetSetupStep(c.from, false);
        tab->SetStudy(study.get());
        QPushButton* button = ButtonText(tab, TabVisibilityText(QLatin1String(c.button)));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Scene().GetSetupStep(), c.to);
        EXPECT_EQ(slider->value(), c.to);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Scene().GetSetupStep(), c.from);
    }
    for (int i = 0; i < 6; ++i) {
        auto* field = tab->findChild<QLineEdit*>(QStringLiteral("statistic%1").arg(i));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("0.00")) << i;
    }
}

// Whether the mesh closes up: with its vertices taken by position, every edge of a face is met
// once in each direction.
bool IsClosedSurface(const Geometry::GeometryObject& mesh)
{
    std::map<std::tuple<long, long, long>, int> ids;
    const auto id = [&](int v) {
        const Math::Point& p = mesh.GetVertices()[v].position;
        const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const auto& corners = mesh.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ++edges[{id(corners[k]), id(corners[(k + 1) % 3])}];
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1)
            return false;
    }
    return !edges.empty();
}

// Next from the upper cones (no lower contours) clips the three crowns into closed teeth with
// their roots as one undo step and shows the last step; Next from there opens the set-up page,
// binding the tooth measurements to the new teeth in the same step.
TEST_F(ContourTab, NextFromTheUpperConesClipsClosedTeethAsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(DrawUpperContours());
    Press(3, "Next");
    ASSERT_EQ(Scene().GetContourView(), 5);
    // The distance between teeth 15 and 16 (kind 32) was measured on the scan.
    auto* betweenTeeth = dynamic_cast<Measurements::PointToPointMeasurement*>(Scene().GetToothMeasurement(32));
    ASSERT_NE(betweenTeeth, nullptr);
    betweenTeeth->AppendPointWithHistorySet(GeometryObjectPoint(Math::Point(5.5f, 6.0f, 3.0f), MaxillaId), nullptr);
    betweenTeeth->AppendPointWithHistorySet(GeometryObjectPoint(Math::Point(11.0f, 6.0f, 3.0f), MaxillaId), nullptr);
    const std::vector<Geometry::GeometryObject*> before = Scene().GetObjects();

    ModalAnswers none({});
    Press(5, "Next");
    EXPECT_TRUE(none.Titles().isEmpty()) << none.Titles().join(' ').toStdString();
    ASSERT_EQ(Scene().GetContourView(), 7);
    EXPECT_EQ(Scene().GetSegmentationStage(), 5);
    EXPECT_TRUE(tab->GetStepPanel(7)->isVisible());
    EXPECT_EQ(tab->GetStepLabel(6)->styleSheet(), QStringLiteral("color: green;"));
    for (int fdi : {11, 12, 13}) {
        SCOPED_TRACE(fdi);
        const Geometry::GeometryObject* tooth = Scene().GetGeometryObject(fdi * 256);
        ASSERT_NE(tooth, nullptr);
        EXPECT_TRUE(IsClosedSurface(*tooth));
        EXPECT_TRUE(tab->GetToothEdit(fdi - 11)->isEnabled());
    }
    EXPECT_FALSE(tab->GetToothEdit(3)->isEnabled());
    Shoot("view7.png");

    // One undo step: the scan is back and the picks between the teeth, recorded before, stay.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 5);
    EXPECT_EQ(Scene().GetObjects(), before);
    EXPECT_TRUE(betweenTeeth->HasBothPoints());
    HistoryManager::GetInstance()->Redo();
    tab->SetStudy(study.get());
    ASSERT_EQ(Scene().GetContourView(), 7);

    // The clipping moved the points onto the gum that is left of the scan.
    const int onGum = betweenTeeth->GetState().points[0].objectId;
    Press(7, "Next");
    EXPECT_EQ(Scene().GetContourView(), 8);
    EXPECT_EQ(tab->windowTitle(), QStringLiteral("Setup"));
    // The binding follows the teeth's numbers, whether or not their meshes exist.
    EXPECT_EQ(betweenTeeth->GetState().points[0].objectId, 0xF00);
    EXPECT_EQ(betweenTeeth->GetState().points[1].objectId, 0x1000);
    Shoot("setup-after-segmentation.png");
    HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_EQ(Scene().GetContourView(), 7);
    EXPECT_EQ(betweenTeeth->GetState().points[0].objectId, onGum);
    EXPECT_EQ(tab->windowTitle(), QStringLiteral("Teeth Segmentation"));
}

// A contour that cannot be clipped (its points on a mesh the scene does not hold) fails the
// finish: the message names the tooth, the scene stays unclipped and that tooth is opened
// empty for a new contour in the upper contours' step.
TEST_F(ContourTab, FailedFinishNamesTheToothAndReopensIt)
{
    ASSERT_NO_FATAL_FAILURE(DrawUpperContours());
    Press(3, "Next");
    ASSERT_EQ(Scene().GetContourView(), 5);
    for (GeometryObjectPoint& point : Scene().GetToothContour(1)->GetPoints())
        point.objectId = MaxillaId + 5;
    const std::vector<Geometry::GeometryObject*> before = Scene().GetObjects();

    QString text;
    ModalAnswers answers({Click(QMessageBox::Ok, &text)});
    Press(5, "Next");
    ASSERT_TRUE(answers.AllUsed());
    EXPECT_EQ(answers.Titles(), QStringList{QStringLiteral("Teeth segmentation failed!")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("Please check contours on: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("11"))) << text.toStdString();
    EXPECT_EQ(Scene().GetObjects(), before);
    EXPECT_EQ(Scene().GetContourView(), 3);
    EXPECT_TRUE(Scene().GetToothContour(1)->GetPoints().empty());
    EXPECT_EQ(Scene().GetParameters().currentToothIndex, 1);
    EXPECT_TRUE(tab->GetStepPanel(3)->isVisible());
    Shoot("finish-failed.png");
    // Reopening the tooth is the one step recorded; undoing it gives its points back.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetContourView(), 5);
    EXPECT_FALSE(Scene().GetToothContour(1)->GetPoints().empty());
}

// The point controls of the contour steps: Add point, then a press on a contour point splits
// its longer edge with a point on the surface; Remove point, then a press removes the point;
// Cancel last action leaves the mode. Entering a mode, each edit and the cancel are one undo step each.
TEST_F(ContourTab, PointControlsAddAndRemoveContourPoints)
{
    ASSERT_NO_FATAL_FAILURE(DrawUpperContours());
    Contours::ToothContour* contour = Scene().GetToothContour(0);
    const std::size_t n = contour->GetPoints().size();
    const auto press = [&](const char* name) {
        auto* button = tab->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // A press in the 3D view on the contour's point k.
    const auto pressOnPoint = [&](std::size_t k) {
        const Math::Point onScreen = contour->GetPoints()[k].point.Transform(CrownSideView());
        ASSERT_TRUE(Scene().PickMeasurementHandle(onScreen.x, onScreen.y, 1.0f, CrownSideView(), true));
    };

    const int before = Scene().GetParameters().pickMode;
    ASSERT_NO_FATAL_FAILURE(press("addContourPoint"));
    EXPECT_EQ(Scene().GetParameters().pickMode, 20);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetParameters().pickMode, before);
    HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(Scene().GetParameters().pickMode, 20);
    const std::vector<GeometryObjectPoint> original = contour->GetPoints();
    ASSERT_NO_FATAL_FAILURE(pressOnPoint(2));
    ASSERT_EQ(contour->GetPoints().size(), n + 1);
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    // One new point beside point 2, the others in their order; it lies on the surface near the
    // middle of the edge it splits.
    const std::vector<GeometryObjectPoint>& grown = contour->GetPoints();
    std::size_t added = 0;
    while (added < n && grown[added].point == original[added].point)
        ++added;
    ASSERT_TRUE(added == 2 || added == 3) << added;
    for (std::size_t k = added; k < n; ++k)
        EXPECT_EQ(grown[k + 1].point, original[k].point);
    const Math::Point& a = original[added - 1].point;
    const Math::Point& b = original[added % n].point;
    const Math::Point& p = grown[added].point;
    EXPECT_LT(std::hypot(p.x - (a.x + b.x) / 2, p.y - (a.y + b.y) / 2), 0.3f);
    EXPECT_NEAR(p.z, shape.Height(p.x, p.y), 0.05f);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(contour->GetPoints().size(), n);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(contour->GetPoints().size(), n + 1);

    ASSERT_NO_FATAL_FAILURE(press("removeContourPoint"));
    EXPECT_EQ(Scene().GetParameters().pickMode, 21);
    const Math::Point removed = contour->GetPoints()[4].point;
    ASSERT_NO_FATAL_FAILURE(pressOnPoint(4));
    ASSERT_EQ(contour->GetPoints().size(), n);
    for (const GeometryObjectPoint& p : contour->GetPoints())
        EXPECT_FALSE(p.point == removed);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(contour->GetPoints().size(), n + 1);
    EXPECT_EQ(contour->GetPoints()[4].point, removed);

    // Cancel last action leaves the mode as one step; outside the two modes it does nothing.
    ASSERT_NO_FATAL_FAILURE(press("addContourPoint"));
    ASSERT_EQ(Scene().GetParameters().pickMode, 20);
    ASSERT_NO_FATAL_FAILURE(press("cancelContourAction"));
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    const std::uint32_t cancelled = HistoryManager::GetInstance()->GetLastCommandId();
    ASSERT_NO_FATAL_FAILURE(press("cancelContourAction"));
    EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), cancelled);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetParameters().pickMode, 20);
    Shoot("point-controls.png");
}

// The tool actions of the 3D view clicked on the set-up page of a segmented scene (the scan
// and one tooth, the tooth current): each changes what the scene shows, one undo step each but
// the arches' switch, which records none. The segmentation page offers
// the tooth contours alone.
TEST_F(ContourTab, ToolActionsSwitchWhatTheSceneShows)
{
    ProceduralJawShape toothShape;
    toothShape.cellsX = 8;
    toothShape.cellsY = 8;
    Geometry::GeometryObject* tooth = Scene().AddGeometryObject(0xB00, L"Tooth: 11");
    BuildProceduralJaw(*tooth, toothShape);
    Geometry::GeometryObject* scan = Scene().GetGeometryObject(MaxillaId);
    Scene().SetSegmentationStage(5, nullptr);
    Scene().SetCurrentContourView(8, nullptr);
    Scene().CreateInitialAndFinalPositions();
    Scene().GetParameters().currentObjectId = 0xB00;
    Scene().GetParameters().currentItemIsObject = true;
    HistoryManager::GetInstance()->ClearHistory();
    tab->SetStudy(study.get());
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    auto* bar = tab->findChild<QToolBar*>(QStringLiteral("contourToolActions"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(tab->GetToolAction(ContourTabWidget::ShowToothContoursAction)->isVisible());
    const auto click = [&](ContourTabWidget::ToolAction which) {
        QAction* action = tab->GetToolAction(which);
        ASSERT_TRUE(action->isVisible());
        ASSERT_TRUE(action->isEnabled());
        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    };
    const Geometry::GeometryParameters& p = Scene().GetParameters();
    struct Case {
        const char* what;
        ContourTabWidget::ToolAction action;
        std::function<bool()> on;
        bool recorded;
    } cases[] = {
        {"gingiva hidden", ContourTabWidget::ShowGingivaToolAction,
         [&] { return !scan->GetParameters()->visible && tooth->GetParameters()->visible; }, true},
        {"arches", ContourTabWidget::ShowArchesAction, [&] { return p.showArches; }, false},
        {"brackets", ContourTabWidget::ShowBracketsAction, [&] { return p.showBrackets; }, true},
        {"only the tooth", ContourTabWidget::ShowOnlySelectedToothAction,
         [&] { return !scan->GetParameters()->visible && tooth->GetParameters()->visible; }, true},
        {"occlusion followed", ContourTabWidget::AutoUpdateOcclusionAction, [&] { return p.autoUpdateOcclusion; }, true},
        {"second pivot", ContourTabWidget::SecondPivotPointAction,
         [&] { return tooth->GetParameters()->activeManipulatorPoint == 1; }, true},
        {"teeth on wires", ContourTabWidget::ShowBracketsOnWiresAction,
         [&] { return p.teethOnWiresShown && p.showArches && p.showBrackets; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.on());
        const std::uint32_t last = HistoryManager::GetInstance()->GetLastCommandId();
        ASSERT_NO_FATAL_FAILURE(click(c.action));
        EXPECT_TRUE(c.on());
        if (!c.recorded) {
            EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), last);
            ASSERT_NO_FATAL_FAILURE(click(c.action));
            EXPECT_FALSE(c.on());
            continue;
        }
        ASSERT_NE(HistoryManager::GetInstance()->GetLastCommandId(), last);
        // On the wires the brackets and arches stay on, and neither a set-up step nor its
        // statistics can be chosen; off the wires both come back.
        const bool wires = c.action == ContourTabWidget::ShowBracketsOnWiresAction;
        const auto stepControlsEnabled = [&] {
            std::vector<bool> enabled{tab->findChild<QSlider*>(QStringLiteral("setupStepSlider"))->isEnabled()};
            for (int i = 0; i < 6; ++i)
                enabled.push_back(tab->findChild<QLineEdit*>(QStringLiteral("statistic%1").arg(i))->isEnabled());
            return enabled;
        };
        if (wires) {
            EXPECT_FALSE(tab->GetToolAction(ContourTabWidget::ShowBracketsAction)->isEnabled());
            EXPECT_FALSE(tab->GetToolAction(ContourTabWidget::SecondPivotPointAction)->isEnabled());
            EXPECT_EQ(stepControlsEnabled(), std::vector<bool>(7, false));
            Shoot("setup-tool-actions.png");
        }
        HistoryManager::GetInstance()->Undo();
        tab->SetStudy(study.get());
        EXPECT_FALSE(c.on());
        EXPECT_EQ(HistoryManager::GetInstance()->GetLastCommandId(), last);
        if (wires) {
            EXPECT_EQ(stepControlsEnabled(), std::vector<bool>(7, true));
        }
    }

    // On the segmentation page only the tooth contours are offered: every mesh hidden.
    Scene().SetSegmentationStage(2, nullptr);
    Scene().SetCurrentContourView(1, nullptr);
    tab->SetStudy(study.get());
    for (int i = 0; i < ContourTabWidget::ToolActionCount; ++i)
        EXPECT_EQ(tab->GetToolAction(static_cast<ContourTabWidget::ToolAction>(i))->isVisible(),
                  i == ContourTabWidget::ShowToothContoursAction)
            << i;
    ASSERT_NO_FATAL_FAILURE(click(ContourTabWidget::ShowToothContoursAction));
    EXPECT_FALSE(scan->GetParameters()->visible);
    EXPECT_FALSE(tooth->GetParameters()->visible);
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(scan->GetParameters()->visible);
}

// The set-up page's copies, stripping and teeth distances on box teeth 12 and 13 (7 mm wide)
// measured on the upper arch curve of the procedural maxilla: each control moves the teeth or
// measures their gap as the user sees it, one undo step that puts every mesh back exactly.
TEST_F(ContourTab, SetupControlsPlaceAndStripTheTeethAsOneStepEach)
{
    constexpr float Width = 7.0f;
    const Math::Point half(Width / 2, 3.0f, 5.0f);
    Geometry::GeometryObject* twelve = AddBoxTooth(Scene(), 1, 12 * 256, Width);
    Geometry::GeometryObject* thirteen = AddBoxTooth(Scene(), 2, 13 * 256, Width);
    MeasureUpperTeethOnCurve(Scene(), Width, MaxillaId);
    Scene().SetSegmentationStage(5, nullptr);
    Scene().SetCurrentContourView(8, nullptr);
    Scene().CreateInitialAndFinalPositions();
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    auto* final = tab->findChild<QListWidget*>(QStringLiteral("finalLayouts"));
    auto* contacts = tab->findChild<QComboBox*>(QStringLiteral("contacts"));
    auto* amount = tab->findChild<QDoubleSpinBox*>(QStringLiteral("stripAmount"));
    ASSERT_TRUE(final && contacts && amount);
    const auto gap = [&] { return BoxGap(twelve->GetWorldMatrix(), thirteen->GetWorldMatrix(), half); };
    const auto place = [](Geometry::GeometryObject* mesh, float x) {
        Math::Matrix m;
        m.Translate(x, 1.0f, 0.0f);
        mesh->GetParameters()->objectMatrix = m;
    };
    struct Case {
        const char* button;
        std::function<void()> prepare;
        std::function<void()> check;
    } cases[] = {
        {"Copy from arch", [] {},
         [&] {
             EXPECT_EQ(final->currentItem()->text(), QStringLiteral("Arch position"));
             // Laid out side by side on the curve: touching, no longer crossing.
             EXPECT_LT(gap(), 0.05);
             EXPECT_GT(Math::Point().Transform(twelve->GetWorldMatrix()).Distance(
                           Math::Point().Transform(thirteen->GetWorldMatrix())),
                       6.0f);
             EXPECT_EQ(contacts->count(), 1);
         }},
        {"Strip contact",
         [&] {
             Scene().SetSetupFromArch();
             amount->setValue(0.5);
         },
         [&] {
             const double opened = gap();
             EXPECT_GT(opened, 0.5);
             EXPECT_LT(opened, 0.69);
         }},
        {"Copy from brackets",
         [&] {
             // The collisions on the wires were checked before; the slot (-1..1, 0, 1) on a wire
             // at (5, 20, 0) whose angle is 0.
             Scene().GetParameters().checkCollisionsOnWires = false;
             Brackets::BracketSettings& settings = Scene().GetToothAt(1)->GetSettings();
             const Math::Point slot[4] = {Math::Point(-1, 0, 1), Math::Point(0, 0, 1), Math::Point(1, 0, 1),
                                          Math::Point(0, 0, 2)};
             for (int i = 0; i < 4; ++i)
                 settings.SetSlotPoint(i, slot[i]);
             settings.placed = true;
             settings.bracketUsed = true;
             settings.wirePoint.point = Math::Point(5, 20, 0);
         },
         [&] {
             EXPECT_EQ(final->currentItem()->text(), QStringLiteral("Brackets position"));
             // The slot's middle 0.4 in front of the wire point, the slot along the wire's y.
             const Math::Matrix& m = twelve->GetParameters()->objectMatrix;
             // The wire lies in the upper arch's frame (unscaled).
             const Math::Matrix arch = Scene().GetMaxillaArch()->GetMatrix();
             ASSERT_EQ(Scene().GetMaxillaArch()->GetParameters().scale, Math::Point(1, 1, 1));
             const Math::Point middle = Math::Point(0, 0, 1).Transform(m);
             EXPECT_NEAR(middle.Distance(Math::Point(5.4f, 20.0f, 0.0f).Transform(arch)), 0.0f, 1e-4f);
             const Math::Point along = Math::Point(-1, 0, 1).Transform(m);
             EXPECT_NEAR(along.Distance(Math::Point(5.4f, 21.0f, 0.0f).Transform(arch)), 0.0f, 1e-4f);
         }},
        // After the stripping, which would go along the 3D arch once it is complete.
        {"Copy from 3D arch", [&] { MakeCompleteFiorelliArch(Scene().GetFiorelliArch()); },
         [&] {
             EXPECT_EQ(final->currentItem()->text(), QStringLiteral("3D arch position"));
             // Both teeth taken from the middle of the arch onto its upper curve's front.
             for (const Geometry::GeometryObject* tooth : {twelve, thirteen}) {
                 const Math::Point at = Math::Point().Transform(tooth->GetWorldMatrix());
                 EXPECT_NEAR(at.y, FiorelliFixtureCurveY(at.x), 8.0f) << at.x << " " << at.y;
                 EXPECT_GT(at.y, 12.0f);
             }
         }},
        {"Teeth distances",
         [&] {
             place(twelve, -3.0f);
             place(thirteen, -3.0f + Width + 1.25f);
         },
         [&] {
             ASSERT_EQ(contacts->count(), 1);
             EXPECT_TRUE(contacts->itemText(0).endsWith(QStringLiteral("1.25 mm"))) << contacts->itemText(0).toStdString();
             EXPECT_NEAR(gap(), 1.25, 0.04);
         }},
    };
    ASSERT_FALSE(ButtonText(tab, TabVisibilityText(QLatin1String("Copy from 3D arch")))->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.prepare();
        HistoryManager::GetInstance()->ClearHistory();
        tab->SetStudy(study.get());
        const int contactsBefore = contacts->count();
        const QString finalBefore = final->currentItem()->text();
        std::vector<Math::Matrix> before;
        for (const Geometry::GeometryObject* mesh : Scene().GetObjects())
            before.push_back(mesh->GetParameters()->objectMatrix);
        QPushButton* button = ButtonText(tab, TabVisibilityText(QLatin1String(c.button)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        c.check();
        if (c.button == std::string("Strip contact"))
            Shoot("setup-stripped.png");

        EXPECT_EQ(UndoAll(), 1);
        tab->SetStudy(study.get());
        EXPECT_EQ(final->currentItem()->text(), finalBefore);
        EXPECT_EQ(contacts->count(), contactsBefore);
        for (std::size_t i = 0; i < before.size(); ++i)
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(Scene().GetObjects()[i]->GetParameters()->objectMatrix.m[k], before[i].m[k])
                    << "mesh " << i << " element " << k;
    }
}

} // namespace
} // namespace Tovo::Test
