/*
 * Hands out the lines of a file as views into one buffer, which has room for the longest allowed
 * line followed by a 1 MiB block. Both line readers look for a "\n" among the bytes at hand, take
 * what they find, and otherwise refill and look again. Taking bytes moves the start of the unread
 * part and the file position together, so the two stay in step. The end of the file and an
 * overlong line both make the readers return false; m_TooLong tells them apart.
 */
#include "tovo/geometry/importers/TextLines.h"

#include "tovo/utils/Log.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Tovo::Geometry::Importers {

namespace {

// What one read asks of the file, beyond room for the longest line.
constexpr std::size_t kBlock = 1 << 20;

} // namespace

TextLines::TextLines(QIODevice& file, qint64 maxLineLength)
    : m_File(file), m_MaxLineLength(maxLineLength),
      m_ShortLine(static_cast<std::size_t>(std::clamp<qint64>(maxLineLength, 0, 16))),
      m_Buffer(Utils::NewPageAlignedBytes(static_cast<std::size_t>(maxLineLength) + kBlock)), m_Position(file.pos())
{
    // Without a buffer the range at hand stays empty, so Next finds nothing and passes on to
    // NextAfterSearch, which returns false.
    if (!m_Buffer) {
        Utils::WriteLog("TextLines memory error (%lld)", static_cast<long long>(maxLineLength));
        m_AtEnd = true;
    }
}

bool TextLines::NextAfterSearch(std::string_view& line)
{
    if (!m_Buffer)
        return false;
    for (;;) {
        const char* begin = m_Buffer.get() + m_Begin;
        const std::size_t available = m_End - m_Begin;
        if (const auto* end = static_cast<const char*>(std::memchr(begin, '\n', available))) {
            const std::size_t length = static_cast<std::size_t>(end - begin);
            // A whole block may be at hand, so even a line found complete can exceed the limit.
            if (static_cast<qint64>(length) > m_MaxLineLength)
                break;
            line = Take(length + 1).substr(0, length);
            return true;
        }
        if (static_cast<qint64>(available) > m_MaxLineLength)
            break;
        // A last line without "\n" is still handed out; that leaves nothing at hand, so the
        // following call returns false.
        if (m_AtEnd) {
            if (available == 0)
                return false;
            line = Take(available);
            return true;
        }
        Refill();
    }
    m_TooLong = true;
    return false;
}

bool TextLines::NextLines(std::string_view& lines)
{
    if (!m_Buffer)
        return false;
    for (;;) {
        const char* begin = m_Buffer.get() + m_Begin;
        const std::size_t available = m_End - m_Begin;
        // The last line at hand is short, so the search from the back ends soon.
        const std::reverse_iterator<const char*> from(begin + available), to(begin);
        const auto last = std::find(from, to, '\n');
        if (last != to) {
            // The distance counts the "\n" itself: with "ab\ncd" at hand it is 3, which takes
            // "ab\n" and leaves "cd".
            lines = Take(static_cast<std::size_t>(to - last));
            return true;
        }
        if (static_cast<qint64>(available) > m_MaxLineLength)
            break;
        if (m_AtEnd) {
            if (available == 0)
                return false;
            lines = Take(available);
            return true;
        }
        Refill();
    }
    m_TooLong = true;
    return false;
}

std::string_view TextLines::Take(std::size_t length)
{
    const std::string_view taken(m_Buffer.get() + m_Begin, length);
    m_Begin += length;
    m_Position += static_cast<qint64>(length);
    return taken;
}

void TextLines::Refill()
{
    // The unfinished line moves to end where the room for the block starts, and the file fills
    // the block, which starts on a page when the limit is a multiple of the page size (the
    // system copies into it faster).
    const std::size_t available = m_End - m_Begin;
    const std::size_t blockStart = static_cast<std::size_t>(m_MaxLineLength);
    std::memmove(m_Buffer.get() + blockStart - available, m_Buffer.get() + m_Begin, available);
    m_Begin = blockStart - available;
    m_End = blockStart;
    const qint64 read = m_File.read(m_Buffer.get() + blockStart, static_cast<qint64>(kBlock));
    // A read error counts as the end of the file. A short read does not: the caller searches again
    // and refills if needed.
    if (read <= 0)
        m_AtEnd = true;
    else
        m_End += static_cast<std::size_t>(read);
}

bool TextLines::Restart(qint64 position)
{
    m_Begin = m_End = 0;
    m_TooLong = false;
    m_Position = position;
    m_AtEnd = !m_Buffer || !m_File.seek(position);
    return !m_AtEnd;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The parts are views into text and live no longer than its characters. "a,,b" gives "a" and "b",
// or "a", "" and "b" with keepEmpty; an empty text then gives one empty part.
void Split(std::string_view text, char separator, bool keepEmpty, std::vector<std::string_view>& parts)
{
    parts.clear();
    for (;;) {
        const std::size_t at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        if (keepEmpty || !part.empty())
            parts.push_back(part);
        if (at == std::string_view::npos)
            return;
        text.remove_prefix(at + 1);
    }
}

} // namespace Tovo::Geometry::Importers
