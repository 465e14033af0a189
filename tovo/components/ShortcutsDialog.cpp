#include "tovo/components/ShortcutsDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/LineEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

namespace {

/// Whether two sequence texts name the same keys: "Shift+Ctrl+A" is "Ctrl+Shift+A".
bool SameKeys(const QString& a, const QString& b)
{
    const QKeySequence first(a, QKeySequence::PortableText);
    const QKeySequence second(b, QKeySequence::PortableText);
    if (first.isEmpty() || second.isEmpty())
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return first == second;
}

} // namespace

ShortcutsDialog::ShortcutsDialog(ApplicationSettings::Settings& store, ActionName actionName, QWidget* parent)
    : QDialog(parent), store(store), actionName(std::move(actionName))
{
    CopyShortcutsFromSettings();

    setWindowModality(Qt::WindowModal);
    setFixedSize(500, 300);
    setWindowTitle(tr("Define shortcuts"));

    actionList = new QListWidget;
    currentEdit = new QLineEdit;
    currentEdit->setObjectName(QStringLiteral("CurrentShortcutEdit"));
    currentEdit->setReadOnly(true);
    currentEdit->setFixedWidth(200);
    keyEdit = new LineEdit(this);
    keyEdit->setFixedWidth(200);
    keyEdit->setFocusPolicy(Qt::StrongFocus);
    keyEdit->setDragEnabled(true);
    conflictEdit = new QLineEdit;
    conflictEdit->setObjectName(QStringLiteral("ConflictEdit"));
    conflictEdit->setReadOnly(true);
    conflictEdit->setMaximumWidth(550);
    removeButton = new QPushButton(tr("Remove"));
    assignButton = new QPushButton(tr("Assign"));
    altCheckBox = new QCheckBox(tr("Alt"));
    ctrlCheckBox = new QCheckBox(tr("Ctrl"));
    shiftCheckBox = new QCheckBox(tr("Shift"));
    auto* resetButton = new QPushButton(tr("Reset to default"));
    resetButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* okButton = new QPushButton(tr("Ok"));
    for (QPushButton* button : {removeButton, assignButton, resetButton, okButton})
        button->setAutoDefault(false);

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(currentEdit);
    fields->addWidget(new QLabel(tr("Assign new shortcut")));
    fields->addWidget(keyEdit);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(removeButton);
    buttons->addWidget(assignButton);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->addLayout(fields);
    fieldRow->addLayout(buttons);
    auto* modifiers = new QHBoxLayout;
    modifiers->addWidget(altCheckBox);
    modifiers->addWidget(ctrlCheckBox);
    modifiers->addWidget(shiftCheckBox);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop);
    column->addWidget(new QLabel(tr("Shortcut for selected operation:")));
    column->addLayout(fieldRow);
    column->addWidget(new QLabel(tr("New shortcut is already assigned to:")));
    column->addWidget(conflictEdit);
    column->addLayout(modifiers);
    auto* spacer = new QWidget;
    spacer->setMaximumSize(400, 400);
    column->addWidget(spacer, 3330);
    column->addWidget(resetButton, 0, Qt::AlignRight);
    column->addWidget(okButton, 0, Qt::AlignBottom);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(actionList);
    layout->addLayout(column);

    connect(actionList, &QListWidget::currentRowChanged, this, &ShortcutsDialog::ActionListItemClickedSlot);
    connect(keyEdit, &QLineEdit::textChanged, this, &ShortcutsDialog::AssignLineEditTextChanged);
    connect(removeButton, &QPushButton::clicked, this, &ShortcutsDialog::RemovePushButtonClickedSlot);
    connect(assignButton, &QPushButton::clicked, this, &ShortcutsDialog::AssignPushButtonClickedSlot);
    connect(okButton, &QPushButton::clicked, this, &ShortcutsDialog::OkPushButtonClickedSlot);
    connect(resetButton, &QPushButton::clicked, this, &ShortcutsDialog::ResetToDefaultPushButtonClickedSlot);
    connect(altCheckBox, &QCheckBox::clicked, this, &ShortcutsDialog::AltCheckBoxClicked);
    connect(ctrlCheckBox, &QCheckBox::clicked, this, &ShortcutsDialog::CtrlCheckBoxClicked);
    connect(shiftCheckBox, &QCheckBox::clicked, this, &ShortcutsDialog::ShiftCheckBoxClicked);

    FillActionList();
    // The list shows every action name whole: it is as wide as its longest entry, and the dialog
    // grows from its 500 pixels as far as that needs.
    actionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    actionList->setMinimumWidth(actionList->sizeHintForColumn(0) + 2 * actionList->frameWidth() +
                                actionList->verticalScrollBar()->sizeHint().width());
    setFixedSize(std::max(500, layout->minimumSize().width()), 300);
    keyEdit->setFocus();
    DropConflict();
    assignButton->setEnabled(false);
    actionList->setCurrentRow(0);
}

