/*
 * Builds a form of two columns of line edits, patient data on the left and case data on the right,
 * and hands the typed texts back as fixed-size arrays. Labels, edits and returned texts share one
 * index, so entry i of a label array names entry i of the matching text array. The texts are
 * returned as typed, without any check, and they can be read after Cancel too, so the caller has
 * to look at the dialog's result first.
 */
#include "tovo/components/PatientCaseDialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Tovo::Components {

const std::array<const char*, PatientCaseDialog::PatientFieldCount>& PatientCaseDialog::PatientLabels()
{
    // The strings are only marked for translation here; the constructor translates them when it
    // makes the labels. The array is static, so the returned reference stays valid. A list shorter
    // than the count would still compile and leave null pointers at the end.
    static const std::array<const char*, PatientFieldCount> labels = {
        QT_TRANSLATE_NOOP("MainWindow", "ID:"),      QT_TRANSLATE_NOOP("MainWindow", "SSN:"),
        QT_TRANSLATE_NOOP("MainWindow", "Name:"),    QT_TRANSLATE_NOOP("MainWindow", "Address:"),
        QT_TRANSLATE_NOOP("MainWindow", "City:"),    QT_TRANSLATE_NOOP("MainWindow", "Country:"),
        QT_TRANSLATE_NOOP("MainWindow", "Clinic ID:")};
    return labels;
}

const std::array<const char*, PatientCaseDialog::CaseFieldCount>& PatientCaseDialog::CaseLabels()
{
    static const std::array<const char*, CaseFieldCount> labels = {
        QT_TRANSLATE_NOOP("MainWindow", "ID:"), QT_TRANSLATE_NOOP("MainWindow", "Operator:"),
        QT_TRANSLATE_NOOP("MainWindow", "Comment:"), QT_TRANSLATE_NOOP("MainWindow", "Date:"),
        QT_TRANSLATE_NOOP("MainWindow", "Scan date:")};
    return labels;
}

PatientCaseDialog::PatientCaseDialog(QWidget* parent) : QDialog(parent)
{
    // Hides QObject::tr on purpose of context: the label strings are marked under "MainWindow",
    // and a lookup under this class's own name would not find them.
    const auto tr = [](const char* text) { return QCoreApplication::translate("MainWindow", text); };
    setWindowTitle(tr("Generate PDF with six views"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("PATIENT"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("CASE"), this), 0, 2, 1, 2);
    for (int i = 0; i < PatientFieldCount; ++i) {
        grid->addWidget(new QLabel(tr(PatientLabels()[static_cast<std::size_t>(i)]), this), i + 1, 0);
        patientEdits[static_cast<std::size_t>(i)] = new QLineEdit(this);
        grid->addWidget(patientEdits[static_cast<std::size_t>(i)], i + 1, 1);
    }
    for (int i = 0; i < CaseFieldCount; ++i) {
        grid->addWidget(new QLabel(tr(CaseLabels()[static_cast<std::size_t>(i)]), this), i + 1, 2);
        caseEdits[static_cast<std::size_t>(i)] = new QLineEdit(this);
        grid->addWidget(caseEdits[static_cast<std::size_t>(i)], i + 1, 3);
    }
    auto* ok = new QPushButton(tr("OK"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    ok->setDefault(true);
    // The patient fields fill rows 1 to 7 and the case fields rows 1 to 5, so row 9 is free; more
    // than eight fields in a column would run into the buttons.
    grid->addWidget(ok, 9, 0, 1, 2);
    grid->addWidget(cancel, 9, 2, 1, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::array<QString, PatientCaseDialog::PatientFieldCount> PatientCaseDialog::PatientFields() const
{
    std::array<QString, PatientFieldCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = patientEdits[i]->text();
    return texts;
}

std::array<QString, PatientCaseDialog::CaseFieldCount> PatientCaseDialog::CaseFields() const
{
    std::array<QString, CaseFieldCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = caseEdits[i]->text();
    return texts;
}

} // namespace Tovo::Components
