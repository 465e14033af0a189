#pragma once
// The dialog that asks for the area and the colour of a new stop of the airway area gradient.
#include <QColor>
#include <QDialog>

class QSpinBox;

namespace Tovo::Components {

class ColorPickWidget;

class AirwayGradientStopDialog : public QDialog
{
    Q_OBJECT
public:
    AirwayGradientStopDialog(int area, const QColor& colour, QWidget* parent);

    int GetArea() const;
    /// The swatch's colour, opaque.
    QColor GetColor() const;

private:
    QSpinBox* m_Area = nullptr;
    ColorPickWidget* m_Colour = nullptr;
};

} // namespace Tovo::Components
