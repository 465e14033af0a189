// The window's cephalometry mode on the sample study, on a real X display: the Cephalometry tab
// played from a cephalogram the user adds in the Pictures tab (a small synthetic PNG) to the
// results, every landmark placed by a right click where the screen shows the picture; the
// one-view layout the tab brings with its layout, jaw and rotate actions disabled, and back when
// the tab leaves; the side views and the view reset turned to the picture while the tab shows.
// The screenshots stay in the build folder.
#include "MainWindow.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellCephalometryFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/PictureInfoDialog.h"
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"
#include "tovo/components/tabwidgets/PictureTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MainWindowCephalometryModeCases {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::CephalometryTabWidget;
using Tovo::Components::GLWidget;
using Tovo::History::HistoryManager;
using Tovo::Test::OnScreen;
using Tovo::Test::WaitUntil;

/// The fixture definition's landmarks the user places.
constexpr int FreeLandmarks = 9;

/// The actions the cephalometry mode takes away, and gives back when it ends.
const char* const ModeDisabledActions[] = {"One view",      "Four views",  "Occlusion view", "Show occlusion",
                                           "Update occlusion", "Show occlusion contact", "Top view",
                                           "Bottom view",   "Front view",  "Back view",      "Hide bases",
                                           "Show Maxilla",  "Show Mandible", "Rotate"};

QString Screenshots()
{
    return Tovo::Test::ScreenshotFolder("tests/zym/CephalometryMode-screenshots") + '/';
}

/// The cephalogram of the test: a mid grey field with a red block at its top left and a blue one
/// at its bottom right, which tell on the screen where the picture lies and which way it is turned.
QImage Cephalogram()
{
    QImage picture(360, 280, QImage::Format_RGB32);
    picture.fill(QColor(150, 150, 150));
    QPainter painter(&picture);
    painter.fillRect(QRect(16, 16, 60, 50), QColor(255, 40, 40));
    painter.fillRect(QRect(360 - 76, 280 - 66, 60, 50), QColor(40, 40, 255));
    return picture;
}

bool IsGrey(QRgb p)
{
    return std::abs(qRed(p) - qGreen(p)) < 14 && std::abs(qGreen(p) - qBlue(p)) < 14 && qGreen(p) > 100 &&
           qGreen(p) < 170;
}
bool IsRed(QRgb p) { return qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90; }
bool IsBlue(QRgb p) { return qBlue(p) > 170 && qRed(p) < 90 && qGreen(p) < 90; }

/// The bounding box of the rows and columns in which at least minimum pixels pass the test
/// (the view's few texts and buttons stay below it).
QRect Pixels(const QImage& shown, bool (*test)(QRgb), int minimum = 20)
{
    std::vector<int> rows(static_cast<std::size_t>(shown.height())), columns(static_cast<std::size_t>(shown.width()));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (test(shown.pixel(x, y))) {
                ++rows[static_cast<std::size_t>(y)];
                ++columns[static_cast<std::size_t>(x)];
            }
    const auto span = [minimum](const std::vector<int>& counts, int& first, int& last) {
        first = -1;
        last = -2;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i)
            if (counts[static_cast<std::size_t>(i)] >= minimum) {
                if (first < 0)
                    first = i;
                last = i;
            }
    };
    int top = 0, bottom = 0, left = 0, right = 0;
    span(rows, top, bottom);
    span(columns, left, right);
    return top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

/// Whether the pixel shows the colour: bright enough, and of its hue.
bool OfColour(QRgb pixel, const QColor& colour)
{
    const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const double length = std::sqrt(r * r + g * g + b * b);
    const double reference = std::sqrt(colour.redF() * colour.redF() + colour.greenF() * colour.greenF() +
                                       colour.blueF() * colour.blueF());
    if (length < 60.0 || reference <= 0.0)
        return false;
    return (r * colour.redF() + g * colour.greenF() + b * colour.blueF()) / (length * reference) > 0.97;
}

/// Whether a pixel of the landmark's colour lies within two pixels of the point.
bool MarkerNear(const QImage& shown, QPoint at, const QColor& colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (shown.rect().contains(p) && OfColour(shown.pixel(p), colour))
                return true;
        }
    return false;
}

