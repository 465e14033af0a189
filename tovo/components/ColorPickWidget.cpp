#include "tovo/components/ColorPickWidget.h"

#include <QColorDialog>
#include <QPainter>

#include <algorithm>

namespace Tovo::Components {

ColorPickWidget::ColorPickWidget(QWidget* parent, bool pickable)
    : QWidget(parent), pickable(pickable)
{
}

void ColorPickWidget::SetColor(int r, int g, int b)
{
    red = std::clamp(r, 0, 255);
    green = std::clamp(g, 0, 255);
    blue = std::clamp(b, 0, 255);
    showColor();
}

QColor ColorPickWidget::color() const { return QColor(red, green, blue); }

void ColorPickWidget::showColor()
{
    setStyleSheet(QStringLiteral("background-color: rgb( %1, %2, %3 )").arg(red).arg(green).arg(blue));
    update();
}

void ColorPickWidget::mousePressEvent(QMouseEvent*)
{
    if (pickable) {
        QColorDialog dialog(color(), this);
        if (dialog.exec() == QDialog::Accepted) {
            const QColor chosen = dialog.selectedColor();
            red = chosen.red();
            green = chosen.green();
            blue = chosen.blue();
            showColor();
        }
    }
    emit clicked();
}

void ColorPickWidget::mouseReleaseEvent(QMouseEvent*) {}

void ColorPickWidget::mouseMoveEvent(QMouseEvent*) {}

void ColorPickWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
}

} // namespace Tovo::Components
