// The view layouts on the offscreen platform: focus tracking and its undo steps, the display
// switches, the first showing, the forwarding of view commands, and the construction and
// geometry of the four-view and one-view layouts.
#include "tests/layers/VolumePhantom.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/Axis.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ImageWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Selection.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandBaseViewWidget.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Tovo::Components::Axis;
using Tovo::Components::BaseViewWidgetState;
using Tovo::Components::DICOMViewWidget;
using Tovo::Components::DICOMWidget;
using Tovo::Components::FourViewWidget;
using Tovo::Components::GLWidget;
using Tovo::Components::ImageWidget;
using Tovo::Components::OneViewWidget;
using Tovo::Components::PrinterViewWidget;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;

/// A slice view that records its nudges.
class SliceProbe : public ImageWidget
{
public:
    using ImageWidget::ImageWidget;
    // Records the command instead of passing it to ImageWidget, so a test can read back which
    // nudges arrived and in what order.
    void MovementCommand(int command) override { nudges.push_back(command); }
    std::vector<int> nudges;
};

/// A layout with one 3D view and two slice views that counts its refreshes.
class ProbeLayout : public PrinterViewWidget
{
public:
    // Wires the focus signals by hand and then focuses the 3D view. The tests rely on this start:
    // no slice view is focused and the history is still empty, so the first focus change they make
    // is the first undo step.
    ProbeLayout()
        : PrinterViewWidget(true, true), view(new GLWidget(this, this, 0, 0.7f, -1)), first(new SliceProbe(this)),
          second(new SliceProbe(this))
    {
        connect(view, &GLWidget::FocusIn, this, &ProbeLayout::FocusInGLWidgetSlot);
        connect(first, &ImageWidget::FocusIn, this, &ProbeLayout::FocusInImageWidgetSlot);
        connect(second, &ImageWidget::FocusIn, this, &ProbeLayout::FocusInImageWidgetSlot);
        SetFocusedGLWidget(view);
    }
    // Deletes the two slice views explicitly but not the 3D view, which was given this layout in
    // its constructor. Deleting a QObject takes it out of its parent's child list, so the base
    // destructor cannot delete a slice view a second time.
    ~ProbeLayout() override
    {
        delete first;
        delete second;
    }
    // Counts the call and still resets the 3D view with the caller's set, so the test of the first
    // showing exercises a real reset and can also see whether that reset left an undo step.
    void ResetView(HistorySet* set) override
    {
        ++resets;
        view->ResetView(set);
    }
    // The three refresh hooks only count. A test can then tell a switch that refreshes the layout
    // from one that merely records into a set.
    void UpdateOutline() override { ++outlineUpdates; }
    void UpdateViews() override { ++viewUpdates; }
    void RepaintGLViews() override { ++repaints; }

    GLWidget* view;
    SliceProbe* first;
    SliceProbe* second;
    int resets = 0;
    int outlineUpdates = 0;
    int viewUpdates = 0;
    int repaints = 0;
};

// Compares the nine members one by one, the two focus pointers by address. A member added to the
// state must be added here too, or the undo tests would no longer notice when it is not restored.
// The operator lives in this unnamed namespace, where gtest's templates do not look it up, which
// is why the tests write EXPECT_TRUE(a == b) rather than EXPECT_EQ.
bool operator==(const BaseViewWidgetState& a, const BaseViewWidgetState& b)
{
    return a.focusedGLWidget == b.focusedGLWidget && a.focusedImageWidget == b.focusedImageWidget &&
           a.showVolume == b.showVolume && a.showPlanes == b.showPlanes && a.show3DObjects == b.show3DObjects &&
           a.showOutline == b.showOutline && a.sceneShown == b.sceneShown && a.perspective == b.perspective &&
           a.stereo == b.stereo;
}

// The history manager is one instance shared by the whole process, so steps from one test would be
// visible to the next. The fixture empties it on both sides of each test, which lets CanUndo()
// stand for "this test recorded something".
class ViewLayouts : public testing::Test
{
protected:
    void SetUp() override { History().ClearHistory(); }
    // By now the test's local layouts are destroyed, so steps that refer to them must not stay
    // where a later Undo() could reach them.
    void TearDown() override { History().ClearHistory(); }
    static HistoryManager& History() { return *HistoryManager::GetInstance(); }
};

TEST_F(ViewLayouts, StateRecordStartsWithTheDocumentedDefaults)
{
    // A const object without an initialiser compiles only if the type initialises its members
    // itself, so this line already demands a default for the members.
    const BaseViewWidgetState state;
    BaseViewWidgetState expected;
    expected.focusedGLWidget = nullptr;
    expected.focusedImageWidget = nullptr;
    EXPECT_TRUE(state == expected);
    EXPECT_TRUE(state.showVolume && state.showPlanes && state.show3DObjects && state.sceneShown && state.perspective);
    EXPECT_FALSE(state.showOutline || state.stereo);

    const PrinterViewWidget printer(false, true);
    EXPECT_FALSE(printer.Are3DObjectsShown(nullptr));
    EXPECT_TRUE(printer.IsVolumeShown(nullptr));
    // The layout's answer differs from the plain record, which starts with the planes shown, as
    // checked above.
    EXPECT_FALSE(printer.ArePlanesShown(nullptr));
    EXPECT_FALSE(printer.IsFocusedMaxillaVisible());
    EXPECT_EQ(printer.GetFocusedOperationMode(), 0);
    EXPECT_EQ(printer.GetHighestObjectId(nullptr), 0xFFFFFFFEu);
}

