#pragma once
// The shared part of the print wizards of the panoramic layout's reports: the patient's data as
// the scan's DICOM header gives them, the range of cross-sections to print and the "Next" and
// "Cancel" buttons. Each wizard lays these out with its own groups in BuildLayout.
#include "tovo/components/PrintData.h"

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QSpinBox;

namespace Tovo::Components {

class BasePrintWizard : public QDialog
{
    Q_OBJECT
public:
    /// The number of cross-sections along the study's active panoramic curve.
    static int CrossSectionCount(const Studies::Study* study);

protected:
    BasePrintWizard(Studies::Study* study, QWidget* parent);

    /// Builds the layout of the wizard (examTypeMode: the exam type instead of the two dates)
    /// and fills the controls from the study's DICOM header. Called by each wizard's constructor.
    void Init(bool examTypeMode);
    virtual void BuildLayout(bool examTypeMode) = 0;

    QGroupBox* CreatePatientGroup(bool examTypeMode);
    QLayout* CreateSlicesRow();
    QWidget* CreateButtons();
    /// The shared controls' values into data; the slice range zero-based.
    void ReadData(PrintData& data) const;

    Studies::Study* GetStudy() const { return study; }

private slots:
    void AllStateChanged(int state);

private:
    void FillFromStudy();

    QLineEdit* nameEdit = nullptr;
    QLineEdit* examTypeEdit = nullptr;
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
};

} // namespace Tovo::Components
