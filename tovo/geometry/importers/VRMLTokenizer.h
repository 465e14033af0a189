#pragma once
// The token reader of the VRML importer.

#include "tovo/geometry/importers/TextLines.h"
#include "tovo/geometry/importers/VRMLImporter.h"

#include <QtGlobal>

#include <string>
#include <string_view>

class QIODevice;

namespace Tovo::Geometry::Importers {

/// Cuts VRML text into tokens: numbers, words, quoted strings and the characters "[]{},".
/// Any other character (such as "#") is passed over and gives an empty token. A token is a view
/// valid until the next call that reads.
class VRMLImporter::Tokenizer
{
public:
    /// Where a token starts: its line's place in the file and its place in the line; or the
    /// end of the text.
    struct Mark {
        qint64 line = 0;
        std::size_t position = 0;
        bool end = false;
    };

    /// Reads from the file (not owned) from its current position.
    explicit Tokenizer(QIODevice& file);
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    /// Reads lines until one has a character that is not white space (nor a comma while commas
    /// count as space), skipping comment lines once they are switched on; clears the more-input
    /// flag when the text ends first. Throws at a line longer than the limit.
    void FillLine();
    /// The next token; empty at the end of input or for a character that starts no token.
    std::string_view NextToken();
    /// Reads on to the "]" that begins an entry of a list of entries of tokens tokens each,
    /// and past it, as NextToken would (a "]" inside an entry is one of its tokens), without
    /// making the tokens: the number of entries before it, or false when the input ends first.
    bool CountListEntries(int tokens, std::size_t& entries);
    /// Moves past the next occurrence of c (across lines); stops at the end of input.
    void SkipPast(char c);
    /// Moves to the next "{" or "[" and past the block it opens; stops at the end of input.
    void SkipBlock();
    /// False once the text is used up.
    bool HasMoreInput() const { return m_MoreInput; }
    /// Whether commas separate values like white space.
    void SetCommaIsSpace(bool commaIsSpace) { m_CommaIsSpace = commaIsSpace; }
    /// Whether lines that begin with "#" are skipped whole.
    void SetCommentLines(bool commentLines) { m_CommentLines = commentLines; }
    /// Bytes of the file read so far.
    qint64 GetPosition() const { return m_Lines.Position(); }
    /// Where the next token starts.
    Mark GetMark();
    /// Reads on from a mark taken before, as the text was read from there the first time.
    /// Throws when the file cannot go back.
    void Rewind(const Mark& mark);

private:
    std::string_view ReadNumber();
    std::string_view ReadWord();
    std::string_view ReadString();
    bool IsSpace(char c) const;
    // Passes over the tokens of the rest of the line as CountListEntries does: true at a "]"
    // that begins an entry (the line's place then after it); read counts the tokens passed in
    // the entry (0 .. tokens - 1) and entries the entries completed.
    bool CountLineEntries(int tokens, int& read, std::size_t& entries);
    // Passes over the whole lines that follow as long as they hold only numbers and white
    // space (and commas while they count as space), many lines at a time; the first line that
    // holds anything else is left to be read.
    void CountPlainLines(int tokens, int& read, std::size_t& entries);
    // The next line of the file into m_Line; false at the end. Throws at a line too long.
    bool ReadLine();

    TextLines m_Lines;
    std::string_view m_Line;
    qint64 m_LineStart = 0;
    std::size_t m_Position = 0;
    // A number written with its leading "0" added.
    std::string m_Number;
    bool m_MoreInput = true;
    bool m_CommaIsSpace = false;
    bool m_CommentLines = false;
};

} // namespace Tovo::Geometry::Importers
