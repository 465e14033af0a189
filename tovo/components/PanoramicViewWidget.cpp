/*
 * Arranges four views of one study in nested splitters, the axial slice and the cross-sections
 * above, the panoramic image and the 3D view below, and keeps them in step. Choices made in one
 * view arrive as signals; the slots here change the volume's parameters and refit or notify the
 * views. The two scroll bars mirror those parameters, and a flag keeps their refresh from being
 * taken for user input. Runs of scrolling or resizing become one undo step by remembering the id
 * of the command that opened the run, as long as it is still on top of the history.
 */
#include "tovo/components/PanoramicViewWidget.h"

#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandSplitterSizes.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Tovo::Components {

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;

PanoramicViewWidget::PanoramicViewWidget(QWidget* parent) : BaseViewWidget(parent)
{
    panoramicView = new PanoramicWidget(this);
    slicesView = new PanoramicSlicesWidget(this);
    // The axial slice as the DICOM layout shows it: the patient's right on the screen's left,
    // the front up.
    axialView = new DICOMWidget(Vector(-1, 0, 0), Vector(0, 1, 0), -1.0f, this);
    // The slice is there for the curve: no cross lines of slices this layout does not show, with
    // the curve edited or not, and no arrangement buttons, which this layout does not offer.
    axialView->SetOverlayEnabled(false);
    axialView->SetCurveButtonShown(true);
    axialView->SetLayoutIconsShown(false, false);
    axialView->SetInPanoramicLayout(true);

    // The splitters and the panel are made without a parent; adding them to a splitter, and at the
    // end to the layout, gives them one, which then owns them.
    topSplitter = new QSplitter(Qt::Horizontal);
    topSplitter->setHandleWidth(1);
    topSplitter->addWidget(axialView);
    // The cross-sections and their two bars share one pane, so that moving the splitter resizes
    // them together: the slices bar stands to the right and the rotation bar lies below.
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    slicesScrollBar = new QScrollBar(Qt::Vertical);
    // Stays disabled until SetStudy is given a study.
    slicesScrollBar->setEnabled(false);
    rotationScrollBar = new QScrollBar(Qt::Horizontal);
    grid->addWidget(slicesView, 0, 0);
    grid->addWidget(slicesScrollBar, 0, 1);
    grid->addWidget(rotationScrollBar, 1, 0);
    topSplitter->addWidget(panel);

    glView = new GLWidget(this, this, 0, 0.7f, -1);
    glView->setMinimumSize(200, 200);
    glView->SetCuttingPolylineShown(true);
    // The model points picked for the orientation are drawn where they are picked.
    glView->SetOrientationPointsShown(true);
    glView->SetExtraPickHintsShown(true);
    glView->SetLegendsShown(true);
    // The 3D view outlines the current cross-section of the panoramic curve.
    glView->SetPanoramicSection(true);
    connect(glView, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    ConnectPickSignals(glView);
    connect(glView, &GLWidget::DoubleClick, this, &PanoramicViewWidget::ViewDoubleClickSlot);
    SetFocusedGLWidget(glView);
    Tovo::OpenGL::GLExtensions::Instance().AddWidget(glView);

    bottomSplitter = new QSplitter(Qt::Horizontal);
    bottomSplitter->setHandleWidth(1);
    bottomSplitter->addWidget(panoramicView);
    bottomSplitter->addWidget(glView);
    mainSplitter = new QSplitter(Qt::Vertical);
    mainSplitter->addWidget(topSplitter);
    mainSplitter->addWidget(bottomSplitter);
    mainSplitter->setHandleWidth(1);
    boxLayout = new QHBoxLayout;
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(mainSplitter);
    setLayout(boxLayout);

    for (ImageWidget* view : std::initializer_list<ImageWidget*>{panoramicView, axialView, slicesView})
        connect(view, &ImageWidget::FocusIn, this, &BaseViewWidget::FocusInImageWidgetSlot);
    connect(axialView, &DICOMWidget::ImplantSelected, this, &PanoramicViewWidget::ImplantSelectedSlot);
    connect(panoramicView, &PanoramicWidget::ImplantSelected, this, &PanoramicViewWidget::ImplantSelectedSlot);
    connect(glView, &GLWidget::ImplantSelected, this, &PanoramicViewWidget::ImplantSelectedSlot);
    connect(axialView, &DICOMWidget::ToothPositionSelected, this, &PanoramicViewWidget::ToothPositionSelectedSlot);
    connect(axialView, &DICOMWidget::PanoramicCurveTypeChanged, panoramicView, &PanoramicWidget::CenterVerticalOffset);
    connect(slicesView, &PanoramicSlicesWidget::ImplantPositioningMaxilla, this,
            &PanoramicViewWidget::ImplantPositioningMaxillaTriggered);
    connect(slicesView, &PanoramicSlicesWidget::ImplantPositioningMandible, this,
            &PanoramicViewWidget::ImplantPositioningMandibleTriggered);
    connect(slicesScrollBar, &QScrollBar::valueChanged, this, &PanoramicViewWidget::SlicesScrollBarValueChangedSlot);
    connect(rotationScrollBar, &QScrollBar::valueChanged, this,
            &PanoramicViewWidget::SlicesRotationScrollBarValueChangedSlot);
    for (QSplitter* splitter : {mainSplitter, topSplitter})
        connect(splitter, &QSplitter::splitterMoved, this, &PanoramicViewWidget::SplitterMovedSlot);
    SetFocusedImageWidget(panoramicView);
}

// ---- Scroll bars, splitters and fitting ----

void PanoramicViewWidget::UpdateScrollbars()
{
    // Setting a range or value makes the bars emit valueChanged at once. The slots return while
    // this flag is set; without it a refresh would be written back to the volume and could add
    // undo steps.
    updatingScrollBars = true;
    if (study) {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        if (p.m_nSlicesMode == 0) {
            std::vector<Tovo::Layers::SectionPlacement> positions;
            const float offsets[2] = {0.0f, 0.0f};
            // No buffer is passed, since just the number of positions is wanted, to set the bar's
            // range.
            volume.CreatePanoramicSlices(nullptr, 1.0f, offsets, positions, 0, true);
            slicesScrollBar->setRange(0, static_cast<int>(positions.size()));
            slicesScrollBar->setValue(p.m_nCurrentSlice);
        } else if (const Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
                   scene && scene->GetCurrentImplant()) {
            // In implant positioning the bar runs from the top of the sleeve to the implant's apex,
            // in tenths of a millimetre.
            const Tovo::Implants::Implant* implant = scene->GetCurrentImplant();
            // With a sleeve height of 4 mm and an implant height of 11.5 mm the bar runs from -40
            // to 115, and 0 lies between the two parts.
            slicesScrollBar->setRange(static_cast<int>(implant->GetInsertOrSleeveHeight() * -10.0),
                                      static_cast<int>(implant->GetImplantHeight(true) * 10.0));
            slicesScrollBar->setValue(p.m_nImplantSlicePosition);
        }
        // One step of the bar is 5 degrees, so 36 steps cover 0 to 180.
        rotationScrollBar->setRange(0, 36);
        // The bar cannot show more than 180, so a larger turn is brought down to it first, and the
        // value is read afresh afterwards.
        if (p.m_nSlicesRotation > 180)
            volume.SetSlicesRotation(180, false);
        // Whole division: 90 degrees gives 18, and 47 gives 9, which stands for 45. The volume
        // keeps its 47, because the flag stops the bar from writing back.
        rotationScrollBar->setValue(volume.GetParameters().m_nSlicesRotation / 5);
    }
    updatingScrollBars = false;
}

// What the bar moves depends on the mode: the current section in normal mode, the place along the
// implant otherwise. In the second case the first change records an undo step and its id is kept;
// while that step is on top, later changes are made without recording. A drag from 10 to 60 is so
// undone in one go, and any other action in between starts a new step.
void PanoramicViewWidget::SlicesScrollBarValueChangedSlot(int value)
{
    if (updatingScrollBars || !study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (volume.GetParameters().m_nSlicesMode == 0) {
        slicesView->SetCurrentSlice(value);
    } else if (slicesHistoryId != 0 && HistoryManager::GetInstance()->TopSetHasCommandId(slicesHistoryId)) {
        volume.SetImplantSlicePosition(value, false);
    } else if (const std::uint32_t id = volume.SetImplantSlicePosition(value, true)) {
        slicesHistoryId = id;
    }
}

// Merges a run of changes in the same way as the slices bar. The value goes back to degrees here,
// so 18 sets 90; the factor must match the division in UpdateScrollbars.
void PanoramicViewWidget::SlicesRotationScrollBarValueChangedSlot(int value)
{
    if (updatingScrollBars || !study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (rotationHistoryId != 0 && HistoryManager::GetInstance()->TopSetHasCommandId(rotationHistoryId))
        volume.SetSlicesRotation(value * 5, false);
    else
        rotationHistoryId = volume.SetSlicesRotation(value * 5, true);
}

void PanoramicViewWidget::SplitterMovedSlot(int, int)
{
    FitChildViews();
}

void PanoramicViewWidget::resizeEvent(QResizeEvent* event)
{
    FitChildViews();
    QWidget::resizeEvent(event);
}

// Refits the three slice views after a change of size. While the last fit is still the top undo
// step no new set is made and the views get null, so they are fitted without recording and the
// first step keeps the state from before the whole run.
void PanoramicViewWidget::FitChildViews()
{
    if (!study)
        return;
    HistoryManager* history = HistoryManager::GetInstance();
    std::unique_ptr<HistorySet> set;
    // Only the user's resizes of the shown layout are undo steps: a hidden layout (or one being
    // shown) that gets its size late is fitted without one.
    if (isVisible() && (fitHistoryId == 0 || !history->TopSetHasCommandId(fitHistoryId)))
        set = std::make_unique<HistorySet>();
    slicesView->ResetView(set.get());
    axialView->FitToWindow(set.get());
    panoramicView->FitToWindow(set.get());
    // An empty set is dropped. The id is read before the push, since the set is given away there.
    if (set && set->GetCommandCount() > 0) {
        fitHistoryId = set->GetFirstCommandId();
        history->PushSet(set.release());
        UpdateScrollbars();
    }
}

void PanoramicViewWidget::SetSliceAxes(const Vector& horizontal, const Vector& vertical, HistorySet* set)
{
    axialView->SetAxes(horizontal, vertical, set);
}

// ---- Questions ----

bool PanoramicViewWidget::CanRotateObject() const
{
    // The panoramic image and the cross-sections give no object rotation; translation of the
    // object and of the pivot follow the same rule below.
    return GetFocusedGLWidget() || GetFocusedImageWidget() == axialView;
}

bool PanoramicViewWidget::CanTranslateObject() const
{
    return CanRotateObject();
}

bool PanoramicViewWidget::CanTranslatePivot() const
{
    return CanRotateObject();
}

bool PanoramicViewWidget::CanPickPoint() const
{
    // The 3D view is asked first and decides by its own rule; the slice views count only when it
    // does not have the focus.
    if (GetFocusedGLWidget() == glView)
        return FocusedGLWidgetCanPickPoint();
    const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!study)
        return false;
    // The axial view always picks (its curve points); the panoramic image takes the points of a
    // drawn nerve, the cross-sections measurement points.
    if (GetFocusedImageWidget() == axialView)
        return true;
    if (GetFocusedImageWidget() == panoramicView)
        return scene && scene->IsNewGeometryObjectBeingDrawn();
    if (GetFocusedImageWidget() == slicesView)
        return scene && scene->IsMeasurementPickMode();
    return false;
}

void PanoramicViewWidget::SetSliceViewMode(int mode)
{
    slicesView->SetOperationMode(mode, true);
    panoramicView->SetOperationMode(mode, true);
    axialView->SetOperationMode(mode, true);
}

bool PanoramicViewWidget::IsViewPointPickingView(GLWidget* asking) const
{
    // The question is passed on with the asking view, as ownership of the view point is settled in
    // the base class.
    return IsViewPointOwner(asking);
}

// ---- Study and refreshing ----

void PanoramicViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    slicesScrollBar->setEnabled(shown != nullptr);
    // The splitters are sized before the zooms are reset below, as a fit depends on the size of
    // the views. A width of 1000 gives 400 for the axial slice and 600 for the cross-sections.
    topSplitter->setSizes({2 * width() / 5, 3 * width() / 5});
    mainSplitter->setSizes({height() / 2, height() / 2});
    // Held back until the end of the method, so that the axial view is not painted with the new
    // study and the old zoom.
    axialView->SuspendPainting();
    axialView->SetStudy(shown);
    panoramicView->SetStudy(shown);
    slicesView->SetStudy(shown);
    glView->SetStudy(shown, -1);
    {
        // Showing a new study is not undoable.
        Tovo::History::CommandsSet set(true);
        axialView->ResetZoom(&set);
        panoramicView->ResetZoom(&set);
        slicesView->ResetZoom(&set);
        HistoryManager::GetInstance()->DiscardCurrentSet();
    }
    // The remembered step belongs to the time before this study was shown, so the user's next
    // resize has to open its own.
    fitHistoryId = 0;
    UpdateScrollbars();
    UpdateSlices();
    axialView->ResumePainting();
}

void PanoramicViewWidget::SetActive(bool active)
{
    glView->SetActive(active);
}

void PanoramicViewWidget::RepaintGLViews()
{
    glView->update();
}

void PanoramicViewWidget::UpdateViews()
{
    glView->update();
}

void PanoramicViewWidget::UpdateSlicesIfStudy()
{
    // Without a study there is nothing to render, so a plain repaint is enough to clear the views.
    for (ImageWidget* view : std::initializer_list<ImageWidget*>{panoramicView, axialView, slicesView}) {
        if (study)
            view->UpdateAndRepaint();
        else
            view->update();
    }
}

void PanoramicViewWidget::UpdateSlices()
{
    UpdateSlicesIfStudy();
    UpdateScrollbars();
    // The 3D view depends on the slices only through the planes it draws, so it is spared the
    // redraw when they are hidden.
    if (state.showPlanes)
        glView->update();
}

void PanoramicViewWidget::UpdateOutline()
{
    // UpdateSlices redraws the 3D view when the planes are shown; this covers the other case, so
    // one redraw is asked for either way.
    if (!state.showPlanes)
        glView->update();
    UpdateSlices();
}

void PanoramicViewWidget::Retranslate()
{
    glView->Retranslate();
}

void PanoramicViewWidget::SetView(const Point& pan, const Vector& angles, float zoom, int, HistorySet* set)
{
    // The view is changed only while it has the focus; otherwise the call does nothing and records
    // nothing.
    if (GetFocusedGLWidget() == glView)
        glView->SetViewState(pan, angles.x, angles.y, angles.z, zoom, set);
}

void PanoramicViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int, HistorySet* set)
{
    if (GetFocusedGLWidget() == glView)
        glView->SetJawsVisible(maxilla, mandible, set);
}

