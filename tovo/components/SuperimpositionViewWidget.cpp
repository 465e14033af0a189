/*
 * Runs a layout of three 3D views and a tool bar, in which matching points are picked in the upper
 * and lower view to superimpose parts of the scene. Picks arrive as signals of the views and go to
 * the study's active geometry, which keeps both point lists; UpdateActions reads their sizes back
 * to enable the tool bar. Some tool-bar ticks are state in their own right: they decide whether
 * the lower view shows objects and whether the two picking cameras move together. Study and scene
 * may be null, so the handlers look them up on each call.
 */
#include "tovo/components/SuperimpositionViewWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandSuperimpositionViewWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QSizePolicy>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace Tovo::Components {

namespace {

constexpr int SuperimpositionFrontFixedView = 0;
// Returned as the highest id where a view's range has no upper limit of its own.
constexpr unsigned SuperimpositionEveryId = 0xFFFFFFFEu;
// Jaw objects lie below, additional objects from this id on.
constexpr unsigned SuperimpositionFirstAdditionalId = 0x20000u;
// The objects of the first and of the second compared study.
constexpr unsigned SuperimpositionFirstComparedFirstId = 0x20001u;
// Each compared study has 512 ids: 0x20001 to 0x20200 here, and 0x20201 to 0x20400 for the second.
// The ranges adjoin without overlapping, so an object belongs to one picking view at most.
constexpr unsigned SuperimpositionFirstComparedLastId = 0x20200u;
constexpr unsigned SuperimpositionSecondComparedFirstId = 0x20201u;
constexpr unsigned SuperimpositionSecondComparedLastId = 0x20400u;

// The tool-bar actions in tool-bar order; a null text stands for a separator.
constexpr const char* SuperimpositionActionTexts[] = {QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget", "Superimpose"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget", "Clear points"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Clear last point on upper view"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Clear last point on lower view"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Superimpose each part separately"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Common transformation"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Show objects 3D"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Show volume left section"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Show volume front section"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::SuperimpositionViewWidget",
                                                         "Show volume right section")};

// The volume's render modes that draw one half of it.
constexpr int SuperimpositionLeftHalf = 1;
constexpr int SuperimpositionRightHalf = 2;
// The tool bar runs left, front, right, but the front half is 3 and the right half 2, so a mode
// cannot be worked out from a button's position.
constexpr int SuperimpositionFrontHalf = 3;

} // namespace

