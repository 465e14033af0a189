// The Cephalometry tab in the real window on the sample study, played as a user: a definition is
// chosen, Start asks for the picture, the landmarks are placed by right clicks in the 3D view
// (each lands under the pointer, is one undo step and moves the red row of the list on), the
// help picture follows the landmark to place, "Results" shows the table and keeps it as a picture
// of the scene when asked, the adjustments and help lines are undone a step at a time, and a
// second analysis is laid over the first by two landmark pairs and tabulated beside it. The
// screenshots stay beside the test program.
#include "MainWindow.h"
#include "SkinTable.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellCephalometryFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QWizard>
#include <QLineEdit>
#include <QFile>
#include <QInputDialog>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::CephalometryTabWidget;
using Tovo::Components::GLWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::WaitUntil;

/// The fixture's landmarks the user places (the rest are derived from them).
constexpr int FreeLandmarks = 9;

QString Screenshots()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/CephalometryTab-screenshots");
    QDir().mkpath(folder);
    return folder;
}

/// The visible top-level widget with the object name, or null.
QWidget* ShownWindow(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(name))
            return widget;
    }
    return nullptr;
}

/// Runs act once on the top-level window with the object name when it shows (a modal one waits
/// for it).
void WhenWindowShown(QObject& owner, const char* name, std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        if (QWidget* window = ShownWindow(name)) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start(20);
}

class MainWindowCephalometryTab : public Tovo::Test::ShellCephalometryFixture
{
protected:
    MainWindowCephalometryTab() : ShellCephalometryFixture("Window tab test.xml") {}
    void SetUp() override
    {
        ShellCephalometryFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShowCephalometryTab();
        HistoryManager::GetInstance()->ClearHistory();
    }

    Tovo::Cephalometry::Cephalometry* Analysis() const { return scene->GetCurrentImageCephalometry(); }

