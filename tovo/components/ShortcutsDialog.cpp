#include "tovo/components/ShortcutsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace Tovo::Components {

ShortcutsDialog::ShortcutsDialog(QWidget* parent)
    : QDialog(parent), altCheckBox(new QCheckBox(tr("Alt"), this)),
      ctrlCheckBox(new QCheckBox(tr("Ctrl"), this)), shiftCheckBox(new QCheckBox(tr("Shift"), this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Define shortcuts"));
    auto* modifiers = new QHBoxLayout(this);
    modifiers->addWidget(altCheckBox);
    modifiers->addWidget(ctrlCheckBox);
    modifiers->addWidget(shiftCheckBox);
}

} // namespace Tovo::Components
