// The window's 3D views on a real X display after opening the sample data (a CT series and a jaw
// scan from scripts/make-sample-data.sh): the DICOM layout's 3D view draws the series' volume,
// and every layout's 3D view draws the study once the jaw is in. The frames and the window go to
// "screenshots" in the build folder.
#include "MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Tovo::Components::BaseViewWidget;
using Tovo::Components::GLWidget;

using Tovo::Test::OnScreen;

using MainWindowViews = Tovo::Test::ShellFixture;

/// The window's 3D view once its native window is exposed (it draws its first frame then).
GLWidget* ExposedView(const MainWindow& window)
{
    GLWidget* view = window.findChild<GLWidget*>();
    return view && view->windowHandle() && view->windowHandle()->isExposed() ? view : nullptr;
}

// As the program starts: the window is shown and painted with no view and no study (the study's
// actions already off), and the one-view layout comes after, its first frame drawn whole.
TEST_F(MainWindowViews, TheProgramsWindowPaintsBeforeItsViewWhichThenDrawsItsWholeFirstFrame)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    MainWindow window(MainWindow::ViewsMade::AfterFirstPaint);
    EXPECT_EQ(window.findChild<GLWidget*>(), nullptr);
    EXPECT_EQ(window.CurrentView(), nullptr);
    EXPECT_FALSE(window.GetAction("Save study")->isEnabled());
    EXPECT_FALSE(window.GetAction("Front view")->isEnabled());
    EXPECT_TRUE(window.GetAction("One view")->isChecked());
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return ExposedView(window) != nullptr; }));
    GLWidget* view = ExposedView(window);
    EXPECT_EQ(window.CurrentView(), window.findChild<Tovo::Components::OneViewWidget*>());
    // The one-view layout fills the window's centre, and its view the layout.
    EXPECT_EQ(view->size(), window.centralWidget()->contentsRect().size());
    EXPECT_TRUE(window.GetAction("One view")->isChecked());
    EXPECT_FALSE(window.GetAction("Save study")->isEnabled());
    // The view's frame covers it to its far side: background everywhere but the guides and
    // letters.
    const QImage shown = OnScreen(view);
    shown.save(folder + QStringLiteral("/main_window_first_view_frame.png"));
    ASSERT_EQ(shown.size(), view->size());
    EXPECT_LT(Tovo::Test::DrawnShare(shown), 0.05);
}

// As the program opens a path given at start-up: right after showing the window, before its
// first paint; the views are made first and the DICOM layout's view shows the series.
TEST_F(MainWindowViews, AStudyOpenedBeforeTheWindowsFirstPaintBringsTheViewsWithIt)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(Tovo::Test::CopySampleData(data.path()));
    MainWindow window(MainWindow::ViewsMade::AfterFirstPaint);
    window.resize(1280, 900);
    window.show();
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(data.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    auto* dicom = window.findChild<Tovo::Components::DICOMViewWidget*>();
    ASSERT_NE(dicom, nullptr);
    EXPECT_EQ(window.CurrentView(), dicom);
    EXPECT_TRUE(window.GetAction("Save study")->isEnabled());
    EXPECT_TRUE(window.GetAction("DICOM view")->isChecked());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = dicom->findChild<GLWidget*>();
    ASSERT_NE(view, nullptr);
    QImage shown;
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] {
        shown = OnScreen(view);
        return Tovo::Test::DrawnShare(shown) > 0.05;
    })) << "the DICOM layout's view shows the series";
}

// The first frame after the series opens shows the volume: the texture build that this frame
// starts hands the context to a worker and back, and the frame still lands in the view.
TEST_F(MainWindowViews, TheDicomLayoutsViewShowsTheOpenedSeriesWithoutAClick)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(Tovo::Test::CopySampleData(data.path()));
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));

    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* dicom = window.GetLayout<Tovo::Components::DICOMViewWidget>();
    ASSERT_NE(dicom, nullptr);
    auto* view = dicom->findChild<GLWidget*>();
    ASSERT_NE(view, nullptr);
    OnScreen(view).save(folder + QStringLiteral("/main_window_dicom_view_before_opening.png"));
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(data.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    QImage shown;
    Tovo::Test::WaitUntil([&] {
        shown = OnScreen(view);
        return Tovo::Test::DrawnShare(shown) > 0.05;
    });
    shown.save(folder + QStringLiteral("/main_window_dicom_view_after_opening.png"));
    EXPECT_GT(Tovo::Test::DrawnShare(shown), 0.05) << "the 3D view shows nothing of the series until it is clicked";
}