TEST_F(ViewLayouts, FocusChangesAreUndoStepsThatRestoreTheWholeState)
{
    ProbeLayout layout;
    // The spy is created after the layout, so signals sent while the layout was being built are
    // not counted.
    QSignalSpy updates(&layout, &ProbeLayout::UpdateComponentsSignal);

    // The focused 3D view again: no step, no signal.
    emit layout.view->FocusIn(layout.view);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(updates.count(), 0);

    // A slice view takes the focus from the 3D view.
    emit layout.first->FocusIn(layout.first);
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.first);
    EXPECT_EQ(layout.GetFocusedGLWidget(), nullptr);
    EXPECT_TRUE(History().CanUndo());
    EXPECT_EQ(updates.count(), 2) << "once while recording, once after the change";
    // The id of the newest step serves as a marker: if it is unchanged after a call, that call
    // pushed nothing.
    const std::uint32_t firstStep = History().GetLastCommandId();
    emit layout.first->FocusIn(layout.first);
    EXPECT_EQ(History().GetLastCommandId(), firstStep) << "the focused slice view again records nothing";

    // With this change and the outline switch there are three steps on the stack: first slice
    // view, second slice view, outline. The undos below take them back in reverse order.
    emit layout.second->FocusIn(layout.second);
    layout.SetShowOutline(true);
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.second);

    History().Undo(); // the outline
    EXPECT_FALSE(layout.IsOutlineShown(nullptr));
    History().Undo(); // second slice view
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.first);
    History().Undo(); // back to the 3D view
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.view);
    // A step holds both focus pointers. Undoing it must clear the slice view as well as bring back
    // the 3D view, or two views would count as focused.
    EXPECT_EQ(layout.GetFocusedImageWidget(), nullptr);
    // The counters are only compared with zero because the switch and the undo steps may both add
    // to them.
    EXPECT_GT(layout.outlineUpdates, 0);
    EXPECT_GT(layout.repaints, 0);
    // One redo repeats the oldest step only, so the focus lands on the first slice view and not on
    // the second.
    History().Redo();
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.first);
    EXPECT_EQ(layout.GetFocusedGLWidget(), nullptr);
}

