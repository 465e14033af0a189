// "Hide bases" in the real window on the sample study (series and jaw, the volume hidden): the
// jaw is drawn cut by the two base planes in the 3D view of every layout (read from the screen),
// a right click where the cut took the jaw away picks nothing while one on what is still drawn
// picks the jaw, and Edit > Undo brings the whole jaw back.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace HideBasesTest {

using Tovo::Components::GLWidget;

/// Whether the pixel shows something lit (the background is black; the layouts draw the jaw in
/// colours of their own).
bool Lit(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 60;
}

class MainWindowHideBases : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        if (window.GetAction("Show volume")->isChecked())
            window.GetAction("Show volume")->trigger();
        ASSERT_FALSE(scene->GetHideBases());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// The number of lit pixels in the rows of the view where the jaw lies (the texts above and
    /// the scale below left out).
    static int JawPixels(const QImage& shown)
    {
        int count = 0;
        for (int y = shown.height() / 5; y < shown.height() * 3 / 4; ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += Lit(shown.pixel(x, y)) ? 1 : 0;
        return count;
    }

    /// Shows the layout, gives the view the focus and turns it to the front, where the bases lie
    /// below and above what the cut keeps; what the screen then shows.
    QImage FromTheFront(const char* layout, GLWidget* view)
    {
        EXPECT_TRUE(Tovo::Test::WaitUntil([view] { return view->isVisible(); }));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
        // Each layout keeps its own switch of the volume.
        if (window.GetAction("Show volume")->isChecked())
            window.GetAction("Show volume")->trigger();
        window.GetAction("Front view")->trigger();
        return Tovo::Test::SettledOnScreen(view);
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
};

TEST_F(MainWindowHideBases, TheModelsAreDrawnCutByTheBasePlanesInEveryLayoutAndUndoBringsThemBack)
{
    const QString shots = Tovo::Test::ScreenshotFolder("tests/zym/HideBases-screenshots") + '/';
    const struct {
        const char* layout;
        std::function<GLWidget*()> view;
    } cases[] = {
        {"DICOM view", [&] { return window.findChild<Tovo::Components::DICOMViewWidget*>()->GetGLView(); }},
        {"Four views", [&] { return window.findChild<Tovo::Components::FourViewWidget*>()->GetView(2); }},
        {"One view", [&] { return window.findChild<Tovo::Components::OneViewWidget*>()->GetView(); }},
        {"Occlusion view", [&] { return window.findChild<Tovo::Components::OcclusionViewWidget*>()->GetView(0); }},
        {"Panoramic view", [&] { return window.findChild<Tovo::Components::PanoramicViewWidget*>()->GetGLView(); }},
    };
    QAction* hideBases = window.GetAction("Hide bases");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The window makes a layout when it first shows it.
        window.GetAction(c.layout)->trigger();
        GLWidget* view = c.view();
        const QImage whole = FromTheFront(c.layout, view);
        const int wholePixels = JawPixels(whole);
        const QString name = QString::fromLatin1(c.layout).replace(' ', '-');
        whole.save(shots + name + "-bases-shown.png");
        ASSERT_GT(wholePixels, 2000) << "the jaw is not on the screen";

        hideBases->trigger();
        ASSERT_TRUE(scene->GetHideBases());
        Tovo::Test::OnScreenAfterChange(view, whole);
        const QImage cut = Tovo::Test::SettledOnScreen(view);
        const int cutPixels = JawPixels(cut);
        // The planes keep the middle 40 percent of the jaw's height.
        EXPECT_LT(cutPixels, wholePixels * 0.8) << "the bases are still drawn";
        EXPECT_GT(cutPixels, wholePixels * 0.1) << "the cut took the whole jaw";
        cut.save(shots + name + "-bases-hidden.png");

        window.GetAction("Undo")->trigger();
        ASSERT_FALSE(scene->GetHideBases());
        Tovo::Test::OnScreenAfterChange(view, cut);
        const QImage back = Tovo::Test::SettledOnScreen(view);
        EXPECT_NEAR(JawPixels(back), wholePixels, wholePixels / 50) << "undo leaves the jaw cut";
    }
}

TEST_F(MainWindowHideBases, APickWhereTheCutTookTheJawAwayFindsNothing)
{
    // The tab first: its dock gives the view its size.
    auto* tab = ShowMeasurementsTab(window);
    ASSERT_NE(tab, nullptr);
    window.GetAction("One view")->trigger();
    GLWidget* view = window.findChild<Tovo::Components::OneViewWidget*>()->GetView();
    const QImage whole = FromTheFront("One view", view);
    window.GetAction("Hide bases")->trigger();
    Tovo::Test::OnScreenAfterChange(view, whole);
    const QImage cut = Tovo::Test::SettledOnScreen(view);
    // A place the cut took away, well clear of what is still drawn, and one in the middle of it.
    QPoint gone(-1, -1), kept(-1, -1);
    for (int y = whole.height() / 5; y < whole.height() * 3 / 4 && (gone.x() < 0 || kept.x() < 0); y += 4)
        for (int x = 8; x < whole.width() - 8; x += 4) {
            bool keptAround = true, goneAround = true;
            for (int dy = -8; dy <= 8; dy += 4)
                for (int dx = -8; dx <= 8; dx += 4) {
                    const QRgb before = whole.pixel(x + dx, y + dy), after = cut.pixel(x + dx, y + dy);
                    keptAround = keptAround && Lit(before) && Lit(after);
                    goneAround = goneAround && Lit(before) && !Lit(after);
                }
            if (gone.x() < 0 && goneAround)
                gone = QPoint(x, y);
            if (kept.x() < 0 && keptAround)
                kept = QPoint(x, y);
        }
    ASSERT_GE(gone.x(), 0) << "the cut takes no part of the jaw away";
    ASSERT_GE(kept.x(), 0) << "the cut leaves nothing of the jaw";

    auto* referencePoint = tab->findChild<QAction*>(QStringLiteral("measurementsReferencePoint"));
    ASSERT_NE(referencePoint, nullptr);
    referencePoint->trigger();
    ASSERT_EQ(scene->GetParameters().pickMode, 26);
    ASSERT_TRUE(scene->GetHideBases());
    const std::size_t before = scene->GetMeasurements().size();
    QTest::mouseClick(view, Qt::RightButton, {}, gone);
    EXPECT_EQ(scene->GetMeasurements().size(), before) << "a base that is not drawn was picked";
    QTest::mouseClick(view, Qt::RightButton, {}, kept);
    EXPECT_EQ(scene->GetMeasurements().size(), before + 1) << "what is drawn of the jaw cannot be picked";
    referencePoint->trigger();
}

} // namespace HideBasesTest
