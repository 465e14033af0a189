/*
 * Builds a small modal dialog with a bold question above two buttons and keeps the choice as a
 * number. Each button's slot records the answer before it closes the dialog, so code run by the
 * accepted or rejected signal already reads the right value.
 */
#include "tovo/components/YesNoDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

YesNoDialog::YesNoDialog(QWidget* parent) : QDialog(parent), label(new QLabel(this))
{
    setWindowModality(Qt::WindowModal);
    label->setStyleSheet(QStringLiteral("font: bold"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* yesButton = new QPushButton(tr("Yes"));
    auto* noButton = new QPushButton(tr("No"));
    yesButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    noButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(yesButton, &QPushButton::clicked, this, &YesNoDialog::YesClickedSlot);
    connect(noButton, &QPushButton::clicked, this, &YesNoDialog::NoClickedSlot);

    auto* buttons = new QWidget(this);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 5, 0, 0);
    buttonLayout->addWidget(yesButton, 0, Qt::AlignHCenter);
    buttonLayout->addWidget(noButton, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(buttons, 0, Qt::AlignTop);

    // Replaces the window modality set at the top, so the dialog blocks the application's other
    // windows and not just its parent's.
    setWindowModality(Qt::ApplicationModal);
    answer = 1;
}

void YesNoDialog::SetMessage(const QString& title, const QString& question)
{
    label->setText(question);
    // A question 240 pixels wide gives a fixed dialog of 340 by 100.
    setFixedSize(label->fontMetrics().horizontalAdvance(question) + 100, 100);
    setWindowTitle(title);
}

void YesNoDialog::YesClickedSlot()
{
    answer = 0;
    accept();
}

void YesNoDialog::NoClickedSlot()
{
    answer = 1;
    reject();
}

} // namespace Tovo::Components
