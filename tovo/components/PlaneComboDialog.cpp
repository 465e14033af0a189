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
    // The combo is as wide as its longest plane name, and never narrower.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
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
    QSize fitted = size;
    if (QLayout* layout = dialog->layout()) {
        // Until the dialog is shown, its layouts keep the sizes they measured before the
        // contents changed; measure afresh.
        for (QWidget* child : dialog->findChildren<QWidget*>())
            child->updateGeometry();
        for (QLayout* inner : dialog->findChildren<QLayout*>())
            inner->invalidate();
        layout->invalidate();
        fitted = fitted.expandedTo(layout->totalMinimumSize());
    }
    dialog->setMinimumSize(fitted);
    dialog->setMaximumSize(fitted);
    dialog->resize(fitted);
}

} // namespace Tovo::Components
