#include "tovo/components/PlaneComboDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

QComboBox* AddPlaneComboBox(QDialog* dialog, QVBoxLayout* layout, const QString& title)
{
    auto* box = new QGroupBox(title, dialog);
    auto* boxLayout = new QVBoxLayout(box);
    auto* combo = new QComboBox(box);
    boxLayout->addWidget(combo);
    layout->addWidget(box);
    return combo;
}

QPushButton* AddCentredOkButton(QDialog* dialog, QVBoxLayout* layout, const QString& text)
{
    auto* button = new QPushButton(text, dialog);
    button->setFixedWidth(100);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void SetFixedDialogSize(QDialog* dialog, const QSize& size)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumSize(size);
    dialog->setMaximumSize(size);
    dialog->resize(size);
}

} // namespace Tovo::Components