SuperimpositionViewWidget::SuperimpositionViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    // The entries follow the order of SuperimpositionActionTexts. Actions() must list the
    // resulting members in that order too, because GetAction and Retranslate pair text and action
    // by index.
    const ToolAction entries[] = {
        {SuperimpositionActionTexts[0], "toolbar/superimpose.png", false, &SuperimpositionViewWidget::SuperimposeActionTriggered},
        {SuperimpositionActionTexts[1], "toolbar/clearpoints.png", false, &SuperimpositionViewWidget::ClearPointsActionTriggered},
        {SuperimpositionActionTexts[2], "toolbar/clearlastup.png", false, &SuperimpositionViewWidget::ClearLastPointUpActionTriggered},
        {SuperimpositionActionTexts[3], "toolbar/clearlastdown.png", false,
         &SuperimpositionViewWidget::ClearLastPointDownActionTriggered},
        {SuperimpositionActionTexts[4], "toolbar/singlemode.png", true, &SuperimpositionViewWidget::SingleModeActionTriggered},
        {SuperimpositionActionTexts[5], "toolbar/commontransformation.png", true,
         &SuperimpositionViewWidget::SetCommonTransformationActionTriggered},
        {SuperimpositionActionTexts[6], "toolbar/model.png", true, &SuperimpositionViewWidget::ShowObjects3DActionTriggered},
        {SuperimpositionActionTexts[7], "toolbar/leftsection.png", true,
         &SuperimpositionViewWidget::ShowVolumeLeftSectionActionTriggered},
        {SuperimpositionActionTexts[8], "toolbar/frontsection.png", true,
         &SuperimpositionViewWidget::ShowVolumeFrontSectionActionTriggered},
        {SuperimpositionActionTexts[9], "toolbar/rightsection.png", true,
         &SuperimpositionViewWidget::ShowVolumeRightSectionActionTriggered},
    };
    superimposeAction = MakeAction(entries[0]);
    clearPointsAction = MakeAction(entries[1]);
    clearLastPointUpAction = MakeAction(entries[2]);
    clearLastPointDownAction = MakeAction(entries[3]);
    singleModeAction = MakeAction(entries[4]);
    commonTransformationAction = MakeAction(entries[5]);
    showObjects3DAction = MakeAction(entries[6]);
    showLeftSectionAction = MakeAction(entries[7]);
    showFrontSectionAction = MakeAction(entries[8]);
    showRightSectionAction = MakeAction(entries[9]);
    // Needs the finished actions, and has to come before the lower panel's layout below, which
    // takes the bar in.
    CreateToolBar();

    mainSplitter = new QSplitter(this);
    // Made without a parent; mainSplitter becomes its owner when it is added further down.
    leftSplitter = new QSplitter(Qt::Vertical);
    leftSplitter->setHandleWidth(1);

    resultView = new GLWidget(mainSplitter, this, SuperimpositionFrontFixedView, 0.8f, -1);
    resultView->setMinimumSize(200, 200);
    resultView->SetIconViewButtonsShown(true);
    upperView = new GLWidget(leftSplitter, this, SuperimpositionFrontFixedView, 0.75f, -1);
    upperView->setMinimumSize(200, 200);
    auto* lowerPanel = new QWidget;
    lowerView = new GLWidget(lowerPanel, this, SuperimpositionFrontFixedView, 0.75f, -1);
    lowerView->setMinimumSize(200, 200);
    auto* panelLayout = new QVBoxLayout(lowerPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(toolBar, 0, Qt::AlignTop);
    // The stretch of 1 against the tool bar's 0 gives the view all the spare height of the panel.
    panelLayout->addWidget(lowerView, 1);

    leftSplitter->addWidget(upperView);
    leftSplitter->addWidget(lowerPanel);
    mainSplitter->addWidget(leftSplitter);
    // resultView has been a child of this splitter since its creation. Adding it again after
    // leftSplitter moves it to the right-hand place.
    mainSplitter->addWidget(resultView);
    mainSplitter->setHandleWidth(1);
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(mainSplitter);
    setLayout(boxLayout);
    // The views' minimum sizes stay out of the window's stack of layouts, so that the dock tabs
    // beside it can still be widened.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    upperView->SetSuperimpositionModelView(true);
    upperView->SetCuttingPolylineShown(true);
    upperView->SetExtraPickHintsShown(true);
    lowerView->SetSuperimpositionVolumeView(true);
    upperView->SetLegendsShown(true);
    upperView->SetSuperimpositionPointsEditable(true);
    lowerView->SetSuperimpositionPointsEditable(true);
    resultView->SetUseSetUpTransform(true);

    // Object points can be picked in both picking views, volume points only in the lower one.
    // resultView gets neither connection, so it never adds a point to the superimposition lists
    // through these slots.
    for (GLWidget* view : {upperView, lowerView}) {
        connect(view, &GLWidget::GeometryObjectPointPicked, this,
                &SuperimpositionViewWidget::GeometryObjectPointPickedSlot);
        connect(view, &GLWidget::FinishGeometryObjectPointPicked, this,
                &SuperimpositionViewWidget::FinishGeometryObjectPointPickedSlot);
    }
    connect(upperView, &GLWidget::ViewPointPicked, this, &SuperimpositionViewWidget::ViewPointPickedSlot);
    connect(lowerView, &GLWidget::VolumePointPicked, this, &SuperimpositionViewWidget::VolumePointPickedSlot);
    connect(lowerView, &GLWidget::FinishVolumePointPicked, this,
            &SuperimpositionViewWidget::FinishVolumePointPickedSlot);
    for (GLWidget* view : {upperView, lowerView, resultView}) {
        connect(view, &GLWidget::AdditionalPointPicked, this, &BaseViewWidget::AdditionalPointPickedSlot);
        connect(view, &GLWidget::Point2DPicked, this, &BaseViewWidget::Point2DPickedSlot);
        connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    }

    SetFocusedGLWidget(resultView);
    for (GLWidget* view : {upperView, lowerView, resultView})
        Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
    // These two come last: Retranslate goes through all actions and views, and UpdateActions sets
    // the state of the actions.
    Retranslate();
    UpdateActions();
}

