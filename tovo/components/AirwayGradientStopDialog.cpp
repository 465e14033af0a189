/*
 * Lets the user enter an area and pick a colour, laid out in a small window of fixed size. The
 * constructor puts the given values into the two input widgets, and the getters read them back
 * from there, so they follow each edit, whether or not the dialog was accepted.
 */
#include "tovo/components/AirwayGradientStopDialog.h"

#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/TitledInputDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace Tovo::Components {

AirwayGradientStopDialog::AirwayGradientStopDialog(int area, const QColor& colour, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QDialog::tr("Gradient stop"));
    // 200 wide, or as wide as the title bar needs for the whole title.
    setFixedSize(std::max(200, TitledInputDialog::TitleWidth(windowTitle())), 110);
    auto* grid = new QGridLayout(this);
    auto* areaLabel = new QLabel(QDialog::tr("Area"), this);
    areaLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Area = new QSpinBox(this);
    // The range has to come before the value: a new spin box ends at 99 and would cut an area of
    // 250 down to that. Areas outside 0 to 10000 are moved to the nearer limit.
    m_Area->setRange(0, 10000);
    m_Area->setFixedSize(100, 22);
    m_Area->setValue(area);
    auto* colourLabel = new QLabel(QDialog::tr("Color"), this);
    colourLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Colour = new ColorPickWidget(this, true);
    m_Colour->setFixedSize(100, 22);
    // Only the three colour parts are handed over; the alpha of the given colour is dropped.
    m_Colour->SetColor(colour.red(), colour.green(), colour.blue());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(areaLabel, 0, 0, Qt::AlignLeft);
    grid->addWidget(m_Area, 0, 1, Qt::AlignLeft);
    grid->addWidget(colourLabel, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_Colour, 1, 1, Qt::AlignLeft);
    grid->addWidget(buttons, 2, 0, 1, 2, Qt::AlignCenter);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
}

int AirwayGradientStopDialog::GetArea() const { return m_Area->value(); }

QColor AirwayGradientStopDialog::GetColor() const
{
    QColor colour = m_Colour->GetColor();
    colour.setAlpha(255);
    return colour;
}

} // namespace Tovo::Components
