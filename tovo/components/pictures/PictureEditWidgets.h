#pragma once
// The rotation and the tone adjustment of a picture, each with a live preview; the caller reads
// the chosen values after "Apply" and edits the stored picture itself.
#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace Tovo::Components {

class ScaledViewPictureWidget;

/// An angle slider (-180 .. 180), quarter turns and two mirrors over a preview with a grid: the
/// mirror first, then the rotation, as RotateAndMirror of the pictures does.
class RotatePictureWidget : public QWidget
{
    Q_OBJECT
public:
    /// Laid out once for the parent's size at this moment.
    explicit RotatePictureWidget(QWidget* parent);

    void SetImage(const QImage& picture);
    /// The preview as it is now.
    const QImage& GetPreview() const { return preview; }
    int GetAngle() const;
    bool IsMirroredVertically() const { return mirrorVertically; }
    bool IsMirroredHorizontally() const { return mirrorHorizontally; }

public slots:
    void ValueSliderChanged(int value);
    void MirrorVerticalClicked();
    void MirrorHorizontalClicked();
    void RotateLeft();
    void RotateRight();

private:
    QImage source;
    QImage preview;
    bool mirrorVertically = false;
    bool mirrorHorizontally = false;
    QLabel* label = nullptr;
    QSlider* angle = nullptr;
    QPushButton* mirrorVerticalButton = nullptr;
    QPushButton* mirrorHorizontalButton = nullptr;
    QPushButton* rotateLeftButton = nullptr;
    QPushButton* rotateRightButton = nullptr;
    ScaledViewPictureWidget* view = nullptr;
};

/// Contrast (0 .. 260), brightness (-75 .. 75) and gamma (0 .. 260) sliders over a preview made
/// with the pictures' own tone operations, in the order brightness, contrast, gamma.
class AdjustmentPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AdjustmentPictureWidget(QWidget* parent);

    void SetImage(const QImage& picture);
    const QImage& GetPreview() const { return adjusted; }
    int GetBrightness() const;
    int GetContrast() const;
    int GetGamma() const;
    QSlider* GetContrastSlider() const { return sliders[0]; }
    QSlider* GetBrightnessSlider() const { return sliders[1]; }
    QSlider* GetGammaSlider() const { return sliders[2]; }

public slots:
    void ValueSliderChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage source;
    QImage adjusted;
    QLabel* labels[3] = {};
    QSlider* sliders[3] = {};
    ScaledViewPictureWidget* view = nullptr;
};

} // namespace Tovo::Components
