/*
 * Asks for one of three texture qualities with radio buttons that share the dialog as parent,
 * which makes them exclude one another. The queries read the buttons directly, so the preselected
 * one counts when nothing is clicked, and low quality is the case in which both queries return
 * false.
 */
#include "tovo/components/TextureQualityDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tovo::Components {

TextureQualityDialog::TextureQualityDialog(QWidget* parent)
    : QDialog(parent), lowRadioButton(new QRadioButton(tr("Low quality"), this)),
      standardRadioButton(new QRadioButton(tr("Standard quality"), this)),
      highRadioButton(
          new QRadioButton(tr("High quality (requires more VRAM on graphics card)"), this))
{
    setWindowModality(Qt::ApplicationModal);
    // Equal minimum and maximum heights fix the height at 150, while the width may vary from 300
    // to 400.
    setMinimumSize(300, 150);
    setMaximumSize(400, 150);
    setWindowTitle(tr("Volume texture quality"));
    auto* label = new QLabel(tr("Select quality of volume visualization"), this);
    label->setStyleSheet(QStringLiteral("font: bold"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    standardRadioButton->setChecked(true);
    auto* okPushButton = new QPushButton(tr("OK"), this);
    okPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(okPushButton, &QPushButton::clicked, this, &TextureQualityDialog::OkPushButtonClickedSlot);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The casts give the braced list one element type, without which the loop's range could not be
    // deduced.
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(lowRadioButton),
                            static_cast<QWidget*>(standardRadioButton),
                            static_cast<QWidget*>(highRadioButton),
                            static_cast<QWidget*>(okPushButton)})
        layout->addWidget(widget, 0, Qt::AlignHCenter);
}

bool TextureQualityDialog::IsHighQuality() const { return highRadioButton->isChecked(); }

bool TextureQualityDialog::IsStandardQuality() const { return standardRadioButton->isChecked(); }

void TextureQualityDialog::OkPushButtonClickedSlot() { accept(); }

} // namespace Tovo::Components
