/*
 * Appends pieces of HTML to one string shared by all calls. The order of the calls makes the
 * nesting: table, row, cells, end of row, end of table; nothing here checks it.
 */
#include "tovo/utils/HtmlTable.h"

#include <QString>

namespace Tovo::Utils {

namespace {

std::wstring& Table()
{
    static std::wstring text;
    return text;
}

// Names such as "<3 mm & more" must show as text, not break the table.
std::wstring Escaped(const std::wstring& text)
{
    return QString::fromStdWString(text).toHtmlEscaped().toStdWString();
}

} // namespace

void HtmlBeginTable() { Table() = L"<table border='1' style='font-size:18px; background-color: white'>"; }

void HtmlBeginRow() { Table() += L"<tr>"; }

void HtmlEndRow() { Table() += L"</tr>"; }

void HtmlAddHeaderCell(const std::wstring& text) { Table() += L"<th>" + Escaped(text) + L"</th>"; }

void HtmlAddCell(const std::wstring& text, bool bold)
{
    // Only the text is escaped, before the bold tags go round it; escaping the whole cell would
    // show the tags as text.
    const std::wstring cell = bold ? L"<b>" + Escaped(text) + L"</b>" : Escaped(text);
    Table() += L"<td>" + cell + L"</td>";
}

void HtmlEndTable() { Table() += L"</table>"; }

std::wstring HtmlGetTable() { return Table(); }

} // namespace Tovo::Utils