    /// Chooses the definition (the test's unless named) and presses Start; the picture chooser,
    /// when it comes, gets its first row.
    void Start(const QString& definition = QStringLiteral("Window tab test.xml"))
    {
        QComboBox* definitions = tab->GetDefinitions();
        const int row = definitions->findText(definition);
        ASSERT_GE(row, 0);
        definitions->setCurrentIndex(row);
        chooserShown = false;
        WhenWindowShown(window, "pickDialog", [this](QWidget* dialog) {
            chooserShown = true;
            auto* list = dialog->findChild<QListView*>("pickList");
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::mouseClick(dialog->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
        });
        ASSERT_TRUE(tab->GetStartButton()->isEnabled());
        QTest::mouseClick(tab->GetStartButton(), Qt::LeftButton);
    }

    /// The one-view layout's 3D view, turned to face the picture plane and zoomed to show the
    /// whole cephalometry picture; null when no side of the view faces it.
    GLWidget* FacePicture()
    {
        window.GetAction("One view")->trigger();
        Tovo::Components::BaseViewWidget* layout = window.CurrentView();
        GLWidget* view = layout ? layout->GetFocusedGLWidget() : nullptr;
        if (!view)
            return nullptr;
        GLWidget::CameraState camera = view->GetCameraState();
        camera.pan = Point();
        bool facing = false;
        for (int fixed = 0; fixed < 6 && !facing; ++fixed) {
            camera.rotation = GLWidget::FixedViewRotation(fixed, 0.0f);
            view->SetCameraState(camera);
            // Along the plane's normal nothing moves on the screen.
            const Point o = Normalised(*view, Point());
            const Point x = Normalised(*view, Point(1, 0, 0)), y = Normalised(*view, Point(0, 1, 0));
            facing = std::fabs(x.x - o.x) + std::fabs(x.y - o.y) < 1e-3f * (std::fabs(y.x - o.x) + std::fabs(y.y - o.y));
        }
        if (!facing)
            return nullptr;
        // The picture's centre (the plane's origin, where the picture is drawn) in the middle of
        // the view.
        const Point centre = Point().Transform(camera.rotation);
        camera.pan = Point(-centre.x, -centre.y, -centre.z);
        view->SetCameraState(camera);
        const Point o = Normalised(*view, Point());
        const Point y = Normalised(*view, Point(0, 1, 0)), z = Normalised(*view, Point(0, 0, 1));
        const float perMillimetre = std::max(std::hypot(y.x - o.x, y.y - o.y), std::hypot(z.x - o.x, z.y - o.y));
        camera.zoom *= 1.6f / (perMillimetre * 2.0f * std::max(HalfWidth(), HalfHeight()));
        view->SetCameraState(camera);
        return view;
    }

    /// Half the cephalometry picture's width and height in millimetres (4 pixels each).
    float HalfWidth() const { return static_cast<float>(Picture().width()) / 8.0f; }
    float HalfHeight() const { return static_cast<float>(Picture().height()) / 8.0f; }
    QImage Picture() const
    {
        const int index = scene->GetParameters().currentImageIndex;
        const QImage* image = index >= 0 ? scene->GetInternalImages()[static_cast<std::size_t>(index)]->GetImage() : nullptr;
        return image ? *image : QImage();
    }
    /// The point of the analysis (placed through the scene matrix) drawn over the i-th of n
    /// points on a diagonal across the middle part of the drawn picture.
    Point Across(int i, int n, float shift = 0.0f) const
    {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        Matrix toAnalysis = scene->GetParameters().sceneMatrix;
        EXPECT_TRUE(toAnalysis.Invert());
        return Point(0.0f, HalfWidth() * (-0.6f + 1.2f * t), HalfHeight() * (0.5f - 1.0f * t + shift)).Transform(toAnalysis);
    }

    /// Where a point of the picture plane (before the scene matrix) shows in the view, -1..1.
    Point Normalised(const GLWidget& view, const Point& p) const
    {
        Matrix m;
        view.GetViewMatrix(m, true, true, true);
        m.Multiply(scene->GetParameters().sceneMatrix);
        return p.Transform(m);
    }

    /// The pixel of the view over a point of the picture plane.
    QPoint Pixel(const GLWidget& view, const Point& p) const
    {
        const Point n = Normalised(view, p);
        const int w2 = view.width() / 2, h2 = view.height() / 2;
        return QPoint(static_cast<int>(std::lround(w2 + n.x * w2)), static_cast<int>(std::lround(h2 - n.y * h2)));
    }

    /// A right click of the user at the view's pixel over p.
    void RightClick(GLWidget& view, const Point& p)
    {
        const QPoint at = Pixel(view, p);
        EXPECT_TRUE(view.rect().contains(at)) << at.x() << "," << at.y();
        QTest::mouseClick(&view, Qt::RightButton, {}, at);
        QApplication::processEvents();
    }

    QColor RowColour(int row) const { return tab->GetPointsList()->item(row)->foreground().color(); }

    /// Lets the events posted so far run, the sizes the window's hidden layouts get among them.
    void RunPendingEvents()
    {
        QApplication::processEvents();
        EXPECT_FALSE(window.grab().isNull());
    }

    bool chooserShown = false;
};

TEST_F(MainWindowCephalometryTab, ADefinitionFileThatCannotBeOpenedIsToldSoAndNotOfferedForEditing)
{
    // The file listed in the tab is gone by the time the editor would read it.
    QComboBox* definitions = tab->GetDefinitions();
    const int row = definitions->findText(QStringLiteral("Window tab test.xml"));
    ASSERT_GE(row, 0);
    definitions->setCurrentIndex(row);
    ASSERT_TRUE(QFile::remove(definitionPath));
    QString title, text;
    bool withoutParent = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->button(QMessageBox::Ok))
            return;
        title = box->windowTitle();
        text = box->text();
        withoutParent = box->parentWidget() == nullptr;
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);
    tab->GetEditAction()->trigger();
    EXPECT_EQ(title, QStringLiteral("Cephalometry"));
    EXPECT_EQ(text, QStringLiteral("Can not open cephalometry file"));
    EXPECT_TRUE(withoutParent);
    EXPECT_EQ(ShownWindow("cephalometryWizard"), nullptr);
}

