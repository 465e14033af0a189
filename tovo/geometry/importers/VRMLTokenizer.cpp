#include "tovo/geometry/importers/VRMLTokenizer.h"

#include <stdexcept>

namespace Tovo::Geometry::Importers {

namespace {

// The longest line read (exporters may write a whole point list on one line); a longer one is a
// damaged file, never held whole (a large file of zeros would otherwise be one line in memory).
constexpr qint64 kMaxVrmlLineLength = 16 << 20;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNumberCharacter(char c)
{
    return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e';
}

// A letter of ASCII, or a byte of a longer UTF-8 character (names may hold such letters).
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

VRMLImporter::Tokenizer::Tokenizer(QIODevice& file) : m_Lines(file, kMaxVrmlLineLength) {}

bool VRMLImporter::Tokenizer::IsSpace(char c) const
{
    return c == ' ' || c == '\t' || c == '\r' || (m_CommaIsSpace && c == ',');
}

bool VRMLImporter::Tokenizer::ReadLine()
{
    m_LineStart = m_Lines.Position();
    if (m_Lines.Next(m_Line))
        return true;
    if (m_Lines.TooLong())
        throw std::runtime_error("Line too long");
    m_Line = std::string_view();
    return false;
}

void VRMLImporter::Tokenizer::FillLine()
{
    for (;;) {
        while (m_Position >= m_Line.size()) {
            if (!ReadLine()) {
                m_MoreInput = false;
                return;
            }
            m_Position = 0;
            // The last line of a file is read even when it is a comment.
            while (m_CommentLines && !m_Line.empty() && m_Line.front() == '#') {
                const std::string_view comment = m_Line;
                const qint64 start = m_LineStart;
                if (!ReadLine()) {
                    m_Line = comment;
                    m_LineStart = start;
                    break;
                }
            }
        }
        while (m_Position < m_Line.size() && IsSpace(m_Line[m_Position]))
            ++m_Position;
        if (m_Position < m_Line.size())
            return;
    }
}

std::string_view VRMLImporter::Tokenizer::NextToken()
{
    FillLine();
    if (!m_MoreInput)
        return std::string_view();
    const char c = m_Line[m_Position];
    if (IsNumberCharacter(c))
        return ReadNumber();
    if (IsLetter(c))
        return ReadWord();
    if (c == '"')
        return ReadString();
    ++m_Position;
    if (std::string_view("[]{},").find(c) != std::string_view::npos)
        return m_Line.substr(m_Position - 1, 1);
    return std::string_view();
}

std::string_view VRMLImporter::Tokenizer::ReadNumber()
{
    const std::size_t start = m_Position;
    while (m_Position < m_Line.size() && IsNumberCharacter(m_Line[m_Position]))
        ++m_Position;
    const std::string_view number = m_Line.substr(start, m_Position - start);
    if (number.front() != '.')
        return number;
    m_Number.assign(1, '0');
    m_Number += number;
    return m_Number;
}

std::string_view VRMLImporter::Tokenizer::ReadWord()
{
    const std::size_t start = m_Position;
    while (m_Position < m_Line.size() && IsLetter(m_Line[m_Position]))
        ++m_Position;
    return m_Line.substr(start, m_Position - start);
}

std::string_view VRMLImporter::Tokenizer::ReadString()
{
    const std::size_t start = ++m_Position;
    const std::size_t end = m_Line.find('"', start);
    if (end == std::string_view::npos) {
        m_Position = m_Line.size();
        return m_Line.substr(start);
    }
    m_Position = end + 1;
    return m_Line.substr(start, end - start);
}

void VRMLImporter::Tokenizer::SkipPast(char c)
{
    for (;;) {
        FillLine();
        if (!m_MoreInput)
            return;
        if (m_Line[m_Position++] == c)
            return;
    }
}

void VRMLImporter::Tokenizer::SkipBlock()
{
    int depth = 0;
    for (;;) {
        FillLine();
        if (!m_MoreInput)
            return;
        const char c = m_Line[m_Position++];
        if (c == '{' || c == '[')
            ++depth;
        else if (depth > 0 && (c == '}' || c == ']'))
            --depth;
        else
            continue;
        if (depth == 0)
            return;
    }
}

VRMLImporter::Tokenizer::Mark VRMLImporter::Tokenizer::GetMark()
{
    FillLine();
    return Mark{m_LineStart, m_Position, !m_MoreInput};
}

void VRMLImporter::Tokenizer::Rewind(const Mark& mark)
{
    if (!m_Lines.Restart(mark.line))
        throw std::runtime_error("Can't read the file again");
    if (!ReadLine()) {
        if (!mark.end)
            throw std::runtime_error("Can't read the file again");
        m_Position = 0;
        m_MoreInput = false;
        return;
    }
    m_Position = mark.position;
    m_MoreInput = true;
}

} // namespace Tovo::Geometry::Importers
