// What the user sees after a change: the window's 3D view read back from the X server as it
// holds it (never painted again for the test), on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible). A change made from the tool
// bar, the Edit menu or a dock tab shows on the screen without a click into the view.
#include "MainWindow.h"
#include "tests/components/CameraReference.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tests/components/WidgetEvents.h"
#include "tests/geometry/DrillGuideScene.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/ToothSelectionWidget.h"
#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"
#include "tovo/components/tabwidgets/WaxUpTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/PanoramicCurves.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace MainWindowScreenCases {

using Tovo::Components::GLWidget;

using Tovo::Test::DifferingShare;
using Tovo::Test::MenuEntry;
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

/// Where the picture differs from the one of before (by more than a little in its channels).
QRect ChangedPixels(const QImage& shown, const QImage& before)
{
    QRect changed;
    for (int y = 0; y < shown.height() && y < before.height(); ++y)
        for (int x = 0; x < shown.width() && x < before.width(); ++x) {
            const QRgb now = shown.pixel(x, y), then = before.pixel(x, y);
            if (std::abs(qRed(now) - qRed(then)) + std::abs(qGreen(now) - qGreen(then)) + std::abs(qBlue(now) - qBlue(then)) > 48)
                changed |= QRect(x, y, 1, 1);
        }
    return changed;
}