void PanoramicViewWidget::ResetView(HistorySet* set)
{
    // The splitters are part of what the set takes back: a report that rearranges the layout
    // for its pictures leaves every view at the size it had.
    if (set) {
        // Recorded before the sizes change below, so that the commands can take the old ones.
        for (QSplitter* splitter : {mainSplitter, topSplitter, bottomSplitter})
            set->AddCommand(new Tovo::History::Components::HistoryCommandSplitterSizes(set, splitter));
    }
    mainSplitter->setSizes({height() / 2, height() / 2});
    // A width of 1200 gives 400 and 800 above and 800 and 400 below, so the cross-sections and the
    // panoramic image get the larger parts. The views are reset after this, when the new sizes are
    // in place.
    topSplitter->setSizes({width() / 3, 2 * width() / 3});
    bottomSplitter->setSizes({2 * width() / 3, width() / 3});
    glView->ResetView(set);
    axialView->ResetZoom(set);
    panoramicView->ResetZoom(set);
    slicesView->ResetZoom(set);
}

// ---- Implants, tooth positions and the panoramic curve ----

void PanoramicViewWidget::CenterOnImplant(int index)
{
    // An index out of range is ignored. The tooth on the curve is left unselected, and since the
    // implant counts as not moved, the last argument of the axial view's CenterOnImplant becomes
    // true.
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || index < 0 || index >= static_cast<int>(scene->GetImplants().size()))
        return;
    ImplantSelectedSlot(scene->GetImplants()[static_cast<std::size_t>(index)], false, false);
}

