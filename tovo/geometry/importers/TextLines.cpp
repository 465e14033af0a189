#include "tovo/geometry/importers/TextLines.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace Tovo::Geometry::Importers {

namespace {

// What one read asks of the file, beyond room for the longest line.
constexpr std::size_t kBlock = 1 << 20;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

TextLines::TextLines(QIODevice& file, qint64 maxLineLength)
    : m_File(file), m_MaxLineLength(maxLineLength), m_Buffer(static_cast<std::size_t>(maxLineLength) + kBlock),
      m_Position(file.pos())
{
}

bool TextLines::Next(std::string_view& line)
{
    for (;;) {
        const char* begin = m_Buffer.data() + m_Begin;
        const std::size_t available = m_End - m_Begin;
        if (const void* end = std::memchr(begin, '\n', available)) {
            const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - begin);
            if (static_cast<qint64>(length) > m_MaxLineLength)
                break;
            line = std::string_view(begin, length);
            m_Begin += length + 1;
            m_Position += static_cast<qint64>(length) + 1;
            return true;
        }
        if (static_cast<qint64>(available) > m_MaxLineLength)
            break;
        if (m_AtEnd) {
            if (available == 0)
                return false;
            line = std::string_view(begin, available);
            m_Begin = m_End;
            m_Position += static_cast<qint64>(available);
            return true;
        }
        // The unfinished line moves to the front, and the file fills the room behind it.
        std::memmove(m_Buffer.data(), begin, available);
        m_Begin = 0;
        m_End = available;
        const qint64 read = m_File.read(m_Buffer.data() + m_End, static_cast<qint64>(m_Buffer.size() - m_End));
        if (read <= 0)
            m_AtEnd = true;
        else
            m_End += static_cast<std::size_t>(read);
    }
    m_TooLong = true;
    return false;
}

bool TextLines::Restart(qint64 position)
{
    m_Begin = m_End = 0;
    m_TooLong = false;
    m_Position = position;
    m_AtEnd = !m_File.seek(position);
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
