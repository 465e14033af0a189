#pragma once
// The form of the patient's personal data that the study keeps.

#include <QDialog>
#include <QImage>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class PictureWidget;

/// Shows the study's personal-information record (identification, name, birth, address,
/// contact, note, photo and treatment dates) and writes the edits back on "OK" as one undo step;
/// the record is saved with the study. The photo comes from a picture of the study or from a
/// file, which then also becomes a picture of the study (its own undo step).
class PersonalInformationDialog : public QDialog
{
    Q_OBJECT
public:
    /// With namesRequired, "OK" insists on a name and a surname; idReadOnly locks the ID field;
    /// hideModelPicking hides the study-picture choice and the completion box. The study may be
    /// null: the form then opens empty and "OK" writes nothing.
    PersonalInformationDialog(Studies::Study* study, bool namesRequired, bool idReadOnly, bool hideModelPicking,
                              QWidget* parent);
    ~PersonalInformationDialog() override;

    /// The photo the dialog shows (null when none).
    const QImage& GetPicture() const { return picture; }
    /// The widget that shows the photo fitted into its frame.
    PictureWidget* GetPhotoWidget() const { return photoWidget; }

public slots:
    /// Chooses the photo among the study's pictures.
    void PickPicture();
    /// Takes the photo from a file and adds it to the study's active scene as a picture.
    void PickPictureFromDisc();
    /// Checks the names, writes the record as one undo step and accepts.
    void OkClicked();

private:
    void LoadRecord();
    void ShowPicture();

    QImage picture;
    Studies::Study* study;
    bool namesRequired;

    QLineEdit* idEdit;
    QLineEdit* nameEdit;
    QLineEdit* surnameEdit;
    QLineEdit* peselEdit;
    QDateEdit* birthDateEdit;
    QLineEdit* birthPlaceEdit;
    QLineEdit* streetEdit;
    QLineEdit* houseEdit;
    QLineEdit* postCodeEdit;
    QLineEdit* cityEdit;
    QLineEdit* phoneEdit;
    QLineEdit* emailEdit;
    QTextEdit* noteEdit;
    PictureWidget* photoWidget;
    QPushButton* modelPictureButton;
    QPushButton* discButton;
    QDateEdit* treatmentStartEdit;
    QDateEdit* treatmentEndEdit;
    QCheckBox* completedBox;
    /// In the hidden Questionnaire box: whether and when the questionnaire was filled, and the
    /// button (without work) that would fill the record from it.
    QLabel* questionnaireLabel;
    QPushButton* poolButton;
};

} // namespace Tovo::Components