// Runs the same sequence for six entry points: set the current value, set the opposite, undo,
// redo. The Apply variants are called with a null set, which makes them push their own step just
// like the Set variants.
TEST_F(ViewLayouts, EachSwitchRecordsOnlyWhenItChanges)
{
    struct Case {
        const char* name;
        std::function<void(ProbeLayout&, bool)> set;
        std::function<bool(const BaseViewWidgetState&)> get;
        // How often UpdateComponentsSignal is sent for one real change: twice for the outline
        // switches, once for the others.
        int signalsPerChange;
    };
    const Case cases[] = {
        {"show volume", [](ProbeLayout& l, bool v) { l.SetShowVolume(v); },
         [](const BaseViewWidgetState& s) { return s.showVolume; }, 1},
        {"apply show volume", [](ProbeLayout& l, bool v) { l.ApplyShowVolume(v, nullptr); },
         [](const BaseViewWidgetState& s) { return s.showVolume; }, 1},
        {"show planes", [](ProbeLayout& l, bool v) { l.SetShowPlanes(v); },
         [](const BaseViewWidgetState& s) { return s.showPlanes; }, 1},
        {"show 3D objects", [](ProbeLayout& l, bool v) { l.SetShow3DObjects(v); },
         [](const BaseViewWidgetState& s) { return s.show3DObjects; }, 1},
        {"show outline", [](ProbeLayout& l, bool v) { l.SetShowOutline(v); },
         [](const BaseViewWidgetState& s) { return s.showOutline; }, 2},
        {"apply show outline", [](ProbeLayout& l, bool v) { l.ApplyShowOutline(v, nullptr); },
         [](const BaseViewWidgetState& s) { return s.showOutline; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearHistory();
        // A fresh layout and an empty history per case keep the switches from influencing one
        // another.
        ProbeLayout layout;
        const BaseViewWidgetState before = layout.GetViewState();
        // The start value is read from the state rather than assumed, since it differs between
        // switches: the outline starts off while others start on. The "same value" and "opposite
        // value" calls below are derived from it.
        const bool current = c.get(before);
        QSignalSpy updates(&layout, &ProbeLayout::UpdateComponentsSignal);

        c.set(layout, current);
        EXPECT_FALSE(History().CanUndo()) << "the current value records nothing";
        EXPECT_EQ(updates.count(), 0);

        c.set(layout, !current);
        EXPECT_EQ(c.get(layout.GetViewState()), !current);
        // Counted before the undo, so signals sent by Undo() or Redo() cannot enter the number.
        EXPECT_EQ(updates.count(), c.signalsPerChange);
        History().Undo();
        // Compares the whole state and not just the switch, so a switch that disturbs another
        // member on its way there and back is caught.
        EXPECT_TRUE(layout.GetViewState() == before);
        EXPECT_FALSE(History().CanUndo()) << "one step per change";
        History().Redo();
        EXPECT_EQ(c.get(layout.GetViewState()), !current);
    }
}

// When the caller passes a set, the change is applied at once and its command goes into that set.
// The global history stays empty and the refresh is left to the caller, who can combine several
// changes in one step.
TEST_F(ViewLayouts, SwitchesWithASetRecordIntoItAndRefreshNothing)
{
    ProbeLayout layout;
    HistorySet set;
    layout.ApplyShowVolume(false, &set);
    layout.ApplyShowOutline(true, &set);
    layout.SetPerspective(false, &set);
    // One command per call: volume, outline and perspective.
    EXPECT_EQ(set.GetCommandCount(), 3);
    EXPECT_EQ(layout.viewUpdates, 0);
    EXPECT_EQ(layout.outlineUpdates, 0);
    EXPECT_FALSE(History().CanUndo());

    // Without a set perspective and stereo change and record nothing.
    layout.SetPerspective(true, nullptr);
    layout.SetStereo(nullptr, true, nullptr);
    // Perspective was switched off into the set above, so a true here shows that the call without
    // a set really changed it.
    EXPECT_TRUE(layout.IsPerspective());
    EXPECT_TRUE(layout.IsStereo());
    EXPECT_FALSE(History().CanUndo());

    // Scene shown and 3D objects without recording.
    layout.SetSceneShown(false);
    // The scene flag overrides the single switches: while it is off, both queries answer false
    // whatever their own switch says.
    EXPECT_FALSE(layout.IsVolumeShown(nullptr));
    EXPECT_FALSE(layout.Are3DObjectsShown(nullptr));
    // Turning the scene on again changes no switch. The 3D objects come back because theirs was
    // still on, while the volume stays hidden because its own is off.
    layout.SetSceneShown(true);
    EXPECT_FALSE(layout.IsVolumeShown(nullptr)) << "show volume was switched off into the set";
    EXPECT_TRUE(layout.Are3DObjectsShown(nullptr));
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ViewLayouts, HidingObjectsShowsBothJawsOfTheFocusedView)
{
    ProbeLayout layout;
    // The maxilla starts hidden, so finding it shown afterwards can only come from hiding the
    // objects.
    layout.view->SetJawFlags(false, true);
    // Unlike SetShow3DObjects, which pushes a step in the table of switches above, this Apply call
    // records nothing when given no set.
    layout.ApplyShow3DObjects(false);
    EXPECT_FALSE(layout.Are3DObjectsShown(nullptr));
    EXPECT_TRUE(layout.view->GetCameraState().showMaxilla);
    EXPECT_TRUE(layout.view->GetCameraState().showMandible);
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ViewLayouts, UndoOfStereoSetsTheColourFactorsAgain)
{
    auto& gl = Tovo::OpenGL::GLExtensions::Instance();
    // Both the settings and the colour factors outlive the test. The old maxima are kept here and
    // put back at the end, and the test uses only EXPECT checks, which do not return early, so a
    // failed check still reaches the restoring lines.
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    const auto keptRed = settings.MaximumRedColorInStereoMode;
    const auto keptCyan = settings.MaximumCyanColorInStereoMode;
    // Chosen to match the factors used below: 204 / 255 = 0.8 for red and 102 / 255 = 0.4 for
    // green and blue.
    settings.MaximumRedColorInStereoMode = 204;
    settings.MaximumCyanColorInStereoMode = 102;

    ProbeLayout layout;
    auto set = std::make_unique<HistorySet>();
    layout.SetStereo(nullptr, true, set.get());
    gl.SetColorFactors(0.8f, 0.4f, 0.4f); // what the shell sets with the switch
    // release() gives up the local ownership, so the set must not be touched here after the push.
    History().PushSet(set.release());

    History().Undo();
    EXPECT_FALSE(layout.IsStereo());
    // Leaving stereo brings the neutral factors back, which leave the colours unscaled.
    EXPECT_FLOAT_EQ(gl.GetRedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(gl.GetGreenFactor(), 1.0f);
    EXPECT_FLOAT_EQ(gl.GetBlueFactor(), 1.0f);
    History().Redo();
    EXPECT_TRUE(layout.IsStereo());
    // Redo has no stored factors to fall back on in this test's set-up other than the settings:
    // red follows the red maximum, while green and blue share the cyan one.
    EXPECT_FLOAT_EQ(gl.GetRedFactor(), 204.0f / 255.0f);
    EXPECT_FLOAT_EQ(gl.GetGreenFactor(), 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(gl.GetBlueFactor(), 102.0f / 255.0f);

    gl.SetColorFactors(1.0f, 1.0f, 1.0f);
    settings.MaximumRedColorInStereoMode = keptRed;
    settings.MaximumCyanColorInStereoMode = keptCyan;
}

// The command's kind decides whether it does anything. Values outside 0 and 1 must be ignored, and
// so must a command without a layout.
TEST_F(ViewLayouts, OnlyKindsZeroAndOneOfTheLayoutStepAct)
{
    ProbeLayout layout;
    BaseViewWidgetState other = layout.GetViewState();
    // The state handed to the command differs from the layout's in this one member, so a swap that
    // did take place would show as a hidden volume.
    other.showVolume = false;
    // The values directly above and below the valid range of 0 to 1.
    for (int kind : {2, -1}) {
        Tovo::History::Components::HistoryCommandBaseViewWidget command(nullptr, kind, &layout, other);
        command.Swap();
        command.EndUpdate();
        EXPECT_TRUE(layout.IsVolumeShown(nullptr)) << kind;
    }
    // Kind 0 is valid, so here the missing layout alone has to stop the command. The check is that
    // neither call dereferences the null pointer.
    Tovo::History::Components::HistoryCommandBaseViewWidget command(nullptr, 0, nullptr, other);
    command.Swap(); // no layout: nothing
    command.EndUpdate();
}

// The layout remembers that it has been shown. The first OnShown() resets the views, and later
// ones only refresh the outline, so a camera the user has moved survives hiding and showing the
// layout.
TEST_F(ViewLayouts, FirstShowingResetsTheViewsWithoutAnUndoStep)
{
    ProbeLayout layout;
    layout.view->SetCameraState(GLWidget::CameraState{});
    layout.OnShown();
    EXPECT_EQ(layout.resets, 1);
    EXPECT_EQ(layout.outlineUpdates, 0);
    EXPECT_FALSE(History().CanUndo());
    layout.OnShown();
    layout.OnShown();
    EXPECT_EQ(layout.resets, 1);
    // Three showings in total: one reset, then two outline updates.
    EXPECT_EQ(layout.outlineUpdates, 2);
}

// Walks through the three focus situations in turn: 3D view, slice view, nothing. The same
// commands are sent in each, and what is checked is who receives them.
TEST_F(ViewLayouts, CommandsReachOnlyASuitableFocusedView)
{
    ProbeLayout layout;
    // 3D view focused: modes go to its camera, nudges go nowhere.
    layout.ToggleFocusedViewMode(3);
    EXPECT_EQ(layout.GetFocusedOperationMode(), 3);
    layout.ToggleFocusedViewMode(3);
    // Asking for the mode that is already active switches it off, so a second 3 gives 0.
    EXPECT_EQ(layout.GetFocusedOperationMode(), 0);
    layout.ToggleFocusedObjectMode(2);
    EXPECT_EQ(layout.GetFocusedOperationSubMode(), 2);
    layout.ForwardNudgeCommand(5);
    EXPECT_TRUE(layout.first->nudges.empty());
    // Setting a mode through the toggle is an undoable change, unlike the nudge, which found no
    // slice view to go to.
    EXPECT_TRUE(History().CanUndo()) << "the recorded toggle";

    // Slice view focused.
    layout.SetFocusedImageWidget(layout.first);
    layout.ToggleFocusedViewMode(4);
    EXPECT_EQ(layout.first->GetOperationMode(), 4);
    layout.ToggleFocusedViewMode(4);
    EXPECT_EQ(layout.first->GetOperationMode(), 0);
    layout.ToggleFocusedObjectMode(1);
    // The query follows the focus as well: it now reports the slice view's sub mode 1 and not the
    // 2 set on the 3D view above.
    EXPECT_EQ(layout.GetFocusedOperationSubMode(), 1);
    layout.ForwardNudgeCommand(5);
    layout.ForwardNudgeCommand(15);
    // Both commands arrive unchanged and in the order sent.
    EXPECT_EQ(layout.first->nudges, std::vector<int>({5, 15}));
    // The 3D view still exists but has lost the focus. Camera commands sent now must not reach it,
    // which is checked by comparing its mode with this copy.
    const GLWidget::CameraState before = layout.view->GetCameraState();
    layout.SetFocusedFixedView(2, true);
    layout.ToggleFocusedViewModeQuietly(2);
    EXPECT_EQ(layout.view->GetCameraState().viewMode, before.viewMode);
    // The false return tells the caller that no focused 3D view took the motion.
    EXPECT_FALSE(layout.Apply3DMouseMotion({0.1f, 0, 0, 0, 0, 0}));

    // Nothing focused.
    layout.SetFocusedImageWidget(nullptr);
    EXPECT_EQ(layout.GetFocusedOperationMode(), 0);
    EXPECT_EQ(layout.GetFocusedOperationSubMode(), 0);
    // The qualified name calls the base class's own version and bypasses overrides in derived
    // layouts. With nothing focused the base answers true, while the printer layout's version
    // answers false in the first test.
    EXPECT_TRUE(layout.BaseViewWidget::IsFocusedMaxillaVisible());
    EXPECT_TRUE(layout.BaseViewWidget::IsFocusedGridShown());
    EXPECT_FALSE(layout.CanRotateView());
    layout.ForwardNudgeCommand(1);
    layout.ToggleFocusedViewMode(1);
    // Still the two nudges from before, so the last one was dropped and not sent to the view that
    // was focused earlier.
    EXPECT_EQ(layout.first->nudges.size(), 2u);
}

TEST_F(ViewLayouts, SaveScreenShotFailsWithoutAPicture)
{
    PrinterViewWidget printer(true, true);
    EXPECT_FALSE(printer.SaveScreenShot(400, 300, 90, QDir::tempPath() + "/never-written.png"));
    // A false return alone would not rule out an empty file left behind, so the path is checked
    // too.
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/never-written.png"));
}

// Covers the arithmetic behind a layout's screenshot. A view's side in the picture is its side
// times 4 times the requested side, divided by the layout's side, for example 400 x 4 x 400 / 800
// = 800. The position is passed through unscaled, as the second case with 800 and 600 shows.
TEST_F(ViewLayouts, PictureRectanglesScaleEachViewByTheRequestInIntegers)
{
    namespace Picture = Tovo::Components::LayoutPicture;
    struct Case {
        unsigned x, y;
        int viewWidth, viewHeight, width, height, layoutWidth, layoutHeight;
        QRect expected;
    };
    const Case cases[] = {
        // Four 400 x 300 views of an 800 x 600 layout, pictured at 400 x 300: each view is a
        // quarter of the 1600 x 1200 picture.
        {0, 0, 400, 300, 400, 300, 800, 600, QRect(0, 0, 800, 600)},
        {800, 600, 400, 300, 400, 300, 800, 600, QRect(800, 600, 800, 600)},
        // Uneven sizes truncate: 333 x 4 x 100 / 667 = 199.7.
        {0, 0, 333, 250, 100, 100, 667, 501, QRect(0, 0, 199, 199)},
        // Another aspect than the layout's stretches each view alike.
        {0, 0, 300, 300, 300, 150, 600, 600, QRect(0, 0, 600, 300)},
        // An empty layout gives empty rectangles instead of a division by zero.
        {0, 0, 0, 0, 400, 300, 0, 0, QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picture::ViewRect(c.x, c.y, c.viewWidth, c.viewHeight, c.width, c.height, c.layoutWidth,
                                    c.layoutHeight),
                  c.expected)
            << c.viewWidth << "x" << c.viewHeight << " of " << c.layoutWidth << "x" << c.layoutHeight;

    // The big picture is four times the request, filled with the background colour, and the
    // finished picture is the request again.
    const std::unique_ptr<QImage> big(Picture::Create("ViewLayoutsTest", 100, 50));
    // Create() reports failure by a null pointer, so this check must come before the first use of
    // the image.
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size(), QSize(400, 200));
    const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
    // Pixel (399, 199) is the last one of the 400 x 200 picture, so the fill has reached the far
    // corner. The setting holds colour parts from 0 to 1, hence the factor 255.
    EXPECT_EQ(big->pixelColor(399, 199).red(), qRound(background.r * 255));
    // The unique pointer still owns the big picture, so Finish() gets a copy of its own to work
    // on.
    const std::unique_ptr<QImage> small(Picture::Finish(new QImage(*big)));
    EXPECT_EQ(small->size(), QSize(100, 50));
    // The value is 1073741823, a valid int, but four times that is 4294967292 and exceeds the int
    // maximum of 2147483647. Create() has to notice this before it multiplies in int.
    const int huge = std::numeric_limits<int>::max() / 2;
    EXPECT_EQ(Picture::Create("ViewLayoutsTest", huge, 10), nullptr) << "four times the side is no int";
    EXPECT_EQ(Picture::Create("ViewLayoutsTest", 0, 10), nullptr);
}

/// The widgets a splitter holds, in order.
std::vector<QWidget*> Children(const QSplitter* splitter)
{
    std::vector<QWidget*> widgets;
    // A splitter's index order is its order on screen, from left to right or from top to bottom,
    // so comparing the returned list checks the positions as well as the members.
    for (int i = 0; i < splitter->count(); ++i)
        widgets.push_back(splitter->widget(i));
    return widgets;
}

TEST_F(ViewLayouts, DICOMLayoutStartsAsAGridWithItsThreeSlicesAndThe3DView)
{
    DICOMViewWidget layout;
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::Grid);
    // A main view exists only in arrangements that favour one view. The grid treats its four alike
    // and reports null.
    EXPECT_EQ(layout.GetMainView(), nullptr);
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.GetGLView());
    EXPECT_EQ(Children(layout.GetOuterSplitter()), std::vector<QWidget*>({layout.GetLeftColumn(), layout.GetRightColumn()}));
    // Read with the next check this gives the grid: coronal above axial on the left, sagittal
    // above the 3D view on the right.
    EXPECT_EQ(Children(layout.GetLeftColumn()), std::vector<QWidget*>({layout.GetCoronalView(), layout.GetAxialView()}));
    EXPECT_EQ(Children(layout.GetRightColumn()), std::vector<QWidget*>({layout.GetSagittalView(), layout.GetGLView()}));
    EXPECT_TRUE(layout.IsVolumeShown(nullptr) && layout.ArePlanesShown(nullptr) && layout.Are3DObjectsShown(nullptr));
    EXPECT_TRUE(layout.CanShowPlanes() && layout.CanShowOutline() && layout.CanTranslatePivot());

    struct Case {
        const DICOMWidget* view;
        Tovo::Math::Point horizontal, vertical;
        float direction;
        // A reference to the shared descriptor, so the table makes no copy of it.
        const Axis& axis;
        QColor own;
    };
    // Volume millimetres: x to the patient's right, y to the back, z to the head (which side
    // each view shows where is proven on pixels in MainWindowSliceOrientationTest).
    const Case cases[] = {
        {layout.GetCoronalView(), {-1, 0, 0}, {0, 0, -1}, -1.0f, Axis::Coronal(), QColor(64, 64, 255)},
        {layout.GetAxialView(), {-1, 0, 0}, {0, 1, 0}, -1.0f, Axis::Axial(), QColor(255, 255, 64)},
        {layout.GetSagittalView(), {0, 1, 0}, {0, 0, -1}, -1.0f, Axis::Sagittal(), QColor(255, 64, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis.GetLabel().toStdString());
        EXPECT_EQ(c.view->GetAxisU(), c.horizontal);
        EXPECT_EQ(c.view->GetAxisV(), c.vertical);
        EXPECT_FLOAT_EQ(c.view->GetRotationSign(), c.direction);
        EXPECT_EQ(c.view->GetViewName(), c.axis.GetLabel());
        // The view's own colour is a lighter tint than the descriptor's: the coronal axis is pure
        // blue (0, 0, 1), its view (64, 64, 255).
        EXPECT_EQ(c.view->GetViewColor(), c.own);
        EXPECT_TRUE(c.view->AreLayoutIconsShown());
        // Expects the curve button on the axial view and its absence on the other two in a single
        // comparison.
        EXPECT_EQ(c.view->IsCurveButtonShown(), c.view == layout.GetAxialView());
    }
    layout.Retranslate();
    EXPECT_EQ(layout.GetSagittalView()->GetViewName(), QStringLiteral("Sagittal (X)"));
}

// Moves the same four widgets through the arrangements. Splitters and views are reused and get new
// parents, so the checks look at who holds whom after each change, after undo and redo, and after
// calls that must not take effect.
TEST_F(ViewLayouts, DICOMArrangementsPlaceTheViewsAndUndoInOneStep)
{
    DICOMViewWidget layout;
    layout.resize(800, 600);
    layout.show();
    // Splitter sizes are only meaningful once the window has been laid out, so the test waits for
    // it to be on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    // Showing the window can move the focus and thereby record a step. Starting from an empty
    // history makes the two undos further down end exactly at the grid.
    History().ClearHistory();
    // Held as plain QWidget pointers so that slice views, the 3D view and splitters can be
    // compared in one list.
    QWidget* const coronal = layout.GetCoronalView();
    QWidget* const axial = layout.GetAxialView();
    QWidget* const sagittal = layout.GetSagittalView();
    QWidget* const gl = layout.GetGLView();

    // One plus three around the 3D view: coronal on top of the right column, axial and
    // sagittal in the nested column.
    emit layout.GetGLView()->Set1x3View(layout.GetGLView());
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::OnePlusThree);
    EXPECT_EQ(Children(layout.GetOuterSplitter()), std::vector<QWidget*>({gl, layout.GetRightColumn()}));
    EXPECT_EQ(Children(layout.GetRightColumn()), std::vector<QWidget*>({coronal, layout.GetLeftColumn()}));
    EXPECT_EQ(Children(layout.GetLeftColumn()), std::vector<QWidget*>({axial, sagittal}));
    // Qt defers layout work through posted events. Without delivering them the sizes read next
    // could still be those of the old arrangement.
    QCoreApplication::sendPostedEvents();
    const QList<int> outer = layout.GetOuterSplitter()->sizes();
    // The 800 pixels are divided 3 to 1 into 600 and 200. The tolerance of 2 leaves room for the
    // splitter handle and rounding.
    EXPECT_NEAR(outer[0], 600, 2);
    EXPECT_NEAR(outer[1], 200, 2);
    EXPECT_NEAR(coronal->height(), axial->height(), 2) << "three views of equal height on the right";
    EXPECT_NEAR(axial->height(), sagittal->height(), 2);
    // The picture spans the large view and one view of the right column in width, and the large
    // view alone in height, because the three small views are stacked beside it.
    EXPECT_EQ(layout.GetScreenShotWidth(), gl->width() + coronal->width());
    EXPECT_EQ(layout.GetScreenShotHeight(), gl->height());

    // A slice view asks for the full screen and takes the focus.
    emit layout.GetAxialView()->SetFullScreenView(axial);
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::FullScreen);
    // The view now sits directly in the layout and no longer in a splitter.
    EXPECT_EQ(axial->parentWidget(), &layout);
    EXPECT_EQ(layout.layout()->count(), 1);
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.GetAxialView());
    // The views not shown are detached from any parent, not merely hidden.
    for (QWidget* other : {coronal, sagittal, gl})
        EXPECT_EQ(other->parentWidget(), nullptr);

    // Undo: one plus three around the 3D view again, focus back on the 3D view's side (none
    // of the slice views).
    History().Undo();
    // One undo brings back the arrangement, its main view and the focus together, since the
    // request for the full screen changed them in one step.
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::OnePlusThree);
    EXPECT_EQ(layout.GetMainView(), gl);
    EXPECT_EQ(layout.GetFocusedImageWidget(), nullptr);
    EXPECT_EQ(Children(layout.GetLeftColumn()), std::vector<QWidget*>({axial, sagittal}));
    History().Redo();
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::FullScreen);
    EXPECT_EQ(layout.GetFocusedImageWidget(), layout.GetAxialView());
    // Two undos for two steps: the full screen first, then the one plus three, which leaves the
    // grid.
    History().Undo();
    History().Undo();
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::Grid);
    EXPECT_EQ(Children(layout.GetLeftColumn()), std::vector<QWidget*>({coronal, axial}));
    EXPECT_EQ(Children(layout.GetRightColumn()), std::vector<QWidget*>({sagittal, gl}));

    // The coronal view as the large one: axial heads the right column.
    layout.SetLayoutMode(DICOMViewWidget::OnePlusThree, coronal, coronal, false);
    // The remaining views keep the order coronal, axial, sagittal, 3D. The first of them heads the
    // right column and the other two go into the nested one, so with coronal taken out axial moves
    // up.
    EXPECT_EQ(Children(layout.GetRightColumn()), std::vector<QWidget*>({axial, layout.GetLeftColumn()}));
    EXPECT_EQ(Children(layout.GetLeftColumn()), std::vector<QWidget*>({sagittal, gl}));
    EXPECT_EQ(layout.GetScreenShotWidth(), coronal->width() + axial->width());
    EXPECT_FALSE(History().CanUndo()) << "an unrecorded rearrangement adds no step";
    EXPECT_TRUE(History().CanRedo()) << "and keeps the redo list";

    // An unknown arrangement leaves everything detached; a large one without its view does nothing.
    layout.SetLayoutMode(DICOMViewWidget::FullScreen, nullptr, nullptr, true);
    // The missing view is noticed before anything is taken apart, so the previous arrangement
    // stays in force.
    EXPECT_EQ(layout.GetLayoutMode(), DICOMViewWidget::OnePlusThree);
    layout.SetLayoutMode(7, nullptr, nullptr, false);
    EXPECT_EQ(layout.layout()->count(), 0);
    EXPECT_EQ(coronal->parentWidget(), nullptr);
}

