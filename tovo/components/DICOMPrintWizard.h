#pragma once
// The wizard of the DICOM report: the patient's data and the range of cross-sections to print.
#include "tovo/components/BasePrintWizard.h"

namespace Tovo::Components {

class DICOMPrintWizard : public BasePrintWizard
{
    Q_OBJECT
public:
    /// The controls are filled from the study's DICOM header (empty without a study).
    explicit DICOMPrintWizard(Studies::Study* study, QWidget* parent = nullptr, bool examTypeMode = true);

    /// The controls' values; the slice range is zero-based.
    PrintData GetData() const;

private:
    void BuildLayout(bool examTypeMode) override;
};

} // namespace Tovo::Components
