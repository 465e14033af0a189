// The region note list item: its roles, display text, icon and check state from a copy of the
// note, and a screenshot of a note list to look at.

#include "tovo/components/RegionNoteListItem.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

using Tovo::Components::RegionNoteListItem;
using Tovo::Notes::RegionNote;

namespace {

// Builds a note with a fixed date and time whose month, day, hour, minute and second are single
// digits, so the expected text [2024-3-7 9:5:0] also shows that nothing is padded with zeros.
RegionNote Note(const std::wstring& title, const std::wstring& text, const Tovo::Math::Color& color, bool visible)
{
    RegionNote note(nullptr);
    note.SetStoredDate(2024, 3, 7);
    note.SetStoredTime(9, 5, 0);
    note.SetTitle(title);
    note.SetStoredText(text);
    note.SetStoredColor(color);
    note.SetStoredVisible(visible);
    return note;
}

TEST(RegionNoteListItem, RolesTextsIconAndCheckStateComeFromTheNote)
{
    struct Row {
        std::wstring title;
        Tovo::Math::Color color;
        bool visible;
        QString display;
        QColor colour;
    };
    // The expected colours follow from channel times 255 with the fraction cut off, not rounded:
    // 0.5 gives 127.5 and so 127, while 0.2, 0.4 and 0.6 give 51, 102 and 153.
    const Row rows[] = {
        {L"Caries", {1.0f, 0.5f, 0.0f, 1.0f}, true, QStringLiteral("Caries [2024-3-7 9:5:0]\nfilling 36"),
         QColor(255, 127, 0, 255)},
        // Empty title: the display text begins with the blank; alpha 0 still gives opaque colours.
        {L"", {0.2f, 0.4f, 0.6f, 0.0f}, false, QStringLiteral(" [2024-3-7 9:5:0]\nfilling 36"),
         QColor(51, 102, 153, 255)},
    };
    for (const Row& row : rows) {
        RegionNote note = Note(row.title, L"filling 36", row.color, row.visible);
        RegionNoteListItem item(note);
        EXPECT_EQ(item.GetDateText(), QStringLiteral("[2024-3-7 9:5:0]"));
        // The item's own roles start at UserRole + 1: title, date text, note text, colour. Code
        // that reads the items by number depends on this order.
        EXPECT_EQ(item.data(Qt::UserRole + 1).toString(), QString::fromStdWString(row.title));
        EXPECT_EQ(item.data(Qt::UserRole + 2).toString(), item.GetDateText());
        EXPECT_EQ(item.data(Qt::UserRole + 3).toString(), QStringLiteral("filling 36"));
        EXPECT_EQ(item.data(Qt::UserRole + 4).value<QColor>(), row.colour);
        EXPECT_EQ(item.text(), row.display);
        EXPECT_EQ(item.checkState(), row.visible ? Qt::Checked : Qt::Unchecked);
        // The middle pixel of the icon is compared, so a border drawn round the colour would not
        // matter.
        const QImage icon = item.icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixelColor(8, 8), row.colour);

        // The item keeps its own copy.
        note.SetTitle(L"changed");
        note.SetStoredText(L"changed");
        EXPECT_EQ(item.GetTitle(), QString::fromStdWString(row.title));
        EXPECT_EQ(item.GetText(), QStringLiteral("filling 36"));
    }
}

TEST(RegionNoteListItem, ScreenshotOfANoteList)
{
    QListWidget list;
    list.resize(320, 160);
    // The list takes ownership of the items added to it and deletes them with itself, so the plain
    // new needs no matching delete.
    list.addItem(new RegionNoteListItem(Note(L"Caries", L"filling 36", {1.0f, 0.5f, 0.0f, 1.0f}, true)));
    list.addItem(new RegionNoteListItem(Note(L"", L"no title", {0.2f, 0.4f, 0.6f, 0.0f}, false)));
    list.addItem(new RegionNoteListItem(Note(L"Implant 46", L"bone 9 mm", {0.1f, 0.8f, 0.3f, 1.0f}, true)));
    list.show();
    // Lets the pending show and layout events run before the list is grabbed.
    QApplication::processEvents();
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ComponentsWidgetsTest-screenshots");
    // Saving a pixmap does not create folders, so without this the save below would fail in a
    // fresh build tree. Only the saving is checked; the picture itself is for the eye.
    QDir().mkpath(folder);
    EXPECT_TRUE(list.grab().save(folder + QStringLiteral("/regionnotelist.png")));
}

} // namespace