void PanoramicViewWidget::ImplantPositioningMaxillaTriggered()
{
    PositionImplants(1);
}

void PanoramicViewWidget::ImplantPositioningMandibleTriggered()
{
    PositionImplants(2);
}

// Mode 1 is the upper jaw and 2 the lower. The slices view records into the running undo step, so
// it has to be called while scope is open; the hidden volume, the sections and the 3D view are
// then undone together. ImplantSelectedSlot calls this from inside a scope of its own.
void PanoramicViewWidget::PositionImplants(int mode)
{
    if (!study)
        return;
    {
        Tovo::History::CommandsSet scope(true);
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        if (volume.GetParameters().m_nSlicesRotation > 180)
            volume.SetSlicesRotation(180, false);
        ApplyShowVolume(false, &scope);
        if (mode == 1)
            slicesView->PositionImplantsMaxilla();
        else
            slicesView->PositionImplantsMandible();
        // Upper implants are seen from below, lower ones from above.
        glView->SetFixedViewInSet(mode == 1 ? 5 : 4, &scope);
        // Sent after all changes and inside the scope, so that listeners meet the finished
        // arrangement.
        scope.NotifyVolumeAndSceneChanged();
        scope.NotifyStudyChanged();
    }
    // The slices bar now runs along the implant.
    UpdateScrollbars();
}

