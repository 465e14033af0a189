// The cutting polyline of the Surgery tab in the real window on the sample study (series and jaw):
// the 3D view that picks its first point owns it in every layout. Only that view keeps offering
// "Right mouse click to pick point for surgery" (read from the screen) and the "Pick point"
// mode; a right click into any other view, on the jaw or beside it, adds nothing.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ViewPointOwnerTest {

using Tovo::Components::GLWidget;

/// The corner of a 3D view where its texts and hints are written.
QImage TextCorner(const QImage& shown)
{
    return shown.copy(QRect(0, 0, std::min(shown.width(), 340), std::min(shown.height(), 150)));
}

class MainWindowViewPointOwner : public Tovo::Test::ShellSampleFixture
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

    /// A layout of the window and its 3D views, each with whether it offers view points while
    /// the polyline is empty (the occlusion layout's jaw views never do).
    struct Layout {
        const char* action;
        std::vector<std::pair<GLWidget*, bool>> views;
    };

    /// Shows the layout (the window makes it when it is first shown) and waits until each of its
    /// views is on the screen.
    Layout Show(const char* action)
    {
        window.GetAction(action)->trigger();
        Layout layout{action, {}};
        const QString name = QString::fromLatin1(action);
        if (name == "DICOM view")
            layout.views = {{window.findChild<Tovo::Components::DICOMViewWidget*>()->GetGLView(), true}};
        else if (name == "Four views") {
            auto* four = window.findChild<Tovo::Components::FourViewWidget*>();
            for (int i = 0; i < 4; ++i)
                layout.views.emplace_back(four->GetView(i), true);
        } else if (name == "One view")
            layout.views = {{window.findChild<Tovo::Components::OneViewWidget*>()->GetView(), true}};
        else if (name == "Occlusion view") {
            auto* occlusion = window.findChild<Tovo::Components::OcclusionViewWidget*>();
            for (int i = 0; i < 3; ++i)
                layout.views.emplace_back(occlusion->GetView(i), i == 0);
        } else
            layout.views = {{window.findChild<Tovo::Components::PanoramicViewWidget*>()->GetGLView(), true}};
        for (const auto& [view, offers] : layout.views) {
            EXPECT_TRUE(Tovo::Test::WaitUntil([view = view] { return view->isVisible(); })) << action;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view)) << action;
        }
        return layout;
    }

    /// Whether "Pick point" is enabled once the view has the focus (a middle click into its
    /// middle, a pan without a drag).
    bool PickPointEnabledIn(GLWidget* view)
    {
        QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
        QAction* pickPoint = window.GetAction("Pick point");
        // The actions follow the focus on the window's next refresh.
        Tovo::Test::WaitUntil([&] { return window.CurrentView()->GetFocusedGLWidget() == view; });
        QCoreApplication::processEvents();
        return pickPoint->isEnabled();
    }

    std::size_t Points() const { return scene->GetParameters().cutPolylinePoints.size(); }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
};

TEST_F(MainWindowViewPointOwner, OnlyTheViewThatStartedTheCuttingPolylineOffersAndPicksItsPoints)
{
    auto* surgery = MainWindow::OpenedTab(window.findChild<Tovo::Components::SurgeryTabWidget*>());
    ASSERT_NE(surgery, nullptr);
    surgery->show();
    surgery->raise();
    QTest::mouseClick(surgery->findChild<QPushButton*>(QStringLiteral("pickCutPoints")), Qt::LeftButton);
    ASSERT_EQ(scene->GetParameters().pickMode, 1);
    const char* const layouts[] = {"DICOM view", "Four views", "One view", "Occlusion view", "Panoramic view"};
    const QString shots = Tovo::Test::ScreenshotFolder("tests/zym/ViewPointOwner-screenshots") + '/';

    // While the polyline is empty every view that may start it offers the hint.
    std::map<GLWidget*, QImage> offered;
    for (const char* action : layouts)
        for (const auto& [view, offers] : Show(action).views)
            offered[view] = TextCorner(Tovo::Test::SettledOnScreen(view));

    // The front view of the four views picks the first point, beside the jaw: it owns the line.
    GLWidget* const owner = Show("Four views").views[2].first;
    ASSERT_TRUE(PickPointEnabledIn(owner));
    QTest::mouseClick(owner, Qt::RightButton, {}, QPoint(owner->width() / 8, owner->height() / 2));
    ASSERT_EQ(Points(), 1u);

    std::map<GLWidget*, QImage> withoutHint;
    for (const char* action : layouts) {
        for (const auto& [view, offers] : Show(action).views) {
            const bool owns = view == owner;
            SCOPED_TRACE(std::string(action) + (owns ? ", the owner" : ", another view"));
            const QImage shown = Tovo::Test::SettledOnScreen(view);
            shown.save(shots + QString::fromLatin1(action).replace(' ', '-') + (owns ? "-owner.png" : "-other.png"));
            EXPECT_EQ(PickPointEnabledIn(view), owns);
            const std::size_t before = Points();
            // On the jaw (the middle of the view) and beside it.
            QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center());
            QTest::mouseClick(view, Qt::RightButton, {}, QPoint(view->width() * 7 / 8, view->height() / 3));
            EXPECT_EQ(Points(), owns ? before + 2 : before);
            if (offers && !owns) {
                EXPECT_GT(Tovo::Test::DifferingShare(TextCorner(shown), offered[view]), 0.0005)
                    << "the view still offers to pick a point for surgery";
            }
            withoutHint[view] = TextCorner(shown);
        }
    }

    // Emptied, the polyline is anybody's again: the hint comes back where it had gone.
    while (Points() > 0 && Tovo::History::HistoryManager::GetInstance()->CanUndo())
        window.GetAction("Undo")->trigger();
    ASSERT_EQ(Points(), 0u);
    ASSERT_EQ(scene->GetParameters().pickMode, 1);
    GLWidget* view = Show("DICOM view").views[0].first;
    EXPECT_TRUE(PickPointEnabledIn(view));
    const QImage again = Tovo::Test::SettledOnScreen(view);
    again.save(shots + "DICOM-view-emptied.png");
    EXPECT_GT(Tovo::Test::DifferingShare(TextCorner(again), withoutHint[view]), 0.0005) << "the hint did not come back";
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(view->width() / 8, view->height() / 2));
    EXPECT_EQ(Points(), 1u) << "the DICOM layout's view cannot start a new polyline";
}

} // namespace ViewPointOwnerTest
