#include "tovo/geometry/importers/VRMLTokenizer.h"

#include <QTextStream>

#include <stdexcept>

namespace Tovo::Geometry::Importers {

namespace {

// The longest line read (exporters may write a whole point list on one line); a longer one is a
// damaged file, never held whole (a large file of zeros would otherwise be one line in memory).
constexpr qint64 kMaxVrmlLineLength = 16 << 20;

// The next line of the stream; a line longer than kMaxVrmlLineLength fails the import.
QString ReadLine(QTextStream& stream)
{
    QString line = stream.readLine(kMaxVrmlLineLength + 1);
    if (line.size() > kMaxVrmlLineLength)
        throw std::runtime_error("Line too long");
    return line;
}
bool IsNumberCharacter(QChar c)
{
    return c.isNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('e');
}
} // namespace

VRMLImporter::Tokenizer::Tokenizer(QTextStream& stream)
    : m_Stream(stream)
{
}

bool VRMLImporter::Tokenizer::IsSpace(QChar c) const
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           (m_CommaIsSpace && c == QLatin1Char(','));
}

void VRMLImporter::Tokenizer::FillLine()
{
    for (;;) {
        while (m_Position >= m_Line.size()) {
            if (m_Stream.atEnd()) {
                m_MoreInput = false;
                return;
            }
            m_Line = ReadLine(m_Stream);
            m_Consumed += m_Line.size() + 1;
            while (m_CommentLines && m_Line.startsWith(QLatin1Char('#')) && !m_Stream.atEnd()) {
                m_Line = ReadLine(m_Stream);
                m_Consumed += m_Line.size() + 1;
            }
            m_Position = 0;
        }
        while (m_Position < m_Line.size() && IsSpace(m_Line[m_Position]))
            ++m_Position;
        if (m_Position < m_Line.size())
            return;
    }
}

QString VRMLImporter::Tokenizer::NextToken()
{
    FillLine();
    if (!m_MoreInput)
        return QString();
    const QChar c = m_Line[m_Position];
    if (IsNumberCharacter(c))
        return ReadNumber();
    if (c.isLetter())
        return ReadWord();
    if (c == QLatin1Char('"'))
        return ReadString();
    ++m_Position;
    if (QStringLiteral("[]{},").contains(c))
        return QString(c);
    return QString();
}

QString VRMLImporter::Tokenizer::ReadNumber()
{
    const int start = m_Position;
    while (m_Position < m_Line.size() && IsNumberCharacter(m_Line[m_Position]))
        ++m_Position;
    QString number = m_Line.mid(start, m_Position - start);
    if (number.startsWith(QLatin1Char('.')))
        number.prepend(QLatin1Char('0'));
    return number;
}

QString VRMLImporter::Tokenizer::ReadWord()
{
    const int start = m_Position;
    while (m_Position < m_Line.size() && m_Line[m_Position].isLetter())
        ++m_Position;
    return m_Line.mid(start, m_Position - start);
}

QString VRMLImporter::Tokenizer::ReadString()
{
    const int start = ++m_Position;
    const int end = m_Line.indexOf(QLatin1Char('"'), start);
    if (end < 0) {
        m_Position = m_Line.size();
        return m_Line.mid(start);
    }
    m_Position = end + 1;
    return m_Line.mid(start, end - start);
}

void VRMLImporter::Tokenizer::SkipPast(QChar c)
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
        const QChar c = m_Line[m_Position++];
        if (c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (depth > 0 && (c == QLatin1Char('}') || c == QLatin1Char(']')))
            --depth;
        else
            continue;
        if (depth == 0)
            return;
    }
}

} // namespace Tovo::Geometry::Importers
