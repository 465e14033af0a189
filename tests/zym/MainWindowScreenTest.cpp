// What the user sees after a change: the window's 3D view read back from the X server as it
// holds it (never painted again for the test), on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible). A change made from the tool
// bar, the Edit menu or a dock tab shows on the screen without a click into the view.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace MainWindowScreenCases {

using Tovo::Components::GLWidget;

using Tovo::Test::DifferingShare;
using Tovo::Test::OnScreen;

class MainWindowScreen : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenSampleWithJaw(window);
        if (HasFatalFailure())
            return;
        view = window.findChild<Tovo::Components::DICOMViewWidget*>()->findChild<GLWidget*>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(window.CurrentView(), window.findChild<Tovo::Components::DICOMViewWidget*>());
        // The view shows the study once the import's job has ended.
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Tovo::Test::DrawnShare(OnScreen(view)) > 0.05; }));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        ShellSampleFixture::TearDown();
    }

    Tovo::Geometry::Geometry& Scene() const { return *window.GetStudy()->GetActiveGeometry(); }

    /// Waits until the screen shows something else than before, then checks that it shows what
    /// the view draws afresh: the state after the change, not a frame of before it.
    QImage ExpectScreenShowsTheChange(const QImage& before, const QString& shot)
    {
        const QImage shown = Tovo::Test::OnScreenAfterChange(view, before);
        const QString folder = Tovo::Test::ScreenshotFolder("screenshots/screen") + '/';
        shown.save(folder + shot + QStringLiteral(".png"));
        EXPECT_GT(DifferingShare(shown, before), 0.002) << "the screen still shows the frame of before the change";
        EXPECT_FALSE(Tovo::Test::DrawnFrame(view).isNull());
        const QImage fresh = OnScreen(view);
        fresh.save(folder + shot + QStringLiteral("-drawn-again.png"));
        EXPECT_LT(DifferingShare(shown, fresh), 0.002) << "the screen is not the frame of the current state";
        return shown;
    }

    /// Clicks the tool-bar button of the action.
    void ClickToolButton(const char* key)
    {
        QAction* action = window.GetAction(key);
        ASSERT_NE(action, nullptr) << key;
        QToolButton* button = nullptr;
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (auto* found = qobject_cast<QToolButton*>(bar->widgetForAction(action)); found && found->isVisible())
                button = found;
        }
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isEnabled()) << key;
        Tovo::Test::BoxAnswerer boxes;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// The entry of the menu bar's menu with this title.
    QAction* MenuEntry(const QString& menu, const QString& entry) const
    {
        for (QAction* top : window.menuBar()->actions()) {
            if (!top->menu() || top->text().remove('&') != menu)
                continue;
            for (QAction* item : top->menu()->actions()) {
                if (item->text().remove('&') == entry)
                    return item;
            }
        }
        return nullptr;
    }

    MainWindow window;
    GLWidget* view = nullptr;
};

// "Show volume" turned off from the tool bar: the volume leaves the 3D view at once, the jaw stays.
TEST_F(MainWindowScreen, TheVolumeTurnedOffFromTheToolBarLeavesTheView)
{
    ASSERT_TRUE(window.GetAction("Show volume")->isChecked());
    const QImage before = OnScreen(view);
    ClickToolButton("Show volume");
    ASSERT_FALSE(window.GetAction("Show volume")->isChecked());
    const QImage after = ExpectScreenShowsTheChange(before, QStringLiteral("volume-off"));
    EXPECT_LT(Tovo::Test::DrawnShare(after), Tovo::Test::DrawnShare(before) * 0.8) << "the volume still fills the view";
    EXPECT_GT(Tovo::Test::DrawnShare(after), 0.02) << "the jaw went with the volume";
}

// An implant added from the Implants tab shows in the 3D view; Edit > Undo takes it out of the
// view as it takes it out of the scene.
TEST_F(MainWindowScreen, AnImplantUndoneFromTheEditMenuLeavesTheView)
{
    Tovo::Implants::ImplantsLibrary& library = Tovo::Implants::ImplantsLibrary::Instance();
    if (!library.ContainsImplant(L"Screen producer", L"Screen line", L"Screen 12")) {
        Tovo::Implants::ImplantSettings definition;
        definition.SetName(L"Screen 12");
        definition.SetProducer(L"Screen producer");
        definition.SetLine(L"Screen line");
        definition.GetLayer(0)->SetHeights({12.0});
        definition.GetLayer(0)->SetRadii({2.5, 2.0});
        ASSERT_TRUE(library.AddImplant(definition));
    }
    // The volume is hidden, and so is the jaw, so that the implant in the bone is seen.
    const QImage withVolume = OnScreen(view);
    ClickToolButton("Show volume");
    const QImage withJaw = ExpectScreenShowsTheChange(withVolume, QStringLiteral("implant-volume-off"));
    Scene().GetObjects().back()->SetVisible(false, nullptr);
    const QImage empty = ExpectScreenShowsTheChange(withJaw, QStringLiteral("implant-jaw-hidden"));
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
    ASSERT_NE(tab, nullptr);
    tab->show();
    tab->raise();

    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("Screen 12"))});
        auto* add = tab->findChild<QAction*>(QStringLiteral("addImplant"));
        ASSERT_NE(add, nullptr);
        add->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    }
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    const QImage withImplant = ExpectScreenShowsTheChange(empty, QStringLiteral("implant-added"));
    EXPECT_GT(Tovo::Test::DrawnShare(withImplant), Tovo::Test::DrawnShare(empty)) << "the implant is not drawn";

    QAction* undo = MenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_TRUE(Scene().GetImplants().empty());
    const QImage undone = ExpectScreenShowsTheChange(withImplant, QStringLiteral("implant-undone"));
    EXPECT_LT(DifferingShare(undone, empty), 0.002) << "the view does not show the scene without the implant";
}

// The jaw moved 10 mm by a value typed into the Objects 3D tab moves on the screen.
TEST_F(MainWindowScreen, AnObjectMovedFromTheObjects3DTabMovesOnTheScreen)
{
    const QImage withVolume = OnScreen(view);
    ClickToolButton("Show volume");
    ExpectScreenShowsTheChange(withVolume, QStringLiteral("jaw-volume-off"));
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::Objects3DTabWidget*>());
    ASSERT_NE(tab, nullptr);
    tab->show();
    tab->raise();
    auto* list = tab->findChild<Tovo::Components::ListWidget*>(QStringLiteral("objectsList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Tovo::Test::WaitUntil([list] { return list->isVisible() && list->count() > 0; }));
    QListWidgetItem* jawRow = list->item(list->count() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(jawRow).center());
    ASSERT_EQ(Scene().GetCurrentGeometryObject(), Scene().GetObjects().back());
    tab->findChild<QCheckBox*>(QStringLiteral("usePivot"))->setChecked(false);
    auto* panning = tab->findChild<Tovo::Components::DoubleSpinBox*>(QStringLiteral("panningZ"));
    ASSERT_NE(panning, nullptr);
    const QImage before = OnScreen(view);
    ASSERT_TRUE(panning->isEnabled());
    QApplication::setActiveWindow(&window);
    Tovo::Test::TypeIntoSpinBox(panning, panning->value() + 10.0);
    ASSERT_FALSE(HasFatalFailure());
    ExpectScreenShowsTheChange(before, QStringLiteral("jaw-moved"));
}

} // namespace MainWindowScreenCases
