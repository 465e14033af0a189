// Tooth icons of the panoramic curve on the slice view in curve mode: a press selects an icon,
// announces the implant planted there or centres the slices on the icon; a drag moves the icon
// along the curve.
#include "tovo/components/DICOMWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QMouseEvent>

namespace Tovo::Components {

using Tovo::Math::Point;

namespace {

/// Where the last tooth icon press landed, for every slice view: a second press on the very
/// same pixel does not centre the slices again.
QPoint lastToothIconPress(-1, -1);

} // namespace

// Uses the same zoom and pan as the conversion back in ToothIconDragStep; the two must stay
// inverse to each other or a dragged icon would not follow the mouse.
Point DICOMWidget::ToothIconCentre(const Tovo::Layers::ToothMark& mark, const SliceContext& frame) const
{
    return frame.ToScreen(mark.m_Point, GetEffectiveZoom(), state.pan);
}

// Dividing by the zoom turns the half width into pixels: 6 at a zoom of 0.5 and a width scale of 1
// gives a radius of 12. The zoom must not be zero, which HitTestToothIcons checks before it calls
// this.
float DICOMWidget::ToothIconRadius(const Tovo::Layers::ToothMark& mark) const
{
    const Tovo::Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    return mark.m_fHalfWidth / GetEffectiveZoom() * curves.m_fWidthScale[curves.GetActiveIndex()];
}

// Selects the first icon under the mouse and returns true. The key is reset beforehand, so after a
// miss selectedMarkKey is -1.
bool DICOMWidget::HitTestToothIcons(QMouseEvent* event, Tovo::History::HistorySet* set)
{
    selectedMarkKey = -1;
    if (!study || !(GetEffectiveZoom() > 0.0f))
        return false;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Tovo::Layers::PanoramicCurves& curves = volume.GetParameters().m_Curves;
    SliceContext frame;
    GetSliceFrame(frame);
    const Point mouse(static_cast<float>(event->pos().x()), static_cast<float>(event->pos().y()), 0.0f);
    for (const Tovo::Layers::ToothMark& mark : curves.m_vecToothMarks[curves.GetActiveIndex()]) {
        const Point centre = ToothIconCentre(mark, frame);
        if ((centre - mouse).Length() > ToothIconRadius(mark))
            continue;
        // The icon's centre is stored in place of the pressed pixel. PressToothIcon reads it back,
        // so the slices are centred on the icon wherever inside it the press landed.
        lastMousePos = QPoint(static_cast<int>(centre.x), static_cast<int>(centre.y));
        selectedMarkKey = mark.m_nKey;
        volume.SelectPanoramicToothMarks(mark.m_nKey, event->modifiers() & Qt::ShiftModifier, set);
        return true;
    }
    return false;
}

// Ends in one of three ways: with several implant marks selected, or none planted here, the
// scene's implant selection is cleared; an implant at this tooth is announced instead. Only a
// press without such an implant goes on to centre the slices and to be remembered in
// lastToothIconPress.
bool DICOMWidget::PressToothIcon(QMouseEvent* event, Tovo::History::HistorySet& set)
{
    if (!HitTestToothIcons(event, &set))
        return false;
    mouseMode = 24;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry()) {
        // The count is taken after HitTestToothIcons has changed the selection, so it includes the
        // icon just pressed.
        if (volume.GetParameters().m_Curves.CountSelectedImplantMarks() > 1) {
            scene->ClearSelectedImplant(true);
            return true;
        }
        for (Tovo::Implants::Implant* implant : scene->GetImplants())
            if (implant && implant->GetImplantParameters().toothNumber == selectedMarkKey) {
                emit ImplantSelected(implant, false, true);
                return true;
            }
        scene->ClearSelectedImplant(true);
    }
    if (event->pos() != lastToothIconPress) {
        const float zoom = GetEffectiveZoom();
        // Offset of the icon from the middle of the widget with the pan taken out: in a widget 800
        // wide, an icon at 500 with a pan of 20 gives column 80.
        const int column = static_cast<int>(static_cast<float>(lastMousePos.x() - width() / 2) - state.pan.x);
        const int row = static_cast<int>(static_cast<float>(lastMousePos.y() - height() / 2) - state.pan.y);
        volume.SetSectionFromView(state.axisU, state.axisV, column, row, zoom, false, &set, state.curveMode);
        // In curve mode the centre is read back, multiplied by the zoom and set again. This second
        // step gets no history set, unlike the call above.
        if (state.curveMode) {
            const Point centre = volume.GetSectionCenter(zoom, true);
            volume.SetSectionCenter(Point(centre.x * zoom, centre.y * zoom, centre.z * zoom), false, nullptr, false);
        }
        emit ToothPositionSelected(selectedMarkKey);
    }
    lastToothIconPress = event->pos();
    QWidget::mousePressEvent(event);
    return true;
}

// The icon is sent to the position under the mouse, not moved by a difference. The key comes from
// the press that started the drag, and firstMove is cleared after the first step.
void DICOMWidget::ToothIconDragStep(const QPoint& pos)
{
    SliceContext frame;
    GetSliceFrame(frame);
    const Point under = frame.FromScreen(Point(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f),
                                         GetEffectiveZoom(), state.pan);
    study->GetLayerContainer().MovePanoramicToothMark(selectedMarkKey, under, firstMove);
    firstMove = false;
}

} // namespace Tovo::Components
