/*
 * Lets the user choose how a scan-body library is imported and turns the checked radio button into
 * a mode number. Ok and Cancel only set the dialog's result; the mode can be read either way, so a
 * caller has to check for acceptance first.
 */
#include "tovo/components/ImportScanBodiesDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tovo::Components {

ImportScanBodiesDialog::ImportScanBodiesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::NonModal);
    setWindowTitle(tr("Import scan bodies library options"));
    setFixedSize(400, 150);
    m_Overwrite = new QRadioButton(tr("Overwrite library (delete current library and import new library)"), this);
    m_AppendOverwrite = new QRadioButton(tr("Append library (overwrite existing scan bodies)"), this);
    m_AppendSkip = new QRadioButton(tr("Append library (skip existing scan bodies)"), this);
    // One button is checked from the start, and exclusive radio buttons cannot all be cleared by
    // clicking, so there is always a choice to report.
    m_AppendSkip->setChecked(true);
    auto* ok = new QPushButton(tr("Ok"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Overwrite);
    layout->addWidget(m_AppendOverwrite);
    layout->addWidget(m_AppendSkip);
    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignRight);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int ImportScanBodiesDialog::GetImportMode() const
{
    // The numbers do not follow the order on screen: the second button gives 2 and the third gives
    // 1, which is also the fallback.
    if (m_Overwrite->isChecked())
        return 0;
    if (m_AppendOverwrite->isChecked())
        return 2;
    return 1;
}

} // namespace Tovo::Components
