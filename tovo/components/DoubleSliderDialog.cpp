/*
 * Lets the user pick a real number on an integer slider and reports slider moves and check-box
 * changes through callbacks while the dialog is open. The one-argument constructor builds and
 * connects the widgets; the full constructor runs it first, then fills in texts, range and start
 * state. scale() converts both ways: real values are multiplied by it for the slider, and slider
 * positions are divided by it for the callback.
 */
#include "tovo/components/DoubleSliderDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace Tovo::Components {

DoubleSliderDialog::DoubleSliderDialog(QWidget* parent)
    : QDialog(parent), captionLabel(new QLabel(this)), slider(new QSlider(Qt::Horizontal, this)),
      buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      checkBox(new QCheckBox(this)), layout(new QGridLayout(this))
{
    setFixedSize(255, 110);
    slider->setMinimumWidth(235);
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Ok"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(captionLabel, 0, 0, Qt::AlignHCenter);
    layout->addWidget(slider, 1, 0, Qt::AlignHCenter);
    layout->addWidget(checkBox, 2, 0, Qt::AlignHCenter);
    layout->addWidget(buttonBox, 3, 0, Qt::AlignHCenter);
    captionLabel->setText(caption + QLatin1Char(' ') +
                          QString::number(slider->value() / scale(), 'f', 1));

    // Both callbacks are still empty while the full constructor sets range, value and check state,
    // so these tests keep the start state from being reported.
    connect(slider, &QSlider::valueChanged, this, [this](int sliderValue) {
        if (valueCallback)
            valueCallback(sliderValue / scale());
    });
    connect(checkBox, &QCheckBox::stateChanged, this, [this](int) {
        if (checkCallback)
            checkCallback(checkBox->isChecked());
    });
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DoubleSliderDialog::DoubleSliderDialog(QWidget* parent, const QString& title,
                                       const QString& captionText, const QString& checkText,
                                       double value, double minimum, double maximum,
                                       int decimalCount, bool checked,
                                       std::function<void(double)> onValue,
                                       std::function<void(bool)> onCheck)
    : DoubleSliderDialog(parent)
{
    setWindowTitle(title);
    captionLabel->setText(captionText);
    // Set before scale() is called below; a count under 1 gives 0 decimals, so the slider moves in
    // whole numbers.
    decimals = decimalCount >= 1 ? decimalCount : 0;
    const double s = scale();
    // Truncation goes towards zero: with 2 decimals, 1.257 becomes position 125, which is reported
    // as 1.25.
    sliderMinimum = static_cast<std::int64_t>(std::trunc(minimum * s));
    sliderMaximum = static_cast<std::int64_t>(std::trunc(maximum * s));
    // The range comes before the value, because QSlider clamps a value to its current range, 0 to
    // 99 at first.
    slider->setRange(static_cast<int>(sliderMinimum), static_cast<int>(sliderMaximum));
    slider->setValue(static_cast<int>(std::trunc(value * s)));
    checkBox->setText(checkText);
    checkBox->setChecked(checked);
    valueCallback = std::move(onValue);
    checkCallback = std::move(onCheck);
    caption = captionText;
    captionLabel->setText(caption);
}

double DoubleSliderDialog::scale() const { return std::pow(10.0, static_cast<double>(decimals)); }

} // namespace Tovo::Components