QAction* SuperimpositionViewWidget::MakeAction(const ToolAction& entry)
{
    const std::wstring icon = ApplicationSettings::Settings::Instance().GetLayoutPath(QString(entry.icon).toStdWString());
    auto* action = new QAction(MakeIcon(QString::fromStdWString(icon)), tr(entry.text), this);
    action->setCheckable(entry.checkable);
    // triggered is emitted when the user activates the action, not by setChecked. UpdateActions
    // can therefore set ticks without starting the handlers again.
    connect(action, &QAction::triggered, this, entry.slot);
    return action;
}

void SuperimpositionViewWidget::CreateToolBar()
{
    toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->addAction(superimposeAction);
    toolBar->addAction(clearPointsAction);
    toolBar->addAction(clearLastPointUpAction);
    toolBar->addAction(clearLastPointDownAction);
    toolBar->addSeparator();
    toolBar->addAction(singleModeAction);
    toolBar->addAction(commonTransformationAction);
    toolBar->addAction(showObjects3DAction);
    // The volume halves sit at the far end of the bar.
    auto* spacer = new QWidget(toolBar);
    // The empty widget expands and so pushes the actions added after it to the end of the bar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    toolBar->addAction(showLeftSectionAction);
    toolBar->addAction(showFrontSectionAction);
    toolBar->addAction(showRightSectionAction);
}

std::array<QAction*, 10> SuperimpositionViewWidget::Actions() const
{
    // Catches a text that was added or removed without its action. A changed order compiles all
    // the same, so it has to be kept by hand.
    static_assert(std::size(SuperimpositionActionTexts) == 10, "one text per tool-bar action");
    return {superimposeAction,     clearPointsAction,      clearLastPointUpAction,
            clearLastPointDownAction, singleModeAction,     commonTransformationAction,
            showObjects3DAction,   showLeftSectionAction, showFrontSectionAction,
            showRightSectionAction};
}

// Finds an action by its untranslated text, so the lookup works in whatever language the interface
// shows. An unknown text gives null; a null text is not allowed, because strcmp reads it.
QAction* SuperimpositionViewWidget::GetAction(const char* text) const
{
    const auto actions = Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        if (std::strcmp(text, SuperimpositionActionTexts[i]) == 0)
            return actions[i];
    }
    return nullptr;
}

// Fixes the numbering that SetView and SetViewJawsVisible take: 0 upper, 1 lower, 2 result.
// Another index gives null, and those callers then do nothing.
GLWidget* SuperimpositionViewWidget::GetView(int index) const
{
    switch (index) {
    case 0: return upperView;
    case 1: return lowerView;
    case 2: return resultView;
    default: return nullptr;
    }
}

bool SuperimpositionViewWidget::IsComparison() const
{
    return study && study->IsComparison();
}

// ---- Actions ----

bool SuperimpositionViewWidget::AreLowerViewObjectsShown() const
{
    return showObjects3DAction->isChecked();
}

void SuperimpositionViewWidget::SetLowerViewObjectsShown(bool shown)
{
    // setChecked does not emit triggered, so no history command is added here. Nothing is
    // repainted either; that is left to the caller.
    showObjects3DAction->setChecked(shown);
}

