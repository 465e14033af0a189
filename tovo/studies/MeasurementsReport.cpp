/*
 * Builds one string by appending finished lines while going through the active scene in report
 * order. The tooth and segment parts turn a label and a measurement kind number into a line
 * through one shared helper, which yields nothing for an incomplete measurement. The analysis part
 * looks up each analysis by type, recalculates it and then reads its results. Nothing is kept
 * between calls, but a call can add tooth measurements to the scene and recalculates its analyses,
 * so it is not a pure read.
 */
#include "tovo/studies/MeasurementsReport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Tovo::Studies {

namespace {

using Tovo::Measurements::FindAnalyse;

QString Tr(const char* text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP entries below, since a text is
    // looked up by context and source together; a text without a translation comes back unchanged.
    return QCoreApplication::translate("MainWindow", text);
}

/// A value as C's %g writes it: six significant digits, trailing zeros dropped.
QString G(float value)
{
    // For example 8.50 becomes "8.5", 12.34567 becomes "12.3457" and 1234567 becomes
    // "1.23457e+06".
    return QString::asprintf("%g", static_cast<double>(value));
}

/// "label: text\n" of the scene's tooth measurement of the kind; empty when it is not complete.
QString ToothLine(Tovo::Geometry::Geometry& scene, int kind, const QString& label)
{
    Tovo::Measurements::Measurement* measurement = scene.GetToothMeasurement(kind);
    // An absent or incomplete measurement gives an empty string rather than a bare label, so
    // callers append the result unconditionally and the line drops out of the report.
    if (!measurement || !measurement->IsComplete())
        return {};
    return label + ": " + QString::fromStdWString(measurement->GetText()) + "\n";
}

/// The 32 teeth in the order of their kinds: 11-18, 21-28, 31-38, 41-48.
QString TeethLines(Tovo::Geometry::Geometry& scene, int firstKind)
{
    QString lines;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        for (int tooth = 1; tooth <= 8; ++tooth) {
            // Kinds run without gaps from firstKind, eight to a quadrant, while the label is
            // quadrant times ten plus tooth. Quadrant 3, tooth 6 gives 0 + 16 + 5 = kind 21 for
            // the widths and 76 + 21 = 97 for the heights, both labelled 36.
            lines += ToothLine(scene, firstKind + (quadrant - 1) * 8 + tooth - 1,
                               Tr("Tooth %1").arg(quadrant * 10 + tooth));
        }
    }
    return lines;
}

QString SegmentLines(Tovo::Geometry::Geometry& scene)
{
    // The order of the rows is the order of the printed lines, and the kinds are not consecutive,
    // so each row has to carry its own number. QT_TRANSLATE_NOOP only marks the labels for the
    // translation tools and leaves the source text in the table.
    static const std::array<std::pair<const char*, int>, 32> segments = {{
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 15-16"), 32},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 13-14"), 33},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 11-12"), 34},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 21-22"), 35},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 23-24"), 36},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 25-26"), 37},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 35-36"), 38},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 33-34"), 39},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 31-32"), 40},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 41-42"), 41},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 43-44"), 42},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 45-46"), 43},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 13-14-15"), 44},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 23-24-25"), 45},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 33-34-35"), 46},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment 43-44-45"), 47},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S14-15"), 55},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S12-13"), 57},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S21-11"), 59},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S22-23"), 61},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S24-25"), 63},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S34-35"), 66},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S32-33"), 68},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S41-31"), 70},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S42-43"), 72},
        {QT_TRANSLATE_NOOP("MainWindow", "Segment S44-45"), 74},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement 16 TO 26"), 48},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement 14 TO 24"), 49},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement 36 TO 46"), 51},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement 34 TO 44"), 50},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement Lu"), 53},
        {QT_TRANSLATE_NOOP("MainWindow", "Measurement Lu"), 52},
    }};
    QString lines;
    // The table is built once, so the labels are translated here at each call to follow the
    // language in use at that moment.
    for (const auto& [label, kind] : segments)
        lines += ToothLine(scene, kind, Tr(label));
    return lines;
}

/// A PAR score, "-" when it is not given.
QString Score(int score)
{
    // Zero is a real score and prints as "0"; only negative values count as not given.
    return score < 0 ? QStringLiteral("-") : QString::number(score);
}

