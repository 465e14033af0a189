/*
 * Shows a tip inside the anchor's parent and writes the check box's state straight to the
 * settings. SetText resizes the tip, and PlaceNearWidget relies on that size, so the text has to
 * be set first.
 */
#include "tovo/components/TipDialog.h"

#include "tovo/applicationsettings/Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Tovo::Components {

TipDialog::TipDialog(QWidget* anchorWidget)
    : QWidget(anchorWidget ? anchorWidget->parentWidget() : nullptr), anchor(anchorWidget),
      tipLabel(new QLabel(this)), showTipsCheckBox(new QCheckBox(tr("Show tips"), this))
{
    setObjectName(QStringLiteral("TipDialog"));
    setAttribute(Qt::WA_StyledBackground);
    tipLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tipLabel);
    layout->addWidget(showTipsCheckBox);
    connect(showTipsCheckBox, &QCheckBox::stateChanged, this, &TipDialog::ShowStateChangedSlot);
}

void TipDialog::SetText(const QString& text)
{
    tipLabel->setText(text);
    adjustSize();
}

// A changed state also fires ShowStateChangedSlot, so this call writes the setting too.
void TipDialog::SetShowTipsChecked(bool checked) { showTipsCheckBox->setChecked(checked); }

void TipDialog::ShowStateChangedSlot(int state)
{
    Tovo::ApplicationSettings::Settings::Instance().ShowTips = state == Qt::Checked;
}

void TipDialog::PlaceNearWidget(QWidget* widget)
{
    QPoint p = widget->parentWidget() ? widget->parentWidget()->mapToGlobal(widget->pos())
                                      : widget->pos();
    if (anchor && anchor->parentWidget())
        p = anchor->parentWidget()->mapFromGlobal(p);
    // The position is relative to the tip's parent: with p at (300, 200) and a tip of 120 x 50,
    // the tip moves to (180, 130).
    move(p.x() - width(), p.y() - (height() + 20));
}

} // namespace Tovo::Components
