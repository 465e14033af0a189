#pragma once
// The token reader of the VRML importer.

#include "tovo/geometry/importers/VRMLImporter.h"

#include <QString>

class QTextStream;

namespace Tovo::Geometry::Importers {

/// Cuts VRML text into tokens: numbers, words, quoted strings and the characters "[]{},".
/// Any other character (such as "#") is passed over and gives an empty token.
class VRMLImporter::Tokenizer
{
public:
    /// Reads from the stream (not owned).
    explicit Tokenizer(QTextStream& stream);
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    /// Reads lines until one has a character that is not white space (nor a comma while commas
    /// count as space), skipping comment lines once they are switched on; clears the more-input
    /// flag when the text ends first.
    void FillLine();
    /// The next token; empty at the end of input or for a character that starts no token.
    QString NextToken();
    /// Moves past the next occurrence of c (across lines); stops at the end of input.
    void SkipPast(QChar c);
    /// Moves to the next "{" or "[" and past the block it opens; stops at the end of input.
    void SkipBlock();
    /// False once the text is used up.
    bool HasMoreInput() const { return m_MoreInput; }
    /// Whether commas separate values like white space.
    void SetCommaIsSpace(bool commaIsSpace) { m_CommaIsSpace = commaIsSpace; }
    /// Whether lines that begin with "#" are skipped whole.
    void SetCommentLines(bool commentLines) { m_CommentLines = commentLines; }
    /// Characters read so far, line ends included (bytes for ASCII text).
    qint64 GetPosition() const { return m_Consumed; }

private:
    QString ReadNumber();
    QString ReadWord();
    QString ReadString();
    bool IsSpace(QChar c) const;

    QTextStream& m_Stream;
    QString m_Line;
    int m_Position = 0;
    bool m_MoreInput = true;
    bool m_CommaIsSpace = false;
    bool m_CommentLines = false;
    qint64 m_Consumed = 0;
};

} // namespace Tovo::Geometry::Importers