// Each analysis found in the scene adds its lines in a fixed order and one that is not found adds
// none, so the result can be empty. In every block Calculate comes before the getters, so that the
// printed numbers do not stem from an earlier run.
QString AnalysisLines(const Tovo::Geometry::Geometry& scene)
{
    using namespace Tovo::Measurements;
    const auto& analyses = scene.GetAnalyses();
    QString lines;
    if (auto* bolton = FindAnalyse<BoltonAnalyse>(analyses)) {
        bolton->Calculate();
        // All three values go into a single arg call, which replaces the markers in one pass; the
        // lone percent signs are not followed by a digit and stay as text.
        lines += Tr("Bolton entire index: %1 %, expected: %2 %, deviation: %3 %")
                     .arg(G(bolton->GetEntireIndex()), G(bolton->GetEntireIndexExpected()),
                          G(bolton->GetEntireIndexDeviation())) +
                 "\n";
        lines += Tr("Bolton partial index: %1 %, expected: %2 %, deviation: %3 %")
                     .arg(G(bolton->GetPartialIndex()), G(bolton->GetPartialIndexExpected()),
                          G(bolton->GetPartialIndexDeviation())) +
                 "\n";
    }
    if (auto* lundstrom = FindAnalyse<LundstromAnalyse>(analyses)) {
        lundstrom->Calculate();
        // Fills the text of either jaw. A single-value arg replaces the lowest-numbered marker
        // left, so the segments take %1 onwards in array order and the discrepancy takes the next
        // one. The texts have six segment markers, so segments must hold six values for the
        // discrepancy to land on %7. A formatted number holds no percent sign and cannot be
        // mistaken for a marker.
        const auto jaw = [](const char* text, const LundstromAnalyse::Jaw& values) {
            QString line = Tr(text);
            for (float segment : values.segments)
                line = line.arg(G(segment));
            return line.arg(G(values.discrepancy)) + "\n";
        };
        lines += jaw(QT_TRANSLATE_NOOP("MainWindow", "Lundstrom maxilla S1: %1 mm, S2: %2 mm, S3: %3 mm, S4: %4 mm, "
                                                     "S5: %5 mm, S6: %6 mm, discrepancy: %7 mm"),
                     lundstrom->GetMaxilla());
        lines += jaw(QT_TRANSLATE_NOOP("MainWindow", "Lundstrom mandible S1: %1 mm, S2: %2 mm, S3: %3 mm, S4: %4 mm, "
                                                     "S5: %5 mm, S6: %6 mm, discrepancy: %7 mm"),
                     lundstrom->GetMandible());
    }
    if (auto* tonn = FindAnalyse<TonnAnalyse>(analyses)) {
        tonn->Calculate();
        const TonnAnalyse::Result& r = tonn->GetResult();
        lines += Tr("Tonn: %1 %, expected: %2 %").arg(G(r.index), G(r.norm)) + "\n";
        // The deviation is worked out here as measured minus expected, so it is positive when the
        // measured value is larger: 32 mm against 31.5 mm gives 0.5.
        lines += Tr("Tonn Maxilla measured %1 mm, expected: %2 mm, deviation: %3 mm")
                     .arg(G(r.upperIncisors), G(r.expectedUpperIncisors), G(r.upperIncisors - r.expectedUpperIncisors)) +
                 "\n";
        lines += Tr("Tonn Mandible measured %1 mm, expected: %2 mm, deviation: %3 mm")
                     .arg(G(r.lowerIncisors), G(r.expectedLowerIncisors), G(r.lowerIncisors - r.expectedLowerIncisors)) +
                 "\n";
    }
    if (auto* korkhaus = FindAnalyse<KorkhausAnalyse>(analyses)) {
        korkhaus->Calculate();
        const KorkhausAnalyse::Result& r = korkhaus->GetResult();
        lines += Tr("Korkhaus maxilla expected: %1 mm, mandible expected: %2 mm")
                     .arg(G(r.expectedMaxillaLength), G(r.expectedMandibleLength)) +
                 "\n";
        lines += Tr("Korkhaus maxilla deviation: %1 mm, mandible deviation: %2 mm")
                     .arg(G(r.maxillaDeviation), G(r.mandibleDeviation)) +
                 "\n";
    }
    if (auto* popovich = FindAnalyse<PopovithAnalyse>(analyses)) {
        popovich->Calculate();
        const PopovithAnalyse::Result& r = popovich->GetResult();
        // The values go in marker order: expected first, then measured and deviation for the left
        // side, then the same pair for the right. A swapped argument would still compile, since
        // all of them are strings.
        lines += Tr("Popovich maxilla expected: %1 mm, left side measured: %2 mm, left side deviation: %3 mm, right "
                    "side measured: %4 mm, right side deviation: %5 mm")
                     .arg(G(r.maxillaExpected), G(r.maxillaLeft), G(r.maxillaLeftDeviation), G(r.maxillaRight),
                          G(r.maxillaRightDeviation)) +
                 "\n";
        lines += Tr("Popovich mandible expected: %1 mm, left side measured: %2 mm, left side deviation: %3 mm, right "
                    "side measured: %4 mm, right side deviation: %5 mm")
                     .arg(G(r.mandibleExpected), G(r.mandibleLeft), G(r.mandibleLeftDeviation), G(r.mandibleRight),
                          G(r.mandibleRightDeviation)) +
                 "\n";
    }
    if (auto* pont = FindAnalyse<PontAnalyse>(analyses)) {
        pont->Calculate();
        const PontAnalyse::Result& r = pont->GetResult();
        // The result holds one pair of expected widths for both jaws, so they are printed once
        // here and the next two lines give the deviations of each jaw.
        lines += Tr("Pont upper incisors sum: %1 mm, anterior width expected: %2 mm, posterior width expected: %3 mm")
                     .arg(G(r.upperIncisors), G(r.expectedAnteriorWidth), G(r.expectedPosteriorWidth)) +
                 "\n";
        lines += Tr("Pont maxilla anterior width deviation: %1 mm, posterior width deviation: %2 mm")
                     .arg(G(r.maxillaAnteriorDeviation), G(r.maxillaPosteriorDeviation)) +
                 "\n";
        lines += Tr("Pont mandible anterior width deviation: %1 mm, posterior width deviation: %2 mm")
                     .arg(G(r.mandibleAnteriorDeviation), G(r.mandiblePosteriorDeviation)) +
                 "\n";
    }
    if (auto* anterio = FindAnalyse<AnterioAnalyse>(analyses)) {
        anterio->Calculate();
        lines += Tr("Anterio ratio: %1 %").arg(G(anterio->GetResult().ratio)) + "\n";
    }
    if (auto* par = FindAnalyse<PARIndexAnalyse>(analyses)) {
        par->Calculate();
        const PARIndexAnalyse::Result& r = par->GetResult();
        // Six of the eleven entries are listed; the other five start at zero and are filled from
        // components, whose first element goes to index 6. Components may therefore hold at most
        // five values.
        std::array<int, 11> scores = {r.upperRight, r.upperAnterior, r.upperLeft, r.lowerRight, r.lowerAnterior,
                                      r.lowerLeft};
        // The cast to a signed byte turns a component of 255 into -1, which prints as "-", while 3
        // stays 3.
        for (std::size_t i = 0; i < r.components.size(); ++i)
            scores[6 + i] = static_cast<std::int8_t>(r.components[i]);
        // Paired with scores by index, so both must be reordered together: the six segments first,
        // then the components from right buccal occlusion at index 6 to left buccal occlusion at
        // index 10.
        static const std::array<const char*, 11> labels = {
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex upper right segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex upper anterior segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex upper left segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex lower right segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex lower anterior segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex lower left segment:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex right buccal occlusion:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex overjet:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex overbite:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex centerline:"),
            QT_TRANSLATE_NOOP("MainWindow", "PARIndex left buccal occlusion:"),
        };
        int sum = 0;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            lines += Tr(labels[i]) + Score(scores[i]) + "\n";
            // A score that is not given is left out of the total instead of lowering it: 2, -1 and
            // 3 add up to 5.
            sum += scores[i] > 0 ? scores[i] : 0;
        }
        // Printed even when no score is given, and then 0.
        lines += Tr("PARIndex sum:") + QString::number(sum) + "\n";
    }
    return lines;
}

} // namespace

