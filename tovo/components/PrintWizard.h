#pragma once
// The wizard of the panoramic slices report: the practice (logo, name, address), the patient's
// data, additional information and the range of cross-sections to print.
#include "tovo/components/BasePrintWizard.h"

class QLabel;
class QTextEdit;

namespace Tovo::Components {

class PrintWizard : public BasePrintWizard
{
    Q_OBJECT
public:
    /// The controls are filled from the study's DICOM header (empty without a study).
    explicit PrintWizard(Studies::Study* study, QWidget* parent = nullptr, bool examTypeMode = false);

    /// The controls' values; the slice range is zero-based and carries no pictures.
    PanoramicPrintData GetData() const;

private slots:
    void Browse();

private:
    void BuildLayout(bool examTypeMode) override;
    QGroupBox* CreatePracticeGroup();
    QGroupBox* CreateAdditionalInfoGroup();

    QLineEdit* logoEdit = nullptr;
    QLineEdit* practiceNameEdit = nullptr;
    QLineEdit* addressEdit = nullptr;
    QLabel* logoPreview = nullptr;
    QTextEdit* additionalInfoEdit = nullptr;
};

} // namespace Tovo::Components
