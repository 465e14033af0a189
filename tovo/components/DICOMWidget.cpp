/*
 * Carries out the view operations of one slice view on a single state block holding zoom, pan,
 * axes, tool and curve mode. The undoable operations copy that block into the history before
 * changing it, so the order of recording and assignment matters throughout. Some operations open a
 * step of their own, others write into a set the caller passes and record nothing when it is null.
 * Changes to what the slice shows mostly end in UpdateAndRepaint, but the zoom and pan helpers
 * leave that to their caller.
 */
#include "tovo/components/DICOMWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandDICOMWidget.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;

DICOMWidget::DICOMWidget(const Vector& axisU, const Vector& axisV, float rotationSign, BaseViewWidget* owner)
    : ImageWidget(owner), rotationSign(rotationSign)
{
    state.sharpenFactor = static_cast<std::int8_t>(Tovo::ApplicationSettings::Settings::Instance().SharpenFactor);
    state.axisU = axisU;
    state.axisV = axisV;
    crossLine1Color = Qt::red;
    crossLine2Color = Qt::green;
    setMinimumSize(100, 100);
    // Without tracking, Qt sends move events only while a button is held, so there would be no
    // hover feedback.
    setMouseTracking(true);
    lastRect = rect();
    const QPixmap rotatePicture(":/resources/cursors/rotate.png");
    // Falls back to a stock cursor when the picture cannot be loaded; 9, 10 is the hot spot inside
    // the picture.
    rotateCursor = rotatePicture.isNull() ? QCursor(Qt::OpenHandCursor) : QCursor(rotatePicture, 9, 10);
    CreateActions();
}

DICOMWidget::~DICOMWidget() = default;

// ---- The view operations ----

void DICOMWidget::SetStudy(Tovo::Studies::Study* shown)
{
    ImageWidget::SetStudy(shown);
    implantOutlines.clear();
    if (!shown) {
        state.zoom = -1.0f;
        state.pan = Point();
        // Out of curve mode with the cross lines it takes back, for the next study.
        ShowCurveSection(false);
    }
    UpdateAndRepaint();
}

void DICOMWidget::ResetZoom(HistorySet* set)
{
    RecordViewStateInto(set);
    state.zoom = -1.0f;
    state.pan = Point();
    UpdateAndRepaint();
    lastRect = rect();
}

void DICOMWidget::SetOperationMode(int mode, bool force)
{
    RecordViewState();
    // Choosing the active tool again switches it off: with mode 3 active, a call with 3 gives 0,
    // while force keeps 3.
    state.operationMode = (force || mode != state.operationMode) ? mode : 0;
    update();
}

void DICOMWidget::SetOperationSubMode(int kind)
{
    RecordViewState();
    state.operationSubMode = state.operationSubMode == kind ? 0 : kind;
    update();
}

void DICOMWidget::SetDensityValueShown(bool shown)
{
    // Leaving early keeps an unchanged flag from adding an empty undo step.
    if (shown == state.showDensityValue)
        return;
    RecordViewState();
    state.showDensityValue = shown;
    UpdateAndRepaint();
    NotifyLayout();
}

void DICOMWidget::AdaptToResize(HistorySet* set)
{
    RecordViewStateInto(set);
    // A zoom that is not yet fitted needs no rescaling, and an empty old or new size would give a
    // useless ratio or a division by zero. The current size still becomes the base for the next
    // call.
    if (!study || state.zoom <= 0.0f || width() <= 0 || height() <= 0 || lastRect.isEmpty()) {
        lastRect = rect();
        return;
    }
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Point before = volume.SectionCenterToView(state.axisU, state.axisV, state.zoom, state.curveMode);
    const float rh = static_cast<float>(lastRect.height()) / static_cast<float>(height());
    const float rw = static_cast<float>(lastRect.width()) / static_cast<float>(width());
    // Zoom is millimetres per pixel, so a shrinking widget needs a larger value. From 400 x 300 to
    // 200 x 300 the ratios are 2 and 1, and zoom 0.2 becomes 0.4: the width still spans 80 mm and
    // the height shows more than before. Taking the larger ratio means neither direction loses
    // extent.
    state.zoom *= std::max(rh, rw);
    lastRect = rect();
    const Point after = volume.SectionCenterToView(state.axisU, state.axisV, state.zoom, state.curveMode);
    // Rescaling shifts the projected section centre; taking that shift out of the pan holds the
    // centre where it was on screen.
    state.pan -= after - before;
}

// ---- State and its undo ----

void DICOMWidget::NotifyLayout()
{
    if (layout)
        layout->UpdateComponents();
}