TEST_F(MainWindowCephalometryTab, LandmarksArePlacedByPickingInTheViewOneUndoStepEach)
{
    const std::size_t pictures = scene->GetInternalImages().size();
    ASSERT_GE(pictures, 1u) << "the sample CT gives its projection pictures";
    const bool hadPicture = scene->GetParameters().currentImageIndex >= 0;
    Start();
    EXPECT_EQ(chooserShown, !hadPicture);
    ASSERT_NE(Analysis(), nullptr);
    EXPECT_EQ(Analysis()->GetName(), L"Fixture analysis");
    EXPECT_EQ(tab->GetToolBox()->currentIndex(), CephalometryTabWidget::LandmarkPage);

    // One row per landmark to place and "Finish"; the first is the one to place, in red.
    QListWidget* points = tab->GetPointsList();
    ASSERT_EQ(points->count(), FreeLandmarks + 1);
    EXPECT_EQ(points->item(0)->text(), QStringLiteral("Sella [ S ]"));
    EXPECT_EQ(points->item(0)->toolTip(), QStringLiteral("centre of the sella turcica"));
    EXPECT_EQ(points->item(FreeLandmarks)->text(), QStringLiteral("Finish"));
    EXPECT_EQ(RowColour(0), QColor(Qt::red));
    // A landmark still to place is written in the list's own text colour: on the screen of the
    // dark skin, as of the light ones, its row's letters stand out from the row's background as
    // the current row's do.
    {
        // The dark skin's style sheet for the look; the one before comes back after, so that
        // later cases meet the widgets as they were.
        struct SheetBack {
            const QString sheet = qApp->styleSheet();
            ~SheetBack() { qApp->setStyleSheet(sheet); }
        } back;
        SkinTable::ApplyStyleSheet(0);
        const QImage shown = Tovo::Test::SettledOnScreen(points->viewport());
        shown.save(Screenshots() + "/landmark-list.png");
        const auto lettersOf = [&](int row) {
            const QRect box = points->visualItemRect(points->item(row)).intersected(shown.rect());
            const QRgb background = shown.pixel(box.right() - 2, box.center().y());
            int letters = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x < box.right() - 4; ++x)
                {
                    const QRgb p = shown.pixel(x, y);
                    const int distance = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                                         std::abs(qBlue(p) - qBlue(background));
                    letters += distance > 150 ? 1 : 0;
                }
            return letters;
        };
        EXPECT_GT(lettersOf(0), 20) << "the current landmark's row";
        EXPECT_GT(lettersOf(1), 20) << "the next landmark's row cannot be read";
        EXPECT_GT(lettersOf(FreeLandmarks), 10) << "the Finish row cannot be read";
    }
    EXPECT_FALSE(tab->GetPreviousButton()->isEnabled());
    // The help picture of the landmark to place, with the landmark marked on it.
    Tovo::Components::CustomPictureWidget* help = tab->GetHelpPictureWindow();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->marker, Point(120, 95, 0));
    EXPECT_FALSE(help->GetSourceImage().isNull());
    EXPECT_TRUE(help->grab().save(Screenshots() + "/help-picture.png"));
    EXPECT_TRUE(tab->grab().save(Screenshots() + "/landmark-page.png"));

    // Start is one undo step, also once the events it left behind have run; undone, the picture
    // has no analysis and the tab is on its base page; redone, the analysis is back.
    RunPendingEvents();
    const int startSteps = Tovo::Test::UndoSteps();
    EXPECT_EQ(startSteps, 1);
    for (int i = 0; i < startSteps; ++i)
        HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Analysis(), nullptr);
    EXPECT_EQ(tab->GetToolBox()->currentIndex(), CephalometryTabWidget::BasePage);
    for (int i = 0; i < startSteps; ++i)
        HistoryManager::GetInstance()->Redo();
    ASSERT_NE(Analysis(), nullptr);
    tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::LandmarkPage);
    ASSERT_EQ(points->count(), FreeLandmarks + 1);

    GLWidget* view = FacePicture();
    ASSERT_NE(view, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    // Landmarks within 20 mm of the picture's centre; each lands under the pointer (to within a
    // pixel of the view) and is one undo step.
    const Point o = Normalised(*view, Point()), unit = Normalised(*view, Point(0, 1, 0));
    const float pixel = 2.0f / (static_cast<float>(view->height()) * std::hypot(unit.x - o.x, unit.y - o.y));
    EXPECT_TRUE(window.grab().save(Screenshots() + "/facing-picture.png"));
    for (int i = 0; i < FreeLandmarks; ++i) {
        SCOPED_TRACE(i);
        const Point target = Across(i, FreeLandmarks);
        RightClick(*view, target);
        const Tovo::Cephalometry::CephalometryPoint* placed = Analysis()->GetPoint(i);
        ASSERT_TRUE(Analysis()->IsPointPlaced(i));
        EXPECT_NEAR(placed->position.x, 0.0f, 1e-3f);
        EXPECT_NEAR(placed->position.y, target.y, 1.5f * pixel);
        EXPECT_NEAR(placed->position.z, target.z, 1.5f * pixel);
        EXPECT_EQ(Tovo::Test::UndoSteps(), i + 1);
        EXPECT_EQ(RowColour(i), QColor(0, 180, 0));
        EXPECT_EQ(RowColour(i + 1), QColor(Qt::red));
    }
    EXPECT_EQ(Analysis()->GetCurrentPointIndex(), Analysis()->GetPointCount());
    EXPECT_TRUE(Analysis()->AreAllPointsPlaced());
    EXPECT_FALSE(tab->GetNextButton()->isEnabled());
    EXPECT_FALSE(help->isVisible()) << "nothing is left to place";
    EXPECT_TRUE(window.grab().save(Screenshots() + "/all-landmarks.png"));
    const QImage shown = Tovo::Test::OnScreen(view);
    EXPECT_TRUE(shown.save(Screenshots() + "/all-landmarks-view.png"));
    // The X-ray picture shows in the view: a good part of it is the picture's grey, where the
    // black background, the coloured landmarks and the view's few texts would leave almost none.
    {
        int grey = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c(shown.pixel(x, y));
                grey += c.value() > 60 && c.saturation() < 20 ? 1 : 0;
            }
        EXPECT_GT(grey, shown.width() * shown.height() / 50);
    }

    // Undo takes the last landmark back: it is the one to place again.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(Analysis()->IsPointPlaced(FreeLandmarks - 1));
    EXPECT_EQ(RowColour(FreeLandmarks - 1), QColor(Qt::red));
    EXPECT_TRUE(tab->GetNextButton()->isEnabled());
    HistoryManager::GetInstance()->Redo();
    EXPECT_TRUE(Analysis()->AreAllPointsPlaced());

    // "Prev point" goes back one landmark as one undo step; choosing a row makes it current.
    QTest::mouseClick(tab->GetPreviousButton(), Qt::LeftButton);
    EXPECT_EQ(Analysis()->GetCurrentPointIndex(), FreeLandmarks - 1);
    EXPECT_FALSE(Analysis()->IsPointPlaced(FreeLandmarks - 1));
    EXPECT_EQ(RowColour(FreeLandmarks - 1), QColor(Qt::red));
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Analysis()->AreAllPointsPlaced());
    QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, points->visualItemRect(points->item(2)).center());
    EXPECT_EQ(Analysis()->GetCurrentPointIndex(), 2);
    EXPECT_FALSE(Analysis()->IsPointPlaced(2));
    EXPECT_EQ(RowColour(2), QColor(Qt::red));
    EXPECT_EQ(scene->GetParameters().pickMode, 36);
    const Point again = Across(2, FreeLandmarks, 0.2f);
    RightClick(*view, again);
    EXPECT_NEAR(Analysis()->GetPoint(2)->position.z, again.z, 1.5f * pixel);
    EXPECT_TRUE(Analysis()->AreAllPointsPlaced());

    // "Start from the beginning" unplaces them all in one undo step.
    const int before = Tovo::Test::UndoSteps();
    QTest::mouseClick(tab->GetRestartButton(), Qt::LeftButton);
    EXPECT_EQ(Analysis()->GetCurrentPointIndex(), 0);
    EXPECT_FALSE(Analysis()->IsPointPlaced(0));
    EXPECT_EQ(Tovo::Test::UndoSteps(), before + 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Analysis()->AreAllPointsPlaced());
}