// Turns the whole layout to one implant: sections through it, the implant made current, the axial
// view centred on it and the current section set to its tooth. All of it runs in one scope, and
// the bars are refreshed once that has closed.
void PanoramicViewWidget::ImplantSelectedSlot(Tovo::Implants::Implant* implant, bool selectToothOnCurve, bool moved)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !implant)
        return;
    const std::vector<Tovo::Implants::Implant*>& implants = scene->GetImplants();
    // The pointer came with a signal, so it is looked up among the scene's implants before
    // anything is read through it; the search compares addresses and touches no implant.
    if (std::find(implants.begin(), implants.end(), implant) == implants.end())
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const int tooth = implant->GetImplantParameters().toothNumber;
    {
        Tovo::History::CommandsSet scope(true);
        // Set before the positioning, which refits the zoom to the section size.
        volume.SetPanoramicSliceSize(45.0f, &scope);
        // Curve index 1 is the lower jaw and gives mode 2; any other index is handled as the upper
        // one.
        PositionImplants(volume.GetParameters().m_Curves.GetActiveIndex() == 1 ? 2 : 1);
        if (scene->GetCurrentImplant() != implant)
            scene->SetActiveImplantObject(implant, &scope);
        if (selectToothOnCurve)
            volume.SelectPanoramicToothMarks(tooth, false, &scope);
        axialView->CenterOnImplant(implant, !moved);
        const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        // A negative tooth number leaves the current section alone, and the test of the step
        // guards the division below.
        if (tooth >= 0 && p.m_fSliceStep > 0.0f) {
            const Tovo::Layers::ToothMark mark = p.m_Curves.FindToothMark(tooth);
            // The lookup can hand back a mark with another key, so the key is compared before its
            // position is used. Position over step gives the section index, cut to a whole number:
            // 52.3 at a step of 0.5 gives 104.
            if (mark.m_nKey == tooth)
                volume.SetCurrentPanoramicSlice(static_cast<int>(mark.m_fPosition / p.m_fSliceStep), true);
            slicesView->ResetZoom(&scope);
        }
        scope.NotifyVolumeAndSceneChanged();
    }
    UpdateScrollbars();
}

