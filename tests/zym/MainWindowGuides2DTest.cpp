// 2D guide lines in the real window on the sample study, played as a user: the Measurements tab's
// "Add guide" of its "Guides 2D" page, then two right clicks in the 3D view make a guide through
// the two clicked places (the scene's first 2D guide is its symmetry line), drawn in green across
// the view, one undo step a point; the symmetric-guide button with a Shift click snaps the second
// point onto the horizontal through the first and mirrors the guide about the symmetry line. The
// screenshots stay beside the test program.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using Tovo::Test::GreenNear;

QString Screenshots()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/Guides2D-screenshots");
    QDir().mkpath(folder);
    return folder;
}

/// Where a click at pixel (px, py) of a w x h view lands in the plane of the screen: -1..1 from
/// the middle (half sizes in whole pixels) upwards, the width stretched by w / h.
QPointF ScreenPlane(int px, int py, int w, int h)
{
    const double x = (px - w / 2) / double(w / 2), y = (h / 2 - py) / double(h / 2);
    return QPointF(x * w / h, y);
}

/// The pixel of the view over a point of the plane of the screen (the inverse of ScreenPlane).
QPoint ViewPixel(const QPointF& p, int w, int h)
{
    return QPoint(static_cast<int>(std::lround(w / 2 + p.x() * h / w * (w / 2))),
                  static_cast<int>(std::lround(h / 2 - p.y() * (h / 2))));
}

class MainWindowGuides2D : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        window.resize(1200, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        {
            Tovo::Test::BoxAnswerer boxes;
            window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        window.GetAction("One view")->trigger();
        tab = ShowMeasurementsTab(window);
        ASSERT_NE(tab, nullptr);
        tab->GetToolBox()->setCurrentIndex(3);
        view = window.CurrentView()->GetFocusedGLWidget();
        ASSERT_NE(view, nullptr);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Clicks the tool button of the tab's action with the object name, as a user does.
    void ClickTool(const char* name)
    {
        auto* action = tab->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        QToolButton* button = nullptr;
        for (QToolButton* candidate : tab->findChildren<QToolButton*>())
            if (candidate->defaultAction() == action && candidate->isVisible())
                button = candidate;
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void RightClick(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view, Qt::RightButton, modifiers, at);
        QApplication::processEvents();
    }

    /// What the view shows on the screen once at is drawn in the guides' green (as it last was
    /// when that does not come).
    QImage ShownWithGreenAt(const QPoint& at)
    {
        QImage shown;
        Tovo::Test::WaitUntil([&] {
            view->update();
            shown = QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage().convertToFormat(
                QImage::Format_RGB32);
            return GreenNear(shown, at);
        });
        return shown;
    }

    std::vector<Tovo::Measurements::GuideLine2D*>& Guides() { return scene->GetGuideLines2D(); }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::MeasurementsTabWidget* tab = nullptr;
    Tovo::Components::GLWidget* view = nullptr;
};

void ExpectAt(const Tovo::Math::Point& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x, expected.x(), 1e-4);
    EXPECT_NEAR(actual.y, expected.y(), 1e-4);
}

TEST_F(MainWindowGuides2D, TwoRightClicksDrawAGuideThroughThemOneUndoStepAPoint)
{
    ClickTool("measurementsAddGuide2D");
    EXPECT_EQ(scene->GetParameters().pickMode, 39);
    const int w = view->width(), h = view->height();
    const QPoint a(w * 3 / 10, h * 4 / 10), b(w * 6 / 10, h * 7 / 10);

    RightClick(a);
    ASSERT_EQ(Guides().size(), 1u);
    EXPECT_FALSE(Guides()[0]->IsComplete());
    RightClick(b);
    ASSERT_EQ(Guides().size(), 1u);
    const Tovo::Measurements::GuideLine2D& guide = *Guides()[0];
    EXPECT_TRUE(guide.IsComplete());
    EXPECT_TRUE(guide.IsSymmetryLine());
    EXPECT_EQ(guide.GetName(), L"Guide 2D");
    ExpectAt(guide.GetState().points[0], ScreenPlane(a.x(), a.y(), w, h));
    ExpectAt(guide.GetState().points[1], ScreenPlane(b.x(), b.y(), w, h));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return tab->GetGuides2DList()->count() == 1; }));
    EXPECT_EQ(tab->GetGuides2DList()->item(0)->text(), QStringLiteral("Guide 2D (Symmetry line)"));

    // Green between the clicks and beyond them, across the view.
    const QImage frame = ShownWithGreenAt((a + b) / 2);
    EXPECT_TRUE(frame.save(Screenshots() + "/guide.png"));
    EXPECT_TRUE(GreenNear(frame, (a + b) / 2));
    EXPECT_TRUE(GreenNear(frame, b + (b - a) / 2));
    EXPECT_FALSE(GreenNear(frame, QPoint(a.x(), b.y())));

    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->Undo();
    ASSERT_EQ(Guides().size(), 1u);
    EXPECT_FALSE(Guides()[0]->IsComplete());
    history->Undo();
    EXPECT_TRUE(Guides().empty());
    history->Redo();
    history->Redo();
    ASSERT_EQ(Guides().size(), 1u);
    EXPECT_TRUE(Guides()[0]->IsComplete());
    ExpectAt(Guides()[0]->GetState().points[1], ScreenPlane(b.x(), b.y(), w, h));
}