TEST_F(MainWindowCephalometryTab, ResultsAreShownAndKeptAsAPictureOfTheScene)
{
    Start();
    ASSERT_NE(Analysis(), nullptr);
    // "Results" before all landmarks are placed says so and keeps the first one to place.
    {
        Tovo::Test::BoxAnswerer boxes;
        QTest::mouseClick(tab->GetResultsButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"Can not finish. All points is not clicked"});
    }
    EXPECT_EQ(Analysis()->GetCurrentPointIndex(), 0);

    GLWidget* view = FacePicture();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < FreeLandmarks; ++i)
        RightClick(*view, Across(i, FreeLandmarks));
    ASSERT_TRUE(Analysis()->AreAllPointsPlaced());
    HistoryManager::GetInstance()->ClearHistory();

    const std::size_t pictures = scene->GetInternalImages().size();
    WhenWindowShown(window, "resultsPictureName", [](QWidget* dialog) {
        auto* input = static_cast<QInputDialog*>(dialog);
        input->setTextValue(QStringLiteral("Fixture results"));
        input->accept();
    });
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Yes});
        QTest::mouseClick(tab->GetResultsButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"Do you want to add results picture?"});
    }
    Tovo::Components::CustomPictureWidget* results = tab->GetResultsWindow();
    ASSERT_TRUE(results && results->isVisible());
    EXPECT_EQ(results->marker, Point());
    const QImage table = results->GetSourceImage();
    ASSERT_FALSE(table.isNull());
    EXPECT_TRUE(results->grab().save(Screenshots() + "/results.png"));
    // The table picture is the scene's newest picture, as one undo step.
    ASSERT_EQ(scene->GetInternalImages().size(), pictures + 1);
    Tovo::Images::InternalImage* kept = scene->GetInternalImages().back();
    EXPECT_EQ(kept->GetName(), L"Fixture results");
    ASSERT_NE(kept->GetImage(), nullptr);
    EXPECT_EQ(kept->GetImage()->size(), table.size());
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetInternalImages().size(), pictures);
}

