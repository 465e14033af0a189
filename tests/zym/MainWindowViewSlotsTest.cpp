// The window's view, camera, tool and display commands reach the layout, the scene or the
// volume they address, record one undo step where the model records one, and leave the action
// states following the model.
#include "MainWindow.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Tovo::Components::BaseViewWidget;
using Tovo::Components::DICOMViewWidget;
using Tovo::Components::FourViewWidget;
using Tovo::Components::OneViewWidget;
using Tovo::History::HistoryManager;

// Fixture with a real window and pointers to three of its layouts, against which the tests compare
// CurrentView(). It deletes none of the three. Googletest builds a new fixture for each test, so
// no test sees the window of another. The undo history is not a member: it is reached through
// HistoryManager::GetInstance(), and tests that count steps clear it first.
class MainWindowViewSlots : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        // Googletest calls only the most derived SetUp, so the base set-up has to be called by
        // hand, and before the layouts are asked for.
        ShellFixture::SetUp();
        one = window.GetLayout<OneViewWidget>();
        dicom = window.GetLayout<DICOMViewWidget>();
        four = window.GetLayout<FourViewWidget>();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // the three pointers without checking them again.
        ASSERT_TRUE(one && dicom && four);
    }

    /// Installs a study with one scene and, when asked, a volume of two 2 x 2 layers holding
    /// the samples 0 to 7 in order.
    void InstallStudy(bool withVolume = false)
    {
        // The study goes to the window through RefreshAfterStudyChange below, and neither this
        // helper nor the tests delete it.
        auto* study = new Tovo::Studies::Study(true);
        if (withVolume) {
            // The counter runs on across both layers: the first gets 0 to 3, the second 4 to 7. A
            // sample's value is therefore its index in what Samples() returns, and the mirror test
            // can read the new order straight from the values.
            std::uint16_t next = 0;
            for (int i = 0; i < 2; ++i) {
                Tovo::Layers::Layer* layer = study->GetLayerContainer().AddLayer();
                ASSERT_TRUE(layer->Allocate(2, 2, 12));
                for (int s = 0; s < 4; ++s)
                    layer->GetData()[s] = next++;
                // The samples are written through the raw pointer, past the layer's own methods,
                // so the minimum and maximum are updated once the last of the four is in place.
                layer->UpdateMinMax();
            }
        }
        // The answerer has to exist before the refresh, since a box could come up during that
        // call. The empty title list afterwards shows that installing this study brought up no
        // titled box, so a test starts with none behind it.
        Tovo::Test::BoxAnswerer boxes;
        window.RefreshAfterStudyChange(study, true);
        ASSERT_TRUE(boxes.titles.isEmpty());
    }

    // Calls a slot by its name, without going through an action. The direct connection runs it
    // before the call returns, so the next line of a test already sees the effect. An unknown name
    // makes invokeMethod return false, and the failure prints that name. ASSERT_TRUE needs a
    // function returning void.
    void Invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(&window, slot, Qt::DirectConnection)) << slot; }
    bool Checked(const char* key) const { return window.GetAction(key)->isChecked(); }
    bool CanUndo() const { return HistoryManager::GetInstance()->CanUndo(); }
    // Follows the study pointer unchecked, so a test must have called InstallStudy() first.
    Tovo::Geometry::Geometry& Scene() const { return *window.GetStudy()->GetActiveGeometry(); }
    // Joins the layers in order into one flat list. The fixed 4 is the 2 x 2 size that
    // InstallStudy(true) allocates; without a volume the list is empty.
    std::vector<std::uint16_t> Samples() const
    {
        std::vector<std::uint16_t> samples;
        const Tovo::Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
        for (std::size_t i = 0; i < volume.GetLayerCount(); ++i)
            samples.insert(samples.end(), volume.GetLayer(i)->GetData(), volume.GetLayer(i)->GetData() + 4);
        return samples;
    }

    MainWindow window;
    OneViewWidget* one = nullptr;
    DICOMViewWidget* dicom = nullptr;
    FourViewWidget* four = nullptr;
};