TEST_F(MainWindowGuides2D, ASymmetricGuideSnapsWithShiftAndIsMirroredAboutTheSymmetryLine)
{
    const int w = view->width(), h = view->height();
    // Without a symmetry line the symmetric button stays off.
    auto* symmetric = tab->findChild<QAction*>(QStringLiteral("measurementsAddSymmetricalLine"));
    ASSERT_NE(symmetric, nullptr);
    EXPECT_FALSE(symmetric->isEnabled());

    // A slanted symmetry line.
    ClickTool("measurementsAddGuide2D");
    const QPoint a(w / 2, h / 5), b(w / 2 + w / 10, h * 4 / 5);
    RightClick(a);
    RightClick(b);
    ClickTool("measurementsAddGuide2D");
    EXPECT_EQ(scene->GetParameters().pickMode, 0);

    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return symmetric->isEnabled(); }));
    ClickTool("measurementsAddSymmetricalLine");
    EXPECT_EQ(scene->GetParameters().pickMode, 40);
    EXPECT_TRUE(symmetric->isChecked());
    const QPoint c(w / 5, h / 3), d(w / 3, h / 3 + 12);
    RightClick(c);
    RightClick(d, Qt::ShiftModifier);
    ASSERT_EQ(Guides().size(), 2u);
    const Tovo::Measurements::GuideLine2D& guide = *Guides()[1];
    EXPECT_EQ(guide.GetName(), L"Symmetric guide 2D");
    EXPECT_TRUE(guide.IsSymmetricGuide());
    EXPECT_FALSE(guide.IsSymmetryLine());
    const QPointF first = ScreenPlane(c.x(), c.y(), w, h);
    // Shift: the second point on the horizontal through the first.
    const QPointF second(ScreenPlane(d.x(), d.y(), w, h).x(), first.y());
    ExpectAt(guide.GetState().points[0], first);
    ExpectAt(guide.GetState().points[1], second);

    // The mirror images: with complex numbers, z reflected about the line through p along the
    // unit u is p + u^2 conj(z - p).
    const QPointF a0 = ScreenPlane(a.x(), a.y(), w, h), b0 = ScreenPlane(b.x(), b.y(), w, h);
    const std::complex<double> p(a0.x(), a0.y());
    const std::complex<double> u = (std::complex<double>(b0.x(), b0.y()) - p) /
                                   std::abs(std::complex<double>(b0.x(), b0.y()) - p);
    const auto mirror = [&](const QPointF& z) {
        const std::complex<double> m = p + u * u * std::conj(std::complex<double>(z.x(), z.y()) - p);
        return QPointF(m.real(), m.imag());
    };
    ExpectAt(guide.GetState().mirrorPoints[0], mirror(first));
    ExpectAt(guide.GetState().mirrorPoints[1], mirror(second));

    const QImage frame = ShownWithGreenAt(ViewPixel((mirror(first) + mirror(second)) / 2, w, h));
    EXPECT_TRUE(frame.save(Screenshots() + "/symmetric.png"));
    EXPECT_TRUE(GreenNear(frame, ViewPixel((first + second) / 2, w, h)));
    EXPECT_TRUE(GreenNear(frame, ViewPixel((mirror(first) + mirror(second)) / 2, w, h)));

    // One step back leaves the first point alone, the next removes the guide.
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->Undo();
    ASSERT_EQ(Guides().size(), 2u);
    EXPECT_FALSE(Guides()[1]->IsComplete());
    history->Undo();
    EXPECT_EQ(Guides().size(), 1u);
}

} // namespace