ShortcutsDialog::~ShortcutsDialog()
{
    CopyShortcutsToSettings();
}

void ShortcutsDialog::CopyShortcutsFromSettings()
{
    table.clear();
    for (const auto& [id, row] : store.Shortcuts)
        table[id] = Entry{row.Sequence, row.Membership};
}

void ShortcutsDialog::CopyShortcutsToSettings() const
{
    for (auto& [id, row] : store.Shortcuts) {
        const auto entry = table.find(id);
        if (entry != table.end())
            row.Sequence = entry->second.sequence;
    }
}

QString ShortcutsDialog::GetActionName(int id) const
{
    if (id >= 2 && id <= 5)
        return QCoreApplication::translate("QLabel", "Last opened %1").arg(id - 1);
    return actionName ? actionName(id) : QString();
}

void ShortcutsDialog::FillActionList()
{
    rowIds.clear();
    actionList->clear();
    for (const auto& [id, entry] : table) {
        if (entry.membership != 0 && entry.membership != 2)
            continue;
        const QString name = GetActionName(id);
        if (name.isEmpty())
            continue;
        rowIds[actionList->count()] = id;
        actionList->addItem(name);
    }
}

int ShortcutsDialog::SelectedId() const
{
    const auto row = rowIds.find(actionList->currentRow());
    return row == rowIds.end() ? -1 : row->second;
}

void ShortcutsDialog::DropConflict()
{
    conflictPending = false;
    conflictId = 0;
}

void ShortcutsDialog::ActionListItemClickedSlot(int)
{
    const int id = SelectedId();
    if (id < 0)
        return;
    currentEdit->setText(table[id].sequence);
    keyEdit->clear();
    assignButton->setEnabled(false);
    for (QCheckBox* box : {altCheckBox, ctrlCheckBox, shiftCheckBox})
        box->setChecked(false);
    DropConflict();
}

void ShortcutsDialog::AssignLineEditTextChanged(const QString& text)
{
    if (text.isEmpty()) {
        assignButton->setEnabled(false);
        return;
    }
    // An unfinished combination ("Ctrl+") names no key yet.
    assignButton->setEnabled(!(text.endsWith(QLatin1Char('+')) && text.size() > 1));
    conflictEdit->clear();
    DropConflict();
    for (const auto& [id, entry] : table) {
        if (!entry.sequence.isEmpty() && SameKeys(entry.sequence, text)) {
            conflictEdit->setText(GetActionName(id));
            conflictPending = true;
            conflictId = id;
            break;
        }
    }
}

void ShortcutsDialog::AssignPushButtonClickedSlot()
{
    const int id = SelectedId();
    if (keyEdit->text().isEmpty() || id < 0)
        return;
    table[id].sequence = keyEdit->text();
    assignButton->setEnabled(false);
    currentEdit->setText(table[id].sequence);
    conflictEdit->clear();
    keyEdit->clear();
    if (conflictPending && conflictId != id)
        table[conflictId].sequence.clear();
    DropConflict();
}

void ShortcutsDialog::RemovePushButtonClickedSlot()
{
    const int id = SelectedId();
    if (id < 0)
        return;
    table[id].sequence.clear();
    currentEdit->clear();
    DropConflict();
}

void ShortcutsDialog::ResetToDefaultPushButtonClickedSlot()
{
    store.ResetShortcuts();
    CopyShortcutsFromSettings();
    DropConflict();
    FillActionList();
    actionList->setCurrentRow(0);
}

void ShortcutsDialog::OkPushButtonClickedSlot()
{
    CopyShortcutsToSettings();
    if (!store.Save())
        QMessageBox::warning(this, windowTitle(),
                             tr("The shortcuts could not be saved to %1. They apply until the program ends.")
                                 .arg(QString::fromStdWString(store.GetSettingsFilePath())));
    accept();
}

void ShortcutsDialog::ApplyModifierToken(const QCheckBox* box, const QString& token)
{
    QString text = keyEdit->text();
    if (box->isChecked()) {
        if (!text.contains(token))
            text.prepend(token);
    } else {
        text.remove(token);
    }
    keyEdit->setText(text);
}

void ShortcutsDialog::AltCheckBoxClicked()
{
    ApplyModifierToken(altCheckBox, QStringLiteral("Alt+"));
}

void ShortcutsDialog::CtrlCheckBoxClicked()
{
    ApplyModifierToken(ctrlCheckBox, QStringLiteral("Ctrl+"));
}

void ShortcutsDialog::ShiftCheckBoxClicked()
{
    ApplyModifierToken(shiftCheckBox, QStringLiteral("Shift+"));
}

} // namespace Tovo::Components