// The letter buttons of the DICOM layout's 3D view, clicked as a user does, show the opened series
// from every side, the top and the bottom too, each side differently.
TEST_F(MainWindowViews, TheLetterButtonsShowTheSeriesFromEverySide)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(Tovo::Test::CopySampleData(data.path()));
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));

    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(data.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    auto* view = window.findChild<Tovo::Components::DICOMViewWidget*>()->findChild<GLWidget*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return Tovo::Test::DrawnShare(OnScreen(view)) > 0.05; }));
    // The front (A) is shown first; it comes last, after the back.
    const char* letters = "APLRHF";
    std::vector<QImage> sides;
    for (const int side : {4, 5, 2, 3, 1, 0}) {
        SCOPED_TRACE(letters[side]);
        const QRect button = view->GetHotSpot(GLWidget::LetterButton0 + side);
        ASSERT_FALSE(button.isEmpty());
        const QImage before = OnScreen(view);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, button.center());
        QImage shown;
        // A view of its own: the first frame that differs from the last side's, once drawn.
        Tovo::Test::WaitUntil([&] {
            shown = OnScreen(view);
            return shown != before && Tovo::Test::DrawnShare(shown) > 0.05;
        });
        shown.save(folder + QStringLiteral("/main_window_dicom_view_%1.png").arg(QChar(letters[side])));
        EXPECT_GT(Tovo::Test::DrawnShare(shown), 0.05) << "the view from this side shows nothing";
        for (const QImage& other : sides)
            EXPECT_NE(shown, other);
        sides.push_back(shown);
    }
}

TEST_F(MainWindowViews, EveryLayoutsViewShowsTheOpenedSeriesAndTheImportedJaw)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(Tovo::Test::CopySampleData(data.path()))
        << "the build writes the sample data (target velistra_sample_data)";
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));

    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(data.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    // The series alone: the DICOM layout's 3D view shows the volume.
    auto* dicom = window.findChild<Tovo::Components::DICOMViewWidget*>();
    ASSERT_NE(dicom, nullptr);
    ASSERT_EQ(window.CurrentView(), dicom);
    auto* volumeView = dicom->findChild<GLWidget*>();
    ASSERT_NE(volumeView, nullptr);
    QImage volumeFrame;
    Tovo::Test::WaitUntil([&] {
        volumeFrame = OnScreen(volumeView);
        return Tovo::Test::DrawnShare(volumeFrame) > 0.05;
    });
    ASSERT_FALSE(volumeFrame.isNull());
    volumeFrame.save(folder + QStringLiteral("/main_window_dicom_volume.png"));
    EXPECT_GT(Tovo::Test::DrawnShare(volumeFrame), 0.05) << "the volume is not drawn";
    {
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Test::ImportMandible(window, data.filePath("jaw.stl"));
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_FALSE(window.GetStudy()->GetActiveGeometry()->GetObjects().empty()) << "the jaw was not imported";

    const struct {
        BaseViewWidget* layout;
        const char* name;
    } layouts[] = {{dicom, "dicom"},
                   {window.GetLayout<Tovo::Components::OneViewWidget>(), "one"},
                   {window.GetLayout<Tovo::Components::FourViewWidget>(), "four"}};
    for (const auto& shown : layouts) {
        SCOPED_TRACE(shown.name);
        ASSERT_NE(shown.layout, nullptr);
        window.SetCurrentView(shown.layout);
        int views = 0;
        for (GLWidget* view : shown.layout->findChildren<GLWidget*>()) {
            if (!view->isVisible())
                continue;
            QImage frame;
            Tovo::Test::WaitUntil([&] {
                frame = OnScreen(view);
                return Tovo::Test::DrawnShare(frame) > 0.02;
            });
            frame.save(folder + QStringLiteral("/main_window_%1_view_%2.png").arg(shown.name).arg(views));
            EXPECT_GT(Tovo::Test::DrawnShare(frame), 0.02) << "3D view " << views << " shows nothing of the study";
            ++views;
        }
        EXPECT_GT(views, 0);
        window.grab().toImage().save(folder + QStringLiteral("/main_window_%1_layout.png").arg(shown.name));
    }

    // The view commands through their actions: the study seen from above.
    window.GetAction("One view")->trigger();
    auto* one = window.findChild<Tovo::Components::OneViewWidget*>();
    ASSERT_EQ(window.CurrentView(), one);
    // A view shown again draws a frame at its old size first, and then one at its size.
    const QImage front = Tovo::Test::SettledOnScreen(one->GetView());
    window.GetAction("Top view")->trigger();
    const QImage top = Tovo::Test::OnScreenAfterChange(one->GetView(), front);
    top.save(folder + QStringLiteral("/main_window_one_top_view.png"));
    EXPECT_GT(Tovo::Test::DrawnShare(top), 0.02);
    EXPECT_GT(Tovo::Test::DifferingShare(top, front), 0.002) << "the camera did not turn";
    window.GetAction("Undo")->trigger();
    EXPECT_LT(Tovo::Test::DifferingShare(Tovo::Test::OnScreenAfterChange(one->GetView(), top), front), 0.002);
}

} // namespace
