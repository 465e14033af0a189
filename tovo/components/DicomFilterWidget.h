#pragma once
// A panel of two sliders that window the volume's values: brightness slides the window over the
// value range at its width, contrast narrows it from its low end. It works on the 2D image
// window or on the 3D volume window.
#include <QWidget>

class QSlider;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DicomFilterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DicomFilterWidget(QWidget* parent = nullptr);

    void SetStudy(Tovo::Studies::Study* shown) { study = shown; }
    /// Sets both sliders from the window start..stop within the volume's values min..max, and
    /// whether the sliders act on the image window; nothing is applied.
    void SetRanges(ushort start, ushort stop, ushort min, ushort max, bool imageMode);

    QSlider* GetBrightnessSlider() const { return brightnessSlider; }
    QSlider* GetContrastSlider() const { return contrastSlider; }

public slots:
    /// 0 puts the window's start at the volume's largest value, 50 at its smallest, 100 as far
    /// below it as the value range is wide; the window keeps its width.
    void BrightnessSliderValueChangedSlot(int value, bool addToHistory);
    /// The window keeps its start; 0 makes it as wide as the value range, 100 empty.
    void ContrastSliderValueChangedSlot(int value, bool addToHistory);

signals:
    /// For a listener that follows the windows; the sliders set the study's windows themselves
    /// and send neither.
    void ImageRangeChanged(ushort wRangeStart, ushort wRangeStop);
    void VolumeRangeChanged(ushort wRangeStart, ushort wRangeStop);

private:
    /// The window the sliders start from and the volume's value range.
    struct Window {
        int low, high, min, max;
    };
    Window CurrentWindow() const;
    /// Sets the image or volume window, each end kept within the 16-bit values.
    void Apply(int start, int stop);

    QSlider* brightnessSlider;
    QSlider* contrastSlider;
    Tovo::Studies::Study* study = nullptr;
    bool imageMode = false;
    bool busy = false;
};

} // namespace Tovo::Components
