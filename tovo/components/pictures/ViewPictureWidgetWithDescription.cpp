/*
 * Places a picture canvas above a read-only text box and sizes the window to the picture. SetImage
 * resizes the window, and resizeEvent then lays out both children by hand, as there is no layout
 * object.
 */
#include "tovo/components/pictures/ViewPictureWidgetWithDescription.h"

#include "tovo/components/pictures/ScaledViewPictureWidget.h"

#include <QApplication>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace Tovo::Components {

ViewPictureWidgetWithDescription::ViewPictureWidgetWithDescription(QWidget* parent) : QDialog(parent)
{
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    setMaximumSize(desktop.width() - 200, desktop.height() - 200);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("View picture"));
    description = new QTextEdit(this);
    description->setReadOnly(true);
    canvas = new ScaledViewPictureWidget(this, true, false);
    setMouseTracking(true);
}

void ViewPictureWidgetWithDescription::SetImage(const QImage& picture)
{
    canvas->SetImage(picture);
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    const int W = desktop.width(), H = desktop.height();
    // On a free area of 1920 by 1080, a picture of 3000 by 2000 gives a window of 1536 by 864, and
    // one of 200 by 100 gives the minimum of 300 by 400.
    const int h = std::max(400, std::min(picture.height(), static_cast<int>(0.8 * H)));
    const int w = std::max(300, std::min(picture.width(), static_cast<int>(0.8 * W)));
    resize(w, h);
    move((W - width()) / 2, (H - height()) / 2);
}

void ViewPictureWidgetWithDescription::SetDescription(const QString& text)
{
    description->setPlainText(text);
}

QString ViewPictureWidgetWithDescription::GetDescription() const
{
    return description->toPlainText();
}

void ViewPictureWidgetWithDescription::ClickedSlot()
{
    hide();
}

void ViewPictureWidgetWithDescription::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Leaves 5 pixels around and between the two: the canvas ends at height - 55 and the text
    // starts at height - 50.
    canvas->setGeometry(5, 5, width() - 10, height() - 60);
    description->setGeometry(5, height() - 50, width() - 10, 45);
}

} // namespace Tovo::Components