class MainWindowCephalometryMode : public Tovo::Test::ShellCephalometryFixture
{
protected:
    MainWindowCephalometryMode() : ShellCephalometryFixture("Window mode test.xml") {}
    void SetUp() override
    {
        ShellCephalometryFixture::SetUp();
        // The landmarks' names would stand over the picture beside their markers.
        Settings::Instance().ShowNameCephalometryPoint = false;
    }

    void LeaveCephalometryTab()
    {
        Raise(window.findChild<Tovo::Components::PictureTabWidget*>());
        ASSERT_TRUE(WaitUntil([&] { return !tab->IsTabVisible(); }));
        QApplication::processEvents();
    }

    /// Adds the picture file to the study as the user does: "Add picture" of the Pictures tab,
    /// the file chosen in its dialog, the picture's form finished.
    void AddPicture(const QString& path)
    {
        auto* pictures = window.findChild<Tovo::Components::PictureTabWidget*>();
        ASSERT_NE(pictures, nullptr);
        Raise(pictures);
        ASSERT_TRUE(WaitUntil([&] { return pictures->isVisible(); }));
        pictures->EnsureContents();
        Tovo::Test::WhenShown<QFileDialog>(window, [path](QFileDialog* dialog) { Tovo::Test::AcceptPath(*dialog, path); });
        Tovo::Test::WhenShown<Tovo::Components::PictureInfoDialog>(window, [](Tovo::Components::PictureInfoDialog* form) {
            QTest::mouseClick(Tovo::Test::Button(*form, QStringLiteral(" Finish ")), Qt::LeftButton);
        });
        pictures->GetAction("Add picture")->trigger();
    }

    /// The focused 3D view of the layout shown.
    GLWidget* ShownView() const
    {
        Tovo::Components::BaseViewWidget* layout = window.CurrentView();
        return layout ? layout->GetFocusedGLWidget() : nullptr;
    }

    bool Enabled(const char* key) const { return window.GetAction(key) && window.GetAction(key)->isEnabled(); }

};