TEST_F(MainWindowCephalometryTab, AdjustmentsAndHelpLinesAreUndoneAStepAtATime)
{
    Start();
    ASSERT_NE(Analysis(), nullptr);
    HistoryManager::GetInstance()->ClearHistory();

    // A slider drag: the handle pressed (the undo step keeps the values from before), moved and
    // released, is one undo step.
    tab->GetAdjustmentsBox()->SetExpanded(true);
    QSlider* gamma = tab->GetGammaSlider();
    ASSERT_TRUE(WaitUntil([&] { return gamma->isVisible(); }));
    const int gammaBefore = scene->GetPictureGamma();
    gamma->setSliderDown(true); // the handle pressed
    gamma->setValue(150);
    gamma->setValue(180);
    gamma->setSliderDown(false);
    EXPECT_EQ(scene->GetPictureGamma(), 180);
    RunPendingEvents();
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetPictureGamma(), gammaBefore);
    EXPECT_EQ(gamma->value(), gammaBefore) << "the slider follows the scene";
    EXPECT_TRUE(tab->grab().save(Screenshots() + "/adjustments.png"));
    // The same with the mouse: the handle pressed, dragged to the right and let go.
    HistoryManager::GetInstance()->ClearHistory();
    QStyleOptionSlider option;
    option.initFrom(gamma);
    option.orientation = Qt::Horizontal;
    option.minimum = gamma->minimum();
    option.maximum = gamma->maximum();
    option.sliderPosition = option.sliderValue = gamma->value();
    const QPoint handle =
        gamma->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, gamma).center();
    QTest::mousePress(gamma, Qt::LeftButton, {}, handle);
    for (int dx = 10; dx <= 40; dx += 10) {
        QMouseEvent move(QEvent::MouseMove, handle + QPoint(dx, 0), gamma->mapToGlobal(handle + QPoint(dx, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(gamma, &move);
    }
    QTest::mouseRelease(gamma, Qt::LeftButton, {}, handle + QPoint(40, 0));
    EXPECT_GT(scene->GetPictureGamma(), gammaBefore);
    RunPendingEvents();
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetPictureGamma(), gammaBefore);
    QTest::mouseClick(tab->GetResetAdjustmentsButton(), Qt::LeftButton);
    EXPECT_EQ(scene->GetPictureGamma(), 100);
    EXPECT_EQ(scene->GetPictureBrightness(), 0);
    EXPECT_EQ(scene->GetPictureContrast(), 100);

    // A help line of two picked ends on the Surgery page, renamed through its menu.
    tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::SurgeryPage);
    GLWidget* view = FacePicture();
    ASSERT_NE(view, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    tab->GetHelpLineAction()->trigger();
    EXPECT_EQ(scene->GetParameters().pickMode, 33);
    EXPECT_TRUE(tab->GetHelpLineAction()->isChecked());
    RightClick(*view, Across(0, 2));
    RightClick(*view, Across(1, 2));
    ASSERT_EQ(Analysis()->GetHelpLineCount(), 1);
    EXPECT_TRUE(Analysis()->GetHelpLine(0)->IsComplete());
    Tovo::Components::ListWidget* lines = tab->GetHelpLinesList();
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), QString::fromStdWString(Analysis()->GetHelpLine(0)->GetName()));
    bool renamed = false;
    auto* answer = new QTimer(&window);
    QObject::connect(answer, &QTimer::timeout, [&] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            answer->stop();
            input->setTextValue(QStringLiteral("Profile line"));
            input->accept();
            renamed = true;
        }
    });
    answer->start(20);
    tab->GetRenameHelpLineAction()->trigger();
    answer->stop();
    EXPECT_TRUE(renamed);
    EXPECT_EQ(Analysis()->GetHelpLine(0)->GetName(), L"Profile line");
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("Profile line"));
    EXPECT_TRUE(window.grab().save(Screenshots() + "/help-line.png"));
    HistoryManager::GetInstance()->Undo();
    EXPECT_NE(Analysis()->GetHelpLine(0)->GetName(), L"Profile line");
    tab->GetRemoveHelpLineAction()->trigger();
    EXPECT_EQ(Analysis()->GetHelpLineCount(), 0);
    EXPECT_EQ(lines->count(), 0);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Analysis()->GetHelpLineCount(), 1);
}

