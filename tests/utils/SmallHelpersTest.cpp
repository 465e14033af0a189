/*
 * Checks small helpers: a colour palette, the modifier key states, an HTML table builder and some
 * fixed values. The palette position, the key states and the table text live on between calls, so
 * results depend on what ran before. That is why the key test releases what it pressed and a table
 * starts with HtmlBeginTable.
 */
#include "tovo/utils/HtmlTable.h"
#include "tovo/utils/KeyboardState.h"
#include "tovo/utils/NamedColors.h"
#include "tovo/utils/SharedValues.h"

#include <QString>
#include <Qt>
#include <gtest/gtest.h>

namespace {

namespace SmallHelpersTestCases {

using namespace Tovo::Utils;

// The palette index is process-wide; this is the only test that advances it.
TEST(NamedColorPalette, CyclesThroughTwentyOneColoursPackedAsBgr)
{
    struct Entry
    {
        const wchar_t* name;
        int bgr;
    };
    // Blue sits in the high byte and red in the low one: Coral, with red 0xFF, green 0x7F and blue
    // 0x50, becomes 0x507FFF. The list starts at Blue, so nothing may have taken a colour earlier
    // in the process.
    const Entry expected[] = {
        {L"Blue", 0xFF4040},   {L"Coral", 0x507FFF},  {L"Cyan", 0xFFFF00},   {L"Grey", 0x808080},
        {L"Green", 0x008000},  {L"Lime", 0x00FF00},   {L"Magenta", 0xFF00FF}, {L"Maroon", 0x000080},
        {L"Navy", 0x800000},   {L"Olive", 0x008080},  {L"Orange", 0x00A5FF}, {L"Orchid", 0xD670DA},
        {L"Pink", 0xCBC0FF},   {L"Plum", 0xDDA0DD},   {L"Purple", 0x800080}, {L"Red", 0x0000FF},
        {L"Silver", 0xC0C0C0}, {L"Tomato", 0x4763FF}, {L"Turquoise", 0xD0E040}, {L"Violet", 0xEE82EE},
        {L"Yellow", 0x00FFFF}, {L"Blue", 0xFF4040}, // the 22nd call starts again
    };
    for (const Entry& e : expected)
    {
        SCOPED_TRACE(QString::fromWCharArray(e.name).toStdString());
        std::wstring name;
        EXPECT_EQ(NextNamedColor(name), e.bgr);
        EXPECT_EQ(name, e.name);
    }
}

TEST(KeyboardModifiers, OnlyShiftControlAndAltAreKept)
{
    KeyboardState& keys = KeyboardState::GetInstance();
    EXPECT_EQ(&keys, &KeyboardState::GetInstance());
    for (int key : {int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Alt)})
    {
        SCOPED_TRACE(key);
        EXPECT_FALSE(keys.IsPressed(key));
        keys.SetPressed(key, true);
        EXPECT_TRUE(keys.IsPressed(key));
        keys.SetPressed(key, false);
        EXPECT_FALSE(keys.IsPressed(key));
    }
    keys.SetPressed(Qt::Key_Shift, true);
    // Meta is not tracked: the call is ignored and must not disturb the Shift state set just
    // before.
    keys.SetPressed(Qt::Key_Meta, true);
    EXPECT_FALSE(keys.IsPressed(Qt::Key_Meta));
    EXPECT_TRUE(keys.IsPressed(Qt::Key_Shift));
    EXPECT_FALSE(keys.IsPressed(Qt::Key_Control)) << "keys are held apart";
    // The single instance outlives this test, so a key left pressed would still be pressed for
    // later users.
    keys.SetPressed(Qt::Key_Shift, false);
}

TEST(HtmlTableBuilder, BuildsEscapedCellsAndRestartsOnBegin)
{
    HtmlBeginTable();
    HtmlBeginRow();
    HtmlAddHeaderCell(L"Angle <SNA>");
    HtmlEndRow();
    HtmlBeginRow();
    // The flag wraps the cell text in a bold tag; that tag is written as it is, while the text
    // inside is escaped.
    HtmlAddCell(L"82.0 & more", true);
    HtmlAddCell(L"\"norm\"", false);
    HtmlEndRow();
    HtmlEndTable();
    const std::wstring begin = L"<table border='1' style='font-size:18px; background-color: white'>";
    EXPECT_EQ(HtmlGetTable(), begin + L"<tr><th>Angle &lt;SNA&gt;</th></tr>"
                                      L"<tr><td><b>82.0 &amp; more</b></td><td>&quot;norm&quot;</td></tr></table>");

    // Begin throws the finished table away. The text can also be fetched while a table is still
    // open, and then has no closing tag.
    HtmlBeginTable();
    EXPECT_EQ(HtmlGetTable(), begin);
}

TEST(SharedValues, FixedTexts)
{
    EXPECT_EQ(GetModelImportFilter(), L"*.obj *.ply *.stl *.wrl");
    EXPECT_EQ(GetUploadFileExtension(), L".stlx");
    EXPECT_TRUE(IdentificationText().empty());
    const Tovo::Math::Color& selection = GetSelectionColor();
    // Exact comparison works because equal float literals give equal values; no arithmetic takes
    // place in between.
    EXPECT_EQ(selection.r, 0.05f);
    EXPECT_EQ(selection.g, 0.7f);
    EXPECT_EQ(selection.b, 0.9f);
    EXPECT_EQ(selection.a, 1.0f);
}

} // namespace

}  // namespace SmallHelpersTestCases
