#pragma once
// A colour swatch that can open a colour dialog.

#include <QWidget>

namespace Tovo::Components {

/// Paints its colour; a press opens a colour dialog when pickable and always emits clicked().
class ColorPickWidget : public QWidget {
    Q_OBJECT
public:
    ColorPickWidget(QWidget* parent, bool pickable);

    /// Stores the channels clamped to 0..255 and shows them.
    void SetColor(int red, int green, int blue);
    /// The colour shown (opaque).
    QColor GetColor() const { return color(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color() const;
    void showColor();

    int red = 0;
    int green = 0;
    int blue = 0;
    bool pickable;
};

} // namespace Tovo::Components