// "Draw soft tissue" on the Surgery page puts a contour point at each right click; "Erase soft
// tissue" takes the point under the click off again, as one undo step, and the view stops
// showing it.
TEST_F(MainWindowCephalometryTab, TheSoftTissueEraserTakesThePointUnderTheClickAsOneUndoStep)
{
    Start();
    ASSERT_NE(Analysis(), nullptr);
    tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::SurgeryPage);
    GLWidget* view = FacePicture();
    ASSERT_NE(view, nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    tab->GetDrawSoftTissueAction()->trigger();
    EXPECT_EQ(scene->GetParameters().pickMode, 34);
    for (int i = 0; i < 3; ++i)
        RightClick(*view, Across(i, 3));
    ASSERT_EQ(Analysis()->GetContourCount(), 1);
    ASSERT_EQ(Analysis()->GetContour(0)->GetPointCount(), 3);

    // The contour's points are drawn as green balls (the current contour's colour) on the grey
    // picture: a clear green near the pixel of the first one.
    const auto greenAroundFirst = [&](const QImage& shown) {
        const QPoint at = Pixel(*view, Across(0, 3));
        int green = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                if (!shown.rect().contains(at + QPoint(dx, dy)))
                    continue;
                const QColor c = shown.pixelColor(at + QPoint(dx, dy));
                green += c.green() > 100 && c.red() < 60 && c.blue() < 60 ? 1 : 0;
            }
        return green;
    };
    const QImage drawn = Tovo::Test::SettledOnScreen(view);
    EXPECT_TRUE(drawn.save(Screenshots() + "/soft-tissue-drawn.png"));
    EXPECT_GT(greenAroundFirst(drawn), 0);

    HistoryManager::GetInstance()->ClearHistory();
    tab->GetEraseSoftTissueAction()->trigger();
    EXPECT_EQ(scene->GetParameters().pickMode, 35);
    EXPECT_TRUE(tab->GetEraseSoftTissueAction()->isChecked());
    const int steps = Tovo::Test::UndoSteps();
    RightClick(*view, Across(0, 3));
    ASSERT_EQ(Analysis()->GetContourCount(), 1);
    EXPECT_EQ(Analysis()->GetContour(0)->GetPointCount(), 2);
    EXPECT_EQ(Tovo::Test::UndoSteps(), steps + 1);
    const QImage erased = Tovo::Test::OnScreenAfterChange(view, drawn);
    EXPECT_TRUE(erased.save(Screenshots() + "/soft-tissue-erased.png"));
    EXPECT_EQ(greenAroundFirst(erased), 0);

    // A click far from every point erases nothing.
    RightClick(*view, Across(1, 3, 0.3f));
    EXPECT_EQ(Analysis()->GetContour(0)->GetPointCount(), 2);
    EXPECT_EQ(Tovo::Test::UndoSteps(), steps + 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Analysis()->GetContour(0)->GetPointCount(), 3);
}