// Dragging a splitter refits the slices, and a drag sends many moves. Consecutive ones are merged
// into a single step that keeps the state from before the first, until some other recorded change
// ends the run.
TEST_F(ViewLayouts, DICOMSplitterDragsWithAStudyMergeIntoOneUndoStep)
{
    DICOMViewWidget layout;
    layout.resize(800, 600);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    History().ClearHistory(); // the focus the window gave a slice view on showing
    layout.resize(780, 600);
    // A window may take on its new size only after events have been processed, so the test waits
    // for the width instead of assuming it.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&layout] { return layout.width() == 780; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(History().CanUndo()) << "without a study a resize records nothing";
    Tovo::Studies::Study study(true);
    // The slices need layers with an extent, since the zoom is fitted to it.
    Tovo::Test::MakePhantom(study.GetLayerContainer(), 40, 30, 12);
    layout.SetStudy(&study);
    EXPECT_FALSE(History().CanUndo()) << "showing a study is not undoable";

    DICOMWidget* coronal = layout.GetCoronalView();
    const float fitted = coronal->GetViewState().zoom;
    ASSERT_GT(fitted, 0.0f) << "fitted at the first build";
    // The zoom changes by the factor exp(-delta), so 0.5 scales it to about 0.61 of the fitted
    // value.
    const float delta = 0.5f;
    {
        // Collects the commands of the three slice views into one step. The braces matter: the
        // scope has to end before the history is checked.
        Tovo::History::CommandsSet scope(true);
        layout.OnSliceZoomed(&delta, coronal);
    }
    EXPECT_NEAR(coronal->GetViewState().zoom, fitted * std::exp(-0.5f), 1e-6) << "every slice view zooms";
    ASSERT_TRUE(History().CanUndo());
    History().Undo();
    EXPECT_FLOAT_EQ(coronal->GetViewState().zoom, fitted) << "the three zooms are one step";
    History().Redo();
    // The zoom stays at the redone value while its step is dropped. This zoomed state is what
    // undoing the drags must return to.
    History().ClearHistory(); // the refits below start their own steps

    layout.SplitterMovedSlot(300, 1);
    ASSERT_TRUE(History().CanUndo());
    const std::uint32_t step = History().GetLastCommandId();
    // The expected zoom is computed from the view's present size and its two axes, which shows
    // that the drag replaced the user's zoom by a fresh fit.
    EXPECT_FLOAT_EQ(coronal->GetViewState().zoom, static_cast<float>(study.GetLayerContainer().GetSectionExtent(
        coronal->width(), coronal->height(), coronal->GetAxisU(), coronal->GetAxisV(), false))) << "refitted";
    layout.resize(700, 600);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&layout] { return layout.width() == 700; }));
    QCoreApplication::sendPostedEvents();
    layout.SplitterMovedSlot(310, 1);
    EXPECT_EQ(History().GetLastCommandId(), step) << "a run of drags and resizes is one step";
    // A single undo skips the intermediate fits at widths 780 and 700 and lands on the zoom the
    // user had set before.
    History().Undo();
    EXPECT_NEAR(coronal->GetViewState().zoom, fitted * std::exp(-0.5f), 1e-6) << "as before the first of them";
    EXPECT_FALSE(History().CanUndo());

    // An edit between two drags starts a new step.
    History().Redo();
    // This switch records its own step, so the newest step is no longer a drag and the next drag
    // has nothing to merge with.
    layout.SetShowVolume(false);
    layout.SplitterMovedSlot(320, 1);
    EXPECT_NE(History().GetLastCommandId(), step);
    History().Undo();
    // Had the drag been merged across the switch, this undo would have shown the volume again.
    EXPECT_FALSE(layout.IsVolumeShown(nullptr)) << "the drag's own step was undone first";

    // The slice hooks reach all three views.
    HistorySet set;
    layout.OnSliceViewRecorded(&set, coronal);
    // The coronal view is named as the sender, yet one command per slice view is recorded.
    EXPECT_EQ(set.GetCommandCount(), 3);
    const Tovo::Math::Point pan(2, 3, 0);
    layout.OnSlicePanned(&pan, coronal);
    // The pan came from the coronal view and is read from the sagittal one, so it was passed on.
    EXPECT_EQ(layout.GetSagittalView()->GetViewState().pan, pan);
    layout.SetSliceViewMode(6);
    EXPECT_EQ(layout.GetAxialView()->GetOperationMode(), 6);
    // The study is declared after the layout and is therefore destroyed first. Detaching it here
    // keeps the layout from holding a pointer to a dead study.
    layout.SetStudy(nullptr);
}

