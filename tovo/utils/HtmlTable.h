#pragma once
// Builds one HTML table for report text at a time (GUI thread only). Cell texts are escaped.

#include <string>

namespace Tovo::Utils {

/// Starts a new table, discarding any earlier text.
void HtmlBeginTable();

/// Opens a row.
void HtmlBeginRow();

/// Closes a row.
void HtmlEndRow();

/// Adds a header cell.
void HtmlAddHeaderCell(const std::wstring& text);

/// Adds a cell, in bold when asked.
void HtmlAddCell(const std::wstring& text, bool bold);

/// Closes the table.
void HtmlEndTable();

/// A copy of the table text built so far.
std::wstring HtmlGetTable();

} // namespace Tovo::Utils
