#pragma once
// The wizard of the panoramic slices report: the practice (logo, name, address), the patient's
// data as the scan's DICOM header gives them, additional information and the range of
// cross-sections to print.
#include "tovo/components/PrintData.h"

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QSpinBox;
class QTextEdit;

namespace Tovo::Components {

class PrintWizard : public QDialog
{
    Q_OBJECT
public:
    /// The controls are filled from the study's DICOM header (empty without a study).
    explicit PrintWizard(Studies::Study* study, QWidget* parent = nullptr);

    /// The controls' values; the slice range is zero-based and carries no pictures.
    PanoramicPrintData GetData() const;

    /// The number of cross-sections along the study's active panoramic curve.
    static int CrossSectionCount(const Studies::Study* study);

private slots:
    void AllStateChanged(int state);
    void Browse();

private:
    QGroupBox* CreatePracticeGroup();
    QGroupBox* CreatePatientGroup();
    QGroupBox* CreateAdditionalInfoGroup();
    QLayout* CreateSlicesRow();
    QWidget* CreateButtons();
    void FillFromStudy();

    QLineEdit* nameEdit = nullptr;
    QDateTimeEdit* birthDateEdit = nullptr;
    QDateTimeEdit* scanDateEdit = nullptr;
    QDoubleSpinBox* dosageBox = nullptr;
    QDoubleSpinBox* kVBox = nullptr;
    QDoubleSpinBox* mABox = nullptr;
    QSpinBox* fromBox = nullptr;
    QSpinBox* toBox = nullptr;
    QCheckBox* allBox = nullptr;
    Studies::Study* study = nullptr;
    QString examType = QStringLiteral("3D CBCT");
    QLineEdit* logoEdit = nullptr;
    QLineEdit* practiceNameEdit = nullptr;
    QLineEdit* addressEdit = nullptr;
    QLabel* logoPreview = nullptr;
    QTextEdit* additionalInfoEdit = nullptr;
};

} // namespace Tovo::Components