class MainWindowScreen : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        view = window.findChild<Tovo::Components::DICOMViewWidget*>()->findChild<GLWidget*>();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(window.CurrentView(), window.findChild<Tovo::Components::DICOMViewWidget*>());
        // The view shows the study once the import's job has ended.
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Tovo::Test::DrawnShare(OnScreen(view)) > 0.05; }));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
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

    /// The Objects 3D tab shown, and the jaw made the current object by a click on its row; null
    /// (with a failure) when that cannot be done.
    Tovo::Components::Objects3DTabWidget* ClickJawInObjectsTab()
    {
        auto* tab = ShowTab<Tovo::Components::Objects3DTabWidget>();
        auto* list = tab ? tab->findChild<Tovo::Components::ListWidget*>(QStringLiteral("objectsList")) : nullptr;
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        if (!Tovo::Test::WaitUntil([list] { return list->isVisible() && list->count() > 0; })) {
            ADD_FAILURE() << "the tab lists no objects";
            return nullptr;
        }
        QListWidgetItem* jawRow = list->item(list->count() - 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(jawRow).center());
        EXPECT_EQ(Scene().GetCurrentGeometryObject(), Scene().GetObjects().back());
        return Scene().GetCurrentGeometryObject() == Scene().GetObjects().back() ? tab : nullptr;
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
        ClickToolButton(window, "Show 3D objects");
        const QImage without = ExpectScreenShowsTheChange(shown, QStringLiteral("objects-hidden"));
        ClickToolButton(window, "Show 3D objects");
        ExpectScreenShowsTheChange(without, QStringLiteral("objects-shown"));
        QRect found;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (OfColour(shown.pixel(x, y), JawColour()) && shown.pixel(x, y) != without.pixel(x, y))
                    found |= QRect(x, y, 1, 1);
        return found;
    }

    /// A drill guide planned over the lower arch, as a new user plans it: a library implant
    /// upright in the healed gap of the lower left first molar, the Drill guide tab with the top
    /// view, the region picked from above with its plane across the arch from the right premolars
    /// to the left ones and back to the left molars, the outline around the arch, the tab's
    /// values as they come ("Add sleeves" ticked).
    struct GuidePlan {
        Tovo::Components::DrillGuideTabWidget* tab = nullptr;
        QPushButton* create = nullptr;
        int jawPixels = 0;
    };
    void PlanAGuideOverTheArch(GuidePlan& plan)
    {
        HideVolume();
        // The import takes the next colour of the window's palette, which earlier cases moved on
        // (to its grey, for one, which the picks below cannot tell from the background): the jaw
        // gets a blue, so that its pixels are found whatever ran before.
        Scene().GetObjects().back()->SetColor(Tovo::Math::Color(0.25f, 0.25f, 1.0f, 1.0f), nullptr);
        Tovo::Implants::ImplantsLibrary& library = Tovo::Implants::ImplantsLibrary::Instance();
        const Tovo::Implants::ImplantSettings* model = nullptr;
        for (int i = 0; library.GetImplant(i); ++i)
            if (library.GetImplant(i)->GetName() == L"4.2 x 10")
                model = library.GetImplant(i);
        ASSERT_NE(model, nullptr);
        Tovo::Math::Matrix placement;
        placement.Translate(-22.4f, 3.0f, 0.0f);
        placement.RotateX(180.0f);
        ASSERT_TRUE(Scene().CreateImplant(model, placement));
        window.GetAction("Top view")->trigger();
        plan.tab = ShowTab<Tovo::Components::DrillGuideTabWidget>();
        ASSERT_NE(plan.tab, nullptr);
        const QImage top = Tovo::Test::SettledOnScreen(view);
        const QRect jaw = JawOnScreen(top);
        ASSERT_GT(jaw.width(), 200);
        const auto nearestOnJaw = [&](const QPoint& near) {
            QPoint best;
            double bestDistance = 1e9;
            for (int y = 0; y < top.height(); ++y)
                for (int x = 0; x < top.width(); ++x) {
                    const double distance = std::hypot(x - near.x(), y - near.y());
                    if (OfColour(top.pixel(x, y), JawColour()) && distance < bestDistance) {
                        bestDistance = distance;
                        best = QPoint(x, y);
                    }
                }
            return best;
        };
        plan.jawPixels = CountOfColour(top, JawColour());
        plan.create = Tovo::Test::ButtonText(plan.tab, QStringLiteral("Create drill guide"));
        ASSERT_NE(plan.create, nullptr);
        QTest::mouseClick(Tovo::Test::ButtonText(plan.tab, QStringLiteral("Pick drill guide region points")), Qt::LeftButton);
        for (const QPoint& at : {nearestOnJaw(jaw.bottomLeft()), nearestOnJaw(jaw.bottomRight()),
                                 nearestOnJaw(QPoint(jaw.center().x(), jaw.top()))})
            RightClick(at);
        const QRect around = jaw.adjusted(-15, -15, 15, 15);
        for (const QPoint& at : {around.topLeft(), around.topRight(), around.bottomRight(), around.bottomLeft()})
            RightClick(at);
        QPushButton* create = plan.create;
        ASSERT_TRUE(Tovo::Test::WaitUntil([create] { return create->isEnabled(); }));
    }

    /// The colour the scene gives a new drill guide.
    static Tovo::Math::Color GuideColour() { return Tovo::Math::Color{1.0f, 0.0f, 0.0f, 1.0f}; }

    /// The screen without the volume, the jaw alone.
    QImage HideVolume()
    {
        const QImage withVolume = OnScreen(view);
        ClickToolButton(window, "Show volume");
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
    ClickToolButton(window, "Show volume");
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

    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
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
    auto* tab = ClickJawInObjectsTab();
    ASSERT_NE(tab, nullptr);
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

// The jaw chosen in the Objects 3D tab and "Pan object" chosen: the 3D view shows the jaw's
// manipulator arrows. Shift and Control held down over the view put the manipulator to moving the
// pivot: its arrows leave the screen, and they come back when the keys are let go. Pressed or let
// go while the tab's list has the focus, the keys take effect when the mouse comes over the view.
TEST_F(MainWindowScreen, ShiftAndControlHeldTakeTheManipulatorArrowsOffTheScreen)
{
    HideVolume();
    auto* tab = ClickJawInObjectsTab();
    ASSERT_NE(tab, nullptr);
    auto* list = tab->findChild<Tovo::Components::ListWidget*>(QStringLiteral("objectsList"));
    // No key held from an earlier case.
    Tovo::Test::LetGoOfModifiers(list);
    QAction* pan = window.GetAction("Pan object");
    ASSERT_TRUE(pan && pan->isEnabled());
    pan->trigger();
    // The jaw was the current object since its import: until the mouse comes over the view, its
    // manipulator shows the transform alone, as while one of the keys is held.
    const QImage panning = Tovo::Test::SettledOnScreen(view);
    panning.save(Tovo::Test::ScreenshotFolder("screenshots/screen") + QStringLiteral("/manipulator-transform.png"));
    const auto mouseOverView = [this](Qt::KeyboardModifiers modifiers) {
        const QPoint at = view->rect().center() + QPoint(0, view->height() / 3);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(view, &move);
    };
    // The mouse over the view without a key: the manipulator shows its arrows.
    mouseOverView(Qt::NoModifier);
    const QImage arrows = ExpectScreenShowsTheChange(panning, QStringLiteral("manipulator-arrows"));

    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::keyPress(view, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(view, Qt::Key_Control, both);
    const QImage held = ExpectScreenShowsTheChange(arrows, QStringLiteral("manipulator-shift-control"));
    EXPECT_LT(DifferingShare(held, panning), 0.002) << "the arrows stay while Shift and Control are held";
    QTest::keyRelease(view, Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(view, Qt::Key_Shift, Qt::NoModifier);
    const QImage released = ExpectScreenShowsTheChange(held, QStringLiteral("manipulator-keys-released"));
    EXPECT_LT(DifferingShare(released, arrows), 0.002) << "the arrows did not come back";

    // The mouse comes over the view, the keys already held.
    list->setFocus();
    QTest::keyPress(list, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(list, Qt::Key_Control, both);
    EXPECT_LT(DifferingShare(Tovo::Test::SettledOnScreen(view), released), 0.002) << "the view changed before the mouse came";
    mouseOverView(both);
    const QImage heldOver = ExpectScreenShowsTheChange(released, QStringLiteral("manipulator-shift-control-mouse"));
    EXPECT_LT(DifferingShare(heldOver, held), 0.002) << "the mouse over the view shows another manipulator";
    QTest::keyRelease(list, Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(list, Qt::Key_Shift, Qt::NoModifier);
    mouseOverView(Qt::NoModifier);
    const QImage releasedOver = ExpectScreenShowsTheChange(heldOver, QStringLiteral("manipulator-keys-released-mouse"));
    EXPECT_LT(DifferingShare(releasedOver, arrows), 0.002) << "the arrows did not come back";
}

// A drill-guide region picked with right clicks on the jaw in the 3D view, as the tab asks for
// its points: the plane, then the outline; the region shows where it was picked, "Create drill
// guide" comes on once it is closed, and Cancel takes it off the screen.
TEST_F(MainWindowScreen, ADrillGuideRegionPickedInTheViewIsShownUntilCancel)
{
    HideVolume();
    auto* tab = ShowTab<Tovo::Components::DrillGuideTabWidget>();
    ASSERT_NE(tab, nullptr);
    // The jaw as it is drawn with the tab shown (its dock may have given the view another size).
    const QImage jawOnly = Tovo::Test::SettledOnScreen(view);
    const QRect jaw = JawOnScreen(jawOnly);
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

// A drill guide over the lower arch with a library implant in the gap of 36, as a new user makes
// it with the tab's values as they come: the region picked from above, its plane across the
// arch from the right premolars to the left ones and back to the left molars, the outline around
// the arch, "Add sleeves" ticked. That plane faces away from the jaw: the box says to turn it with
// "Inverse direction". Turned, the guide is made over the teeth (red over the arch on the screen),
// and the box says that it has no sleeves since no implant has an insert, naming the tab's values
// to set or the box to untick.
TEST_F(MainWindowScreen, ADrillGuideOverTheArchIsMadeAndTheBoxSaysWhatToChange)
{
    GuidePlan plan;
    PlanAGuideOverTheArch(plan);
    if (HasFatalFailure())
        return;
    const std::size_t objects = Scene().GetObjects().size();
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Yes});
        QTest::mouseClick(plan.create, Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 2) << "the nerves question, then the outcome";
        EXPECT_EQ(boxes.texts[1], QStringLiteral("Error during creation of drill guide"));
        EXPECT_TRUE(boxes.informativeTexts[1].contains(QStringLiteral("\"Inverse direction\"")))
            << boxes.informativeTexts[1].toStdString();
    }
    EXPECT_EQ(Scene().GetObjects().size(), objects);

    const QImage region = Tovo::Test::SettledOnScreen(view);
    QTest::mouseClick(Tovo::Test::ButtonText(plan.tab, QStringLiteral("Inverse direction")), Qt::LeftButton);
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Yes});
        QTest::mouseClick(plan.create, Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 2) << "the nerves question, then the outcome";
        EXPECT_EQ(boxes.texts[1], QStringLiteral("There was a problem during creation of some parts of drill guide"));
        for (const char* named : {"\"Tool diameter\"", "\"Height to stopper\"", "\"Add sleeves\""})
            EXPECT_TRUE(boxes.informativeTexts[1].contains(QLatin1String(named)))
                << named << ": " << boxes.informativeTexts[1].toStdString();
    }
    ASSERT_EQ(Scene().GetObjects().size(), objects + 1);
    const QImage guide = ExpectScreenShowsTheChange(region, QStringLiteral("drill-guide-over-the-arch"));
    EXPECT_GT(CountOfColour(guide, GuideColour()), plan.jawPixels / 2) << "the guide does not lie over the arch";
}

