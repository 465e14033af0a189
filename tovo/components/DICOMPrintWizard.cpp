/*
 * Stacks the patient group, the slice row and the buttons top to bottom, and hands the entered
 * values back by value.
 */
#include "tovo/components/DICOMPrintWizard.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace Tovo::Components {

DICOMPrintWizard::DICOMPrintWizard(Studies::Study* shown, QWidget* parent, bool examTypeMode)
    : BasePrintWizard(shown, parent)
{
    setWindowTitle(BasePrintWizard::tr("DICOM report"));
    // Called here because a virtual call during the base constructor would not yet reach this
    // class's BuildLayout.
    Init(examTypeMode);
}

void DICOMPrintWizard::BuildLayout(bool examTypeMode)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreatePatientGroup(examTypeMode));
    layout->addLayout(CreateSlicesRow());
    layout->addWidget(CreateButtons(), 0, Qt::AlignBottom);
}

PrintData DICOMPrintWizard::GetData() const
{
    PrintData data;
    ReadData(data);
    return data;
}

} // namespace Tovo::Components
