#pragma once
// Painting shared by the histogram and colour strips.

#include <QColor>

class QPainter;
class QWidget;

namespace Tovo::Components {

/// Paints the style's widget background (so that style sheets apply) and returns the window
/// colour of the palette it used.
QColor PaintStyleBackground(QWidget* widget, QPainter& painter);

/// The black frame around a strip of the given size.
void PaintStripFrame(QPainter& painter, int width, int height);

} // namespace Tovo::Components