// The same guide with the drill's insert set in the tab (tool diameter and height to stopper), so
// that the implant gets its insert, sleeve and hole: the guide is made whole with the sleeve
// joined and trimmed and no box, a closed mesh in the scene's winding with the drill's hole open
// along the implant's axis through the sleeve; Edit > Undo takes the guide away.
TEST_F(MainWindowScreen, ADrillGuideWithTheImplantsSleeveIsMadeWholeAndUndone)
{
    GuidePlan plan;
    PlanAGuideOverTheArch(plan);
    if (HasFatalFailure())
        return;
    QTest::mouseClick(Tovo::Test::ButtonText(plan.tab, QStringLiteral("Inverse direction")), Qt::LeftButton);
    // The tab's value boxes stand right of their labels.
    const auto spinAfter = [&plan](const char* label) -> QDoubleSpinBox* {
        for (QLabel* named : plan.tab->findChildren<QLabel*>()) {
            auto* grid = qobject_cast<QGridLayout*>(named->parentWidget()->layout());
            if (named->text() != QLatin1String(label) || !grid)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(named), &row, &column, &rows, &columns);
            QLayoutItem* next = grid->itemAtPosition(row, column + 1);
            return next ? qobject_cast<QDoubleSpinBox*>(next->widget()) : nullptr;
        }
        return nullptr;
    };
    QDoubleSpinBox* diameter = spinAfter("Tool diameter");
    QDoubleSpinBox* stopper = spinAfter("Height to stopper");
    ASSERT_TRUE(diameter && stopper);
    QApplication::setActiveWindow(&window);
    Tovo::Test::TypeIntoSpinBox(diameter, 5.0);
    Tovo::Test::TypeIntoSpinBox(stopper, 15.0);
    ASSERT_FLOAT_EQ(Scene().GetParameters().insertDiameter, 5.0f);
    ASSERT_FLOAT_EQ(Scene().GetParameters().insertHeightToStopper, 15.0f);
    Tovo::Implants::Implant* implant = Scene().GetImplants().back();
    const Tovo::Implants::ImplantLayer* sleeve =
        implant->GetDefinition()->GetLayer(Tovo::Geometry::GeometryJobCreateDrillGuide::SleeveBodyLayer);
    ASSERT_TRUE(sleeve && !sleeve->GetHeights().empty()) << "the implant has no sleeve";
    const std::size_t objects = Scene().GetObjects().size();
    const QImage region = Tovo::Test::SettledOnScreen(view);
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Yes});
        QTest::mouseClick(plan.create, Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1) << "the nerves question only: " << boxes.texts.join('|').toStdString()
                                         << " " << boxes.informativeTexts.join('|').toStdString();
    }
    ASSERT_EQ(Scene().GetObjects().size(), objects + 1);
    const QImage shown = ExpectScreenShowsTheChange(region, QStringLiteral("drill-guide-with-sleeve"));
    EXPECT_GT(CountOfColour(shown, GuideColour()), plan.jawPixels / 2) << "the guide does not lie over the arch";
    Tovo::Geometry::GeometryObject* guide = nullptr;
    for (Tovo::Geometry::GeometryObject* object : Scene().GetObjects())
        if (object->GetName() == L"Drill guide")
            guide = object;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->CheckEdges(false)) << "the guide is not closed";
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(guide->GetSignedVolume()));
    // Along the implant's axis, over its body's top (the implant's own z), the drill's hole is
    // open through the guide up to the stopper; the sleeve's wall stands around it.
    Tovo::Math::Matrix placement = Scene().GetParameters().sceneMatrix;
    placement.Multiply(implant->GetMatrix());
    const auto at = [&placement](float x, float y, float z) { return Tovo::Math::Point(x, y, z).Transform(placement); };
    int wall = 0;
    for (const float z : {0.5f, 1.5f, 2.5f, 3.5f, 4.5f}) {
        EXPECT_FALSE(Tovo::Test::IsInside(*guide, at(0.0f, 0.0f, z))) << "the hole is closed " << z << " mm up";
        for (const float angle : {0.0f, 1.5708f, 3.1416f, 4.7124f})
            wall += Tovo::Test::IsInside(*guide, at(3.5f * std::cos(angle), 3.5f * std::sin(angle), z)) ? 1 : 0;
    }
    EXPECT_GT(wall, 4) << "no sleeve stands around the hole";
    MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(Scene().GetObjects().size(), objects);
    for (const Tovo::Geometry::GeometryObject* object : Scene().GetObjects())
        EXPECT_NE(object->GetName(), L"Drill guide");
    ExpectScreenShowsTheChange(shown, QStringLiteral("drill-guide-with-sleeve-undone"));
}

// The jaw cut from the Surgery tab and the cut undone from the Edit menu: the jaw comes back on
// the screen in its own colour.
TEST_F(MainWindowScreen, AnUndoneSurgeryCutBringsTheJawBackInItsColour)
{
    HideVolume();
    Tovo::Geometry::Geometry& scene = Scene();
    Tovo::Geometry::GeometryObject* jaw = scene.GetObjects().back();
    auto* tab = ShowTab<Tovo::Components::SurgeryTabWidget>();
    ASSERT_NE(tab, nullptr);
    // The jaw as it is drawn with the tab shown (its dock may have given the view another size).
    const QImage jawOnly = Tovo::Test::SettledOnScreen(view);
    const QRect box = JawOnScreen(jawOnly);
    const int jawPixels = CountOfColour(jawOnly, JawColour());
    ASSERT_GT(jawPixels, 5000);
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

    MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    ASSERT_EQ(scene.GetObjects().back(), jaw);
    const QImage undone = ExpectScreenShowsTheChange(cut, QStringLiteral("surgery-cut-undone"));
    EXPECT_NEAR(CountOfColour(undone, JawColour()), jawPixels, jawPixels / 10) << "the jaw is not drawn in its colour";
}