// The three descriptors are shared instances reached through static accessors. The letter belongs
// to the label and is no volume direction: the axial view spans x and y in volume millimetres, yet
// its label carries a Y.
TEST_F(ViewLayouts, AxisDescriptorsNameAndColourTheSliceOrientations)
{
    struct Case {
        const Axis& axis;
        float r, g, b;
        const char* label;
        const char* letter;
    };
    const Case cases[] = {{Axis::Axial(), 1, 1, 0, "Axial (Y)", "Y"},
                          {Axis::Coronal(), 0, 0, 1, "Coronal (Z)", "Z"},
                          {Axis::Sagittal(), 1, 0, 0, "Sagittal (X)", "X"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.axis.GetLabel(), QString::fromLatin1(c.label));
        EXPECT_EQ(c.axis.GetLetter(), QString::fromLatin1(c.letter));
        EXPECT_FLOAT_EQ(c.axis.GetColor().r, c.r);
        EXPECT_FLOAT_EQ(c.axis.GetColor().g, c.g);
        EXPECT_FLOAT_EQ(c.axis.GetColor().b, c.b);
        EXPECT_FLOAT_EQ(c.axis.GetColor().a, 1.0f);
    }
    // Compares addresses, so an accessor that returned an equal copy would fail.
    EXPECT_EQ(&Axis::Axial(), &Axis::Axial()) << "one instance per process";
    // Each entry made is a record of its own, labelled by its name and letter.
    const std::unique_ptr<Axis> entry =
        Tovo::Components::MakeAxisEntry({0.5f, 0.25f, 0, 1}, QStringLiteral("Oblique"), "W");
    ASSERT_TRUE(entry);
    // The label is put together from the name and the letter in brackets.
    EXPECT_EQ(entry->GetLabel(), QStringLiteral("Oblique (W)"));
    EXPECT_FLOAT_EQ(entry->GetColor().g, 0.25f);
    EXPECT_NE(entry.get(), &Axis::Axial());
    // The texts are set again in the existing descriptors, and references to them stay usable.
    Axis::RetranslateAll();
    EXPECT_EQ(Axis::Sagittal().GetLabel(), QStringLiteral("Sagittal (X)"));
}

