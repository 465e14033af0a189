#pragma once
// The set-up of a picture taken from the current view: where it goes, its name and description,
// its size in pixels or in inches at a DPI, and its JPEG quality.
#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTextEdit;

namespace Tovo::Components {

class TakePictureDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TakePictureDialog(QWidget* parent);

    /// The size of the view to be taken (its proportion is kept from here on) and whether the
    /// picture may go into the study; when not, the picture folder is chosen.
    void SetImageSize(int width, int height, bool insideAllowed);

    QString GetName() const;
    QString GetDescription() const;
    int GetWidthPixels() const;
    int GetHeightPixels() const;
    /// JPEG quality 1 .. 100.
    int GetQuality() const;
    /// Whether the picture goes into the study (else into the picture folder as a file).
    bool IsInsideModelFile() const;

public slots:
    void sizeToggledSlot(bool checked);
    void DPIValueChangedSlot(double value);
    void PixelsWidthValueChangedSlot(int value);
    void PixelsHeightValueChangedSlot(int value);
    void InchesWidthValueChangedSlot(double value);
    void InchesHeightValueChangedSlot(double value);
    void KeepProportionStateChangedSlot(int state);
    void OkClickSlot();
    void CancelClickSlot();
    void NameTextEditedSlot(const QString& text);

private:
    // Derives the fields of the unit not chosen from those of the chosen one.
    void Recompute();
    bool Keep() const;

    QRadioButton* insideRadio = nullptr;
    QRadioButton* folderRadio = nullptr;
    QLineEdit* nameEdit = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QCheckBox* keepProportion = nullptr;
    QDoubleSpinBox* dpi = nullptr;
    QRadioButton* pixelsRadio = nullptr;
    QRadioButton* inchesRadio = nullptr;
    QSpinBox* pixelWidth = nullptr;
    QSpinBox* pixelHeight = nullptr;
    QDoubleSpinBox* inchWidth = nullptr;
    QDoubleSpinBox* inchHeight = nullptr;
    QSlider* quality = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    int width = 0;
    int height = 0;
    float proportion = 1.0f;
    bool updating = false;
};

} // namespace Tovo::Components
