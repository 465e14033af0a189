#include "tovo/geometry/importers/ObjLineCounts.h"

#include "tovo/geometry/importers/TextLines.h"

#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovo::Geometry::Importers {

namespace {

// 64 characters of text, bit i for character i: line ends ("\n"), white space within a line
// (" \t\v\f\r") and the letters that start the lines counted. Every other character is part of
// a word.
struct LineCharacters
{
    uint64_t lineEnds = 0;
    uint64_t blanks = 0;
    uint64_t v = 0;
    uint64_t f = 0;
    uint64_t o = 0;
};

// The kinds of the 64 characters from at.
LineCharacters LineCharactersAt(const char* at)
{
    LineCharacters c;
#if defined(__SSE2__)
    const __m128i lineEnd = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i four = _mm_set1_epi8(4);
    const __m128i v = _mm_set1_epi8('v');
    const __m128i f = _mm_set1_epi8('f');
    const __m128i o = _mm_set1_epi8('o');
    const auto bits = [](__m128i mask, int part) {
        return uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(mask))) << (16 * part);
    };
    for (int part = 0; part < 4; ++part) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        // "\t" to "\r" are the codes 9 to 13: x - 9 is at most 4 for them, and wraps above for
        // the codes below.
        const __m128i control = _mm_sub_epi8(x, tab);
        const __m128i isEnd = _mm_cmpeq_epi8(x, lineEnd);
        const __m128i isSpace = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(control, four), control), _mm_cmpeq_epi8(x, space));
        c.lineEnds |= bits(isEnd, part);
        c.blanks |= bits(_mm_andnot_si128(isEnd, isSpace), part);
        c.v |= bits(_mm_cmpeq_epi8(x, v), part);
        c.f |= bits(_mm_cmpeq_epi8(x, f), part);
        c.o |= bits(_mm_cmpeq_epi8(x, o), part);
    }
#else
    for (int i = 0; i < 64; ++i) {
        const char ch = at[i];
        const uint64_t bit = uint64_t(1) << i;
        if (ch == '\n')
            c.lineEnds |= bit;
        else if (ch == ' ' || (ch >= '\t' && ch <= '\r'))
            c.blanks |= bit;
        c.v |= ch == 'v' ? bit : 0;
        c.f |= ch == 'f' ? bit : 0;
        c.o |= ch == 'o' ? bit : 0;
    }
#endif
    return c;
}

// The kinds of the 64 characters from at, of which those at stop and after read as line ends.
LineCharacters LineCharactersBefore(const char* at, const char* stop)
{
    if (stop - at >= 64)
        return LineCharactersAt(at);
    char padded[64];
    std::memset(padded, '\n', sizeof padded);
    if (stop > at)
        std::memcpy(padded, at, static_cast<size_t>(stop - at));
    return LineCharactersAt(padded);
}

int SetBits(uint64_t bits) { return __builtin_popcountll(bits); }

// The bits below the lowest set bit; all bits when none is set.
uint64_t BelowLowest(uint64_t bits) { return bits ? (bits & -bits) - 1 : ~uint64_t(0); }

// The bits above the lowest set bit; none when none is set.
uint64_t AboveLowest(uint64_t bits) { return bits ? ~((bits & -bits) | ((bits & -bits) - 1)) : 0; }

} // namespace

bool ObjLineCounts::Count(QIODevice& file, qint64 maxLineLength)
{
    m_MaxLineLength = maxLineLength;
    m_Objects.assign(1, Object());
    m_Current = Object();
    m_AnyVertex = false;
    m_AnyFace = false;
    // The lines are looked at where they lie in the read buffer, many at a time, with no call
    // per line: most lines of a large file are a few bytes long. The last line of a file may
    // lack its "\n": it is counted from a copy that has one.
    TextLines lines(file, maxLineLength);
    std::string_view block;
    while (lines.NextLines(block)) {
        if (block.back() == '\n') {
            if (!CountLines(block.data(), block.data() + block.size()))
                return false;
            continue;
        }
        const std::string last = std::string(block) + '\n';
        if (!CountLines(last.data(), last.data() + last.size()))
            return false;
    }
    EndObject();
    return !lines.TooLong();
}