void PanoramicViewWidget::ToothPositionSelectedSlot(int toothNumber)
{
    if (!study)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    const Tovo::Layers::ToothMark mark = p.m_Curves.FindToothMark(toothNumber);
    // The main section stands upright, turned about the vertical by the angle between the jaw's
    // front-back axis and the curve's normal at the mark, towards the side the normal leans to.
    // The turn starts from the unturned section, so that it does not add to an earlier one.
    const int curve = p.m_Curves.GetActiveIndex();
    const Vector lateral = p.m_Curves.m_AxisU[curve], frontBack = p.m_Curves.m_AxisV[curve];
    // The cosine of the angle between the two directions if both have length 1. For a normal
    // turned by 30 degrees it is 0.866, which acos turns back into 30.
    const float d = frontBack.Dot(mark.m_Normal);
    // Rounding can push the product slightly past 1 or -1, where acos gives no number, so those
    // cases are set to 0 and 180 degrees directly.
    const double angle = d > 1.0f ? 0.0 : d < -1.0f ? M_PI : std::acos(static_cast<double>(d));
    double degrees = angle * 180.0 / M_PI;
    Tovo::Math::Plane side;
    side.SetFromPointAndNormal(mark.m_Point, lateral);
    // The cosine is the same for a turn to either side, so the sign is found separately: the plane
    // through the mark faces along the lateral axis, and a normal that does not point to its front
    // makes 30 into -30.
    if (!side.IsInFront(mark.m_Point + mark.m_Normal, std::numeric_limits<double>::epsilon()))
        degrees = -degrees;
    {
        Tovo::History::CommandsSet scope(true);
        // Back to normal mode with a single section, which also ends an implant positioning.
        volume.SetPanoramicSlicesLayout(0, 1, 1);
        volume.SetPanoramicSliceSize(45.0f, &scope);
        // The turn is passed as degrees about the third axis, the other two staying at 0, which
        // keeps the section upright.
        volume.SetSectionDirection(Vector(0.0f, 0.0f, static_cast<float>(degrees)), &scope, false);
        // With keep zoom on, the user's zoom and pan survive the jump to another tooth.
        if (!slicesView->GetViewState().keepZoom)
            slicesView->ResetZoom(&scope);
        // The position along the curve becomes a section index by whole steps; a step of 0 would
        // divide by zero, so the current section then stays.
        if (p.m_fSliceStep > 0.0f)
            volume.SetCurrentPanoramicSlice(static_cast<int>(mark.m_fPosition / p.m_fSliceStep), false);
        scope.NotifyStudyChanged();
    }
}