TEST_F(MainWindowViewSlots, LayoutSwitchIsOneUndoStepAndTheShownLayoutRecordsNothing)
{
    // After this the tests rely on the DICOM layout being in front and on an empty history; both
    // are asserted here, because the single undo below only proves something from that start.
    InstallStudy();
    ASSERT_EQ(window.CurrentView(), dicom);
    ASSERT_FALSE(CanUndo());

    window.GetAction("Four views")->trigger();
    EXPECT_EQ(window.CurrentView(), four);
    EXPECT_TRUE(Checked("Four views"));
    window.GetAction("Four views")->trigger();
    // One undo has to do two things: bring back the DICOM layout and leave nothing more to undo.
    // Had the second click on "Four views" recorded a step, this undo would have used up that step
    // instead and "Undo" would still be enabled.
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(window.CurrentView(), dicom);
    EXPECT_TRUE(Checked("DICOM view"));
    EXPECT_FALSE(Checked("Four views"));
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled()) << "the second click on the shown layout recorded a step";
    window.GetAction("Redo")->trigger();
    EXPECT_EQ(window.CurrentView(), four);
    EXPECT_TRUE(Checked("Four views"));
}

// Walks through the layouts as a chain: show an entry, undo to the one before, redo, go on from
// there. At both ends of each undo exactly one of the seven actions may be checked.
TEST_F(MainWindowViewSlots, EveryLayoutEntryShowsItsLayoutCheckedAloneAndUndoFollows)
{
    InstallStudy(true);
    struct Entry {
        const char* key;
        const char* layout;
    };
    using namespace Tovo::Components;
    // Layouts are named by their Qt class name, so the table needs no pointer to a layout widget.
    // "DICOM view" stands last because it is the layout in front at the start: as first entry it
    // would be a click on the shown layout, which records no step for the undo to take back.
    const Entry entries[] = {{"Panoramic view", PanoramicViewWidget::staticMetaObject.className()},
                             {"Superimposition view", SuperimpositionViewWidget::staticMetaObject.className()},
                             {"Four views", FourViewWidget::staticMetaObject.className()},
                             {"One view", OneViewWidget::staticMetaObject.className()},
                             {"Occlusion view", OcclusionViewWidget::staticMetaObject.className()},
                             {"Two views", DoubleViewWidget::staticMetaObject.className()},
                             {"DICOM view", DICOMViewWidget::staticMetaObject.className()}};
    // Goes over the whole table, so it finds a missing check mark as well as a second one left
    // behind. The keys are compared by their text, not by their address.
    const auto expectOnlyChecked = [this, &entries](const char* shown) {
        for (const Entry& other : entries)
            EXPECT_EQ(Checked(other.key), qstrcmp(other.key, shown) == 0) << other.key;
    };
    const char* before = "DICOM view";
    ASSERT_EQ(window.CurrentView(), dicom);
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        QAction* action = window.GetAction(entry.key);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        // Kept as a pointer, because the undo must bring back the very same widget and not just
        // another one of its class.
        BaseViewWidget* shownBefore = window.CurrentView();
        action->trigger();
        ASSERT_NE(window.CurrentView(), nullptr);
        EXPECT_STREQ(window.CurrentView()->metaObject()->className(), entry.layout);
        expectOnlyChecked(entry.key);
        window.GetAction("Undo")->trigger();
        EXPECT_EQ(window.CurrentView(), shownBefore);
        expectOnlyChecked(before);
        // The redo puts this entry in front again, so that the next one starts from it. First
        // round: DICOM to Panoramic, undo to DICOM, redo to Panoramic; then "Panoramic view"
        // becomes the expected state after the next undo.
        window.GetAction("Redo")->trigger();
        expectOnlyChecked(entry.key);
        before = entry.key;
    }
}

// The texture quality question comes once, while a study is open, before the volume is first
// shown: not for the DICOM or the superimposition layout without a study, once when a study
// comes, not again when those layouts come in front.
TEST_F(MainWindowViewSlots, TheTextureQuestionComesOnceWhileAStudyIsOpen)
{
    auto* superimposition = window.GetLayout<Tovo::Components::SuperimpositionViewWidget>();
    ASSERT_NE(superimposition, nullptr);
    // The DICOM layout already shows the volume at this point, so the zero questions counted below
    // are due to the missing study and not to a volume that is switched off.
    ASSERT_TRUE(dicom->IsVolumeShown(nullptr));
    {
        // The inner block ends this answerer before the next one is made, so the two counts stay
        // apart.
        Tovo::Test::BoxAnswerer boxes;
        for (BaseViewWidget* layout : {static_cast<BaseViewWidget*>(superimposition), static_cast<BaseViewWidget*>(dicom)})
            window.SetCurrentView(layout);
        EXPECT_EQ(boxes.qualityQuestions, 0);
    }
    Tovo::Test::BoxAnswerer boxes;
    window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
    ASSERT_EQ(boxes.qualityQuestions, 1) << "asked while the study came";
    // The same answerer keeps counting over the three switches, so the total must stay at the 1
    // reached when the study came. The One view layout goes first, so that the other two really
    // come to the front anew.
    for (BaseViewWidget* layout : {static_cast<BaseViewWidget*>(one), static_cast<BaseViewWidget*>(superimposition),
                                   static_cast<BaseViewWidget*>(dicom)})
        window.SetCurrentView(layout);
    EXPECT_EQ(boxes.qualityQuestions, 1);
}