// Derives the state of the tool bar from the study, the scene and the point counts. It keeps
// nothing between calls, so it can run at any time, also without a study.
void SuperimpositionViewWidget::UpdateActions()
{
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    // The upper view's points are the scene's comparisonPoints, the lower view's its basePoints.
    // Without a scene both counts are 0, which by itself disables the clearing actions.
    const size_t upper = scene ? scene->GetParameters().comparisonPoints.size() : 0;
    const size_t lower = scene ? scene->GetParameters().basePoints.size() : 0;
    const bool comparison = scene && IsComparison();
    const int section = study ? study->GetLayerContainer().GetParameters().m_nVolumeRenderMode : 0;
    const std::pair<QAction*, int> halves[] = {{showLeftSectionAction, SuperimpositionLeftHalf},
                                               {showFrontSectionAction, SuperimpositionFrontHalf},
                                               {showRightSectionAction, SuperimpositionRightHalf}};
    for (const auto& [action, mode] : halves) {
        action->setEnabled(study && !comparison);
        // Qt flips a checkable action on the click, before the handler runs. Setting the tick from
        // the render mode brings it back in line with the volume, and since the three modes
        // differ, at most one half is ticked.
        action->setChecked(study && section == mode);
    }
    // Points are matched in pairs, and three pairs not on one line are the fewest that fix a
    // position in space. Counts of 3 and 3 enable the action; 4 and 3 disable it until the other
    // view has its fourth point.
    superimposeAction->setEnabled(scene && upper >= 3 && lower >= 3 && upper == lower);
    clearPointsAction->setEnabled(upper >= 1 || lower >= 1);
    clearLastPointUpAction->setEnabled(upper >= 1);
    clearLastPointDownAction->setEnabled(lower >= 1);
    // The mode can be switched only while both lists are empty, so points already picked cannot
    // end up under a different mode.
    singleModeAction->setEnabled(scene && !comparison && upper == 0 && lower == 0);
    singleModeAction->setChecked(scene && scene->GetParameters().superimposeSeparately);
    commonTransformationAction->setEnabled(study != nullptr);
    // Reads the tick of singleModeAction and therefore has to follow the line that sets it. The
    // null argument asks for the general object state, not for that of one view.
    showObjects3DAction->setEnabled(BaseViewWidget::Are3DObjectsShown(nullptr) && singleModeAction->isChecked());
}

// The scene is looked up at the click, since SetStudy can exchange the study while the tool bar
// stays. Without a scene the click has no effect. The three clearing handlers below work the same
// way.
void SuperimpositionViewWidget::SuperimposeActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->SuperimposeParts();
}

void SuperimpositionViewWidget::ClearPointsActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->ClearSuperimpositionPoints();
}

void SuperimpositionViewWidget::ClearLastPointUpActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->RemoveLastUpperPoint();
}

void SuperimpositionViewWidget::ClearLastPointDownActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr)
        scene->RemoveLastLowerPoint();
}

void SuperimpositionViewWidget::ViewPointPickedSlot(GLWidget* /*view*/, Tovo::Math::Point /*origin*/,
                                                    Tovo::Math::Vector /*direction*/)
{
}

// The click needs no work here: Qt has already flipped the tick, and CoupledPartner reads it at
// the next camera movement.
void SuperimpositionViewWidget::SetCommonTransformationActionTriggered()
{
}

void SuperimpositionViewWidget::SingleModeActionTriggered()
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // The action already carries its new tick when the handler runs, so isChecked gives the wanted
    // mode.
    scene->SetSuperimposeSeparately(singleModeAction->isChecked());
    // The id ranges of the picking views depend on this mode, so the views have to be drawn again.
    UpdateOutline();
}

void SuperimpositionViewWidget::ShowObjects3DActionTriggered()
{
    if (!study)
        return;
    // The command is given the tick from before the click. Switching on, for example, finds
    // isChecked() already true and passes false.
    Tovo::History::HistoryManager::GetInstance()->AddCommand(
        new (std::nothrow) Tovo::History::Components::HistoryCommandSuperimpositionViewWidget(
            nullptr, this, !showObjects3DAction->isChecked()));
    UpdateOutline();
}

void SuperimpositionViewWidget::ShowVolumeLeftSectionActionTriggered()
{
    ToggleVolumeSection(SuperimpositionLeftHalf);
}

void SuperimpositionViewWidget::ShowVolumeRightSectionActionTriggered()
{
    ToggleVolumeSection(SuperimpositionRightHalf);
}

void SuperimpositionViewWidget::ShowVolumeFrontSectionActionTriggered()
{
    ToggleVolumeSection(SuperimpositionFrontHalf);
}

