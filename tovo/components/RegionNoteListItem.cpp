/*
 * Turns a region note into a list row. The constructor copies the note first, then fills the
 * item's roles, icon and check state once from that copy through the getters.
 */
#include "tovo/components/RegionNoteListItem.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace Tovo::Components {

RegionNoteListItem::RegionNoteListItem(const Notes::RegionNote& note) : m_Note(note)
{
    const Math::Color& color = m_Note.GetColor();
    const QColor opaque(color.Red255(), color.Green255(), color.Blue255(), 255);
    setData(Qt::UserRole + 1, GetTitle());
    setData(Qt::UserRole + 3, GetText());
    setData(Qt::UserRole + 2, GetDateText());
    setData(Qt::UserRole + 4, opaque);
    // The three-argument arg replaces all placeholders in one pass, so a "%1" typed into a title
    // or text stays as it is; chained calls would substitute it.
    setData(Qt::DisplayRole, QStringLiteral("%1 %2\n%3").arg(GetTitle(), GetDateText(), GetText()));
    QPixmap swatch(16, 16);
    swatch.fill(opaque);
    setIcon(QIcon(swatch));
    setCheckState(m_Note.IsVisible() ? Qt::Checked : Qt::Unchecked);
}

QString RegionNoteListItem::GetTitle() const
{
    return QString::fromStdWString(m_Note.GetTitle());
}

QString RegionNoteListItem::GetText() const
{
    return QString::fromStdWString(m_Note.GetText());
}

QString RegionNoteListItem::GetDateText() const
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    m_Note.GetDate(year, month, day);
    m_Note.GetTime(hour, minute, second);
    // Chaining is harmless here, as the inserted numbers contain no percent sign.
    return QStringLiteral("[%1-%2-%3 %4:%5:%6]").arg(year).arg(month).arg(day).arg(hour).arg(minute).arg(second);
}

} // namespace Tovo::Components