QString MeasurementsReport::Text(Study& study, const QDateTime& when)
{
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    if (!scene)
        return {};
    const QString path = QString::fromStdWString(study.GetSavePath());
    // Either separator may end the folder part, and the larger index is the last one of either
    // kind. In "C:\a/b.x" they stand at 2 and 4, so the name starts at 5. Without a separator both
    // searches give -1 and mid(0) keeps the whole path.
    const int slash = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    QString text = path.mid(slash + 1) + "\n";
    const QDate date = when.date();
    const QTime time = when.time();
    // Zero padding keeps the stamp at a fixed width, so five past nine prints as 09:05:00.
    text += QString::asprintf("%04d.%02d.%02d", date.year(), date.month(), date.day()) + "\t" +
            QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second()) + "\n\n";
    // The widths occupy kinds 0 to 31 and the heights below kinds 76 to 107, in the same tooth
    // order. Both headings appear even when no tooth has a complete measurement.
    text += Tr("Mesio-distal teeth widths:") + "\n\n" + TeethLines(*scene, 0);
    text += "\n" + Tr("Mesio-distal teeth heights:") + "\n\n" + TeethLines(*scene, 76);
    text += "\n\n" + SegmentLines(*scene);
    text += "\n\n" + AnalysisLines(*scene);
    text += "\n\n";
    // Free measurements get no label, and their text is written without the completeness test that
    // tooth measurements pass.
    for (Tovo::Measurements::Measurement* measurement : scene->GetMeasurements())
        text += QString::fromStdWString(measurement->GetText()) + "\n";
    return text;
}

} // namespace Tovo::Studies
