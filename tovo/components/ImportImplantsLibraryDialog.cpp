/*
 * Offers three ways to import an implants library and closes as accepted or rejected through its
 * two buttons. The radio buttons share one parent, which makes them exclusive, so a caller that
 * finds neither append choice checked can take it that replacing was chosen. The choice is read
 * from the buttons themselves, so the dialog object must still exist when it is asked.
 */
#include "tovo/components/ImportImplantsLibraryDialog.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

namespace Tovo::Components {

ImportImplantsLibraryDialog::ImportImplantsLibraryDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::NonModal);
    setWindowTitle(tr("Import implants library options"));
    setFixedSize(600, 150);
    m_Overwrite = new QRadioButton(tr("Overwrite library (delete current library and import new library)"), this);
    m_AppendOverwrite = new QRadioButton(tr("Append library (overwrite existing implants)"), this);
    m_AppendSkip = new QRadioButton(tr("Append library (skip existing implants)"), this);
    // Starts on the choice that neither deletes nor overwrites existing implants, so confirming
    // without a change only adds.
    m_AppendSkip->setChecked(true);
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_Overwrite, 0, 0, 1, 2);
    layout->addWidget(m_AppendOverwrite, 1, 0, 1, 2);
    layout->addWidget(m_AppendSkip, 2, 0, 1, 2);
    layout->addWidget(ok, 3, 0, Qt::AlignRight);
    layout->addWidget(cancel, 3, 1, Qt::AlignLeft);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ImportImplantsLibraryDialog::IsAppendOverwriteChecked() const { return m_AppendOverwrite->isChecked(); }

bool ImportImplantsLibraryDialog::IsAppendSkipChecked() const { return m_AppendSkip->isChecked(); }

} // namespace Tovo::Components