// Unlike the slice layout, this one starts with volume and planes hidden and offers no switch for
// planes or outline, because it shows 3D objects only.
TEST_F(ViewLayouts, FourViewsShowTheirSidesInTheGrid)
{
    FourViewWidget layout;
    EXPECT_FALSE(layout.IsVolumeShown(nullptr));
    EXPECT_FALSE(layout.ArePlanesShown(nullptr));
    EXPECT_TRUE(layout.Are3DObjectsShown(nullptr));
    EXPECT_FALSE(layout.CanShowPlanes());
    EXPECT_FALSE(layout.CanShowOutline());
    EXPECT_FALSE(layout.CanDragCephalometryPoints());
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.GetView(3)) << "the overview starts focused";

    // The fixed view belonging to each view index, used for the construction here and again for
    // the first showing below.
    const int fixedViews[] = {2, 3, 0, 6};
    for (int i = 0; i < 4; ++i) {
        GLWidget* view = layout.GetView(i);
        EXPECT_EQ(view->GetDefaultView(), fixedViews[i]) << i;
        EXPECT_EQ(view->GetOwner(), &layout);
        EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 0.7f);
        EXPECT_EQ(view->minimumSize(), QSize(200, 200));
    }
    // The index runs row by row, while the splitters hold columns: the left column has views 0 and
    // 2, the right one 1 and 3.
    EXPECT_EQ(layout.GetLeftColumn()->widget(0), layout.GetView(0));
    EXPECT_EQ(layout.GetLeftColumn()->widget(1), layout.GetView(2));
    EXPECT_EQ(layout.GetRightColumn()->widget(0), layout.GetView(1));
    EXPECT_EQ(layout.GetRightColumn()->widget(1), layout.GetView(3));
    EXPECT_EQ(layout.GetOuterSplitter()->handleWidth(), 1);
    EXPECT_EQ(layout.GetLeftColumn()->orientation(), Qt::Vertical);

    // The first showing puts every view on its own fixed view.
    for (int i = 0; i < 4; ++i)
        layout.GetView(i)->SetCameraState(GLWidget::CameraState{});
    // The cameras were overwritten with default states just before, so rotations that match
    // afterwards come from the reset and not from the constructor.
    layout.OnShown();
    for (int i = 0; i < 4; ++i) {
        const GLWidget* view = layout.GetView(i);
        // The expected rotation takes the view's own side tilt into account, so the test does not
        // depend on a particular tilt.
        const auto expected = GLWidget::FixedViewRotation(fixedViews[i], view->GetSideViewTilt());
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(view->GetCameraState().rotation.m[k], expected.m[k], 1e-9) << i << " element " << k;
    }
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ViewLayouts, FourViewSplittersHalveTheLayoutOnANewStudy)
{
    FourViewWidget layout;
    layout.resize(900, 701);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    // Starts from clearly uneven sizes, so equal halves can only be the work of SetStudy().
    layout.GetOuterSplitter()->setSizes({200, 700});
    layout.GetLeftColumn()->setSizes({500, 200});
    Tovo::Studies::Study study(true);
    layout.SetStudy(&study);
    // The one-pixel handle leaves 899 of the 900 pixels, which do not halve evenly: the left side
    // gets 450 and the right one the rest.
    EXPECT_EQ(layout.GetOuterSplitter()->sizes()[0], 450);
    EXPECT_EQ(layout.GetLeftColumn()->sizes()[0], 350);
    EXPECT_EQ(layout.GetRightColumn()->sizes()[0], 350);
    // The picture size is the sum of the view sizes, so the splitter handle between them is not
    // counted.
    EXPECT_EQ(layout.GetScreenShotWidth(), layout.GetView(0)->width() + layout.GetView(1)->width());
    EXPECT_EQ(layout.GetScreenShotHeight(), layout.GetView(2)->height() + layout.GetView(0)->height());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.GetView(i)->GetStudy(), &study);
    // The study is destroyed before the layout, being declared later, so it is taken out first.
    layout.SetStudy(nullptr);
}

