// Right clicks on the jaw of the sample study while "Hide bases" is on: wherever the top view
// ("H") shows the jaw above its base (the gum, the crowns and the gum between them), the click
// picks an orientation point on it, in the one-view layout and in the DICOM layout's 3D view.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace BaseHiddenPickTest {

using Tovo::Components::GLWidget;

class MainWindowBaseHiddenPick : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Whether the pixel shows the lit jaw in its own colour (not the grey of the volume, not the
    /// dark of the background or of a shadow).
    bool JawColoured(QRgb pixel) const
    {
        const Tovo::Math::Color colour = scene->GetObjects().back()->GetParameters()->color;
        const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        const double length = std::sqrt(r * r + g * g + b * b);
        const double reference = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
        return length > 60.0 && reference > 0.0 &&
               (r * colour.r + g * colour.g + b * colour.b) / (length * reference) > 0.97;
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
};

TEST_F(MainWindowBaseHiddenPick, ARightClickWhereTheTopViewShowsTheJawPicksIt)
{
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::OrientationTabWidget*>());
    ASSERT_NE(tab, nullptr);
    tab->show();
    tab->raise();
    auto* pick = tab->findChild<QPushButton*>(QStringLiteral("pickOrientationPoints"));
    ASSERT_NE(pick, nullptr);
    auto* history = Tovo::History::HistoryManager::GetInstance();
    for (const char* layout : {"One view", "DICOM view"}) {
        SCOPED_TRACE(layout);
        ClickToolButton(window, layout);
        GLWidget* view = window.CurrentView()->findChild<GLWidget*>();
        ASSERT_NE(view, nullptr);
        // The view focused by a middle click (a pan without a drag), then turned to the top view.
        QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
        window.GetAction("Top view")->trigger();
        // "Hide bases" of the View menu (the action starts checked while a new scene shows them).
        for (int i = 0; i < 2 && !scene->GetHideBases(); ++i)
            window.GetAction("Hide bases")->trigger();
        ASSERT_TRUE(scene->GetHideBases());
        QTest::mouseClick(pick, Qt::LeftButton);
        ASSERT_EQ(scene->GetParameters().pickMode, 2);
        const QImage shown = Tovo::Test::SettledOnScreen(view);
        // The jaw's pixels go while the 3D objects are hidden (the view's texts and buttons may
        // have the jaw's hue).
        ClickToolButton(window, "Show 3D objects");
        const QImage without = Tovo::Test::OnScreenAfterChange(view, shown);
        ClickToolButton(window, "Show 3D objects");
        Tovo::Test::OnScreenAfterChange(view, without);
        shown.save(Tovo::Test::ScreenshotFolder("screenshots/base-hidden-pick") + "/" +
                   QString::fromLatin1(layout).replace(' ', '-') + "-top.png");

        // A grid of places over the view; those where the jaw shows in its colour are clicked.
        int clicked = 0, missed = 0;
        const int step = std::max(8, view->width() / 25);
        for (int y = step; y < shown.height() - step; y += step)
            for (int x = step; x < shown.width() - step; x += step) {
                if (!JawColoured(shown.pixel(x, y)) || shown.pixel(x, y) == without.pixel(x, y))
                    continue;
                ++clicked;
                const std::size_t before = scene->GetParameters().orientationPoints.size();
                QTest::mouseClick(view, Qt::RightButton, {}, QPoint(x, y));
                if (scene->GetParameters().orientationPoints.size() == before) {
                    if (++missed <= 5)
                        ADD_FAILURE() << "no point picked at (" << x << ", " << y << ")";
                    continue;
                }
                history->Undo();
                ASSERT_EQ(scene->GetParameters().orientationPoints.size(), before);
            }
        EXPECT_GT(clicked, 50) << "the top view shows too little of the jaw";
        EXPECT_EQ(missed, 0) << "of " << clicked << " places where the jaw is drawn";
        QTest::mouseClick(pick, Qt::LeftButton);
    }
}

} // namespace BaseHiddenPickTest