std::uint32_t DICOMWidget::RecordViewState()
{
    std::uint32_t id = 0;
    {
        Tovo::History::CommandsSet scope(true);
        auto* command = new Tovo::History::Components::HistoryCommandDICOMWidget(&scope, 0, this, state);
        // The id is read while the command is still in hand, before it is passed to the scope.
        id = command->GetId();
        scope.AddCommand(command);
    }
    NotifyLayout();
    return id;
}

void DICOMWidget::RecordViewStateInto(HistorySet* set)
{
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandDICOMWidget(set, 0, this, state));
}

void DICOMWidget::ZoomBy(float delta)
{
    RecordViewState();
    // The effective zoom replaces a negative "fit" value, which has no logarithm.
    const float zoom = GetEffectiveZoom();
    if (!study || zoom <= 0.0f)
        return;
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Point before = volume.SectionCenterToView(state.axisU, state.axisV, zoom, state.curveMode);
    // Working on the logarithm makes equal deltas scale by equal factors: 0.5 with delta 0.1
    // becomes about 0.452, which magnifies. The pan correction below uses the clamped result, so
    // it also holds at the limits.
    state.zoom = std::clamp(std::exp(std::log(zoom) - delta), 0.01f, 1.0f);
    const Point after = volume.SectionCenterToView(state.axisU, state.axisV, state.zoom, state.curveMode);
    state.pan -= after - before;
}

void DICOMWidget::PanBy(const Vector& delta)
{
    state.pan += delta;
}

void DICOMWidget::FitToWindow(HistorySet* set)
{
    if (!study)
        return;
    RecordViewStateInto(set);
    // Stores a concrete fit zoom at once, where ResetZoom leaves a negative value for the next
    // image build.
    state.zoom = static_cast<float>(study->GetLayerContainer().GetSectionExtent(width(), height(), state.axisU,
                                                                                state.axisV, state.curveMode));
    state.pan = Point();
    UpdateAndRepaint();
    lastRect = rect();
}

void DICOMWidget::StoreReferenceCentre()
{
    referenceCentre = GetViewCentre();
}

void DICOMWidget::RecentreOnReference(bool record, HistorySet* set)
{
    if (record)
        RecordViewStateInto(set);
    // Needs StoreReferenceCentre to have run before the change being compensated. If the centre
    // was stored at x = 10 and now lies at x = 4, the pan grows by 6.
    state.pan += referenceCentre - GetViewCentre();
}

void DICOMWidget::SetAxes(const Vector& h, const Vector& v, HistorySet* set)
{
    // Unlike the operations that skip recording without a set, this one then makes its own undo
    // step.
    if (set)
        RecordViewStateInto(set);
    else
        RecordViewState();
    state.axisU = h;
    state.axisV = v;
    UpdateAndRepaint();
}

void DICOMWidget::SetOverlayStates(bool now, bool afterCurveEditing)
{
    {
        // Without a study nothing is shown that an undo could give back.
        Tovo::History::CommandsSet scope(study != nullptr);
        scope.AddCommand(new Tovo::History::Components::HistoryCommandDICOMWidget(&scope, 0, this, state));
        state.crossLinesEnabled = now;
        crossLinesEnabledDefault = afterCurveEditing;
    }
    UpdateAndRepaint();
}

void DICOMWidget::SetCurveMode(bool on)
{
    {
        Tovo::History::CommandsSet scope(true);
        scope.AddCommand(new Tovo::History::Components::HistoryCommandDICOMWidget(&scope, 0, this, state));
        // ShowCurveSection records nothing itself, so the state is saved first; SetStudy calls it
        // without any undo step.
        ShowCurveSection(on);
    }
    UpdateAndRepaint();
}

void DICOMWidget::EnterCurveMode(int curve)
{
    if (!study || curve < 0 || curve > 1)
        return;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    // The curve is activated from the view as it stands, before curve mode changes the section.
    // SetCurveMode comes last because it rebuilds the image, which then shows the chosen curve.
    volume.SetActiveCurveFromView(curve, state.axisU, state.axisV, width(), height(), GetEffectiveZoom(), state.pan);
    volume.SetCurveEditing(true);
    SetCurveMode(true);
}

// ---- Appearance ----

void DICOMWidget::SetAppearance(const QColor& line1, const QColor& line2, const QColor& view, const QString& name)
{
    crossLine1Color = line1;
    crossLine2Color = line2;
    viewColor = view;
    viewName = name;
    repaint();
}

void DICOMWidget::SetLayoutIconsShown(bool icons, bool oneByTwo)
{
    showLayoutIcons = icons;
    showLayout1x2Icon = oneByTwo;
}

void DICOMWidget::SetCurveButtonShown(bool shown)
{
    showCurveButton = shown;
    UpdateAndRepaint();
}

void DICOMWidget::ResumePainting()
{
    // The flag must be cleared first: repaint paints immediately and would otherwise still draw
    // black.
    studyChanging = false;
    repaint();
}

} // namespace Tovo::Components