// Two cut points picked on the Surgery tab: seen along the cut's direction (the view's depth, in
// which they were picked) its "Front" and "Back" labels stand one under the other, not on top of
// each other: the label colour's rows on the screen form two bands.
TEST_F(MainWindowScreen, TheSurgeryCutsFrontAndBackLabelsStandApart)
{
    HideVolume();
    auto* tab = ShowTab<Tovo::Components::SurgeryTabWidget>();
    ASSERT_NE(tab, nullptr);
    const QImage jawOnly = Tovo::Test::SettledOnScreen(view);
    const QRect box = JawOnScreen(jawOnly);
    ASSERT_GT(box.width(), 100);
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("pickCutPoints")), Qt::LeftButton);
    RightClick(QPoint(box.left() - 10, box.center().y()));
    RightClick(QPoint(box.right() + 10, box.center().y()));
    ASSERT_EQ(Scene().GetParameters().cutPolylinePoints.size(), 2u);
    const QImage picked = ExpectScreenShowsTheChange(jawOnly, QStringLiteral("surgery-cut-labels"));
    // Around the cut's centre (between the picked points, where both labels are anchored), the
    // rows holding pixels of the labels' orange 0xff9048; the rings are yellow, red and blue, and
    // the centre's own orange point is left out.
    const QPoint c((box.left() + box.right()) / 2, box.center().y());
    // (Its green stands about 72 over its blue, which no shade of a red, blue or grey jaw has.)
    const auto orange = [](const QColor& p) {
        return p.red() > 235 && p.green() > 120 && p.green() < 170 && p.green() - p.blue() > 50 &&
               p.green() - p.blue() < 95;
    };
    std::vector<bool> rows(static_cast<std::size_t>(picked.height()), false);
    for (int y = std::max(0, c.y() - 50); y < std::min(picked.height(), c.y() + 40); ++y)
        for (int x = std::max(0, c.x() - 40); x < std::min(picked.width(), c.x() + 40); ++x)
            if ((std::abs(x - c.x()) > 3 || std::abs(y - c.y()) > 3) && orange(picked.pixelColor(x, y)))
                rows[static_cast<std::size_t>(y)] = true;
    // A band of text ends where three rows without the colour follow (a glyph's row may miss it).
    int bands = 0;
    std::string seen;
    std::size_t last = 0;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (!rows[y])
            continue;
        if (bands == 0 || y > last + 3) {
            ++bands;
            seen += (bands > 1 ? " to " + std::to_string(last) : std::string()) + " from " + std::to_string(y);
        }
        last = y;
    }
    seen += " to " + std::to_string(last);
    EXPECT_EQ(bands, 2) << "the \"Front\" and \"Back\" labels are not written on two lines (rows" << seen
                        << ", the centre at " << c.y() << ")";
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
    // The list's check boxes have their label right above them on the screen.
    {
        auto* label = tab->findChild<QLabel*>(QStringLiteral("objectsLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().contains(QStringLiteral("move with the articulator"))) << label->text().toStdString();
        const QImage shown = Tovo::Test::SettledOnScreen(tab);
        shown.save(Tovo::Test::ScreenshotFolder("screenshots/screen") + QStringLiteral("/articulator-tab.png"));
        const QRect at(label->mapTo(tab, QPoint(0, 0)), label->size());
        const int listTop = objects->mapTo(tab, QPoint(0, 0)).y();
        EXPECT_LE(at.bottom(), listTop);
        EXPECT_GT(listTop - at.bottom(), -1);
        EXPECT_LT(listTop - at.bottom(), 20) << "the label is not next to the list";
        const QRgb background = shown.pixel(at.right() - 1, at.top() + 1);
        int letters = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                letters += std::abs(qGray(shown.pixel(x, y)) - qGray(background)) > 80 ? 1 : 0;
        EXPECT_GT(letters, 50) << "the label is not drawn";
    }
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

    MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    EXPECT_FLOAT_EQ(Scene().GetBothCondylesProtrusion(), 0.0f);
    const QImage back = ExpectScreenShowsTheChange(moved, QStringLiteral("articulator-protrusion-undone"));
    EXPECT_LT(DifferingShare(back, still), 0.002);
}

// The mandible's panoramic curve set in the axial view ("Set panoramic curve" > "Mandible": its
// default arch and tooth marks) and tooth 44 clicked on the Wax-up tab's chart: the tooth stands
// on the mark of 44. In the axial view its outline lies inside the mark's ring (the mark
// selected, so that its ring alone takes the selection's colour; both read from the screen); in
// the 3D view, seen from above, it covers the mark's point as the numpy camera reference projects
// it from the view's camera. Edit > Undo takes it out of the 3D view.
TEST_F(MainWindowScreen, AWaxUpToothFromTheChartStandsOnItsMarkInTheSliceAndThe3DView)
{
    const QString shots = Tovo::Test::ScreenshotFolder("screenshots/screen") + '/';
    Tovo::Components::DICOMWidget* axial = window.findChild<Tovo::Components::DICOMViewWidget*>()->GetAxialView();
    ASSERT_NE(axial, nullptr);
    axial->ChoosePanoramicCurve(2);
    Tovo::Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
    const Tovo::Layers::ToothMark mark = volume.GetParameters().m_Curves.FindToothMark(44);
    ASSERT_EQ(mark.m_nKey, 44) << "the default arch has its marks";
    volume.SelectPanoramicToothMarks(44, false, nullptr);
    // The slice views show the meshes' outlines; the 3D view, without the volume and the jaw,
    // looks from above.
    if (!window.GetAction("Show outline")->isChecked())
        ClickToolButton(window, "Show outline");
    ASSERT_TRUE(window.GetAction("Show outline")->isChecked());
    HideVolume();
    Scene().GetObjects().back()->SetVisible(false, nullptr);
    window.GetAction("Top view")->trigger();
    // The axial slice 10 mm below the curve's plane, where it cuts the lower tooth's neck, well
    // inside the ring of its mark.
    const QImage atCurve = Tovo::Test::SettledOnScreen(axial);
    volume.MoveSectionAlongCurveNormal(-10.0f, false, true);
    const QImage sliceBefore = Tovo::Test::OnScreenAfterChange(axial, atCurve);
    const QImage empty = Tovo::Test::SettledOnScreen(view);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    auto* tab = ShowTab<Tovo::Components::WaxUpTabWidget>();
    ASSERT_NE(tab, nullptr);
    QPushButton* button = tab->findChild<Tovo::Components::ToothSelectionWidget*>()->GetButton(QStringLiteral("44"));
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    Tovo::Geometry::GeometryObject* tooth = Scene().GetGeometryObject((256 + 44) * 256);
    ASSERT_NE(tooth, nullptr);

    // The axial view: the ring of the selected mark and the tooth's outline.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return OnScreen(axial) != sliceBefore; })) << "the axial view shows no change";
    const QImage slice = Tovo::Test::SettledOnScreen(axial);
    slice.save(shots + QStringLiteral("wax-up-tooth-axial.png"));
    QRect ring;
    for (int y = 0; y < slice.height(); ++y)
        for (int x = 0; x < slice.width(); ++x) {
            const QRgb pixel = slice.pixel(x, y);
            if (std::abs(qRed(pixel) - 255) < 12 && std::abs(qGreen(pixel) - 120) < 12 && std::abs(qBlue(pixel) - 120) < 12)
                ring |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(ring.isEmpty()) << "the selected mark's ring is not shown";
    // The tooth's outline: what the slice shows now and did not before.
    const QRect outline = ChangedPixels(slice, sliceBefore);
    ASSERT_FALSE(outline.isEmpty()) << "the tooth is not cut by the axial slice";
    EXPECT_TRUE(ring.adjusted(-2, -2, 2, 2).contains(outline))
        << "outline " << outline.x() << "," << outline.y() << " " << outline.width() << "x" << outline.height() << ", ring "
        << ring.x() << "," << ring.y() << " " << ring.width() << "x" << ring.height();

    // The 3D view from above: the tooth covers the mark's point.
    const QImage withTooth = ExpectScreenShowsTheChange(empty, QStringLiteral("wax-up-tooth-3d"));
    const QRect shown = ChangedPixels(withTooth, empty);
    ASSERT_FALSE(shown.isEmpty()) << "the tooth is not drawn";
    const QJsonArray answers = Tovo::Test::RunCameraReference(
        {QJsonObject{{"kind", "project"},
                     {"camera", Tovo::Test::CameraJson(view->GetCameraState())},
                     {"width", view->width()},
                     {"height", view->height()},
                     {"point", Tovo::Test::PointJson(mark.m_Point.Transform(Scene().GetParameters().sceneMatrix))}}});
    ASSERT_EQ(answers.size(), 1);
    const QJsonArray pixel = answers[0].toObject()["pixel"].toArray();
    const QPoint at(static_cast<int>(std::lround(pixel[0].toDouble())), static_cast<int>(std::lround(pixel[1].toDouble())));
    EXPECT_TRUE(shown.contains(at)) << "mark at " << at.x() << "," << at.y() << ", tooth " << shown.x() << "," << shown.y()
                                    << " " << shown.width() << "x" << shown.height();

    MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"))->trigger();
    ASSERT_EQ(Scene().GetGeometryObject((256 + 44) * 256), nullptr);
    const QImage undone = ExpectScreenShowsTheChange(withTooth, QStringLiteral("wax-up-tooth-undone"));
    EXPECT_LT(DifferingShare(undone, empty), 0.002) << "the view does not show the scene without the tooth";
}

} // namespace MainWindowScreenCases

namespace MainWindowScreenCases {

// A camera command (View > Current view > Left view), three wheel notches over the view, then an
// implant added from the Implants tab: three undo steps. Edit > Undo takes back the implant, the
// whole zoom, then the camera, each a change on the screen; Redo brings them back in turn. The
// entries keep their texts: no step has a name.
TEST_F(MainWindowScreen, CameraStepsAndAnImplantAreUndoneAndRedoneInTurn)
{
    std::vector<QImage> states{HideVolume()};
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    QAction* leftView = window.GetAction("Left view");
    ASSERT_TRUE(leftView && leftView->isEnabled());
    leftView->trigger();
    states.push_back(ExpectScreenShowsTheChange(states.back(), QStringLiteral("camera-left")));
    const QPoint centre = view->rect().center();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    states.push_back(ExpectScreenShowsTheChange(states.back(), QStringLiteral("camera-wheel")));
    auto* tab = ShowTab<Tovo::Components::ImplantsTabWidget>();
    ASSERT_NE(tab, nullptr);
    {
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        tab->findChild<QAction*>(QStringLiteral("addImplant"))->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    }
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    states.push_back(ExpectScreenShowsTheChange(states.back(), QStringLiteral("camera-implant")));

    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    QAction* redo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Redo"));
    ASSERT_TRUE(undo && redo);
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        const QImage shown = ExpectScreenShowsTheChange(states[step], QStringLiteral("camera-undone-%1").arg(step));
        EXPECT_LT(DifferingShare(shown, states[step - 1]), 0.002) << "the undo did not go back one step";
        EXPECT_TRUE(redo->isEnabled()) << "redo was lost";
    }
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(Scene().GetImplants().empty());
    for (std::size_t step = 1; step < states.size(); ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(redo->isEnabled()) << "redo was lost";
        redo->trigger();
        const QImage shown = ExpectScreenShowsTheChange(states[step - 1], QStringLiteral("camera-redone-%1").arg(step));
        EXPECT_LT(DifferingShare(shown, states[step]), 0.002) << "the redo did not go forward one step";
    }
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(Scene().GetImplants().size(), 1u);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_EQ(redo->text(), QStringLiteral("Redo"));
}

} // namespace MainWindowScreenCases

