#include "tovo/components/DICOMWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandDICOMWidget.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

DICOMWidget::DICOMWidget(const Tovo::Math::Point& horizontalAxis, const Tovo::Math::Point& verticalAxis,
                         float direction, BaseViewWidget* layout)
    : ImageWidget(nullptr), horizontalAxis(horizontalAxis), verticalAxis(verticalAxis), direction(direction),
      layout(layout)
{
    setMinimumSize(100, 100);
}

void DICOMWidget::SetPlaneColorsAndTitle(const QColor& first, const QColor& second, const QColor& own,
                                         const QString& text)
{
    firstColor = first;
    secondColor = second;
    ownColor = own;
    SetTitle(text);
}

void DICOMWidget::SetTitle(const QString& text)
{
    title = text;
    update();
}

void DICOMWidget::SetLayoutButtonsShown(bool layoutButtons, bool oneByTwoButton)
{
    layoutButtonsShown = layoutButtons;
    oneByTwoButtonShown = oneByTwoButton;
    update();
}

void DICOMWidget::SetCurveButtonShown(bool shown)
{
    curveButtonShown = shown;
    update();
}

void DICOMWidget::SetStudy(Tovo::Studies::Study* shown)
{
    study = shown;
    update();
}

void DICOMWidget::Repaint()
{
    imageOutdated = false;
    repaint();
}

void DICOMWidget::UpdateAndRepaint()
{
    imageOutdated = true;
    repaint();
}

void DICOMWidget::RecordViewStateToSet(Tovo::History::HistorySet* set)
{
    if (set)
        set->AddCommand(new Tovo::History::Components::HistoryCommandDICOMWidget(set, 0, this, viewState));
}

void DICOMWidget::ApplyZoomDelta(const float* delta)
{
    const float zoom = viewState.zoom > 0.0f ? viewState.zoom : 1.0f;
    viewState.zoom = std::clamp(std::exp(std::log(zoom) - *delta), 0.01f, 1.0f);
    update();
}

void DICOMWidget::ApplyPanDelta(const Tovo::Math::Point* delta)
{
    viewState.pan = Tovo::Math::Point(viewState.pan.x + delta->x, viewState.pan.y + delta->y,
                                      viewState.pan.z + delta->z);
    update();
}

void DICOMWidget::ResetZoomAndPan(Tovo::History::HistorySet* set)
{
    RecordViewStateToSet(set);
    viewState.zoom = -1.0f;
    viewState.pan = Tovo::Math::Point();
    UpdateAndRepaint();
}

void DICOMWidget::ResetView(Tovo::History::HistorySet* set)
{
    if (study)
        ResetZoomAndPan(set);
}

void DICOMWidget::AdaptToNewSize(Tovo::History::HistorySet* set)
{
    RecordViewStateToSet(set);
    if (viewState.zoom > 0.0f && previousSize.width() > 0 && previousSize.height() > 0 && width() > 0 &&
        height() > 0) {
        const float ratio = std::max(static_cast<float>(previousSize.height()) / static_cast<float>(height()),
                                     static_cast<float>(previousSize.width()) / static_cast<float>(width()));
        viewState.zoom *= ratio;
    }
    previousSize = size();
    UpdateAndRepaint();
}

void DICOMWidget::resizeEvent(QResizeEvent* event)
{
    // The size of the last adaptation stays the old size until the layout adapts again.
    if (previousSize.isEmpty())
        previousSize = event->size();
    ImageWidget::resizeEvent(event);
}

void DICOMWidget::paintEvent(QPaintEvent*)
{
    imageOutdated = false;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Frame in the plane's colour; the focused view's frame is drawn thicker.
    const bool focused = layout && layout->GetFocusedImageWidget() == this;
    painter.setPen(QPen(ownColor, focused ? 3 : 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (IsInformationTextShown()) {
        painter.setPen(ownColor);
        painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, title);
    }
}

} // namespace Tovo::Components
