/*
 * Turns two slider positions from 0 to 100 into a window of 16-bit values on the study's volume,
 * and a given window back into slider positions. A slider move takes its starting window from
 * CurrentWindow, computes new ends and hands them to Apply, which writes the image or the volume
 * window. SetRanges goes the other way and also chooses which of the two windows is meant. Both
 * directions share the busy flag, so a call that comes back while one is running is ignored.
 */
#include "tovo/components/DicomFilterWidget.h"

#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace Tovo::Components {

namespace {

// A loaded window end that the study file did not give.
constexpr std::uint16_t DicomFilterNoRange = 0xFFFF;

} // namespace

DicomFilterWidget::DicomFilterWidget(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    brightnessSlider = new QSlider(Qt::Horizontal, this);
    contrastSlider = new QSlider(Qt::Horizontal, this);
    for (QSlider* slider : {brightnessSlider, contrastSlider}) {
        slider->setRange(0, 100);
        column->addWidget(slider);
    }
    connect(brightnessSlider, &QSlider::valueChanged, this,
            [this](int value) { BrightnessSliderValueChangedSlot(value, true); });
    connect(contrastSlider, &QSlider::valueChanged, this,
            [this](int value) { ContrastSliderValueChangedSlot(value, true); });
}

// The loaded ranges hold the image window in the first two values and the volume window in the
// next two. The study must be set.
DicomFilterWidget::Window DicomFilterWidget::CurrentWindow() const
{
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const std::uint16_t* loaded = study->GetFilterRanges() + (imageMode ? 0 : 2);
    Window window{loaded[0], loaded[1], volume.GetMinValue(), volume.GetMaxValue()};
    // A study that did not load its window starts from the one shown.
    if (loaded[0] == DicomFilterNoRange && loaded[1] == DicomFilterNoRange) {
        const Tovo::Layers::LayerContainerParameters& shown = volume.GetParameters();
        window.low = imageMode ? shown.m_nImageRangeLow : shown.m_nVolumeRangeLow;
        window.high = imageMode ? shown.m_nImageRangeHigh : shown.m_nVolumeRangeHigh;
    }
    return window;
}

// Takes int because the sliders can ask for ends outside 16 bits: -500 becomes 0 and 70000 becomes
// 65535 instead of wrapping round. Each end is clamped by itself, so the window can get narrower
// at the limits.
void DicomFilterWidget::Apply(int start, int stop)
{
    const auto clamped = [](int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); };
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (imageMode)
        volume.SetImageRange(clamped(start), clamped(stop));
    else
        volume.SetVolumeRange(clamped(start), clamped(stop));
}

void DicomFilterWidget::BrightnessSliderValueChangedSlot(int value, bool)
{
    if (busy || !study)
        return;
    busy = true;
    const Window w = CurrentWindow();
    // For values 0 to 4000 and a window 1000 to 1800, slider 25 gives -4000 + 8000 * 75 / 100 =
    // 2000, so the window becomes 2000 to 2800.
    const int start = (2 * w.min - w.max) + 2 * (w.max - w.min) * (100 - value) / 100;
    Apply(start, start + (w.high - w.low));
    busy = false;
}

void DicomFilterWidget::ContrastSliderValueChangedSlot(int value, bool)
{
    if (busy || !study)
        return;
    busy = true;
    const Window w = CurrentWindow();
    // With values 0 to 4000 and a start of 1000, slider 75 gives a width of 1000 and the window
    // 1000 to 2000.
    Apply(w.low, w.low + (w.max - w.min) * (100 - value) / 100);
    busy = false;
}

void DicomFilterWidget::SetRanges(ushort start, ushort stop, ushort min, ushort max, bool image)
{
    if (busy)
        return;
    imageMode = image;
    busy = true;
    const int low = start, high = stop, smallest = min, largest = max;
    {
        const QSignalBlocker blocker(contrastSlider);
        // The inverse of the contrast slot: 1000 to 2000 within 0 to 4000 gives -25 + 100 = 75. A
        // volume of one single value would divide by zero and gets 0. The blocker keeps other
        // listeners of the slider quiet too, which busy alone would not.
        contrastSlider->setValue(largest == smallest ? 0 : (low - high) * 100 / (largest - smallest) + 100);
    }
    {
        const QSignalBlocker blocker(brightnessSlider);
        // The inverse of the brightness slot: a start of 2000 within 0 to 4000 gives 100 - 6000 *
        // 100 / 8000 = 25.
        brightnessSlider->setValue(largest == smallest ? 0
                                                       : 100 - std::max(0, low - (2 * smallest - largest)) * 100 /
                                                                   (2 * (largest - smallest)));
    }
    busy = false;
}

} // namespace Tovo::Components