namespace MainWindowScreenCases {

/// Whether the two matrices hold the same numbers.
bool SameMatrix(const Tovo::Math::Matrix& a, const Tovo::Math::Matrix& b)
{
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

/// The Orientation tab's button of this object name.
QPushButton* OrientationButton(Tovo::Components::OrientationTabWidget& tab, const char* name)
{
    auto* button = tab.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// The view turned to the left and "Front" pressed in the Orientation tab: the screen stays as it
// is (the head only gets its orientation), and from then on the front view shows the head as the
// view showed it. Undoing the orientation gives the front view back its old picture.
TEST_F(MainWindowScreen, NaturalHeadPositionFromTheFrontButtonIsWhatTheFrontViewShows)
{
    const QImage opened = HideVolume();
    auto* tab = ShowTab<Tovo::Components::OrientationTabWidget>();
    ASSERT_NE(tab, nullptr);
    QAction* leftView = window.GetAction("Left view");
    QAction* frontView = window.GetAction("Front view");
    ASSERT_TRUE(leftView && frontView);
    // The front view fitted to the jaw alone, then the view turned to the left.
    frontView->trigger();
    const QImage front = ExpectScreenShowsTheChange(opened, QStringLiteral("natural-front"));
    leftView->trigger();
    const QImage left = ExpectScreenShowsTheChange(front, QStringLiteral("natural-left"));

    QPushButton* natural = OrientationButton(*tab, "naturalFront");
    ASSERT_TRUE(natural && natural->isEnabled());
    const Tovo::Math::Matrix before = Scene().GetParameters().sceneMatrix;
    QTest::mouseClick(natural, Qt::LeftButton);
    EXPECT_FALSE(SameMatrix(Scene().GetParameters().sceneMatrix, before)) << "the head got no orientation";
    EXPECT_LT(DifferingShare(Tovo::Test::SettledOnScreen(view), left), 0.002) << "the head moved on the screen";

    frontView->trigger();
    const QImage oriented = Tovo::Test::SettledOnScreen(view);
    oriented.save(Tovo::Test::ScreenshotFolder("screenshots/screen") + QStringLiteral("/natural-front-view.png"));
    EXPECT_LT(DifferingShare(oriented, left), 0.002) << "the front view does not show the head in its position";

    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    undo->trigger(); // the front view
    undo->trigger(); // the orientation
    EXPECT_TRUE(SameMatrix(Scene().GetParameters().sceneMatrix, before));
    frontView->trigger();
    EXPECT_LT(DifferingShare(Tovo::Test::SettledOnScreen(view), front), 0.002) << "the old front view is not back";
}

/// A layout whose 3D view draws the model points picked for the orientation: the tool button that
/// shows it and that view.
struct OrientationPointsView {
    const char* layout;
    GLWidget* (*view)(QWidget* layout);
};

class MainWindowOrientationPoints : public MainWindowScreen,
                                    public ::testing::WithParamInterface<OrientationPointsView>
{
};

// A point picked on the jaw for the orientation is drawn where it was picked, in the occlusion
// layout's front view and in the panoramic layout's 3D view as in the other layouts' main views.
TEST_P(MainWindowOrientationPoints, APointPickedOnTheJawIsDrawnThere)
{
    ClickToolButton(window, GetParam().layout);
    ASSERT_NE(window.CurrentView(), window.findChild<Tovo::Components::DICOMViewWidget*>());
    view = GetParam().view(window.CurrentView());
    ASSERT_NE(view, nullptr);
    // The occlusion layout comes with the occlusion map, and a new scene counts a distance map as
    // shown (of no kind), both of which paint the jaw in the colours of a map: the jaw is found in
    // its own colour with the map off.
    Scene().CalculateOcclusionMap(false, nullptr);
    window.SceneChanged();
    ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Tovo::Test::DrawnShare(OnScreen(view)) > 0.02; }));
    const QImage opened = Tovo::Test::SettledOnScreen(view);
    const QRect jaw = JawOnScreen(opened);
    ASSERT_GT(jaw.width(), 50) << "the jaw is not seen in the view";
    auto* tab = ShowTab<Tovo::Components::OrientationTabWidget>();
    ASSERT_NE(tab, nullptr);
    QPushButton* pick = OrientationButton(*tab, "pickOrientationPoints");
    ASSERT_NE(pick, nullptr);
    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_EQ(Scene().GetParameters().pickMode, 2);
    // The view focused first (a middle click: a pan without a drag), so that its focus frame is
    // no change of the pick.
    QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
    const QImage before = Tovo::Test::SettledOnScreen(view);