// Valid indices are 0 to 3. Others are ignored without a change or a step, while a valid one
// reaches exactly the view it names.
TEST_F(ViewLayouts, FourViewCommandsAddressOneViewByIndex)
{
    FourViewWidget layout;
    std::vector<GLWidget::CameraState> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(layout.GetView(i)->GetCameraState());
    const Tovo::Math::Point pan(1, 2, 3);
    const Tovo::Math::Vector angles(Tovo::Math::Point(10, 20, 30));
    // Index 4 is the first one past the end.
    layout.SetView(pan, angles, 0.9f, 4, nullptr);
    layout.SetViewJawsVisible(false, false, 7, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.GetView(i)->GetCameraState().pan, before[i].pan) << i;
    EXPECT_FALSE(History().CanUndo()) << "index 4 and 7 address no view";

    layout.SetView(pan, angles, 0.9f, 1, nullptr);
    EXPECT_EQ(layout.GetView(1)->GetCameraState().pan, pan);
    EXPECT_FLOAT_EQ(layout.GetView(1)->GetCameraState().zoom, 0.9f);
    layout.SetViewJawsVisible(false, true, 2, nullptr);
    EXPECT_FALSE(layout.GetView(2)->GetCameraState().showMaxilla);

    // The focused view's flags and state.
    layout.SetFocusedJawsVisible(true, false, nullptr);
    EXPECT_TRUE(layout.IsFocusedMaxillaVisible());
    EXPECT_FALSE(layout.IsFocusedMandibleVisible());
    EXPECT_FALSE(layout.GetView(3)->GetCameraState().showMandible);
    layout.SetFocusedGridShown(!layout.IsFocusedGridShown(), nullptr);
    // The first undo takes back the grid, the second the jaw flags, which makes the mandible
    // visible again.
    History().Undo();
    History().Undo();
    EXPECT_TRUE(layout.IsFocusedMandibleVisible());
    Tovo::Math::Point gotPan;
    Tovo::Math::Vector gotAngles;
    // A zoom of -1 cannot be a real result, so a call that fills in nothing would be noticed.
    float zoom = -1;
    layout.GetFocusedViewState(gotPan, gotAngles, zoom);
    EXPECT_FLOAT_EQ(zoom, layout.GetView(3)->GetCameraState().zoom);

    // Focusing another view by its signal, and its undo.
    emit layout.GetView(0)->FocusIn(layout.GetView(0));
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.GetView(0));
    History().Undo();
    EXPECT_EQ(layout.GetFocusedGLWidget(), layout.GetView(3));
}

