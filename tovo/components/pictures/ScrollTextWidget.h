#pragma once
// A text cell of the custom view layout: the text of the region note the cell names, in a
// read-only text box; its menu chooses what the cell shows and edits the note in the note form.
#include "tovo/components/CustomViewCell.h"

#include <QString>
#include <QWidget>

class QAction;
class QTextEdit;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ScrollTextWidget : public QWidget
{
    Q_OBJECT
public:
    /// Cell cellIndex (0-5) of the custom view layout.
    ScrollTextWidget(QWidget* parent, int cellIndex);

    /// Shows the text and repaints.
    void SetText(const QString& shownText);
    const QString& GetText() const { return text; }
    /// The study whose layout holds the cell (null: none); not owned.
    void SetStudy(Studies::Study* shownStudy) { study = shownStudy; }
    QTextEdit* GetTextEdit() const { return textEdit; }

public slots:
    /// The cell shows the active model from the action's side.
    void SetModelActionTriggered(QAction* action);
    void SetNoteActionTriggered();
    void SetPictureActionTriggered();
    /// The note the cell shows, changed in the note form (its text and date one undo step);
    /// the cell then shows the note again.
    void EditNoteAction();
    void SetNewestNoteActionTriggered();
    void SetOldestNoteActionTriggered();

private:
    /// The cell menu with "Edit note", when the settings allow changing the cells.
    void ShowMenu(const QPoint& position);

    QTextEdit* textEdit;
    QString text;
    CustomViewCell::Actions actions;
    QAction* editAction;
    int cellIndex;
    Studies::Study* study = nullptr;
};

} // namespace Tovo::Components