    // The first place of the jaw's middle row that hits the mesh.
    QPoint at;
    for (int x = jaw.center().x(); x < jaw.right() && Scene().GetParameters().orientationPoints.empty(); x += 8) {
        at = QPoint(x, jaw.center().y());
        RightClick(at);
    }
    ASSERT_EQ(Scene().GetParameters().orientationPoints.size(), 1u);
    // The mark is small: the screen read once it shows any change.
    QImage picked;
    Tovo::Test::WaitUntil([&] {
        picked = OnScreen(view);
        return !ChangedPixels(picked, before).isEmpty();
    });
    picked.save(Tovo::Test::ScreenshotFolder("screenshots/screen") +
                QStringLiteral("/orientation-point-%1.png").arg(QString::fromLatin1(GetParam().layout).replace(' ', '-')));
    const QRect changed = ChangedPixels(picked, before);
    ASSERT_FALSE(changed.isEmpty()) << "the point is not drawn";
    EXPECT_TRUE(changed.adjusted(-4, -4, 4, 4).contains(at)) << "the mark is not where the point was picked";
    EXPECT_LT(changed.width(), view->width() / 2) << "more than the mark changed";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MainWindowOrientationPoints,
    ::testing::Values(
        OrientationPointsView{"Occlusion view",
                              [](QWidget* layout) {
                                  auto* occlusion = qobject_cast<Tovo::Components::OcclusionViewWidget*>(layout);
                                  return occlusion ? occlusion->GetView(0) : nullptr;
                              }},
        OrientationPointsView{"Panoramic view",
                              [](QWidget* layout) {
                                  auto* panoramic = qobject_cast<Tovo::Components::PanoramicViewWidget*>(layout);
                                  return panoramic ? panoramic->GetGLView() : nullptr;
                              }}),
    [](const ::testing::TestParamInfo<OrientationPointsView>& info) {
        return QString::fromLatin1(info.param.layout).remove(' ').toStdString();
    });

// Four points picked on the jaw for the Frankfort plane, then "Done": the marks of the points leave
// the screen and the jaw stays where it is; the front view then looks along the plane through the
// first three points, which it shows edge-on as one level line.
TEST_F(MainWindowScreen, FrankfortPlaneDoneEndsThePickingAndLevelsThePlaneInTheFrontView)
{
    const QImage opened = HideVolume();
    auto* tab = ShowTab<Tovo::Components::OrientationTabWidget>();
    ASSERT_NE(tab, nullptr);
    // The front view fitted to the jaw alone.
    window.GetAction("Front view")->trigger();
    const QImage jawOnly = ExpectScreenShowsTheChange(opened, QStringLiteral("frankfort-front"));
    const QRect jaw = JawOnScreen(jawOnly);
    QPushButton* pick = OrientationButton(*tab, "pickOrientationPoints");
    QPushButton* done = OrientationButton(*tab, "doneOrientationPoints");
    ASSERT_TRUE(pick && done);
    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_EQ(Scene().GetParameters().pickMode, 2);

    // Four points on the jaw's front, in a tilted quadrilateral.
    ASSERT_GT(jaw.width(), 100);
    const QPoint c = jaw.center();
    for (const QPoint& at : {c + QPoint(-60, 20), c + QPoint(-10, -25), c + QPoint(50, 5), c + QPoint(70, -15)})
        RightClick(at);
    const std::vector<Tovo::Math::GeometryObjectPoint> points = Scene().GetParameters().orientationPoints;
    ASSERT_EQ(points.size(), 4u);
    const QImage picked = ExpectScreenShowsTheChange(jawOnly, QStringLiteral("frankfort-picked"));
    std::vector<Tovo::Math::Point> world;
    for (const auto& point : points) {
        Tovo::Math::Matrix matrix;
        Scene().GetObjectMatrix(matrix, point.objectId);
        world.push_back(point.point.Transform(matrix));
    }

    ASSERT_TRUE(Tovo::Test::WaitUntil([done] { return done->isEnabled(); }));
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    const QImage ended = ExpectScreenShowsTheChange(picked, QStringLiteral("frankfort-done"));
    EXPECT_LT(DifferingShare(ended, jawOnly), 0.002) << "the jaw moved, or the marks stayed";

    window.GetAction("Front view")->trigger();
    const QImage levelled = ExpectScreenShowsTheChange(ended, QStringLiteral("frankfort-front-view"));
    EXPECT_GT(DifferingShare(levelled, jawOnly), 0.05) << "the front view ignores the orientation";
    Tovo::Math::Matrix shown;
    view->GetViewMatrix(shown, true, true, true);
    const float height = world[0].Transform(shown).y;
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(world[i].Transform(shown).y, height, 0.01) << "plane point " << i + 1 << " is off the level line";
}