// Shared by the three section actions. The mode goes through a history set, so the change enters
// the history as one step.
void SuperimpositionViewWidget::ToggleVolumeSection(int mode)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // Choosing the half that is already shown returns to mode 0. From mode 1, the left action
    // gives 0 and the front action gives 3.
    const int next = volume.GetParameters().m_nVolumeRenderMode == mode ? 0 : mode;
    auto set = std::make_unique<Tovo::History::HistorySet>();
    volume.SetVolumeRenderMode(next, set.get());
    // release gives up ownership to the history manager. Until then the unique_ptr would free the
    // set if the mode change threw.
    Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
    // The window refreshes its actions from here, this layout's among them.
    study->NotifyControls();
    // Updates the ticks directly as well, so that they do not depend on who listens to the call
    // above. Qt has already flipped the clicked action by itself.
    UpdateActions();
}

// ---- Picked points ----

void SuperimpositionViewWidget::GeometryObjectPointPickedSlot(GLWidget* view, Tovo::Math::GeometryObjectPoint point)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || (view != upperView && view != lowerView))
        return;
    // In a comparison both picking views show objects, so a pick in either is stored as an object
    // point. Otherwise this holds for the upper view alone, and a pick in the lower one goes on to
    // be turned into a volume point.
    if (IsComparison() || view == upperView) {
        scene->AddComparisonPoint(point);
        return;
    }
    // A point on an object under the volume stands for the volume point there.
    Tovo::Math::Point world = point.point;
    // The pick is dropped when GetPickedPoint returns false, so the lower list does not grow by a
    // point without a position.
    if (scene->GetPickedPoint(point, world))
        scene->AddComparisonVolumePoint(Tovo::Math::VolumePoint(world));
}

void SuperimpositionViewWidget::VolumePointPickedSlot(GLWidget* view, Tovo::Math::VolumePoint point)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    // A comparison works with object points only, so volume picks are ignored there.
    if (!scene || IsComparison())
        return;
    // The constructor connects lowerView alone to this slot; the other branch serves a different
    // sender.
    if (view == lowerView)
        scene->AddComparisonVolumePoint(point);
    else
        scene->AddVolumePoint(point);
}

void SuperimpositionViewWidget::FinishGeometryObjectPointPickedSlot(GLWidget* view)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || (view != upperView && view != lowerView))
        return;
    // Follows the same split as GeometryObjectPointPickedSlot: one check after picks stored as
    // object points, the in-order check after picks stored as volume points. A change to the
    // routing there has to be made here too.
    if (IsComparison() || view == upperView)
        scene->CheckSuperimpositionPoints();
    else
        scene->CheckSuperimpositionPointsInOrder();
}

void SuperimpositionViewWidget::FinishVolumePointPickedSlot(GLWidget* view)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    // Accepts the same case in which VolumePointPickedSlot adds a lower point: no comparison, and
    // the lower view as sender.
    if (scene && !IsComparison() && view == lowerView)
        scene->CheckSuperimpositionPointsInOrder();
}

void SuperimpositionViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
}

// ---- Coupled cameras of the two picking views ----

GLWidget* SuperimpositionViewWidget::CoupledPartner(const GLWidget* source) const
{
    // A null result means that the source moves alone, either because the coupling is off or
    // because the source is not a picking view. The OnGL handlers below all rely on this one
    // decision, so resultView never moves another camera.
    if (!commonTransformationAction->isChecked())
        return nullptr;
    if (source == upperView)
        return lowerView;
    if (source == lowerView)
        return upperView;
    return nullptr;
}

void SuperimpositionViewWidget::OnGLZoomed(const float* delta, GLWidget* source)
{
    if (GLWidget* partner = CoupledPartner(source)) {
        // The partner receives the step and not the source's resulting camera, so cameras that
        // differed before the coupling are not forced to match. Panning and rotating work
        // likewise.
        partner->ZoomBy(delta);
        partner->update();
    }
}

void SuperimpositionViewWidget::OnGLPanned(const Tovo::Math::Point* delta, GLWidget* source)
{
    GLWidget* partner = CoupledPartner(source);
    if (!partner || !delta)
        return;
    // PanBy takes a vector where the view reports a point, so the three components are copied
    // over.
    const Tovo::Math::Vector step(delta->x, delta->y, delta->z);
    partner->PanBy(&step);
    partner->update();
}

void SuperimpositionViewWidget::OnGLRotated(const Tovo::Math::Matrix* rotationStep, GLWidget* source)
{
    GLWidget* partner = CoupledPartner(source);
    if (!partner || !rotationStep)
        return;
    partner->ApplyViewDelta(*rotationStep);
    partner->update();
}

