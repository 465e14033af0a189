#include "tovo/geometry/importers/VRMLTokenizer.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Plain text holds only number characters (as IsNumberCharacter) and white space between
// tokens (" ", "\t", "\r", "\n" and comma, which is "," while commas count as space): its only
// tokens are the runs of number characters.
bool IsBlankByte(char c, char comma)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == comma;
}

// 64 bytes of text, bit i for byte i: the number characters and the plain bytes.
struct PlainBytes {
    std::uint64_t numbers = 0;
    std::uint64_t plain = 0;
};

PlainBytes PlainBytesAt(const char* at, char comma)
{
    PlainBytes bytes;
#if defined(__SSE2__)
    const auto equal = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    const auto bits = [](__m128i mask, int part) {
        return std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(mask))) << (16 * part);
    };
    for (int part = 0; part < 4; ++part) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        // x - "0" is below 10 for the digits; the comparison is signed, so both sides are
        // moved by 128.
        const __m128i digit = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(x, _mm_set1_epi8('0')), _mm_set1_epi8(-128)),
                                             _mm_set1_epi8(static_cast<char>(10 - 128)));
        const __m128i number = _mm_or_si128(
            _mm_or_si128(digit, _mm_or_si128(equal(x, '+'), equal(x, '-'))), _mm_or_si128(equal(x, '.'), equal(x, 'e')));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_or_si128(equal(x, ' '), equal(x, '\t')), equal(x, '\r')),
                                           _mm_or_si128(equal(x, '\n'), equal(x, comma)));
        bytes.numbers |= bits(number, part);
        bytes.plain |= bits(_mm_or_si128(number, blank), part);
    }
#else
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        const bool number = IsNumberCharacter(at[i]);
        bytes.numbers |= number ? bit : 0;
        bytes.plain |= number || IsBlankByte(at[i], comma) ? bit : 0;
    }
#endif
    return bytes;
}

// Passes over the plain text from p (where a token may start) to the first byte that is not
// plain, or to end: that place, with the number tokens that start before it added to numbers.
// The text is looked at 64 bytes at a time.
const char* PassPlainText(const char* p, const char* end, char comma, std::size_t& numbers)
{
    // Whether the byte before p is a number character.
    std::uint64_t previousNumber = 0;
    while (end - p >= 64) {
        const PlainBytes bytes = PlainBytesAt(p, comma);
        const std::uint64_t starts = bytes.numbers & ~(bytes.numbers << 1 | previousNumber);
        if (bytes.plain != ~std::uint64_t(0)) {
            const int stop = __builtin_ctzll(~bytes.plain);
            numbers += static_cast<std::size_t>(__builtin_popcountll(starts & ((std::uint64_t(1) << stop) - 1)));
            return p + stop;
        }
        numbers += static_cast<std::size_t>(__builtin_popcountll(starts));
        previousNumber = bytes.numbers >> 63;
        p += 64;
    }
    for (; p < end; ++p) {
        const bool number = IsNumberCharacter(*p);
        if (!number && !IsBlankByte(*p, comma))
            break;
        numbers += number && previousNumber == 0 ? 1 : 0;
        previousNumber = number ? 1 : 0;
    }
    return p;
}

// Adds count tokens to a list of entries of tokens tokens each: read counts the tokens passed in
// the entry being read (0 .. tokens - 1), entries the entries completed.
void PassTokens(int tokens, std::size_t count, int& read, std::size_t& entries)
{
    const std::size_t total = static_cast<std::size_t>(read) + count;
    entries += total / static_cast<std::size_t>(tokens);
    read = static_cast<int>(total % static_cast<std::size_t>(tokens));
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

bool VRMLImporter::Tokenizer::CountListEntries(int tokens, std::size_t& entries)
{
    entries = 0;
    int read = 0;
    for (;;) {
        FillLine();
        if (!m_MoreInput)
            return false;
        if (CountLineEntries(tokens, read, entries))
            return true;
        CountPlainLines(tokens, read, entries);
    }
}

bool VRMLImporter::Tokenizer::CountLineEntries(int tokens, int& read, std::size_t& entries)
{
    // The token boundaries of NextToken: a run of number characters, a run of letters, a
    // quoted string up to its closing quote within the line, or any other single character.
    const char comma = m_CommaIsSpace ? ',' : ' ';
    const char* const begin = m_Line.data();
    const char* const end = begin + m_Line.size();
    const char* p = begin + m_Position;
    for (;;) {
        std::size_t numbers = 0;
        p = PassPlainText(p, end, comma, numbers);
        PassTokens(tokens, numbers, read, entries);
        if (p == end)
            break;
        const char c = *p;
        if (read == 0 && c == ']') {
            m_Position = static_cast<std::size_t>(p + 1 - begin);
            return true;
        }
        if (IsLetter(c)) {
            do
                ++p;
            while (p < end && IsLetter(*p));
        } else if (c == '"') {
            const auto* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
            p = close ? close + 1 : end;
        } else {
            ++p;
        }
        PassTokens(tokens, 1, read, entries);
    }
    m_Position = m_Line.size();
    return false;
}

void VRMLImporter::Tokenizer::CountPlainLines(int tokens, int& read, std::size_t& entries)
{
    const char comma = m_CommaIsSpace ? ',' : ' ';
    std::string_view lines;
    while (m_Lines.NextLines(lines)) {
        // Lines at hand longer together than a line may be could hold one that is too long,
        // which the line reader refuses.
        if (static_cast<qint64>(lines.size()) > kMaxVrmlLineLength) {
            m_Lines.GiveBack(lines.size());
            return;
        }
        const char* const begin = lines.data();
        const char* const end = begin + lines.size();
        std::size_t numbers = 0;
        const char* const stop = PassPlainText(begin, end, comma, numbers);
        const char* lineStart = stop;
        if (stop != end) {
            // The line that holds something else is read line by line, from its start.
            while (lineStart > begin && lineStart[-1] != '\n')
                --lineStart;
            std::size_t before = 0;
            PassPlainText(lineStart, stop, comma, before);
            numbers -= before;
            m_Lines.GiveBack(static_cast<std::size_t>(end - lineStart));
        }
        PassTokens(tokens, numbers, read, entries);
        if (stop != end)
            return;
    }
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
