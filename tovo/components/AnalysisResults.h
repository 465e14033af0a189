#pragma once
// The results of the orthodontic model analyses as captioned rows: what the result pages of the
// analyses tab show and what the side-by-side analyses PDF prints, from the same catalogue.

#include <QLocale>
#include <QString>

#include <vector>

namespace Tovo::Measurements {
class Analyse;
}

namespace Tovo::Components {

/// One result of an analysis: its caption, its value and the tooth-measurement kinds it is
/// computed from (highlighted while the mouse rests on it).
struct AnalysisResultRow {
    /// The untranslated caption (context "Tovo::Components::AnalisysTabWidget").
    const char* caption = "";
    float value = 0.0f;
    std::vector<int> inputs;
    /// A repeat of an earlier row that only the PDF prints (the ratio at the head of the lower block).
    bool printedOnly = false;
};

class AnalysisResults {
public:
    /// Recalculates analyse and gives its result rows in page order; empty for an analysis that
    /// has no result page (teeth heights, PAR index, symmetry).
    static std::vector<AnalysisResultRow> Rows(Measurements::Analyse& analyse);
    /// The decimals a value of analyse is written with: 2 for Lundstrom, else 1.
    static int Decimals(const Measurements::Analyse& analyse);
    /// value in fixed notation with decimals in locale's format; a value that rounds to zero is
    /// written without a minus sign.
    static QString Format(float value, int decimals, const QLocale& locale);
    /// The translated caption of a row.
    static QString Caption(const AnalysisResultRow& row);
};

} // namespace Tovo::Components