TEST_F(MainWindowCephalometryMode, TheTabIsPlayedFromAnAddedPictureToTheResultsOnTheScreen)
{
    const QString file = scratch.filePath("lateral cephalogram.png");
    ASSERT_TRUE(Cephalogram().save(file));
    AddPicture(file);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t added = scene->GetInternalImages().size() - 1;
    ASSERT_EQ(QString::fromStdWString(scene->GetInternalImages()[added]->GetName()), QStringLiteral("lateral cephalogram"));

    ShowCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    QComboBox* definitions = tab->GetDefinitions();
    definitions->setCurrentIndex(definitions->findText(definitionName));
    ASSERT_GE(definitions->currentIndex(), 0);
    // Start asks for the picture; the one added is chosen and applied; the question about the
    // calibration is answered No.
    bool chosen = false;
    Tovo::Test::WhenShown<QDialog>(window, [&](QDialog* dialog) {
        auto* list = dialog->findChild<QListView*>("pickList");
        if (!list)
            return;
        list->setCurrentIndex(list->model()->index(static_cast<int>(added), 0));
        chosen = list->model()->index(static_cast<int>(added), 0).data().toString().startsWith("lateral cephalogram");
        QTest::mouseClick(dialog->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
    });
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        QTest::mouseClick(tab->GetStartButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.titles, QStringList{"Calibration"});
    }
    EXPECT_TRUE(chosen);
    ASSERT_EQ(scene->GetParameters().currentImageIndex, static_cast<int>(added));
    ASSERT_NE(scene->GetCurrentImageCephalometry(), nullptr);
    EXPECT_EQ(tab->GetToolBox()->currentIndex(), CephalometryTabWidget::LandmarkPage);

    // The picture shows on the screen the right way round: the red block at its top left, the
    // blue one at its bottom right.
    GLWidget* view = ShownView();
    ASSERT_NE(view, nullptr);
    const QImage start = Tovo::Test::SettledOnScreen(view);
    start.save(Screenshots() + "started.png");
    OnScreen(&window).save(Screenshots() + "started-window.png");
    const QRect picture = Pixels(start, IsGrey, 100);
    const QRect red = Pixels(start, IsRed), blue = Pixels(start, IsBlue);
    ASSERT_GT(picture.width(), 100) << "the cephalogram shows in no view";
    ASSERT_GT(picture.height(), 80);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    EXPECT_LT(red.center().x(), picture.center().x());
    EXPECT_LT(red.center().y(), picture.center().y());
    EXPECT_GT(blue.center().x(), picture.center().x());
    EXPECT_GT(blue.center().y(), picture.center().y());
    // Its sides keep the picture's proportions.
    EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(), 360.0 / 280.0, 0.05);

    // The help picture window: 200 x 300 at (100, 100), kept on top of the other windows.
    Tovo::Components::CustomPictureWidget* help = tab->GetHelpPictureWindow();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->pos(), QPoint(100, 100));
    EXPECT_EQ(help->size(), QSize(200, 300));
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);

    // Each landmark is placed by a right click on the picture, on a diagonal across it.
    std::vector<QPoint> clicks;
    for (int i = 0; i < FreeLandmarks; ++i) {
        const double t = static_cast<double>(i) / (FreeLandmarks - 1);
        const QPoint at(picture.left() + static_cast<int>(picture.width() * (0.2 + 0.6 * t)),
                        picture.top() + static_cast<int>(picture.height() * (0.3 + 0.4 * t)));
        clicks.push_back(at);
        QTest::mouseClick(view, Qt::RightButton, {}, at);
        QApplication::processEvents();
        EXPECT_TRUE(scene->GetCurrentImageCephalometry()->IsPointPlaced(i)) << i;
    }
    ASSERT_TRUE(scene->GetCurrentImageCephalometry()->AreAllPointsPlaced());
    const QImage placed = Tovo::Test::SettledOnScreen(view);
    placed.save(Screenshots() + "landmarks.png");
    const auto colour = [&](int landmark) {
        const Tovo::Cephalometry::CephalometryPoint* point = scene->GetCurrentImageCephalometry()->GetPoint(landmark);
        return QColor(point->red, point->green, point->blue);
    };
    for (int i = 0; i < FreeLandmarks; ++i)
        EXPECT_TRUE(MarkerNear(placed, clicks[static_cast<std::size_t>(i)], colour(i)))
            << "landmark " << i << " is not where it was clicked";
    EXPECT_FALSE(help->isVisible()) << "nothing is left to place";

    // Edit > Undo takes the last landmark back off the screen; Redo places it again.
    window.GetAction("Undo")->trigger();
    EXPECT_FALSE(scene->GetCurrentImageCephalometry()->IsPointPlaced(FreeLandmarks - 1));
    // (The help picture window comes back over a corner of the view at once; the view's own
    // frame follows.)
    const QImage undone = Tovo::Test::SettledOnScreen(view);
    undone.save(Screenshots() + "undone.png");
    EXPECT_FALSE(MarkerNear(undone, clicks.back(), colour(FreeLandmarks - 1)));
    EXPECT_TRUE(MarkerNear(undone, clicks.front(), colour(0)));
    window.GetAction("Redo")->trigger();
    ASSERT_TRUE(scene->GetCurrentImageCephalometry()->AreAllPointsPlaced());
    const QImage redone = Tovo::Test::SettledOnScreen(view);
    redone.save(Screenshots() + "redone.png");
    EXPECT_TRUE(MarkerNear(redone, clicks.back(), colour(FreeLandmarks - 1)));


    // The angle S-N-A of the analysis is the one the three clicks make on the screen (the view
    // draws the picture's plane without distortion).
    {
        const QPointF s(clicks[0]), n(clicks[1]), a(clicks[2]);
        const QPointF ns = s - n, na = a - n;
        const double onScreen = std::acos((ns.x() * na.x() + ns.y() * na.y()) /
                                          (std::hypot(ns.x(), ns.y()) * std::hypot(na.x(), na.y()))) * 180.0 / M_PI;
        const double sna = scene->GetCurrentImageCephalometry()->GetFunctionValue(4, 0, 1, 2, 0, true, false);
        EXPECT_NEAR(std::min(sna, 360.0 - sna), onScreen, 0.3);
    }

    // Results: the table shows in a window of its own, read from the screen; the picture of it is
    // not kept.
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        QTest::mouseClick(tab->GetResultsButton(), Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList{"Do you want to add results picture?"});
    }
    Tovo::Components::CustomPictureWidget* results = tab->GetResultsWindow();
    ASSERT_TRUE(results && results->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    const QImage table = Tovo::Test::SettledOnScreen(results);
    table.save(Screenshots() + "results.png");
    EXPECT_GT(Pixels(table, [](QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }).width(),
              table.width() / 3)
        << "the white table shows";
    results->hide();
}