TEST_F(MainWindowViewSlots, DoubleClickedViewOpensInTheOneViewLayoutWithItsCamera)
{
    InstallStudy();
    window.GetAction("Four views")->trigger();
    // Drops the step of the switch to "Four views", so that the double click is the only thing the
    // later undo can take back.
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Components::GLWidget* clicked = four->GetView(2);
    // The whole state is read, changed in two fields and set again, so the rest of the camera
    // keeps its values. Zoom 2.5 and pan (3, -4, 0) are easy to recognise when they turn up in the
    // other layout's view.
    Tovo::Components::GLWidget::CameraState camera = clicked->GetCameraState();
    camera.zoom = 2.5f;
    camera.pan = Tovo::Math::Point(3.0f, -4.0f, 0.0f);
    clicked->SetCameraState(camera);

    // The signal is emitted directly, without mouse events, so this tests the window's answer to
    // it and not how the view detects a double click.
    emit four->ViewDoubleClick(clicked);
    EXPECT_EQ(window.CurrentView(), one);
    EXPECT_TRUE(Checked("One view"));
    EXPECT_FLOAT_EQ(one->GetView()->GetCameraState().zoom, 2.5f);
    EXPECT_FLOAT_EQ(one->GetView()->GetCameraState().pan.x, 3.0f);

    window.GetAction("Undo")->trigger();
    EXPECT_EQ(window.CurrentView(), four) << "switch and camera are one step";
    EXPECT_FALSE(CanUndo());
    // A double click without a view must leave the layout as it is.
    emit four->ViewDoubleClick(nullptr);
    EXPECT_EQ(window.CurrentView(), four);
}

TEST_F(MainWindowViewSlots, ToolsToggleTheFocusedViewsModeAndASecondClickEndsThem)
{
    InstallStudy();
    window.GetAction("One view")->trigger();
    // The numbers belong to two separate sets, and the object flag says which one to read. With
    // mode 1, "RotateViewActionTriggered" is looked up in GetFocusedOperationMode(),
    // "RotateObjectActionTriggered" in GetFocusedOperationSubMode(). Several slots may share one
    // check mark: the single-view pan gives mode 2, the pan of all views mode 4, and both check
    // "Pan".
    const struct {
        const char* slot;
        int mode;
        bool object;
        const char* checkedKey; ///< the action whose checked state follows; null for none
    } cases[] = {
        {"RotateViewActionTriggered", 1, false, "Rotate"},
        {"TranslateViewActionTriggered", 2, false, "Pan"},
        {"TranslateSingleViewActionTriggered", 2, false, "Pan"},
        {"TranslateAllViewsActionTriggered", 4, false, "Pan"},
        {"ScaleViewActionTriggered", 3, false, "Zoom"},
        {"ScaleSingleViewActionTriggered", 3, false, "Zoom"},
        {"ScaleAllViewsActionTriggered", 5, false, "Zoom"},
        {"PickPointActionTriggered", 6, false, nullptr},
        {"RotateObjectActionTriggered", 1, true, "Rotate object"},
        {"TranslateObjectActionTriggered", 2, true, "Pan object"},
        {"TranslatePivotActionTriggered", 3, true, "Pan pivot"},
        {"ScaleObjectActionTriggered", 4, true, nullptr},
    };
    const auto mode = [this](bool object) {
        return object ? one->GetFocusedOperationSubMode() : one->GetFocusedOperationMode();
    };
    // From no mode on, the first click sets a mode and the second clears it.
    one->GetView()->ToggleViewMode(one->GetFocusedOperationMode(), false);
    // The object mode is kept apart from the view mode and has to be ended too. Toggling whatever
    // mode is current switches it off, so the first row of either kind starts from 0.
    one->GetView()->ToggleObjectMode(one->GetFocusedOperationSubMode(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_EQ(mode(c.object), 0);
        Invoke(c.slot);
        EXPECT_EQ(mode(c.object), c.mode);
        if (c.checkedKey) {
            EXPECT_TRUE(Checked(c.checkedKey));
        }
        // The second click must end the mode, and the following row depends on it: its first
        // assertion expects 0 again.
        Invoke(c.slot);
        EXPECT_EQ(mode(c.object), 0);
        if (c.checkedKey) {
            EXPECT_FALSE(Checked(c.checkedKey));
        }
    }
    // Each click is an undo step of the view's camera.
    Invoke("PickPointActionTriggered");
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(one->GetFocusedOperationMode(), 0);
}

TEST_F(MainWindowViewSlots, MeasurementToolsTogglePickModesOfTheScene)
{
    InstallStudy();
    const struct {
        const char* slot;
        int pickMode;
    } cases[] = {
        {"HorizontalPlaneButtonClickedSlot", 14},
        {"SagittalPlaneButtonClickedSlot", 12},
        {"FrontalPlaneButtonClickedSlot", 13},
        {"PointToPointMeasurementButtonClickedSlot", 7},
        {"PointToPlaneMeasurementButtonClickedSlot", 11},
        {"AngleMeasurementButtonButtonClickedSlot", 10},
        {"SegmentMeasurementButtonButtonClickedSlot", 8},
        {"ReferencePointMeasurementButtonButtonClickedSlot", 26},
        {"OverjetMeasurementButtonClickedSlot", 19},
        {"OverbiteMeasurementButtonClickedSlot", 18},
    };
    // The measurement tools leave their mode in the scene's parameters, not in a view. For the
    // first row the value goes from 0 to 14 and back to 0, and the next slot starts from there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Invoke(c.slot);
        EXPECT_EQ(Scene().GetParameters().pickMode, c.pickMode);
        Invoke(c.slot);
        EXPECT_EQ(Scene().GetParameters().pickMode, 0) << "a second click ends the tool";
    }
    // One click is one undo step.
    window.GetAction("Point to point measurement")->trigger();
    // This time the tool is started through its action instead of its slot and must arrive at the
    // same mode 7.
    ASSERT_EQ(Scene().GetParameters().pickMode, 7);
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(Scene().GetParameters().pickMode, 0);
    // Without a current plane the plane moves record nothing.
    HistoryManager::GetInstance()->ClearHistory();
    // This scene never got a custom plane, and the history was cleared just before, so a step
    // recorded by either move would show up in CanUndo().
    Invoke("MovePlaneAnteriorlyActionTriggered");
    Invoke("MovePlanePosteriorlySmallActionTriggered");
    EXPECT_FALSE(CanUndo());
}

