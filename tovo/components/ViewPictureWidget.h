#pragma once
// A picture at its own size with two optional side panels: "Calibrate", where the user picks two
// points, types the real length between them and has the picture rescaled to 4 pixels per
// millimetre, and "Adjustments", which mirrors the picture.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace Tovo::Components {

class ViewPictureWidget : public QWidget
{
    Q_OBJECT
signals:
    /// A calibration was made and accepted with OK.
    void CalibrationDone();

public:
    /// Pixels per millimetre of a calibrated picture.
    static constexpr double CalibratedPixelsPerMillimetre = 4.0;

    /// closeOnClick: a click on the picture hides the viewer; showCephalometryBox: whether
    /// "Set picture as cephalometry" is offered.
    ViewPictureWidget(QWidget* parent, bool closeOnClick, bool showCephalometryBox);

    /// Shows the picture and fits the viewer to it (plus the calibration panel when calibrating).
    void SetImage(const QImage& picture);
    /// The shown picture (rescaled after a calibration, mirrored after adjustments).
    QImage GetImage() const { return image; }
    /// Point picking on the picture and the calibration panel on or off.
    void SetCalibrationMode(bool on);
    /// The adjustments panel shown or hidden.
    void SetAdjustmentsVisible(bool on);
    bool IsCephalometryChecked() const;

    /// A pick on the picture in picture pixels; the third pick starts a new pair.
    void PickPoint(const QPoint& point);
    /// The picked calibration points (zero, one or two).
    const std::vector<QPoint>& CalibrationPoints() const { return points; }

public slots:
    void CalibrateClickedSlot();
    void OkClickedSlot();
    void CancelClickedSlot();
    void MirrorVerticallyPushButtonClickedSlot();
    void MirrorHorizontallyPushButtonClickedSlot();

private:
    class Canvas;
    void HideWithParent();
    void ShowImage();

    QWidget* owner = nullptr;
    bool closeOnClick = false;
    QGroupBox* calibrateBox = nullptr;
    QScrollArea* scrollArea = nullptr;
    Canvas* canvas = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* calibrateButton = nullptr;
    QSpinBox* length = nullptr;
    QCheckBox* cephalometryBox = nullptr;
    QGroupBox* adjustmentsBox = nullptr;
    QPushButton* mirrorVertically = nullptr;
    QPushButton* mirrorHorizontally = nullptr;
    bool calibrationMode = false;
    bool calibrated = false;
    QImage image;
    std::vector<QPoint> points;
};

} // namespace Tovo::Components