TEST_F(MainWindowCephalometryMode, TheTabBringsTheOneViewLayoutAndTakesTheLayoutActionsUntilItLeaves)
{
    auto* oneView = window.findChild<Tovo::Components::OneViewWidget*>();
    ASSERT_NE(oneView, nullptr);
    // What the one-view layout offers when the user chooses it.
    window.GetAction("One view")->trigger();
    ASSERT_EQ(window.CurrentView(), oneView);
    std::vector<const char*> offered;
    for (const char* key : ModeDisabledActions) {
        if (Enabled(key))
            offered.push_back(key);
    }
    EXPECT_GE(offered.size(), 10u);
    window.GetAction("DICOM view")->trigger();
    ASSERT_NE(window.CurrentView(), oneView);
    HistoryManager::GetInstance()->ClearHistory();

    ShowCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(window.CurrentView(), oneView);
    EXPECT_TRUE(window.GetAction("One view")->isChecked());
    for (const char* key : ModeDisabledActions)
        EXPECT_FALSE(Enabled(key)) << key;
    EXPECT_FALSE(Enabled("Show volume"));
    EXPECT_FALSE(Enabled("Show 3D objects"));
    EXPECT_TRUE(Enabled("Left view"));
    EXPECT_TRUE(Enabled("Right view"));
    EXPECT_TRUE(Enabled("DICOM view")) << "the slice layouts stay at hand";
    GLWidget* view = ShownView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCameraState().viewMode, 0) << "no rotate tool turns the view off the picture";
    // Nothing of the volume is drawn behind the picture's plane.
    const QImage shown = Tovo::Test::SettledOnScreen(view);
    shown.save(Screenshots() + "mode.png");
    OnScreen(&window).save(Screenshots() + "mode-window.png");
    EXPECT_LT(Tovo::Test::DrawnShare(shown), 0.02);

    LeaveCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    for (const char* key : offered)
        EXPECT_TRUE(Enabled(key)) << key;
    // Rotate on, and the view from the front, as "Front view" gives it.
    EXPECT_EQ(view->GetCameraState().viewMode, 1);
    const Tovo::Math::Matrix left = view->GetCameraState().rotation;
    Tovo::Test::SettledOnScreen(view).save(Screenshots() + "left-the-tab.png");
    window.GetAction("Front view")->trigger();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view->GetCameraState().rotation.m[i], left.m[i], 1e-9) << i;
    // The scene shows again.
    EXPECT_TRUE(Enabled("Show 3D objects"));
}

TEST_F(MainWindowCephalometryMode, ALayoutChosenInTheModeLeavesTheSceneShownWhenTheTabLeaves)
{
    ShowCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    auto* oneView = window.findChild<Tovo::Components::OneViewWidget*>();
    ASSERT_EQ(window.CurrentView(), oneView);
    // The slice layouts stay at hand in the mode.
    window.GetAction("DICOM view")->trigger();
    ASSERT_NE(window.CurrentView(), oneView);
    LeaveCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    window.GetAction("One view")->trigger();
    ASSERT_EQ(window.CurrentView(), oneView);
    EXPECT_TRUE(oneView->IsSceneShown());
    EXPECT_TRUE(Enabled("Show 3D objects"));
}