// The sample jaw scan lifted by the height along z, written as a binary STL file.
QString LiftedJaw(const QString& jaw, const QString& path, float height)
{
    QFile in(jaw);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = in.readAll();
    for (qint64 at = 84; at + 50 <= bytes.size(); at += 50)
        for (int corner = 0; corner < 3; ++corner) {
            float z = 0.0f;
            char* field = bytes.data() + at + 12 + corner * 12 + 8;
            std::memcpy(&z, field, sizeof z);
            z += height;
            std::memcpy(field, &z, sizeof z);
        }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return path;
}

// "Occlusion view" shows the occlusion layout with the map of the two jaws computed, and one undo
// takes back the layout and the map together.
TEST_F(MainWindowScreen, TheOcclusionViewShowsTheOcclusionMapOfTheJaws)
{
    const QString upper = LiftedJaw(sample->filePath("jaw.stl"), scratch.filePath("upper.stl"), 0.5f);
    ASSERT_FALSE(upper.isEmpty());
    ImportJawFile(window, "Import maxilla 3D model file", upper);
    ASSERT_FALSE(Scene().IsOcclusionMapShown());
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    QAction* occlusionView = window.GetAction("Occlusion view");
    ASSERT_TRUE(occlusionView->isEnabled());
    occlusionView->trigger();
    auto* layout = window.findChild<Tovo::Components::OcclusionViewWidget*>();
    ASSERT_EQ(window.CurrentView(), layout);
    EXPECT_TRUE(Scene().IsOcclusionMapShown()) << "the occlusion layout came without its map";
    GLWidget* front = layout->GetView(0);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return Tovo::Test::DrawnShare(OnScreen(front)) > 0.02; }));
    const QImage withMap = Tovo::Test::SettledOnScreen(front);
    const QString folder = Tovo::Test::ScreenshotFolder("screenshots/screen") + '/';
    withMap.save(folder + QStringLiteral("occlusion-view-map.png"));

    // The same layout without the map: the jaws in their own colours.
    Scene().CalculateOcclusionMap(false, nullptr);
    const QImage withoutMap = Tovo::Test::OnScreenAfterChange(front, withMap);
    withoutMap.save(folder + QStringLiteral("occlusion-view-no-map.png"));
    // The jaw takes about a fifth of the view: recoloured, it changes more than a twentieth.
    EXPECT_GT(DifferingShare(withMap, withoutMap), 0.05) << "the screen shows no map on the jaws";

    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    undo->trigger(); // the map hidden above
    ASSERT_TRUE(Scene().IsOcclusionMapShown());
    ASSERT_EQ(window.CurrentView(), layout);
    undo->trigger();
    EXPECT_EQ(window.CurrentView(), window.findChild<Tovo::Components::DICOMViewWidget*>());
    EXPECT_FALSE(Scene().IsOcclusionMapShown()) << "the map stayed when its layout was undone";
}

// The tool bar's occlusion and collision switches show the map the scene shows, whichever way it
// came or went: with the occlusion layout, by the switches themselves, and through undo and redo.
TEST_F(MainWindowScreen, TheOcclusionSwitchesFollowTheMapThroughUndoAndRedo)
{
    const QString upper = LiftedJaw(sample->filePath("jaw.stl"), scratch.filePath("upper.stl"), 0.5f);
    ASSERT_FALSE(upper.isEmpty());
    ImportJawFile(window, "Import maxilla 3D model file", upper);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    QAction* redo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Redo"));
    ASSERT_TRUE(undo && redo);
    QToolButton* occlusion = ShownToolButton(window, "Show occlusion");
    QToolButton* collisions = ShownToolButton(window, "Show collisions");
    ASSERT_TRUE(occlusion && collisions);

    enum Map { None, Occlusion, Collisions };
    const struct
    {
        const char* step;
        std::function<void()> run;
        Map shown;
        const char* shot; // where the switch's button is read from the screen
    } steps[] = {
        {"the occlusion layout", [&] { ClickToolButton(window, "Occlusion view"); }, Occlusion, "occlusion-switch-on"},
        {"undo", [&] { undo->trigger(); }, None, "occlusion-switch-off"},
        {"redo", [&] { redo->trigger(); }, Occlusion, nullptr},
        {"the collision switch", [&] { ClickToolButton(window, "Show collisions"); }, Collisions, nullptr},
        {"undo of the collisions", [&] { undo->trigger(); }, Occlusion, nullptr},
        {"the occlusion switch", [&] { ClickToolButton(window, "Show occlusion"); }, None, nullptr},
        {"undo of the switch", [&] { undo->trigger(); }, Occlusion, nullptr},
        {"redo of the switch", [&] { redo->trigger(); }, None, nullptr},
    };
    ASSERT_FALSE(occlusion->isChecked());
    ASSERT_FALSE(collisions->isChecked());
    const QString folder = Tovo::Test::ScreenshotFolder("screenshots/screen") + '/';
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const QImage before = step.shot ? Tovo::Test::SettledOnScreen(occlusion) : QImage();
        step.run();
        ASSERT_EQ(Scene().IsOcclusionMapShown(), step.shown == Occlusion);
        EXPECT_EQ(occlusion->isChecked(), step.shown == Occlusion);
        EXPECT_EQ(window.GetAction("Show occlusion")->isChecked(), step.shown == Occlusion);
        EXPECT_EQ(collisions->isChecked(), step.shown == Collisions);
        if (step.shot) {
            const QImage shown = Tovo::Test::OnScreenAfterChange(occlusion, before);
            shown.save(folder + QString::fromLatin1(step.shot) + QStringLiteral(".png"));
            EXPECT_GT(DifferingShare(shown, before), 0.05) << "the button looks as before";
        }
    }
}

