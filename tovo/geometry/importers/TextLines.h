#pragma once
// The lines of a text mesh file, read through one block buffer kept for the whole file.

#include "tovo/utils/LargeArray.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

class QIODevice;

namespace Tovo::Geometry::Importers {

/// Cuts a file into lines at "\n" without copying them: each line is a view into the buffer,
/// valid until the next call of Next or Restart. A line longer than the limit is a damaged file and is never held
/// whole (a large file of zeros would otherwise be one line in memory).
class TextLines
{
public:
    /// Reads from file (not owned) from its current position.
    TextLines(QIODevice& file, qint64 maxLineLength);

    /// The next line without its "\n"; false at the end of the file, or when the line is longer
    /// than the limit (TooLong then tells so).
    bool Next(std::string_view& line)
    {
        // Most lines of a mesh file are short: one that ends in the first bytes at hand is cut
        // here, without a call.
        const char* begin = m_Buffer.get() + m_Begin;
        const std::size_t head = std::min(m_End - m_Begin, m_ShortLine);
        for (std::size_t i = 0; i < head; ++i)
            if (begin[i] == '\n') {
                line = std::string_view(begin, i);
                m_Begin += i + 1;
                m_Position += static_cast<qint64>(i) + 1;
                return true;
            }
        return NextAfterSearch(line);
    }
    /// The whole lines at hand, "\n" included (at the end of the file the rest, which may lack
    /// it), taken at once: a view into the buffer valid until the next call of Next, NextLines
    /// or Restart. False at the end of the file, or when no line ends within the limit (TooLong
    /// then tells so); a line inside the view may still be longer than the limit, which the
    /// caller checks.
    bool NextLines(std::string_view& lines);
    /// Puts the last length bytes that NextLines took back at hand, as if they had not been
    /// taken; only right after NextLines, and no more than it took.
    void GiveBack(std::size_t length)
    {
        m_Begin -= length;
        m_Position -= static_cast<qint64>(length);
    }
    /// Whether reading stopped at a line longer than the limit.
    bool TooLong() const { return m_TooLong; }
    /// Where the next line starts in the file.
    qint64 Position() const { return m_Position; }
    /// Goes on from position of the file, as if the lines before it had been taken; false, and
    /// no more lines, when the file cannot go there.
    bool Restart(qint64 position);

private:
    // Next for a line that does not end in the first bytes at hand.
    bool NextAfterSearch(std::string_view& line);
    // Takes the length bytes at hand from the front, as one or more lines.
    std::string_view Take(std::size_t length);
    // Moves the bytes at hand (an unfinished line no longer than the limit) to the front of the
    // room for the block and fills the block from the file.
    void Refill();

    QIODevice& m_File;
    qint64 m_MaxLineLength;
    // The bytes Next looks at one by one: 16, or the limit when that is less.
    std::size_t m_ShortLine;
    // Room for the longest line, then for one block of the file.
    Utils::PageAlignedBytes m_Buffer;
    // The bytes read and not yet taken: [m_Begin, m_End) of the buffer.
    std::size_t m_Begin = 0;
    std::size_t m_End = 0;
    bool m_AtEnd = false;
    bool m_TooLong = false;
    qint64 m_Position = 0;
};

/// Whether c is white space (" \t\n\v\f\r"), whatever the locale.
inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The view without the white space (" \t\n\v\f\r") at either end.
std::string_view Trimmed(std::string_view text);

/// The parts of text between the separator, empty parts dropped unless keepEmpty, into parts
/// (cleared first; kept by the caller so that its memory serves line after line).
void Split(std::string_view text, char separator, bool keepEmpty, std::vector<std::string_view>& parts);

} // namespace Tovo::Geometry::Importers