void PanoramicViewWidget::StartPanoramicCurve(int jaw)
{
    // The axial view counts the curves from 1, so jaw 0 becomes 1 and jaw 1 becomes 2. Its 0 means
    // no curve, which is what StopPanoramicCurve passes; other jaw values are ignored.
    if (study && (jaw == 0 || jaw == 1))
        axialView->ChoosePanoramicCurve(jaw + 1);
}

void PanoramicViewWidget::StopPanoramicCurve()
{
    if (study)
        axialView->ChoosePanoramicCurve(0);
}

bool PanoramicViewWidget::IsPanoramicCurveEdited() const
{
    // The axial view holds this state; the layout keeps no copy that could go stale.
    return axialView->GetViewState().curveMode;
}

void PanoramicViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
}

// ---- Picture ----

int PanoramicViewWidget::GetScreenShotWidth() const
{
    // The width is that of the lower row and the height below that of the left column; the
    // splitter handles are left out.
    return glView->width() + panoramicView->width();
}

int PanoramicViewWidget::GetScreenShotHeight() const
{
    return axialView->height() + panoramicView->height();
}

// Grabs the views one by one into a single picture instead of grabbing the layout, so that scroll
// bars and handles stay out and the 3D view can be drawn in tiles. Returns null if the picture
// cannot be made or painted on.
QImage* PanoramicViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    std::unique_ptr<QImage> picture(LayoutPicture::Create("PanoramicViewWidget", width, height));
    if (!picture)
        return nullptr;
    QPainter painter(picture.get());
    if (!painter.isActive()) {
        Utils::WriteLog("PanoramicViewWidget::ScreenShot Memory error (2)");
        return nullptr;
    }
    // Texts and decorations are hidden just for the picture. Both early returns lie above this
    // point, so neither can leave them hidden; a new return further down would have to restore
    // them.
    for (ImageWidget* view : std::initializer_list<ImageWidget*>{axialView, panoramicView, slicesView})
        view->SetInformationTextShown(false);
    glView->SetDecorationsShown(false);
    glView->update();
    const auto rect = [&](unsigned x, unsigned y, const QWidget* view) {
        return LayoutPicture::ViewRect(x, y, view->width(), view->height(), width, height, layoutWidth, layoutHeight);
    };
    const QRect axial = rect(0, 0, axialView);
    painter.drawPixmap(axial, axialView->grab());
    // Each place follows from the rectangles before it: the cross-sections start at the axial
    // picture's width, the panoramic image at its height, and the 3D view at the panoramic width
    // and the axial height.
    painter.drawPixmap(rect(static_cast<unsigned>(axial.width()), 0, slicesView), slicesView->grab());
    const QRect panoramic = rect(0, static_cast<unsigned>(axial.height()), panoramicView);
    painter.drawPixmap(panoramic, panoramicView->grab());
    LayoutPicture::DrawTiled(painter, glView,
                             rect(static_cast<unsigned>(panoramic.width()), static_cast<unsigned>(axial.height()), glView));
    // Painting has to end before the image is handed on, as a painter must not outlive its use of
    // the device.
    painter.end();
    for (ImageWidget* view : std::initializer_list<ImageWidget*>{axialView, panoramicView, slicesView})
        view->SetInformationTextShown(true);
    glView->SetDecorationsShown(true);
    glView->update();
    // The image leaves the smart pointer here, and the raw pointer that comes back is passed on to
    // the caller.
    return LayoutPicture::Finish(picture.release());
}

} // namespace Tovo::Components