TEST_F(MainWindowViewSlots, NaturalHeadButtonsTurnTheSceneByTheFocusedViewOneStepEach)
{
    InstallStudy();
    window.GetAction("One view")->trigger();
    Tovo::Components::GLWidget* view = one->GetView();
    Tovo::Components::GLWidget::CameraState camera = view->GetCameraState();
    // Starting again from the identity makes the two turns the complete rotation, whatever the
    // view had before. A tilted and turned camera keeps the expected scene turn from being
    // trivial.
    camera.rotation = Tovo::Math::Matrix();
    camera.rotation.RotateX(-70.0f);
    camera.rotation.RotateZ(25.0f);
    view->SetCameraState(camera);
    HistoryManager::GetInstance()->ClearHistory();
    auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::OrientationTabWidget*>());
    ASSERT_NE(tab, nullptr);
    auto* front = tab->findChild<QPushButton*>("naturalFront");
    auto* left = tab->findChild<QPushButton*>("naturalLeft");
    ASSERT_TRUE(front->isEnabled());

    // A copy, since the buttons change the scene's matrix. Matrices are compared through the image
    // of (1, 2, 3), whose three different coordinates let a turn about any of the main axes show.
    const Tovo::Math::Matrix before = Scene().GetParameters().sceneMatrix;
    front->click();
    const Tovo::Math::Matrix fromFront = Scene().GetParameters().sceneMatrix;
    EXPECT_FALSE(Tovo::Math::Point(1, 2, 3).Transform(fromFront).Distance(Tovo::Math::Point(1, 2, 3).Transform(before)) < 1e-3f);
    window.GetAction("Undo")->trigger();
    EXPECT_FALSE(CanUndo()) << "one step";
    EXPECT_LT(Tovo::Math::Point(1, 2, 3).Transform(Scene().GetParameters().sceneMatrix)
                  .Distance(Tovo::Math::Point(1, 2, 3).Transform(before)), 1e-4f);

    // "Left" differs from "Front" by a quarter turn about the scene's z only.
    left->click();
    // "Left" was clicked after the undo, so both results start from the same scene matrix.
    // Multiplying the inverse of the "Front" result with the "Left" result leaves only the
    // difference between the two buttons.
    Tovo::Math::Matrix inverse = fromFront;
    ASSERT_TRUE(inverse.Invert());
    Tovo::Math::Matrix turn = inverse;
    turn.Multiply(Scene().GetParameters().sceneMatrix);
    const Tovo::Math::Point x = Tovo::Math::Point(1, 0, 0).Transform(turn);
    const Tovo::Math::Point z = Tovo::Math::Point(0, 0, 1).Transform(turn);
    // A quarter turn about z takes (1, 0, 0) to (0, 1, 0) or (0, -1, 0) and leaves (0, 0, 1) where
    // it is. The absolute value accepts both directions of the turn.
    EXPECT_NEAR(x.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(x.y), 1.0f, 1e-4f);
    EXPECT_NEAR(z.z, 1.0f, 1e-4f);
}

