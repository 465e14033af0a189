#include "tovo/components/SemiAutomaticSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

namespace Tovo::Components {

SemiAutomaticSetupDialog::SemiAutomaticSetupDialog(const QStringList& names, const QList<int>& ids,
                                                   BracketSetChoice* target, QWidget* parent)
    : QDialog(parent), m_Upper(new QComboBox(this)), m_Lower(new QComboBox(this)), m_Ids(ids), m_Target(target)
{
    setWindowTitle(tr("Semi-automatic set-up"));
    m_Upper->setObjectName(QStringLiteral("upperSet"));
    m_Lower->setObjectName(QStringLiteral("lowerSet"));
    for (QComboBox* combo : {m_Upper, m_Lower}) {
        combo->addItem(tr("None"));
        combo->addItems(names);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Upper arch brackets:"), m_Upper);
    layout->addRow(tr("Lower arch brackets:"), m_Lower);
    layout->addRow(buttons);
    connect(m_Upper, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SemiAutomaticSetupDialog::BracketsChange);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &SemiAutomaticSetupDialog::OkButtonClickedSlot);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SemiAutomaticSetupDialog::BracketsChange(int nState)
{
    m_Lower->setCurrentIndex(nState);
}

void SemiAutomaticSetupDialog::OkButtonClickedSlot()
{
    const int upper = m_Upper->currentIndex();
    const int lower = m_Lower->currentIndex();
    if (upper <= 0 || upper > m_Ids.size()) {
        QMessageBox::information(this, tr("Brackets"), tr("Please select bracket set for upper arch"));
        return;
    }
    if (lower <= 0 || lower > m_Ids.size()) {
        QMessageBox::information(this, tr("Brackets"), tr("Please select bracket set for lower arch"));
        return;
    }
    if (m_Target)
        *m_Target = {m_Ids[upper - 1], m_Ids[lower - 1]};
    accept();
}

} // namespace Tovo::Components
