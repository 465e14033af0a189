#pragma once
// A picture at its own size with two optional side panels: "Calibrate", where the user picks two
// points, types the real length between them and has the picture rescaled to 4 pixels per
// millimetre, and "Adjustments", which mirrors the picture and writes the orientation words on it.
#include <QImage>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace Tovo::Components {

class PictureWidget;

class ViewPictureWidget : public QWidget
{
    Q_OBJECT
signals:
    /// A calibration was made and accepted with OK.
    void CalibrationDone();

public:
    /// closeOnClick: a click on the picture hides the viewer; showCephalometryBox: whether
    /// "Set picture as cephalometry" is offered.
    ViewPictureWidget(QWidget* parent, bool closeOnClick, bool showCephalometryBox);

    /// Shows the picture and fits the viewer to it (plus the calibration panel when calibrating).
    void SetImage(const QImage& picture);
    /// The shown picture (rescaled after a calibration, mirrored after adjustments).
    QImage GetImage() const;
    /// Point picking on the picture and the calibration panel on or off.
    void SetCalibrationMode(bool on);
    /// The adjustments panel and the orientation words on the picture shown or hidden.
    void SetAdjustmentsMode(bool on);
    bool IsCephalometryChecked() const;
    /// Whether a calibration was made in the viewer.
    bool IsCalibrated() const { return calibrated; }
    /// The widget that shows the picture and takes the calibration clicks.
    PictureWidget* GetPictureWidget() const { return pictureWidget; }

public slots:
    void CalibratePointsClearedSlot();
    void CalibratePointsReadySlot();
    void ClickedSlot();
    void CalibrateClickedSlot();
    void OkClickedSlot();
    void CancelClickedSlot();
    void MirrorVerticallyPushButtonClickedSlot();
    void MirrorHorizontallyPushButtonClickedSlot();

private:
    void HideWithParent();

    QWidget* owner = nullptr;
    bool closeOnClick = false;
    QGroupBox* calibrateBox = nullptr;
    QScrollArea* scrollArea = nullptr;
    PictureWidget* pictureWidget = nullptr;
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
};

} // namespace Tovo::Components