TEST_F(MainWindowViewSlots, WithoutAStudyTheToolsAndSwitchesAreSafe)
{
    // Starting at methodOffset() leaves out the slots inherited from the Qt base classes; only
    // those the window declares itself are looked at.
    for (int i = window.metaObject()->methodOffset(); i < window.metaObject()->methodCount(); ++i) {
        const QMetaMethod method = window.metaObject()->method(i);
        // The name decides which slots are run. "RotateViewActionTriggered" passes by its ending,
        // "MovePlaneAnteriorlyActionTriggered" by the word "Plane", while
        // "RotateObjectActionTriggered" is passed over. Slots with parameters are skipped as there
        // is nothing to give them.
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.parameterCount() != 0)
            continue;
        // Only the commands of the view, camera, display and measurement tools.
        if (!name.endsWith("ViewActionTriggered") && !name.endsWith("ClickedSlot") && !name.contains("Jaw") &&
            !name.startsWith("Show") && !name.contains("Plane") && !name.startsWith("Swap"))
            continue;
        // The print commands open the print preview, a dialog of their own.
        if (name.startsWith("Print"))
            continue;
        SCOPED_TRACE(name.constData());
        method.invoke(&window, Qt::DirectConnection);
    }
    // Reaching this line is the main result: the chosen slots ran without a study to work on. The
    // check adds that none of them made one.
    EXPECT_EQ(window.GetStudy(), nullptr);
}

