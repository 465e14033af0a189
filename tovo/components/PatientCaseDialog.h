#pragma once
// The patient and case data of the six-view PDF: seven patient fields on the left, five case
// fields on the right, all empty at the start.
#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;

namespace Tovo::Components {

class PatientCaseDialog : public QDialog
{
    Q_OBJECT
public:
    /// Patient fields: ID, SSN, name, address, city, country, clinic ID.
    static constexpr int PatientFieldCount = 7;
    /// Case fields: ID, operator, comment, date, scan date.
    static constexpr int CaseFieldCount = 5;

    explicit PatientCaseDialog(QWidget* parent = nullptr);

    /// The texts of the patient fields, in their order.
    std::array<QString, PatientFieldCount> PatientFields() const;
    /// The texts of the case fields, in their order.
    std::array<QString, CaseFieldCount> CaseFields() const;
    /// The labels of the fields as the page prints them (untranslated), in their order.
    static const std::array<const char*, PatientFieldCount>& PatientLabels();
    static const std::array<const char*, CaseFieldCount>& CaseLabels();

private:
    std::array<QLineEdit*, PatientFieldCount> patientEdits{};
    std::array<QLineEdit*, CaseFieldCount> caseEdits{};
};

} // namespace Tovo::Components
