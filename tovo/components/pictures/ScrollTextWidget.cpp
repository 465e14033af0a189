/*
 * Shows read-only text in one cell of a study's custom view, with a context menu for choosing what
 * the cell displays. The choices go to CustomViewCell together with the study and the cell index.
 * Editing is handled here: the cell's selector is read from the study's layout and resolved to a
 * note, a dialog changes that note, and the text is fetched from the study again.
 */
#include "tovo/components/pictures/ScrollTextWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vector>

namespace Tovo::Components {

ScrollTextWidget::ScrollTextWidget(QWidget* parent, int cellIndex)
    : QWidget(parent), textEdit(new QTextEdit(this)), actions(this), editAction(new QAction(this)), cellIndex(cellIndex)
{
    textEdit->setReadOnly(true);
    // This policy makes the editor emit a signal instead of opening its own menu. It is set on the
    // editor, not on this widget, because the editor fills the whole cell.
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(textEdit);
    connect(textEdit, &QWidget::customContextMenuRequested, this, &ScrollTextWidget::ShowMenu);
    connect(actions.picture, &QAction::triggered, this, &ScrollTextWidget::SetPictureActionTriggered);
    connect(actions.note, &QAction::triggered, this, &ScrollTextWidget::SetNoteActionTriggered);
    connect(actions.newest, &QAction::triggered, this, &ScrollTextWidget::SetNewestNoteActionTriggered);
    connect(actions.oldest, &QAction::triggered, this, &ScrollTextWidget::SetOldestNoteActionTriggered);
    connect(editAction, &QAction::triggered, this, &ScrollTextWidget::EditNoteAction);
}

void ScrollTextWidget::SetText(const QString& shownText)
{
    text = shownText;
    // Set as plain text, so markup in a note appears as typed.
    textEdit->setPlainText(text);
    textEdit->repaint();
    update();
}

void ScrollTextWidget::ShowMenu(const QPoint& position)
{
    if (!ApplicationSettings::Settings::Instance().AllowModCustomWidget)
        return;
    editAction->setText(tr("Edit note"));
    // The position comes from the editor's signal and is in its coordinates, so the editor has to
    // map it to the screen.
    actions.Run(textEdit->mapToGlobal(position), editAction,
                [this](QAction* action) { SetModelActionTriggered(action); });
}

void ScrollTextWidget::SetModelActionTriggered(QAction* action)
{
    if (action)
        CustomViewCell::SetModel(study, cellIndex, action->data().toInt());
}

void ScrollTextWidget::SetNoteActionTriggered()
{
    CustomViewCell::PickNote(study, cellIndex, true);
}

void ScrollTextWidget::SetPictureActionTriggered()
{
    CustomViewCell::PickPicture(study, cellIndex, true);
}

void ScrollTextWidget::SetNewestNoteActionTriggered()
{
    CustomViewCell::SetNewestNote(study, cellIndex);
}

void ScrollTextWidget::SetOldestNoteActionTriggered()
{
    CustomViewCell::SetOldestNote(study, cellIndex);
}

void ScrollTextWidget::EditNoteAction()
{
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    const CustomViewLayout& layout = study->GetCustomViewLayout();
    // The selector is either one of two marks, for the oldest or the newest note, or the key of a
    // particular note in the active geometry. The marks are resolved at each edit, so they follow
    // the notes the study holds at that moment.
    const std::uint8_t code = layout.GetNoteSelector(cellIndex);
    Notes::RegionNote* note = nullptr;
    if (code == CustomViewLayout::OldestNote || code == CustomViewLayout::NewestNote) {
        // The study's earliest and latest indices are used as positions in this list, so both must
        // refer to the same notes in the same order. An empty list leaves the note null, and the
        // edit ends below.
        const std::vector<Notes::RegionNote*> notes = Notes::GetRegionNotes(study, false, true);
        if (!notes.empty())
            note = notes[static_cast<std::size_t>(code == CustomViewLayout::OldestNote
                                                      ? study->GetEarliestRegionNoteIndex()
                                                      : study->GetLatestRegionNoteIndex())];
    } else {
        note = scene->GetRegionNote(code);
    }
    // A note that is gone (the cell named a key its model no longer holds) cannot be edited.
    if (!note)
        return;
    NoteInfoDialog dialog(nullptr);
    int year = 0, month = 0, day = 0;
    note->GetDate(year, month, day);
    dialog.SetTexts(QString::fromStdWString(note->GetTitle()), QString::fromStdWString(note->GetText()));
    dialog.SetDate(year, month, day);
    // The dialog has no parent that would keep it in front, hence the hint. It is set before exec
    // because changing the flags of a visible window hides it.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    // The note is written only on acceptance; a cancel leaves its title, text and date alone. The
    // note and the layout are used again after exec returns, so both must outlive the dialog.
    if (dialog.exec() == QDialog::Accepted) {
        note->SetTitle(dialog.GetHeader().toStdWString());
        note->SetTextAndDate(dialog.GetText().toStdWString(), dialog.GetYear(), dialog.GetMonth(), dialog.GetDay(),
                             true);
    }
    // Runs after a cancel too, and asks the study by selector and model index instead of reusing
    // the dialog's text.
    SetText(QString::fromStdWString(study->GetRegionNoteText(code, layout.GetModelIndex(cellIndex))));
}

} // namespace Tovo::Components