TEST_F(MainWindowViewSlots, DisplaySwitchesFollowTheActionAndUndo)
{
    InstallStudy();
    ASSERT_EQ(window.CurrentView(), dicom);
    // Each row pairs an action with the layout's getter as a member pointer, so one loop serves
    // the three switches.
    const struct {
        const char* key;
        bool (BaseViewWidget::*shown)(Tovo::Components::GLWidget*) const;
    } cases[] = {
        {"Show planes", &BaseViewWidget::ArePlanesShown},
        {"Show 3D objects", &BaseViewWidget::Are3DObjectsShown},
        {"Show volume", &BaseViewWidget::IsVolumeShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        HistoryManager::GetInstance()->ClearHistory();
        QAction* action = window.GetAction(c.key);
        ASSERT_TRUE(action->isEnabled());
        // The starting state is read and not assumed, so a row works whether its switch begins on
        // or off.
        const bool before = (dicom->*c.shown)(nullptr);
        ASSERT_EQ(action->isChecked(), before);
        // A checkable action flips its own check mark when triggered. The check mark after the
        // undo is therefore the stronger test: there the window has to set it from the layout.
        action->trigger();
        EXPECT_EQ((dicom->*c.shown)(nullptr), !before);
        EXPECT_EQ(action->isChecked(), !before);
        window.GetAction("Undo")->trigger();
        EXPECT_EQ((dicom->*c.shown)(nullptr), before);
        EXPECT_EQ(action->isChecked(), before);
    }
}

TEST_F(MainWindowViewSlots, InverseSectionShowsTheOtherSideAsOneUndoStep)
{
    InstallStudy();
    Tovo::Geometry::GeometryObject* jaw = Scene().AddGeometryObject(0x10000, L"Mandible");
    Tovo::Test::JawSlab slab;
    slab.height = [](float x, float y) { return 0.1f * x + 0.05f * y; };
    slab.columns = 8;
    slab.rows = 4;
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
    // Taken before the cut, as the measure for the whole mesh after the reset and after undoing
    // and redoing everything.
    const int wholeFaces = jaw->GetFaceCount();
    // The jaw was added to the scene directly, so the window has to be told before its action
    // states can be checked. The same goes for the plane further down.
    window.StudyChanged();
    EXPECT_FALSE(window.GetAction("Inverse section")->isEnabled()) << "nothing is cut yet";

    // Cut off the first column of the slab by the current plane: the shown part and its partner
    // differ in size.
    using Tovo::Math::GeometryObjectPoint;
    using Tovo::Measurements::CustomPlane;
    // The three points share x = 0.7 and differ in y and z, so they span a plane square to the x
    // axis: the edges from the first point are (0, 1, 0) and (0, 0, 1).
    auto* plane = new CustomPlane(&Scene(), L"Cut", GeometryObjectPoint({0.7f, 0, 0}, -1), CustomPlane::Custom);
    // AppendPoint wants a history set. This local one is never handed to the HistoryManager.
    Tovo::History::HistorySet scratch;
    plane->AppendPoint(GeometryObjectPoint({0.7f, 1, 0}, -1), &scratch);
    plane->AppendPoint(GeometryObjectPoint({0.7f, 0, 1}, -1), &scratch);
    Scene().GetCustomPlanes().push_back(plane);
    // Index of the plane just added; with one plane in the list this is 1 - 1 = 0. "Section by
    // current plane" cuts by the plane it names.
    Scene().GetParameters().currentPlaneIndex = static_cast<int>(Scene().GetCustomPlanes().size()) - 1;
    window.StudyChanged();
    window.GetAction("Section by current plane")->trigger();
    // The faces of the shown part and of its partner, and whether the section plane shows the
    // other side.
    using Side = std::tuple<int, int, bool>;
    // Reads the state afresh at each call. A missing partner counts as -1, which cannot be
    // mistaken for a part with no faces, and without a section plane the last value is false.
    const auto side = [this] {
        const Tovo::Geometry::GeometryObject* shown = Scene().GetObjects().front();
        const Tovo::Geometry::GeometryObject* other = shown->GetPartnerPart();
        const auto& planes = Scene().GetParameters().sectionPlanes;
        return Side(shown->GetFaceCount(), other ? other->GetFaceCount() : -1,
                    !planes.empty() && planes.back()->IsSideInterchanged());
    };
    const Side cutParts = side();
    // The inversion is recognised by the two face counts changing places, which only shows if they
    // differ. From (a, b, false) the expected swapped state is (b, a, true).
    ASSERT_NE(std::get<0>(cutParts), std::get<1>(cutParts));
    ASSERT_GT(std::get<1>(cutParts), 0);
    ASSERT_FALSE(std::get<2>(cutParts));
    const Side swapped(std::get<1>(cutParts), std::get<0>(cutParts), true);
    ASSERT_TRUE(window.GetAction("Inverse section")->isEnabled());
    ASSERT_TRUE(window.GetAction("Reset section")->isEnabled());

    window.GetAction("Inverse section")->trigger();
    EXPECT_EQ(side(), swapped);
    window.GetAction("Inverse section")->trigger();
    EXPECT_EQ(side(), cutParts) << "a second inversion shows the first side again";
    // Two inversions are two steps: the first undo returns to the swapped side, the second to the
    // original cut, and the redo leaves the swapped side shown. The reset below therefore starts
    // from the inverted state.
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(side(), swapped);
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(side(), cutParts);
    window.GetAction("Redo")->trigger();
    EXPECT_EQ(side(), swapped);

    // Putting the whole mesh back from the other side, then undoing everything, keeps every part
    // owned exactly once (the sanitizers watch the window's teardown).
    window.GetAction("Reset section")->trigger();
    // A single object means the partner part is not left in the scene as an object of its own.
    ASSERT_EQ(Scene().GetObjects().size(), 1u);
    EXPECT_EQ(Scene().GetObjects().front()->GetFaceCount(), wholeFaces);
    EXPECT_FALSE(window.GetAction("Inverse section")->isEnabled());
    // Both ends of the history hold the uncut mesh: before the section when everything is undone,
    // after the reset when everything is redone. So the same face count is expected twice.
    Tovo::Test::UndoAllSteps();
    EXPECT_EQ(Scene().GetObjects().front()->GetFaceCount(), wholeFaces);
    Tovo::Test::RedoAllSteps();
    EXPECT_EQ(Scene().GetObjects().front()->GetFaceCount(), wholeFaces);
}

TEST_F(MainWindowViewSlots, HideBasesFollowsTheActionAndUndo)
{
    InstallStudy();
    window.GetAction("One view")->trigger();
    // Removes the step of the layout switch, so that CanUndo() below speaks for "Hide bases"
    // alone.
    HistoryManager::GetInstance()->ClearHistory();
    QAction* action = window.GetAction("Hide bases");
    ASSERT_TRUE(action->isEnabled());
    ASSERT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(Scene().GetHideBases());
    EXPECT_TRUE(CanUndo());
    window.GetAction("Undo")->trigger();
    EXPECT_FALSE(Scene().GetHideBases());
    EXPECT_FALSE(action->isChecked());
    window.GetAction("Redo")->trigger();
    EXPECT_TRUE(Scene().GetHideBases());
    EXPECT_TRUE(action->isChecked());
    // A comparison study has no bases to hide.
    window.GetStudy()->SetComparison(true);
    // SetComparison changes the study directly, so the action's enabled state is checked only
    // after the window has been told.
    window.StudyChanged();
    EXPECT_FALSE(action->isEnabled());
}

// The jaw toggles change one jaw each and undo together; their check marks show what the focused
// view shows, after an undo and in a layout whose view shows both jaws too.
TEST_F(MainWindowViewSlots, JawTogglesChangeOneJawAndUndoTogether)
{
    InstallStudy();
    window.GetAction("One view")->trigger();
    HistoryManager::GetInstance()->ClearHistory();
    const auto expectChecks = [this](bool maxilla, bool mandible) {
        EXPECT_EQ(Checked("Show Maxilla"), maxilla);
        EXPECT_EQ(Checked("Show Mandible"), mandible);
    };
    window.GetAction("Show Maxilla")->trigger();
    EXPECT_FALSE(one->IsFocusedMaxillaVisible());
    EXPECT_TRUE(one->IsFocusedMandibleVisible()) << "the mandible flag is passed unchanged";
    expectChecks(false, true);
    window.GetAction("Show Mandible")->trigger();
    EXPECT_FALSE(one->IsFocusedMaxillaVisible());
    EXPECT_FALSE(one->IsFocusedMandibleVisible());
    expectChecks(false, false);
    // The views of this layout still show both jaws although both are hidden in the One view
    // layout. The check marks must therefore change with the layout in front, without any jaw
    // being toggled.
    window.GetAction("Four views")->trigger();
    expectChecks(true, true);
    // Three steps are taken back in reverse order: the layout switch, the mandible, the maxilla.
    // The history must then be empty.
    window.GetAction("Undo")->trigger();
    ASSERT_EQ(window.CurrentView(), one);
    expectChecks(false, false);
    window.GetAction("Undo")->trigger();
    EXPECT_FALSE(one->IsFocusedMaxillaVisible());
    EXPECT_TRUE(one->IsFocusedMandibleVisible());
    expectChecks(false, true);
    window.GetAction("Undo")->trigger();
    EXPECT_TRUE(one->IsFocusedMaxillaVisible());
    expectChecks(true, true);
    EXPECT_FALSE(CanUndo());
}

TEST_F(MainWindowViewSlots, PerspectiveAndStereoSwitchEveryLayoutInOneStep)
{
    InstallStudy();
    HistoryManager::GetInstance()->ClearHistory();
    // Only one of these layouts is in front, yet the switch must reach the other two as well, and
    // a single undo must bring all three back.
    const std::vector<BaseViewWidget*> layouts{one, dicom, four};
    window.GetAction("Perspective view")->trigger();
    for (BaseViewWidget* layout : layouts)
        EXPECT_FALSE(layout->IsPerspective());
    EXPECT_FALSE(Checked("Perspective view"));
    window.GetAction("Undo")->trigger();
    for (BaseViewWidget* layout : layouts)
        EXPECT_TRUE(layout->IsPerspective());
    EXPECT_FALSE(CanUndo());

    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    // Set before stereo is switched on, because the factors checked below follow from them: 204 /
    // 255 = 0.8 for red and 51 / 255 = 0.2 for cyan, which is read back as the green factor.
    settings.MaximumRedColorInStereoMode = 204;
    settings.MaximumCyanColorInStereoMode = 51;
    auto& gl = Tovo::OpenGL::GLExtensions::Instance();
    window.GetAction("Stereo view")->trigger();
    for (BaseViewWidget* layout : layouts)
        EXPECT_TRUE(layout->IsStereo());
    EXPECT_TRUE(Checked("Stereo view"));
    EXPECT_FLOAT_EQ(gl.GetRedFactor(), 0.8f);
    EXPECT_FLOAT_EQ(gl.GetGreenFactor(), 0.2f);
    window.GetAction("Stereo view")->trigger();
    EXPECT_FALSE(dicom->IsStereo());
    // Leaving stereo must put both factors back to 1, or the colours would stay dimmed in the
    // normal views.
    EXPECT_FLOAT_EQ(gl.GetRedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(gl.GetGreenFactor(), 1.0f);
}

// A layout shown for the first time after the study came and after a window-wide switch holds
// that study and that switch, and the switch's undo reaches it as well.
TEST_F(MainWindowViewSlots, LayoutsShownLaterFollowTheStudyAndTheSwitchesMadeBefore)
{
    InstallStudy();
    HistoryManager::GetInstance()->ClearHistory();
    window.GetAction("Occlusion view")->trigger();
    auto* occlusion = dynamic_cast<Tovo::Components::OcclusionViewWidget*>(window.CurrentView());
    ASSERT_NE(occlusion, nullptr);
    // One view that accepts view points is enough as a sign that the study reached this layout.
    bool picksViewPoints = false;
    for (Tovo::Components::GLWidget* view : occlusion->findChildren<Tovo::Components::GLWidget*>())
        picksViewPoints = picksViewPoints || occlusion->IsViewPointPickingView(view);
    EXPECT_TRUE(picksViewPoints) << "the occlusion layout has no study";

    window.GetAction("Perspective view")->trigger();
    window.GetAction("Two views")->trigger();
    auto* twoViews = dynamic_cast<Tovo::Components::DoubleViewWidget*>(window.CurrentView());
    ASSERT_NE(twoViews, nullptr);
    EXPECT_FALSE(twoViews->IsPerspective());
    // The first undo takes back the switch to "Two views", the second the perspective switch. The
    // Two views layout is hidden by then but still exists, and its perspective must return too.
    window.GetAction("Undo")->trigger();
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(window.CurrentView(), occlusion);
    EXPECT_TRUE(twoViews->IsPerspective());
    EXPECT_TRUE(occlusion->IsPerspective());
}

TEST_F(MainWindowViewSlots, VolumeQualitySwitchesFollowTheirActions)
{
    InstallStudy();
    for (const char* key : {"Show MPI", "Show good volume quality"}) {
        SCOPED_TRACE(key);
        // The flags are read through static functions of LayerContainer, so they belong to no
        // particular study or window.
        const auto flag = [key] {
            return qstrcmp(key, "Show MPI") == 0 ? Tovo::Layers::LayerContainer::IsMIPVolumeQuality()
                                                 : Tovo::Layers::LayerContainer::IsGoodVolumeQuality();
        };
        QAction* action = window.GetAction(key);
        // setChecked() does not emit triggered(), so the check mark is set first and the slot is
        // then called by name. Going through false before true gives a known start whatever the
        // action showed.
        action->setChecked(false);
        action->setChecked(true);
        Invoke(qstrcmp(key, "Show MPI") == 0 ? "ShowMIPVolumeQualityActionTriggered" : "ShowGoodVolumeQualityActionTriggered");
        EXPECT_TRUE(flag());
        // The second half also leaves the flag off, which matters because a static flag outlives
        // this test's window.
        action->setChecked(false);
        Invoke(qstrcmp(key, "Show MPI") == 0 ? "ShowMIPVolumeQualityActionTriggered" : "ShowGoodVolumeQualityActionTriggered");
        EXPECT_FALSE(flag());
    }
}

TEST_F(MainWindowViewSlots, VolumeMirrorsAreUndoSteps)
{
    InstallStudy(true);
    const std::vector<std::uint16_t> original{0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(Samples(), original);
    // With eight different samples the three mirrors cannot be confused. Right with left swaps
    // neighbours in a row (0, 1 becomes 1, 0), head with foot swaps the two layers (4 to 7 come
    // first), anterior with posterior swaps the rows within a layer (2, 3 come before 0, 1).
    const struct {
        const char* key;
        std::vector<std::uint16_t> mirrored;
    } cases[] = {
        {"Swap DICOMs right with left", {1, 0, 3, 2, 5, 4, 7, 6}},
        {"Swap DICOMs head with foot", {4, 5, 6, 7, 0, 1, 2, 3}},
        {"Swap DICOMs anterior with posterior", {2, 3, 0, 1, 6, 7, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        HistoryManager::GetInstance()->ClearHistory();
        window.GetAction(c.key)->trigger();
        EXPECT_EQ(Samples(), c.mirrored);
        window.GetAction("Undo")->trigger();
        EXPECT_EQ(Samples(), original);
        EXPECT_FALSE(CanUndo());
        window.GetAction("Redo")->trigger();
        EXPECT_EQ(Samples(), c.mirrored);
        // Takes the redone mirror back again, so that the next row starts from the original order.
        window.GetAction("Undo")->trigger();
    }
}

} // namespace