// The contacts-only switch (held by no menu or tool bar, so triggered as its action) is one step
// whether the map was shown or not: the map comes with it in the contact colours, one Undo puts
// back the screen of before, and Redo draws what the click drew.
TEST_F(MainWindowScreen, TheOcclusionContactSwitchIsOneStepThatOneUndoTakesBack)
{
    const QString upper = LiftedJaw(sample->filePath("jaw.stl"), scratch.filePath("upper.stl"), 0.5f);
    ASSERT_FALSE(upper.isEmpty());
    ImportJawFile(window, "Import maxilla 3D model file", upper);
    HideVolume();
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    QAction* redo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Redo"));
    QAction* contact = window.GetAction("Show occlusion contact");
    QToolButton* occlusion = ShownToolButton(window, "Show occlusion");
    ASSERT_TRUE(undo && redo && contact && occlusion);

    for (const bool mapBefore : {false, true}) {
        SCOPED_TRACE(mapBefore ? "over a shown map" : "without a map");
        const QString shot = QString::fromLatin1(mapBefore ? "occlusion-contacts-over-map" : "occlusion-contacts");
        if (occlusion->isChecked() != mapBefore)
            ClickToolButton(window, "Show occlusion");
        ASSERT_EQ(Scene().IsOcclusionMapShown(), mapBefore);
        ASSERT_FALSE(contact->isChecked());
        history->ClearHistory();
        const QImage before = Tovo::Test::SettledOnScreen(view);

        ASSERT_TRUE(contact->isEnabled());
        contact->trigger();
        EXPECT_TRUE(Scene().IsOcclusionMapShown());
        EXPECT_TRUE(Scene().IsOcclusionOptionOn());
        EXPECT_TRUE(occlusion->isChecked());
        EXPECT_TRUE(contact->isChecked());
        const QImage contacts = ExpectScreenShowsTheChange(before, shot);

        undo->trigger();
        EXPECT_FALSE(history->CanUndo()) << "one click left more than one undo step";
        EXPECT_EQ(Scene().IsOcclusionMapShown(), mapBefore);
        EXPECT_FALSE(Scene().IsOcclusionOptionOn());
        EXPECT_EQ(occlusion->isChecked(), mapBefore);
        EXPECT_FALSE(contact->isChecked());
        const QImage undone = ExpectScreenShowsTheChange(contacts, shot + QStringLiteral("-undone"));
        EXPECT_LT(DifferingShare(undone, before), 0.002) << "Undo does not bring back the screen of before";

        // Redo computes the map from the state the click left.
        redo->trigger();
        EXPECT_TRUE(contact->isChecked());
        const QImage redone = ExpectScreenShowsTheChange(undone, shot + QStringLiteral("-redone"));
        EXPECT_LT(DifferingShare(redone, contacts), 0.002) << "the click drew other colours than its state gives";

        // Switched off, the option takes its map with it.
        contact->trigger();
        ASSERT_FALSE(Scene().IsOcclusionMapShown());
    }
}

// The volume quality switches show the renderer's switches while the volume is shown and go off
// with it: hidden from the tool bar, shown again by Undo, hidden by Redo, and they follow the
// renderer when its switch changes under them (as a new volume's renderer starts plain).
TEST_F(MainWindowScreen, TheVolumeQualitySwitchesFollowTheVolumeAndTheRenderer)
{
    QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    QAction* redo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Redo"));
    QToolButton* good = ShownToolButton(window, "Show good volume quality");
    QToolButton* mip = ShownToolButton(window, "Show MPI");
    ASSERT_TRUE(undo && redo && good && mip);
    const auto renderer = [this](bool goodQuality, bool mipQuality) {
        Tovo::Layers::LayerContainer::SetGoodVolumeQuality(goodQuality);
        Tovo::Layers::LayerContainer::SetMIPVolumeQuality(mipQuality);
        window.StudyChanged();
    };

    const struct
    {
        const char* step;
        std::function<void()> run;
        bool volume, good, mip;
        const char* shot; // where the good-quality button is read from the screen
    } steps[] = {
        {"the renderer's switches off", [&] { renderer(false, false); }, true, false, false, nullptr},
        {"the good quality switch", [&] { ClickToolButton(window, "Show good volume quality"); }, true, true, false, nullptr},
        {"the MIP switch", [&] { ClickToolButton(window, "Show MPI"); }, true, true, true, nullptr},
        {"the volume hidden", [&] { ClickToolButton(window, "Show volume"); }, false, false, false, "quality-switch-hidden"},
        {"undo", [&] { undo->trigger(); }, true, true, true, "quality-switch-back"},
        {"redo", [&] { redo->trigger(); }, false, false, false, nullptr},
        {"undo again", [&] { undo->trigger(); }, true, true, true, nullptr},
        {"the renderer's MIP off", [&] { renderer(true, false); }, true, true, false, nullptr},
    };
    const QString folder = Tovo::Test::ScreenshotFolder("screenshots/screen") + '/';
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const QImage before = step.shot ? Tovo::Test::SettledOnScreen(good) : QImage();
        step.run();
        ASSERT_EQ(window.GetAction("Show volume")->isChecked(), step.volume);
        EXPECT_EQ(good->isEnabled(), step.volume);
        EXPECT_EQ(mip->isEnabled(), step.volume);
        EXPECT_EQ(good->isChecked(), step.good);
        EXPECT_EQ(window.GetAction("Show good volume quality")->isChecked(), step.good);
        EXPECT_EQ(mip->isChecked(), step.mip);
        EXPECT_EQ(window.GetAction("Show MPI")->isChecked(), step.mip);
        if (step.shot) {
            const QImage shown = Tovo::Test::OnScreenAfterChange(good, before);
            shown.save(folder + QString::fromLatin1(step.shot) + QStringLiteral(".png"));
            EXPECT_GT(DifferingShare(shown, before), 0.05) << "the button looks as before";
        }
    }
}

} // namespace MainWindowScreenCases