void SuperimpositionViewWidget::OnGLViewSet(int fixedView, GLWidget* source)
{
    if (GLWidget* partner = CoupledPartner(source))
        partner->SetViewDirection(fixedView, true);
}

void SuperimpositionViewWidget::OnGLViewRecorded(Tovo::History::HistorySet* set, GLWidget* source)
{
    // The partner's camera goes into the set received for the source, so that one undo step covers
    // both views.
    if (GLWidget* partner = CoupledPartner(source))
        partner->RecordCameraInto(set);
}

void SuperimpositionViewWidget::OnGLViewRecordedWithId(Tovo::History::HistorySet* set, GLWidget* source)
{
    if (GLWidget* partner = CoupledPartner(source))
        partner->RecordCameraWithId(set);
}

bool SuperimpositionViewWidget::IsGLViewUndoCurrent(GLWidget* source) const
{
    const GLWidget* partner = CoupledPartner(source);
    // Without a partner there is nothing to object to, so the answer is true and the source's own
    // state decides.
    return !partner || partner->IsLastViewCommandCurrent();
}

// ---- Study, refreshing and what the views draw ----

bool SuperimpositionViewWidget::CanPickPoint() const
{
    return FocusedGLWidgetCanPickPoint();
}

void SuperimpositionViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    // The two sizes act as weights, and QSplitter shares out what halving leaves over: a width of
    // 1001 gives 500 and 500 plus one pixel to distribute.
    mainSplitter->setSizes({width() / 2, width() / 2});
    leftSplitter->setSizes({height() / 2, height() / 2});
    for (GLWidget* view : {upperView, lowerView, resultView})
        view->SetStudy(shown, -1);
    // Runs after the study has been handed over, because the buttons depend on its scene, its
    // point counts and its render mode.
    UpdateActions();
}

void SuperimpositionViewWidget::SetActive(bool active)
{
    for (GLWidget* view : {upperView, lowerView, resultView})
        view->SetActive(active);
}

void SuperimpositionViewWidget::Repaint(std::initializer_list<GLWidget*> views)
{
    for (GLWidget* view : views)
        view->update();
    // The scene takes its view flags from the focused view, even when that view is not in the
    // list. Without a focused view they stay as they are.
    if (GLWidget* focused = GetFocusedGLWidget())
        focused->ApplySceneViewFlags();
}

void SuperimpositionViewWidget::RepaintGLViews()
{
    for (GLWidget* view : {upperView, resultView})
        view->update();
    // Outside a comparison the lower view is left out here; UpdateViews and UpdateOutline repaint
    // it in that case. The scene flags are not applied on this path.
    if (IsComparison())
        lowerView->update();
}

void SuperimpositionViewWidget::UpdateViews()
{
    // The upper view can be skipped, since IsVolumeShown denies it the volume in every case.
    Repaint({lowerView, resultView});
}

void SuperimpositionViewWidget::UpdateOutline()
{
    Repaint({upperView, lowerView, resultView});
}

void SuperimpositionViewWidget::Retranslate()
{
    const auto actions = Actions();
    // The table holds the untranslated texts, so tr can be applied again after each change of
    // language. The index pairs each text with its action, as in GetAction.
    for (size_t i = 0; i < actions.size(); ++i)
        actions[i]->setText(tr(SuperimpositionActionTexts[i]));
    for (GLWidget* view : {lowerView, upperView, resultView})
        view->Retranslate();
}

bool SuperimpositionViewWidget::IsVolumeShown(GLWidget* asking) const
{
    // The upper view is for picking on objects and never shows the volume. Any other asker, null
    // included, gets the shared state.
    return asking != upperView && state.showVolume;
}

bool SuperimpositionViewWidget::Are3DObjectsShown(GLWidget* asking) const
{
    // The upper view shows objects regardless of the shared state. The lower one needs both the
    // shared state and the tick of its tool-bar action.
    if (asking == upperView)
        return true;
    if (asking == lowerView)
        return BaseViewWidget::Are3DObjectsShown(asking) && showObjects3DAction->isChecked();
    return BaseViewWidget::Are3DObjectsShown(asking);
}

