#pragma once
// The form in which a picture is named and described: before it is added to the study (one
// form per file, " Next " up to the last, " Finish " on it, " Cancel all " to stop the series),
// and again to change the name and description of a picture. The form works on its own copy of
// the picture: its kind slots name it, its edit slots calibrate, crop, turn and adjust the copy.
#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class InternalImage;
}

namespace Tovo::Components {

class ViewPictureWidget;

class PictureInfoDialog : public QDialog
{
    Q_OBJECT
public:
    /// The result of " Cancel all ".
    static constexpr int CancelAll = 9999;

    /// last: the form of the last (or only) picture.
    PictureInfoDialog(QWidget* parent, const QImage& picture, bool last);
    ~PictureInfoDialog() override;

    /// The name field and its echo; OK is enabled exactly when the name is not empty.
    void SetName(const QString& name);
    void SetDescription(const QString& description);
    QString GetName() const;
    QString GetDescription() const;
    /// The picture as edited in the form.
    const QImage& GetImage() const { return picture; }
    /// Whether a calibration in the form scaled the picture to millimetres.
    bool IsCalibrated() const { return calibrated; }
    /// Whether the calibration marked the picture as the cephalometry picture.
    bool IsCephalometryPicture() const { return cephalometryPicture; }
    /// The form's picture, name and description as a new picture of scene (xRay: kept without
    /// reduction), calibrated and marked as the cephalometry picture as the form left it; null
    /// when the picture cannot be loaded.
    std::unique_ptr<Images::InternalImage> CreatePicture(Geometry::Geometry* scene, bool xRay) const;
    /// The calibration viewer of CalibrateButtonClick (null before it).
    ViewPictureWidget* GetCalibrationViewer() const { return calibrationViewer; }

    /// Whether the picture is an X-ray picture (stored without reduction when the settings say so).
    bool xRay = false;

public slots:
    void OkClickSlot();
    void CancelClickSlot();
    void NameTextEditedSlot(const QString& text);
    // The kinds of picture: each names the picture and says whether it is an X-ray picture.
    void Button1Clicked();
    void Button2Clicked();
    void Button3Clicked();
    void Button4Clicked();
    void Button5Clicked();
    void Button6Clicked();
    void Button7Clicked();
    void Button8Clicked();
    void Button9Clicked();
    void Button10Clicked();
    void Button11Clicked();
    void Button12Clicked();
    void Button13Clicked();
    void Button14Clicked();
    // The user's own tags of the settings ("UserPictureTag1" to 5), as names of photographs.
    void UserButton1Clicked();
    void UserButton2Clicked();
    void UserButton3Clicked();
    void UserButton4Clicked();
    void UserButton5Clicked();
    /// Opens the calibration viewer on the picture in a window of its own (not waited for).
    void CalibrateButtonClick();
    void CropButtonClick();
    void RotateButtonClick();
    void AdjustmentButtonClick();
    /// Takes the calibrated picture and the viewer's cephalometry choice.
    void CalibrationDoneSlot();
    void CancelAllClickSlot();
    /// Stores whether names are appended in the settings.
    void AppendSlot(bool append);

private:
    /// The kind of the table's row: the X-ray flag, then the translated kind word as the name.
    void SetKind(int row);
    /// The user's tag (1 to 5) of the settings as the name of a photograph.
    void SetUserTag(int tag);
    /// Applies an edit of the study pictures' own to the form's copy of the picture (which the
    /// form keeps as it came otherwise, for the caller to store as it stores pictures).
    void EditPicture(const std::function<void(Images::InternalImage&)>& edit);
    /// The picture in the preview again, after an edit.
    void ShowPicture();
    /// Lays out an editing widget over an Apply button, which accepts the dialog, and a Cancel button.
    void LayOutEditor(QDialog& dialog, QWidget* editor);

    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* cancelAllButton = nullptr;
    ViewPictureWidget* preview = nullptr;
    ViewPictureWidget* calibrationViewer = nullptr;
    QScrollArea* calibrationWindow = nullptr;
    QImage picture;
    bool calibrated = false;
    bool cephalometryPicture = false;
};

} // namespace Tovo::Components