bool ObjLineCounts::CountLines(const char* at, const char* const stop)
{
    // What the characters before the 64 at hand leave to them: a line starts at the first one
    // (bit 0), a run of white space that started a line goes on into them (the carry), the last
    // character before was part of a word, and the line unfinished at the end of them.
    uint64_t lineStarts = 1;
    uint64_t leadingBlanks = 0;
    uint64_t wordBefore = 0;
    OpenLine unfinished;
    // Where the line being walked starts, from at.
    size_t lineBegin = 0;
    LineCharacters next = LineCharactersBefore(at, stop);
    for (const char* chunk = at; chunk < stop; chunk += 64) {
        const LineCharacters c = next;
        next = LineCharactersBefore(chunk + 64, stop);
        const uint64_t ends = c.lineEnds;
        const uint64_t words = ~(ends | c.blanks);
        const size_t offset = static_cast<size_t>(chunk - at);
        if (ends) {
            // Only the first line end of the 64 characters can end a long line.
            if (static_cast<qint64>(offset + __builtin_ctzll(ends) - lineBegin) > m_MaxLineLength)
                return false;
            lineBegin = offset + 64 - __builtin_clzll(ends);
        }
        // The first word of each line starts after the line's leading white space: adding a bit
        // at the start of each leading run carries through the run and stops just after it.
        const uint64_t starts = (ends << 1) | lineStarts;
        lineStarts = ends >> 63;
        const uint64_t runs = c.blanks + (starts & c.blanks);
        const uint64_t afterRuns = runs + leadingBlanks;
        leadingBlanks = (runs < c.blanks || afterRuns < runs) ? 1 : 0;
        const uint64_t firstWords = (starts | afterRuns) & words;
        const uint64_t wordStarts = words & ~((words << 1) | wordBefore);
        wordBefore = words >> 63;
        // The lines counted are those whose first word is the one letter "v", "f" or "o".
        const uint64_t nextIsWord = (words >> 1) | ((~(next.lineEnds | next.blanks) & 1) << 63);
        const uint64_t heads = firstWords & ~nextIsWord;

        if (unfinished.open) {
            unfinished.words += static_cast<size_t>(SetBits(wordStarts & BelowLowest(ends)));
            if (ends) {
                Close(unfinished);
                unfinished.open = false;
            }
        }
        // A vertex line ending within 12 characters after its "v" holds fewer than seven words:
        // its words need no count.
        uint64_t endsSoon = 0;
        if (heads & c.v)
            for (int k = 1; k <= 12; ++k)
                endsSoon |= (ends >> k) | (next.lineEnds << (64 - k));
        // The 64 characters are taken in parts cut at "o" lines, each of which starts an object.
        const uint64_t objectLines = heads & c.o;
        uint64_t rest = ~uint64_t(0);
        for (;;) {
            const uint64_t objectLine = objectLines & rest & -(objectLines & rest);
            const uint64_t part = rest & BelowLowest(objectLine);
            const uint64_t vertices = heads & c.v & part;
            const uint64_t faces = heads & c.f & part;
            const uint64_t afterAVertex = m_AnyVertex ? ~uint64_t(0) : AboveLowest(vertices);
            for (uint64_t lines = (vertices & ~endsSoon) | faces; lines;) {
                const uint64_t line = lines & -lines;
                lines ^= line;
                // The line's words are those starting from its first to its end.
                const uint64_t fromLine = ~(line - 1);
                OpenLine walked;
                walked.open = true;
                walked.face = (faces & line) != 0;
                walked.afterAVertex = (afterAVertex & line) != 0;
                walked.words = static_cast<size_t>(SetBits(wordStarts & fromLine & BelowLowest(ends & fromLine)));
                if (ends & fromLine)
                    Close(walked);
                else
                    unfinished = walked;
            }
            m_Current.vertices += static_cast<size_t>(SetBits(vertices));
            m_AnyVertex = m_AnyVertex || vertices != 0;
            if (!objectLine)
                break;
            EndObject();
            m_Objects.emplace_back();
            m_Current = Object();
            rest &= AboveLowest(objectLine);
        }
    }
    return true;
}

void ObjLineCounts::Close(const OpenLine& line)
{
    if (!line.face) {
        if (line.words >= 7)
            ++m_Current.colors;
        return;
    }
    if (line.words < 4)
        return;
    m_Current.faces += line.words == 5 ? 2 : 1;
    m_AnyFace = m_AnyFace || line.afterAVertex;
}

void ObjLineCounts::EndObject()
{
    // The faces of an object name its own vertices: without a vertex it holds no triangle.
    if (m_Current.vertices == 0)
        m_Current.faces = 0;
    m_AnyFace = m_AnyFace || m_Current.faces > 0;
    m_Objects.back() = m_Current;
}

} // namespace Tovo::Geometry::Importers
