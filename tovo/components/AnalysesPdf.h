#pragma once
// The side-by-side analyses PDF: one A4 page per analysis (Bolton, Tonn, Anterio, Lundstrom,
// Pont, Popovich, Korkhaus and the PAR index), with the captions in a left column and one lettered
// column of values per scene of the study, so that models before and after treatment compare.

#include <QString>

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class AnalysesPdf {
public:
    /// The head of scene column index: the letter A advanced by index in character-code order (A to
    /// Z, then the characters that follow Z).
    static QString ColumnHead(int index);
    /// Writes the PDF of every scene of study to fileName. The document goes to a temporary file
    /// beside fileName that replaces it only when complete, so an existing file survives a
    /// failure. False, with one log line and the reason in error, when it cannot be written.
    static bool Write(const Studies::Study& study, const QString& fileName, QString& error);
};

} // namespace Tovo::Components