TEST_F(MainWindowCephalometryTab, ASecondAnalysisIsLaidOverTheFirstByTwoLandmarkPairs)
{
    ASSERT_GE(scene->GetInternalImages().size(), 2u) << "the sample CT gives two projection pictures";
    // The first picture's analysis, then the second's two millimetres further along y.
    std::vector<Tovo::Cephalometry::Cephalometry*> analyses;
    for (int picture = 0; picture < 2; ++picture) {
        SCOPED_TRACE(picture);
        if (picture == 1)
            scene->UpdateCurrentImage(1, true, true, nullptr); // the picture chosen as cephalometry picture
        tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::BasePage);
        Start();
        ASSERT_NE(Analysis(), nullptr);
        GLWidget* view = FacePicture();
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < FreeLandmarks; ++i) {
            Point target = Across(i, FreeLandmarks);
            target.y += 2.0f * picture;
            RightClick(*view, target);
        }
        ASSERT_TRUE(Analysis()->AreAllPointsPlaced());
        analyses.push_back(Analysis());
    }

    // The Compare page offers both pictures in both lists.
    tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::ComparePage);
    ASSERT_EQ(tab->GetFirstPictureList()->GetCellCount(), 2);
    ASSERT_EQ(tab->GetSecondPictureList()->GetCellCount(), 2);
    tab->GetFirstPictureList()->Select(0, false);
    tab->GetSecondPictureList()->Select(1, false);
    // Sella onto Sella, then Nasion towards Nasion.
    int pairs = 0;
    std::function<void(QWidget*)> choose = [&](QWidget* dialog) {
        const int row = pairs++;
        for (const char* name : {"current", "toCompare"})
            dialog->findChild<QListWidget*>(name)->setCurrentRow(row);
        QTest::mouseClick(dialog->findChild<QPushButton*>("choose"), Qt::LeftButton);
        if (pairs == 1)
            WhenWindowShown(window, "landmarkPair", choose);
    };
    WhenWindowShown(window, "landmarkPair", choose);
    QTest::mouseClick(tab->GetCompareButton(), Qt::LeftButton);
    ASSERT_EQ(pairs, 2);
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), analyses[0]);
    EXPECT_EQ(scene->GetCurrentCephalometry(), analyses[1]);
    EXPECT_TRUE(scene->GetCephalometryComparisonDisplay().shown);
    // The compared Sella lands on Sella, and its Nasion on the line from Sella to Nasion.
    const auto placed = [&](int landmark) {
        const Point p = analyses[1]->GetStoredPosition(landmark).Transform(analyses[1]->comparePlacement);
        return Point(p.x + analyses[1]->compareOffset.x, p.y + analyses[1]->compareOffset.y,
                     p.z + analyses[1]->compareOffset.z);
    };
    const Point a1 = analyses[0]->GetStoredPosition(0), a2 = analyses[0]->GetStoredPosition(1);
    const Point b1 = placed(0), b2 = placed(1);
    EXPECT_NEAR(b1.y, a1.y, 1e-3f);
    EXPECT_NEAR(b1.z, a1.z, 1e-3f);
    const float cross = (a2.y - a1.y) * (b2.z - a1.z) - (a2.z - a1.z) * (b2.y - a1.y);
    EXPECT_NEAR(cross, 0.0f, 1e-2f);
    EXPECT_GT((a2.y - a1.y) * (b2.y - a1.y) + (a2.z - a1.z) * (b2.z - a1.z), 0.0f);
    EXPECT_TRUE(window.grab().save(Screenshots() + "/compared.png"));
    if (GLWidget* shown = window.CurrentView()->GetFocusedGLWidget()) {
        EXPECT_TRUE(Tovo::Test::OnScreen(shown).save(Screenshots() + "/compared-view.png"));
    }

    // Both analyses side by side, in a window of their own.
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        tab->GetCompareValuesAction()->trigger();
        EXPECT_EQ(boxes.texts, QStringList{"Do you want to add results picture?"});
    }
    ASSERT_NE(tab->GetCalibrationWindow(), nullptr);
    EXPECT_TRUE(tab->GetCalibrationWindow()->isVisible());
    EXPECT_TRUE(tab->GetCalibrationWindow()->grab().save(Screenshots() + "/compared-values.png"));
    // Calibrating without a picture to calibrate still closes that window.
    const int current = scene->GetParameters().currentImageIndex;
    scene->GetParameters().currentImageIndex = -1;
    tab->CalibratePictureActionTriggered();
    EXPECT_EQ(tab->GetCalibrationWindow(), nullptr);
    EXPECT_EQ(tab->GetCalibrationViewer(), nullptr);
    scene->GetParameters().currentImageIndex = current;

    // Leaving the page ends the comparison display.
    tab->GetToolBox()->setCurrentIndex(CephalometryTabWidget::SurgeryPage);
    EXPECT_FALSE(scene->GetCephalometryComparisonDisplay().shown);
}

