#pragma once
// A dialog that asks for one real value on a slider, with one check box, reporting live.

#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QSlider;

namespace Tovo::Components {

/// The slider works in units of 10^-decimals; every movement and every check-box change is
/// reported at once through the callbacks, so the caller can preview the value.
class DoubleSliderDialog : public QDialog {
    Q_OBJECT
public:
    explicit DoubleSliderDialog(QWidget* parent);
    DoubleSliderDialog(QWidget* parent, const QString& title, const QString& caption,
                       const QString& checkText, double value, double minimum, double maximum,
                       int decimals, bool checked, std::function<void(double)> valueCallback,
                       std::function<void(bool)> checkCallback);

private:
    double scale() const;

    QLabel* captionLabel;
    QSlider* slider;
    QDialogButtonBox* buttonBox;
    QCheckBox* checkBox;
    QGridLayout* layout;
    QString caption;
    std::int64_t decimals = 1;
    std::int64_t sliderMinimum = 0;
    std::int64_t sliderMaximum = 0;
    std::function<void(double)> valueCallback;
    std::function<void(bool)> checkCallback;
};

} // namespace Tovo::Components
