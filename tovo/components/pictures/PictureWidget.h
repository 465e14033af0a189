#pragma once
// One picture shown at its own size (the widget fixed to it) or fitted into its parent. In
// calibration mode two clicks pick a distance on the picture, and Calibrate rescales the picture
// so that this distance becomes a given length at 4 pixels per millimetre.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

namespace Tovo::Components {

class PictureWidget : public QWidget
{
    Q_OBJECT
signals:
    /// A third click dropped the two picked points (the click becomes the new first point).
    void CalibratePointsCleared();
    /// The second point was picked.
    void CalibratePointsReady();
    /// A click outside calibration mode.
    void Clicked();

public:
    /// Pixels per millimetre of a calibrated picture.
    static constexpr float CalibratedPixelsPerMillimetre = 4.0f;
    /// The largest calibrated picture made (pixels); a larger one is refused.
    static constexpr qint64 MaxCalibratedPixels = 100'000'000;

    /// A child of parent, which is also the widget fitted into in fit-to-parent mode.
    explicit PictureWidget(QWidget* parent);

    /// The picture to show: at its own size (the widget fixed to it), or with fit to parent
    /// scaled into the parent's size keeping its aspect ratio (the widget fixed to the parent).
    void SetImage(const QImage& picture);
    /// The picture as shown (the rescaled one after a calibration).
    QImage GetImage() const { return shown; }
    /// Takes effect at the next SetImage or show.
    void SetFitToParent(bool on) { fitToParent = on; }
    /// Clicks pick calibration points (on) or emit Clicked (off); the picked points stay.
    void SetCalibrationMode(bool on) { calibrationMode = on; }
    /// "Head", "Feet", "Posterior" and "Anterior" written at the picture's edges.
    void SetOrientationLabelsVisible(bool on);
    /// Mirrors the picture (and the picture calibrations resample from).
    void Mirror(bool horizontal, bool vertical);
    /// With two distinct points picked: the picture is resampled from the one given to SetImage so
    /// that the picked distance measures lengthMm millimetres at 4 pixels per millimetre, the
    /// widget takes its size and the points are dropped. True when the picture was rescaled;
    /// false (nothing changed) for coinciding points or a result over MaxCalibratedPixels.
    bool Calibrate(unsigned int lengthMm);
    /// The number of points picked (0, 1 or 2).
    unsigned int GetPointCount() const { return pointCount; }
    /// The distance between the two picked points in widget pixels; 0 unless two are picked.
    float GetPickedDistance() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Fixes the widget to the parent's size and shows the source scaled into it.
    void FitIntoParent(Qt::TransformationMode mode);

    bool calibrationMode = false;
    bool orientationLabels = false;
    QImage source;
    QImage shown;
    bool fitToParent = false;
    QWidget* owner;
    std::array<QPoint, 2> points{};
    unsigned int pointCount = 0;
};

} // namespace Tovo::Components
