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
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace MainWindowScreenCases {

using Tovo::Components::GLWidget;

using Tovo::Test::DifferingShare;
using Tovo::Test::OnScreen;

/// Whether the pixel shows a lit surface of the colour: not dark, and of the colour's hue (its
/// red, green and blue in nearly the same proportions).
bool OfColour(QRgb pixel, const Tovo::Math::Color& colour)
{
    const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const double length = std::sqrt(r * r + g * g + b * b);
    const double reference = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
    if (length < 60.0 || reference <= 0.0)
        return false;
    return (r * colour.r + g * colour.g + b * colour.b) / (length * reference) > 0.97;
}

/// The number of pixels of the colour's hue.
int CountOfColour(const QImage& shown, const Tovo::Math::Color& colour)
{
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += OfColour(shown.pixel(x, y), colour) ? 1 : 0;
    return count;
}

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
    /// The colour the jaw scan was given when it was imported.
    Tovo::Math::Color JawColour() const { return Scene().GetObjects().back()->GetParameters()->color; }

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

    /// Shows the dock tab (making its widgets) and raises it.
    template <class Tab> Tab* ShowTab()
    {
        auto* tab = MainWindow::OpenedTab(window.findChild<Tab*>());
        EXPECT_NE(tab, nullptr);
        if (tab) {
            tab->show();
            tab->raise();
        }
        return tab;
    }

    /// A right click into the 3D view, as a user picks a point.
    void RightClick(const QPoint& at)
    {
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    }

    /// Where the jaw lies on the screen shown: the pixels of its colour that go while the 3D
    /// objects are hidden (the view's white texts and buttons have the hue of a grey jaw).
    QRect JawOnScreen(const QImage& shown)
    {
        ClickToolButton("Show 3D objects");
        const QImage without = ExpectScreenShowsTheChange(shown, QStringLiteral("objects-hidden"));
        ClickToolButton("Show 3D objects");
        ExpectScreenShowsTheChange(without, QStringLiteral("objects-shown"));
        QRect found;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (OfColour(shown.pixel(x, y), JawColour()) && shown.pixel(x, y) != without.pixel(x, y))
                    found |= QRect(x, y, 1, 1);
        return found;
    }

    /// The screen without the volume, the jaw alone.
    QImage HideVolume()
    {
        const QImage withVolume = OnScreen(view);
        ClickToolButton("Show volume");
        return ExpectScreenShowsTheChange(withVolume, QStringLiteral("volume-hidden"));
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

// An implant of the library a new user finds added from the Implants tab shows in the 3D view;
// Edit > Undo takes it out of the view as it takes it out of the scene.
TEST_F(MainWindowScreen, AnImplantUndoneFromTheEditMenuLeavesTheView)
{
    // The volume is hidden, and so is the jaw, so that the implant in the bone is seen.
    const QImage withJaw = HideVolume();
    Scene().GetObjects().back()->SetVisible(false, nullptr);
    const QImage empty = ExpectScreenShowsTheChange(withJaw, QStringLiteral("implant-jaw-hidden"));
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto* tab = ShowTab<Tovo::Components::ImplantsTabWidget>();
    ASSERT_NE(tab, nullptr);

    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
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
    HideVolume();
    auto* tab = ShowTab<Tovo::Components::Objects3DTabWidget>();
    ASSERT_NE(tab, nullptr);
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

// A drill-guide region picked with right clicks on the jaw in the 3D view, as the tab asks for
// its points: the plane, then the outline; the region shows where it was picked, "Create drill
// guide" comes on once it is closed, and Cancel takes it off the screen.
TEST_F(MainWindowScreen, ADrillGuideRegionPickedInTheViewIsShownUntilCancel)
{
    const QImage jawOnly = HideVolume();
    const QRect jaw = JawOnScreen(jawOnly);
    auto* tab = ShowTab<Tovo::Components::DrillGuideTabWidget>();
    ASSERT_NE(tab, nullptr);
    QPushButton* create = Tovo::Test::ButtonText(tab, QStringLiteral("Create drill guide"));
    auto* hint = tab->findChild<QLabel*>(QStringLiteral("regionHint"));
    ASSERT_TRUE(create && hint);
    QTest::mouseClick(Tovo::Test::ButtonText(tab, QStringLiteral("Pick drill guide region points")), Qt::LeftButton);
    ASSERT_TRUE(Tovo::Test::WaitUntil([hint] { return hint->isVisible(); }));
    EXPECT_EQ(hint->text(), QStringLiteral("Right-click 3 more points on the models for the guide's plane."));
    const QImage picking = Tovo::Test::SettledOnScreen(view);

    // Three plane points across the front of the jaw, then four outline points around them.
    ASSERT_GT(jaw.width(), 100);
    const QPoint c(jaw.center().x(), jaw.top() + jaw.height() * 3 / 4);
    const QPoint points[] = {c + QPoint(-30, -10), c + QPoint(30, -10), c + QPoint(0, 10),  c + QPoint(-40, -20),
                             c + QPoint(40, -20),  c + QPoint(40, 20),  c + QPoint(-40, 20)};
    for (const QPoint& at : points)
        RightClick(at);
    const auto& region = window.GetStudy()->GetActiveGeometry()->GetParameters().drillGuideRegion;
    ASSERT_EQ(region.points.size(), 7u);
    ASSERT_TRUE(Tovo::Test::WaitUntil([create] { return create->isEnabled(); }));
    EXPECT_EQ(hint->text(), QStringLiteral("The region is closed: the drill guide can be created."));
    const QImage picked = ExpectScreenShowsTheChange(picking, QStringLiteral("drill-guide-region"));
    // The region's outline is drawn over the picked points: the pixels that changed lie there.
    QRect changed;
    for (int y = 0; y < picked.height(); ++y)
        for (int x = 0; x < picked.width(); ++x)
            if (picked.pixel(x, y) != picking.pixel(x, y) && y > 60)
                changed |= QRect(x, y, 1, 1);
    EXPECT_TRUE(changed.adjusted(-8, -8, 8, 8).contains(QRect(c + QPoint(-40, -20), c + QPoint(40, 20))))
        << "the region is drawn away from its points";

    QTest::mouseClick(Tovo::Test::ButtonText(tab, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_TRUE(region.points.empty());
    const QImage cancelled = ExpectScreenShowsTheChange(picked, QStringLiteral("drill-guide-cancelled"));
    EXPECT_LT(DifferingShare(cancelled, jawOnly), 0.002) << "the region stays on the screen";
    EXPECT_FALSE(hint->isVisible());
}

// The jaw cut from the Surgery tab and the cut undone from the Edit menu: the jaw comes back on
// the screen in its own colour.
TEST_F(MainWindowScreen, AnUndoneSurgeryCutBringsTheJawBackInItsColour)
{
    const QImage jawOnly = HideVolume();
    const QRect box = JawOnScreen(jawOnly);
    const int jawPixels = CountOfColour(jawOnly, JawColour());
    ASSERT_GT(jawPixels, 5000);
    Tovo::Geometry::Geometry& scene = Scene();
    Tovo::Geometry::GeometryObject* jaw = scene.GetObjects().back();
    auto* tab = ShowTab<Tovo::Components::SurgeryTabWidget>();
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("pickCutPoints")), Qt::LeftButton);
    RightClick(QPoint(box.left() - 10, box.center().y()));
    RightClick(QPoint(box.right() + 10, box.center().y()));
    ASSERT_EQ(scene.GetParameters().cutPolylinePoints.size(), 2u);
    const QImage picked = Tovo::Test::SettledOnScreen(view);
    {
        Tovo::Test::BoxAnswerer boxes;
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("cutUpper")), Qt::LeftButton);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_EQ(scene.GetObjects().size(), 2u) << "the jaw is cut in two";
    const QImage cut = ExpectScreenShowsTheChange(picked, QStringLiteral("surgery-cut"));

    MenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    ASSERT_EQ(scene.GetObjects().back(), jaw);
    const QImage undone = ExpectScreenShowsTheChange(cut, QStringLiteral("surgery-cut-undone"));
    EXPECT_NEAR(CountOfColour(undone, JawColour()), jawPixels, jawPixels / 10) << "the jaw is not drawn in its colour";
}

// The mandible set to move with the articulator, then 3 mm of protrusion typed into the
// Articulator tab: the jaw moves on the screen, and Edit > Undo brings it back.
TEST_F(MainWindowScreen, AProtrusionTypedIntoTheArticulatorTabMovesTheJawOnTheScreen)
{
    auto* tab = ShowTab<Tovo::Components::VirtualArticulatorTabWidget>();
    ASSERT_NE(tab, nullptr);
    HideVolume();
    Tovo::Components::ListWidget* objects = tab->GetObjectList();
    ASSERT_TRUE(Tovo::Test::WaitUntil([objects] { return objects->isVisible() && objects->count() > 0; }));
    QListWidgetItem* jawRow = objects->item(objects->count() - 1);
    objects->setCurrentItem(jawRow);
    jawRow->setCheckState(Qt::Checked);
    ASSERT_TRUE(Scene().GetObjects().back()->GetParameters()->movesWithArticulator);
    const QImage still = Tovo::Test::SettledOnScreen(view);

    auto* protrusion = tab->findChild<Tovo::Components::DoubleSpinBox*>(QStringLiteral("protrusion"));
    ASSERT_TRUE(protrusion && protrusion->isEnabled());
    QApplication::setActiveWindow(&window);
    Tovo::Test::TypeIntoSpinBox(protrusion, 3.0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FLOAT_EQ(Scene().GetBothCondylesProtrusion(), 3.0f);
    const QImage moved = ExpectScreenShowsTheChange(still, QStringLiteral("articulator-protrusion"));

    MenuEntry(QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_FLOAT_EQ(Scene().GetBothCondylesProtrusion(), 0.0f);
    const QImage back = ExpectScreenShowsTheChange(moved, QStringLiteral("articulator-protrusion-undone"));
    EXPECT_LT(DifferingShare(back, still), 0.002);
}

} // namespace MainWindowScreenCases