TEST_F(MainWindowCephalometryMode, AStudyOpenedInTheModeEndsItWhole)
{
    ShowCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    auto* oneView = window.findChild<Tovo::Components::OneViewWidget*>();
    ASSERT_EQ(window.CurrentView(), oneView);
    ASSERT_FALSE(oneView->IsSceneShown());
    // The study comes in its own layout, with the tabs in front that the window raises for it.
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    ASSERT_FALSE(tab->IsTabVisible());
    EXPECT_NE(window.CurrentView(), oneView);
    EXPECT_TRUE(Enabled("One view"));
    EXPECT_TRUE(Enabled("Rotate"));
    // The one-view layout shows the scene again when the user chooses it.
    window.GetAction("One view")->trigger();
    ASSERT_EQ(window.CurrentView(), oneView);
    EXPECT_TRUE(oneView->IsSceneShown());
    EXPECT_TRUE(Enabled("Show 3D objects"));
}

TEST_F(MainWindowCephalometryMode, SideViewsAndTheViewResetFaceThePictureWhileTheTabShows)
{
    const QString file = scratch.filePath("lateral cephalogram.png");
    ASSERT_TRUE(Cephalogram().save(file));
    AddPicture(file);
    ASSERT_FALSE(HasFatalFailure());
    scene->UpdateCurrentImage(static_cast<int>(scene->GetInternalImages().size()) - 1, true, true, nullptr);
    ShowCephalometryTab();
    ASSERT_FALSE(HasFatalFailure());
    GLWidget* view = ShownView();
    ASSERT_NE(view, nullptr);
    const QImage facing = Tovo::Test::SettledOnScreen(view);
    facing.save(Screenshots() + "side-right.png");
    const QRect picture = Pixels(facing, IsGrey, 100);
    const QRect red = Pixels(facing, IsRed);
    ASSERT_GT(picture.width(), 100) << "the mode shows the picture";
    ASSERT_LT(red.center().x(), picture.center().x());
    HistoryManager::GetInstance()->ClearHistory();

    // "Left view" shows the picture from behind, at the size the mode shows it: mirrored, the red
    // block on the right.
    window.GetAction("Left view")->trigger();
    const QImage behind = Tovo::Test::OnScreenAfterChange(view, facing);
    behind.save(Screenshots() + "side-left.png");
    const QRect mirrored = Pixels(behind, IsGrey, 100);
    EXPECT_NEAR(mirrored.width(), picture.width(), 3);
    EXPECT_NEAR(mirrored.height(), picture.height(), 3);
    EXPECT_GT(Pixels(behind, IsRed).center().x(), mirrored.center().x());
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    // "Right view" faces it again as the mode began.
    window.GetAction("Right view")->trigger();
    const QImage again = Tovo::Test::OnScreenAfterChange(view, behind);
    EXPECT_LT(Tovo::Test::DifferingShare(again, facing), 0.01);

    // Zoomed away and with the pan tool chosen, "Reset view" brings the facing picture back with
    // no tool chosen.
    window.GetAction("Pan")->trigger();
    ASSERT_EQ(view->GetCameraState().viewMode, 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    QWheelEvent wheel(QPointF(view->rect().center()), QPointF(view->mapToGlobal(view->rect().center())), QPoint(),
                      QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    const QImage zoomed = Tovo::Test::OnScreenAfterChange(view, again);
    ASSERT_GT(Tovo::Test::DifferingShare(zoomed, facing), 0.05);
    const int stepsBeforeReset = Tovo::Test::UndoSteps();
    window.GetAction("Reset view")->trigger();
    const QImage reset = Tovo::Test::OnScreenAfterChange(view, zoomed);
    reset.save(Screenshots() + "reset.png");
    EXPECT_LT(Tovo::Test::DifferingShare(reset, facing), 0.01);
    EXPECT_EQ(view->GetCameraState().viewMode, 0);
    EXPECT_EQ(view->GetCameraState().objectMode, 0);
    // Undone step by step from the Edit menu, the zoomed view is back.
    const int steps = Tovo::Test::UndoSteps() - stepsBeforeReset;
    EXPECT_GE(steps, 1);
    for (int i = 0; i < steps; ++i)
        window.GetAction("Undo")->trigger();
    EXPECT_LT(Tovo::Test::DifferingShare(Tovo::Test::OnScreenAfterChange(view, reset), zoomed), 0.01);
    EXPECT_EQ(view->GetCameraState().viewMode, 2);
}

} // namespace MainWindowCephalometryModeCases