TEST_F(MainWindowCephalometryTab, ADefinitionIsMadeAndEditedFromTheTabAndStarted)
{
    const QString folder = QString::fromStdWString(Settings::Instance().GetCephalometryFolder());
    const QString made = QDir(folder).filePath(QStringLiteral("Made in the window.xml"));
    QFile::remove(made);
    ASSERT_TRUE(tab->GetCreateAction()->isEnabled());
    ASSERT_TRUE(tab->GetEditAction()->isEnabled());

    // The wizard, played as a user: a name, three landmarks, a line, a measurement, Finish.
    const auto click = [](QWidget* wizard, const char* name) {
        QTest::mouseClick(wizard->findChild<QPushButton*>(name), Qt::LeftButton);
    };
    const auto type = [](QWidget* wizard, const char* name, const QString& text) {
        auto* edit = wizard->findChild<QLineEdit*>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    };
    const auto next = [](QWidget* wizard) {
        auto* w = static_cast<QWizard*>(wizard);
        QTest::mouseClick(w->button(QWizard::NextButton), Qt::LeftButton);
    };
    bool wizardShown = false;
    WhenWindowShown(window, "cephalometryWizard", [&](QWidget* wizard) {
        wizardShown = true;
        type(wizard, "definitionName", QStringLiteral("Made in the window"));
        next(wizard);
        for (const auto& [name, sign] : {std::pair{"Sella", "S"}, {"Nasion", "N"}, {"Menton", "Me"}}) {
            type(wizard, "pointName", name);
            type(wizard, "pointSign", sign);
            click(wizard, "addPoint");
        }
        EXPECT_TRUE(wizard->grab().save(Screenshots() + "/wizard-points.png"));
        next(wizard);
        type(wizard, "lineName", QStringLiteral("S-N"));
        type(wizard, "lineSign", QStringLiteral("SN"));
        wizard->findChild<QComboBox*>("lineFirstPoint")->setCurrentIndex(1);
        wizard->findChild<QComboBox*>("lineSecondPoint")->setCurrentIndex(2);
        click(wizard, "addLine");
        next(wizard);
        wizard->findChild<QComboBox*>("functionKind")->setCurrentIndex(1);
        type(wizard, "functionName", QStringLiteral("Face height"));
        type(wizard, "functionSign", QStringLiteral("FH"));
        wizard->findChild<QComboBox*>("argument1")->setCurrentIndex(2);
        wizard->findChild<QComboBox*>("argument2")->setCurrentIndex(3);
        click(wizard, "addFunction");
        EXPECT_TRUE(wizard->grab().save(Screenshots() + "/wizard-functions.png"));
        next(wizard);
        EXPECT_TRUE(wizard->grab().save(Screenshots() + "/wizard-help-pictures.png"));
        QTest::mouseClick(static_cast<QWizard*>(wizard)->button(QWizard::FinishButton), Qt::LeftButton);
    });
    // Saved where the dialog proposes: the cephalometry folder, under the name typed.
    WhenWindowShown(window, "saveCephalometryDefinition", [](QWidget* dialog) {
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    });
    tab->GetCreateAction()->trigger();
    EXPECT_TRUE(wizardShown);
    ASSERT_TRUE(QFile::exists(made));
    const int row = tab->GetDefinitions()->findText(QStringLiteral("Made in the window.xml"));
    ASSERT_GE(row, 0) << "the tab lists the new definition";
    {
        Tovo::Cephalometry::Cephalometry back(nullptr);
        ASSERT_EQ(back.Load(made.toStdWString()), Tovo::Cephalometry::DefinitionStatus::Valid);
        EXPECT_EQ(back.GetName(), L"Made in the window");
        EXPECT_EQ(back.GetPointCount(), 3);
        EXPECT_EQ(back.GetLineCount(), 1);
        ASSERT_EQ(back.GetFunctionCount(), 1);
        EXPECT_EQ(back.GetFunction(0)->arg1, 1);
        EXPECT_EQ(back.GetFunction(0)->arg2, 2);
    }

    // Edited: the wizard comes with the definition's records; a fourth landmark is added.
    tab->GetDefinitions()->setCurrentIndex(row);
    WhenWindowShown(window, "cephalometryWizard", [&](QWidget* wizard) {
        EXPECT_EQ(wizard->findChild<QLineEdit*>("definitionName")->text(), QStringLiteral("Made in the window"));
        next(wizard);
        EXPECT_EQ(wizard->findChild<QListWidget*>("points")->count(), 3);
        type(wizard, "pointName", QStringLiteral("Gonion"));
        type(wizard, "pointSign", QStringLiteral("Go"));
        click(wizard, "addPoint");
        for (int page = 0; page < 3; ++page)
            next(wizard);
        QTest::mouseClick(static_cast<QWizard*>(wizard)->button(QWizard::FinishButton), Qt::LeftButton);
    });
    WhenWindowShown(window, "saveCephalometryDefinition", [](QWidget* dialog) {
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    });
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Yes}); // the file is replaced
        tab->GetEditAction()->trigger();
        EXPECT_EQ(boxes.texts.size(), 1);
    }
    {
        Tovo::Cephalometry::Cephalometry back(nullptr);
        ASSERT_EQ(back.Load(made.toStdWString()), Tovo::Cephalometry::DefinitionStatus::Valid);
        ASSERT_EQ(back.GetPointCount(), 4);
        EXPECT_EQ(back.GetPoint(3)->name, L"Gonion");
        EXPECT_EQ(back.GetPoint(3)->id, 3);
        EXPECT_EQ(back.GetFunctionCount(), 1);
    }

    // Started on the picture: its four landmarks are the ones to place.
    Start(QStringLiteral("Made in the window.xml"));
    ASSERT_NE(Analysis(), nullptr);
    EXPECT_EQ(Analysis()->GetName(), L"Made in the window");
    EXPECT_EQ(tab->GetPointsList()->count(), 4 + 1);
    QFile::remove(made);
}

} // namespace
