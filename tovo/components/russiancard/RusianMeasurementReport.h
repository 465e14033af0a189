#pragma once
// The two-page measurement report of the orthodontic card: the mesio-distal widths of the teeth
// from first molar to first molar, the nineteen dental-arch parameters formed from their sums and
// the card's arch dimensions with norms and deviations (page 1), and the conclusion per parameter
// that has a norm (page 2).

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Tovo::Studies { class Study; }

namespace Tovo::Components {

class RusianMeasurementReport
{
public:
    /// Tooth-width sums: the upper twelve, six and four front teeth, then the lower ones.
    enum Sum { U12, U6, U4, L12, L6, L4, SumCount };
    using Sums = std::array<float, SumCount>;
    /// Widths by tooth measurement kind (0-7 teeth 11-18, 8-15 21-28, 16-23 31-38, 24-31 41-48).
    using Widths = std::array<float, 32>;
    /// The card's arch dimensions: 0-5 upper jaw, 6-11 lower jaw in the reverse order.
    using Arch = std::array<float, 12>;

    /// One jaw's side of a parameter: no value when it divides by zero.
    struct Side {
        bool present = false;
        std::optional<double> value;
        double norm = 0.0;
        bool hasNorm = false;
    };
    struct Parameter {
        int number;
        bool millimetres;
        /// Words of the conclusion: 0 plain, 1 feminine, 2 neuter.
        int words;
        Side upper;
        Side lower;
    };

    /// The six sums of the teeth 16-26 and 46-36.
    static Sums SumsOf(const Widths& widths);
    /// The nineteen parameters, in their order.
    static std::vector<Parameter> Parameters(const Sums& sums, const Arch& arch);
    /// Page 1's cells of a parameter: value, norm and deviation of the upper jaw, then of the
    /// lower; empty where the row has none.
    static std::array<QString, 6> ValueCells(const Parameter& parameter);
    /// Page 2's cells of a parameter with a norm: conclusion, deviation and significance of the
    /// upper jaw, then of the lower.
    static std::array<QString, 6> ConclusionCells(const Parameter& parameter);
    /// The conclusion on a percentage of the norm, in the words of the form (0, 1, 2).
    static QString Verdict(float percent, int words);
    /// One to three stars for a percentage 3, 6 or 9 points away from 100; empty nearer.
    static QString Significance(float percent);
    /// The age in full years on the day, from the date of birth; empty when the date is unknown.
    static QString Age(const QDate& birth, const QDate& today);
    /// The report's file beside the study file: its name without the extension, then ".pdf";
    /// empty when the study has no file name.
    static QString ReportPath(const std::wstring& studyPath);

    /// Writes the report of the study's active scene and its card beside the study file, then
    /// opens it with the desktop's viewer; false, with the reason in error, when the study is not
    /// saved, the scene has no card or the file cannot be written.
    static bool Write(const Studies::Study& study, QString& error);
};

} // namespace Tovo::Components