TEST_F(ViewLayouts, DoubleClickInTheFourViewsIsPassedOnOnce)
{
    // The spy stores signal arguments as QVariant, which needs the pointer type to be known to
    // Qt's meta-type system.
    qRegisterMetaType<GLWidget*>();
    FourViewWidget layout;
    QSignalSpy spy(&layout, &FourViewWidget::ViewDoubleClick);
    emit layout.GetView(1)->DoubleClick(layout.GetView(1));
    // An ASSERT, because the next line indexes the first recorded signal and must not run on an
    // empty spy.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<GLWidget*>(), layout.GetView(1));
}

TEST_F(ViewLayouts, OneViewFillsTheLayoutAndCopiesAnotherViewsCamera)
{
    OneViewWidget layout;
    GLWidget* view = layout.GetView();
    EXPECT_EQ(layout.GetFocusedGLWidget(), view);
    EXPECT_EQ(view->GetDefaultView(), 0);
    // The single view starts a little smaller than the four views, which use 0.7.
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 0.6f);
    EXPECT_TRUE(layout.CanDragCephalometryPoints());
    EXPECT_FALSE(layout.CanShowPlanes());
    EXPECT_FALSE(layout.IsVolumeShown(nullptr));
    layout.resize(640, 480);
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    // The view covers the whole layout, with no margin or spacing around it.
    EXPECT_EQ(view->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(layout.GetScreenShotWidth(), 640);

    FourViewWidget other;
    GLWidget::CameraState camera = other.GetView(2)->GetCameraState();
    // Differs from the start zoom of both layouts, so finding 1.7 in the single view proves the
    // copy.
    camera.zoom = 1.7f;
    camera.pan = Tovo::Math::Point(4, 5, 6);
    other.GetView(2)->SetCameraState(camera);
    const GLWidget::CameraState before = view->GetCameraState();
    layout.CopyViewFrom(other.GetView(2), nullptr);
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, 1.7f);
    EXPECT_EQ(view->GetCameraState().pan, camera.pan);
    // With a null set the copy pushed its own step, and undoing it restores the previous camera.
    History().Undo();
    EXPECT_FLOAT_EQ(view->GetCameraState().zoom, before.zoom);

    layout.SetView(Tovo::Math::Point(9, 9, 9), Tovo::Math::Vector(), 1.0f, 1, nullptr);
    // The undo above has already restored this pan, so the comparison shows that the call with
    // index 1 changed nothing.
    EXPECT_EQ(view->GetCameraState().pan, before.pan) << "only index 0 addresses the view";
}

// The answer is worked out from the current study on each call and not stored: it turns true with
// the cephalometry tab and false again as soon as the study is gone.
TEST_F(ViewLayouts, OneViewOffersTheOutlineOnlyWithTheCephalometryTab)
{
    OneViewWidget layout;
    EXPECT_FALSE(layout.CanShowOutline()) << "no study";
    Tovo::Studies::Study study(true);
    layout.SetStudy(&study);
    EXPECT_FALSE(layout.CanShowOutline());
    study.GetActiveGeometry()->SetCephalometryTabActive(true);
    EXPECT_TRUE(layout.CanShowOutline());
    layout.SetStudy(nullptr);
    EXPECT_FALSE(layout.CanShowOutline());
}

// A brush stroke stays open while the user paints and becomes an undo step only when the view
// reports the end of the pick. Ending it a second time must do nothing, since both the signal and
// the view's own clean-up try to.
TEST_F(ViewLayouts, OneViewEndsTheBrushStrokeAtThePicksReleaseAsOneUndoStep)
{
    OneViewWidget layout;
    Tovo::Studies::Study study(true);
    layout.SetStudy(&study);
    Tovo::Geometry::Geometry& scene = *study.GetActiveGeometry();
    // The same id is used for the painted point below, which is how the point finds its object.
    Tovo::Geometry::GeometryObject* box = scene.AddGeometryObject(0x20001, L"box");
    ASSERT_TRUE(box->CreateBox(Tovo::Math::Point(0, 0, 0), Tovo::Math::Vector(10, 0, 0), Tovo::Math::Vector(0, 10, 0),
                               Tovo::Math::Vector(0, 0, 10)));
    box->UpdateBoundingBox();
    // Counts the faces whose selected flag is set. It reads the box anew on each call, so it can
    // be used before and after undo and redo.
    const auto selectedFaces = [box] {
        int count = 0;
        for (int f = 0; f < box->GetFaceCount(); ++f)
            count += (box->GetFaces()[f].flags & Tovo::Geometry::Face::SelectedFlag) ? 1 : 0;
        return count;
    };
    scene.GetSelection()->StartBrush();
    // Drops whatever the set-up recorded, so that the stroke is the only possible step from here
    // on.
    History().ClearHistory();

    // A stroke painted at a corner of the box, then the view's release after the pick.
    ASSERT_TRUE(scene.AddGeometryObjectPoint(Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(0, 0, 0), 0x20001)));
    // The number of faces a stroke covers is not fixed by the test. It is measured once, must be
    // above zero, and is what the redo has to reproduce.
    const int painted = selectedFaces();
    ASSERT_GT(painted, 0);
    EXPECT_FALSE(History().CanUndo()) << "the stroke is still open";
    GLWidget* view = layout.GetView();
    emit view->FinishGeometryObjectPointPicked(view);
    ASSERT_TRUE(History().CanUndo()) << "the release ends the stroke";
    // The view's own end of the interaction, after the signal, finds the stroke ended.
    layout.FinishGeometryObjectPointPickedSlot(view);
    // The stroke has already been committed, so this second commit has nothing to record. The
    // single undo below, which empties the history, confirms it.
    scene.CommitFaceSelection();
    History().Undo();
    EXPECT_FALSE(History().CanUndo()) << "one step for the stroke";
    EXPECT_EQ(selectedFaces(), 0);
    History().Redo();
    EXPECT_EQ(selectedFaces(), painted);
}

} // namespace
