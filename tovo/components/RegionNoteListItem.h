#pragma once
// One region note of a picture in the note list of the picture viewer.

#include "tovo/notes/RegionNote.h"

#include <QListWidgetItem>
#include <QString>

namespace Tovo::Components {

/// A list item showing a copy of a region note: title, date and text, its colour as icon and
/// colour role, its visible flag as check state. Later edits of the note do not reach the item.
class RegionNoteListItem : public QListWidgetItem {
public:
    /// Title, date text, text and colour roles (Qt::UserRole + 1, + 2, + 3, + 4), the display
    /// text "title date\ntext", the colour icon and the check state, from a copy of the note.
    explicit RegionNoteListItem(const Notes::RegionNote& note);

    /// The note's title.
    QString GetTitle() const;
    /// The note's text.
    QString GetText() const;
    /// "[year-month-day hour:minute:second]", numbers without leading zeros.
    QString GetDateText() const;

private:
    Notes::RegionNote m_Note;
};

} // namespace Tovo::Components
