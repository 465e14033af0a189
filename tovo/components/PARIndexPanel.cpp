/*
 * Builds a framed pop-up with a heading, an initially empty body and a row with Apply and Cancel,
 * and translates between a group of radio buttons and a position. Derived panels fill the body
 * through AddChoice once the base constructor has run. Applying calls the BeforeApply hook, then
 * emits the signal, then hides; cancelling only hides, so the buttons stay as the user left them.
 */
#include "tovo/components/PARIndexPanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Tovo::Components {

PARIndexPanel::PARIndexPanel(const QString& title, QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // A raised frame sets the panel off the page it lies over.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setLineWidth(2);
    outer->addWidget(box);
    auto* frame = new QVBoxLayout(box);
    // The label shows rich text, so the title is escaped: a "<" in it appears as a character
    // instead of opening a tag.
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), this);
    frame->addWidget(heading);
    m_Body = new QVBoxLayout;
    frame->addLayout(m_Body);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    frame->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &PARIndexPanel::ApplyButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &PARIndexPanel::CancelButtonClicked);
    hide();
}

void PARIndexPanel::SetChoice(QButtonGroup& group, int value)
{
    // An exclusive group refuses to uncheck its checked button, so without this a value of -1
    // would leave the old choice standing.
    group.setExclusive(false);
    const QList<QAbstractButton*> buttons = group.buttons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    group.setExclusive(true);
}

int PARIndexPanel::GetChoice(const QButtonGroup& group)
{
    const QList<QAbstractButton*> buttons = group.buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

void PARIndexPanel::ApplyButtonClicked()
{
    // The hook runs first, so that slots connected directly to the signal read the choices it
    // leaves behind.
    BeforeApply();
    emit applyChanges();
    hide();
}

void PARIndexPanel::CancelButtonClicked()
{
    hide();
}

QButtonGroup* PARIndexPanel::AddChoice(const QString& title, std::initializer_list<const char*> captions)
{
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const char* caption : captions) {
        // Captions are looked up under the base class's context whichever derived panel passes
        // them, so their translations must be filed there.
        auto* button = new QRadioButton(QCoreApplication::translate("Tovo::Components::PARIndexPanel", caption), box);
        layout->addWidget(button);
        // Buttons get no explicit id; a choice's value rests on the order of adding, so reordering
        // captions changes what the values mean.
        group->addButton(button);
    }
    group->setExclusive(true);
    m_Body->addWidget(box);
    return group;
}

} // namespace Tovo::Components
