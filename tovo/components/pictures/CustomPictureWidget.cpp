/*
 * Shows one picture centred and scaled to fit, taken either from SetImage or, in a layout cell,
 * from the study by pictureId. Each paint calls Refit first, so the fitted picture and marker
 * follow the current size, study and id without any notification. In a layout cell the
 * right-button menu passes the choice to CustomViewCell together with the study and cell index,
 * and a double click opens the picture in a window of its own.
 */
#include "tovo/components/pictures/CustomPictureWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/pictures/ViewPictureWidgetWithDescription.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace Tovo::Components {

CustomPictureWidget::CustomPictureWidget(QWidget* parent, int cellIndex, bool layoutCell)
    : QWidget(parent), actions(this), cellIndex(cellIndex), layoutCell(layoutCell)
{
    connect(actions.picture, &QAction::triggered, this, &CustomPictureWidget::SetPictureActionTriggered);
    connect(actions.note, &QAction::triggered, this, &CustomPictureWidget::SetNoteActionTriggered);
    connect(actions.newest, &QAction::triggered, this, &CustomPictureWidget::SetNewestNoteActionTriggered);
    connect(actions.oldest, &QAction::triggered, this, &CustomPictureWidget::SetOldestNoteActionTriggered);
}

void CustomPictureWidget::SetImage(const QImage& picture)
{
    // QImage compares pixel contents here. The marker is not compared, so a new marker with an
    // equal picture shows up only at the next paint.
    if (picture == source)
        return;
    source = picture;
    Refit();
    repaint();
}

void CustomPictureWidget::Refit()
{
    // This branch leaves scaledMarker at its empty value, so a layout cell draws no dot.
    if (layoutCell) {
        Images::InternalImage* picture = CellPicture();
        const QImage* decoded = picture ? picture->GetImage() : nullptr;
        // The scaled image is kept by value, so the pointer from the study is not needed after
        // this call.
        shown = decoded && width() > 0 && height() > 0
                    ? decoded->scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation)
                    : QImage();
        return;
    }
    if (source.isNull() || width() <= 0 || height() <= 0) {
        shown = QImage();
        scaledMarker = Math::Point();
        return;
    }
    shown = source.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    // The factors come from the fitted size, not the widget's. A 400x200 picture in a 200x200
    // widget is shown at 200x100, so a marker at (100, 50) becomes (50, 25).
    scaledMarker = Math::Point(marker.x * (static_cast<float>(shown.width()) / static_cast<float>(source.width())),
                               marker.y * (static_cast<float>(shown.height()) / static_cast<float>(source.height())),
                               0.0f);
}

Images::InternalImage* CustomPictureWidget::CellPicture() const
{
    return study && study->GetActiveGeometry() ? study->FindPicture(pictureId) : nullptr;
}

void CustomPictureWidget::paintEvent(QPaintEvent* /*event*/)
{
    // SetStudy and SetPictureId only store their values, and resizing does not refit either, so
    // the picture has to be fitted here.
    Refit();
    QPainter painter(this);
    if (shown.isNull()) {
        painter.eraseRect(rect());
        return;
    }
    const int left = static_cast<int>((width() - shown.width()) * 0.5);
    const int top = static_cast<int>((height() - shown.height()) * 0.5);
    painter.drawImage(left, top, shown);
    if (scaledMarker == Math::Point())
        return;
    QPen pen(Qt::green, 6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
    // The centring offset is added only now: in that 200x200 widget the picture starts at y = 50,
    // and the dot lands at (50, 75).
    painter.drawPoint(static_cast<int>(scaledMarker.x + (width() - shown.width()) * 0.5),
                      static_cast<int>(scaledMarker.y + (height() - shown.height()) * 0.5));
}

void CustomPictureWidget::mousePressEvent(QMouseEvent* event)
{
    if (!layoutCell || event->button() != Qt::RightButton ||
        !ApplicationSettings::Settings::Instance().AllowModCustomWidget)
        return;
    actions.Run(event->globalPos(), nullptr, [this](QAction* action) { SetModelActionTriggered(action); });
}

void CustomPictureWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    if (layoutCell)
        MouseDoubleClickedSlot();
}

void CustomPictureWidget::MouseDoubleClickedSlot()
{
    Images::InternalImage* picture = CellPicture();
    const QImage* decoded = picture ? picture->GetImage() : nullptr;
    if (!decoded)
        return;
    // The window has no parent and no pointer to it is kept, so WA_DeleteOnClose is what frees it.
    auto* window = new ViewPictureWidgetWithDescription(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(decoded->size());
    window->SetImage(*decoded);
    window->SetDescription(QString::fromStdWString(picture->GetDescription()));
    window->show();
}

void CustomPictureWidget::SetModelActionTriggered(QAction* action)
{
    // The action carries the model choice as an integer in its data; a null action changes
    // nothing.
    if (action)
        CustomViewCell::SetModel(study, cellIndex, action->data().toInt());
}

void CustomPictureWidget::SetNoteActionTriggered()
{
    CustomViewCell::PickNote(study, cellIndex, true);
}

void CustomPictureWidget::SetPictureActionTriggered()
{
    CustomViewCell::PickPicture(study, cellIndex, true);
}

void CustomPictureWidget::SetNewestNoteActionTriggered()
{
    CustomViewCell::SetNewestNote(study, cellIndex);
}

void CustomPictureWidget::SetOldestNoteActionTriggered()
{
    CustomViewCell::SetOldestNote(study, cellIndex);
}

} // namespace Tovo::Components