bool SuperimpositionViewWidget::IsSeparateModeWithObjects() const
{
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    return scene && scene->GetParameters().superimposeSeparately && showObjects3DAction->isChecked();
}

// Together with GetHighestObjectId this splits the objects between the picking views. In the plain
// mode the upper view gets 0 to 0x20000 and the lower one 0x20000 to 0xFFFFFFFE; in a comparison
// each gets the range of its own study. Any other asker gets the full range.
unsigned SuperimpositionViewWidget::GetLowestObjectId(GLWidget* asking) const
{
    if (!study || (asking != upperView && asking != lowerView))
        return 0;
    if (IsComparison())
        return asking == upperView ? SuperimpositionFirstComparedFirstId : SuperimpositionSecondComparedFirstId;
    // With separate parts and objects shown, the lower view starts at 0 and so takes in the jaws
    // as well as the additional objects.
    if (IsSeparateModeWithObjects())
        return 0;
    return asking == lowerView ? SuperimpositionFirstAdditionalId : 0;
}

unsigned SuperimpositionViewWidget::GetHighestObjectId(GLWidget* asking) const
{
    // This test has to stay the same as in GetLowestObjectId, otherwise the two ends of a range
    // would come from different cases.
    if (!study || (asking != upperView && asking != lowerView))
        return SuperimpositionEveryId;
    if (IsComparison())
        return asking == upperView ? SuperimpositionFirstComparedLastId : SuperimpositionSecondComparedLastId;
    if (asking == lowerView)
        return SuperimpositionEveryId;
    // Calls the base version on purpose: this class's own Are3DObjectsShown is true for upperView
    // in every case and would make the condition pointless.
    if (IsSeparateModeWithObjects() && BaseViewWidget::Are3DObjectsShown(upperView))
        return SuperimpositionEveryId;
    return SuperimpositionFirstAdditionalId;
}

int SuperimpositionViewWidget::GetScreenShotWidth() const
{
    // The upper view stands for the whole left column, which shares one width. The splitter handle
    // between the columns is not counted.
    return resultView->width() + upperView->width();
}

int SuperimpositionViewWidget::GetScreenShotHeight() const
{
    return resultView->height();
}

QImage* SuperimpositionViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    const auto rect = [&](unsigned x, unsigned y, const GLWidget* view) {
        return LayoutPicture::ViewRect(x, y, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    const QRect upperRect = rect(0, 0, upperView);
    // The offsets come from the rectangles already computed in picture pixels: the lower view
    // starts where the upper one ends, the result view to the right of it. The tool bar is not a
    // view and gets no rectangle.
    const QRect lowerRect = rect(0, static_cast<unsigned>(upperRect.height()), lowerView);
    const QRect resultRect = rect(static_cast<unsigned>(upperRect.width()), 0, resultView);

    std::unique_ptr<QImage> picture(LayoutPicture::Create("SuperimpositionViewWidget", width, height));
    if (!picture)
        return nullptr;
    {
        // The inner block ends the painter's life before Finish receives the image. On the early
        // return the unique_ptr frees the picture.
        QPainter painter(picture.get());
        if (!painter.isActive()) {
            Utils::WriteLog("SuperimpositionViewWidget::ScreenShot Memory error (2)");
            return nullptr;
        }
        LayoutPicture::DrawTiledWithoutTexts(painter, upperView, upperRect);
        LayoutPicture::DrawTiledWithoutTexts(painter, lowerView, lowerRect);
        LayoutPicture::DrawTiledWithoutTexts(painter, resultView, resultRect);
    }
    return LayoutPicture::Finish(picture.release());
}

void SuperimpositionViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                        int viewIndex, Tovo::History::HistorySet* set)
{
    // An index outside 0 to 2 gives null and leaves all cameras as they are.
    if (GLWidget* view = GetView(viewIndex))
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void SuperimpositionViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    // Each view gets the same set, so resetting the three cameras can be recorded as one step.
    for (GLWidget* view : {upperView, lowerView, resultView})
        view->ResetView(set);
}

void SuperimpositionViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex,
                                                   Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetJawsVisible(maxilla, mandible, set);
}

} // namespace Tovo::Components
