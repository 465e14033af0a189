/*
 * Turns the tooth widths and arch sizes of a study's first model into a two-page PDF beside the
 * study file and opens it. Write checks the path and the card, collects the widths by tooth kind,
 * and passes them through SumsOf and Parameters to get the numbered rows. Both pages draw that
 * same list: the first through ValueCells, the second through ConclusionCells, which builds on
 * ValueCells and adds a verdict and stars. The drawing helpers share one painter and leave its pen
 * and font changed, so the order of the drawing calls matters.
 */
#include "tovo/components/russiancard/RusianMeasurementReport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/PdfPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cmath>
#include <tuple>
#include <utility>

namespace Tovo::Components {

namespace {

/// Printed for a value that divides by zero.
const QString kNoValue = QStringLiteral("—");

QString Tr(const char* text)
{
    return QCoreApplication::translate("Tovo::Components::RusianMeasurementReport", text);
}

QString Millimetres(double value, const char* unit = " mm")
{
    return QString::number(value, 'f', 1) + QLatin1String(unit);
}

QString Ratio(double value)
{
    return QString::number(value, 'f', 2);
}

// An empty result stands for a division by zero. The exact comparison suffices for the sums, which
// stay exactly 0 when none of their teeth was measured. The quotient is formed in float and only
// then widened.
std::optional<double> Divide(float dividend, float divisor)
{
    if (divisor == 0.0f)
        return std::nullopt;
    return static_cast<double>(dividend / divisor);
}

// A side made here counts as present even when its value is empty, so the row shows a dash or a
// gap. A default Side, written {} in Parameters, is absent and leaves its jaw's cells blank.
RusianMeasurementReport::Side Measured(std::optional<double> value)
{
    RusianMeasurementReport::Side side;
    side.present = true;
    side.value = value;
    return side;
}

RusianMeasurementReport::Side Normed(std::optional<double> value, double norm)
{
    RusianMeasurementReport::Side side = Measured(value);
    side.norm = norm;
    side.hasNorm = true;
    return side;
}

/// The drawing of the two pages: units of a 32 x 50 grid of the page, the pens, fill and fonts.
class ReportPainter
{
public:
    // The painter must already be active, as its device gives the page size. The unit sizes are
    // whole device units, rounded down: a page of 4960 by 7016 gives W 155, H 140 and a row height
    // R of 210. R is computed from H, so H must stay declared before it.
    explicit ReportPainter(QPainter& painter)
        : painter(painter), W(painter.device()->width() / 32), H(painter.device()->height() / 50),
          R(static_cast<int>(1.5 * H)), fill(141, 180, 226), thinPen(Pen(Qt::black, 5)),
          valuePen(Pen(Qt::black, 10)), captionPen(Pen(Qt::white, 10))
    {
        // The row pictures are line drawings and lettering: written without JPEG's blur.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const int sizes[] = {20, 16, 10, 8};
        // Fonts 0 and 1 are the bold headings of 20 and 16 points, 2 and 3 the plain texts of 10
        // and 8. Font takes this index.
        for (int i = 0; i < 4; ++i) {
            fonts[i] = QGuiApplication::font();
            fonts[i].setPointSize(sizes[i]);
            fonts[i].setBold(i < 2);
        }
    }

    // Rounds down after multiplying, so half units survive: X(2.5) is 387 at W 155, not 310.
    int X(double units) const { return static_cast<int>(units * W); }
    int Y(double units) const { return static_cast<int>(units * H); }
    void Text(double x, double y, double width, double height, const QString& text)
    {
        painter.drawText(QRect(X(x), Y(y), X(width), Y(height)), Qt::AlignCenter, text);
    }
    void Frame(double x, double y, double width, double height)
    {
        painter.drawRect(QRect(X(x), Y(y), X(width), Y(height)));
    }
    /// A frame one parameter row high.
    void RowFrame(double x, double y, double width) { painter.drawRect(QRect(X(x), Y(y), X(width), R)); }
    void Font(int index) { painter.setFont(fonts[index]); }

    void PatientBlock(const QString& patient, double top)
    {
        Font(0);
        Text(2, top, 28, 2, patient);
        Text(2, top + 1, 28, 2, QStringLiteral("находится на периоде обследования"));
    }

    // Draws the table head in layers: the fill, then the frames, then the white captions, since a
    // later fill would cover them. The title above the band uses whatever pen the caller left, and
    // the white caption pen is still set on return, so callers must choose a pen before drawing
    // on.
    void HeaderBand(bool conclusions)
    {
        Font(1);
        Text(2, 9, 28, 1, QStringLiteral("Измерения зубных рядов"));
        painter.setPen(thinPen);
        painter.fillRect(QRect(X(2), Y(10), X(28), Y(3)), fill);
        Frame(2, 10, 28, 3);
        Frame(15, 10, 15, 1);
        Frame(15, 11, 7.5, 1);
        Frame(22.5, 11, 7.5, 1);
        for (double x : {15.0, 17.5, 20.0, 22.5, 25.0, 27.5})
            Frame(x, 12, 2.5, 1);
        painter.setPen(captionPen);
        Font(conclusions ? 3 : 2);
        Text(2, 10, 13, 3, QStringLiteral("Параметр"));
        Text(15, 10, 15, 1, QStringLiteral("Зубной ряд"));
        Text(15, 11, 7.5, 1, QStringLiteral("Верхний"));
        Text(22.5, 11, 7.5, 1, QStringLiteral("Нижний"));
        const QString first = conclusions ? QStringLiteral("заключение") : QStringLiteral("Значение");
        const QString second = conclusions ? QStringLiteral("отклонение") : QStringLiteral("Норма");
        const QString third = conclusions ? QStringLiteral("досто\nверность") : QStringLiteral("Откл.");
        // The third caption of the conclusions page has two lines; its rectangle is moved up by 15
        // device units.
        const int raise = conclusions ? 15 : 0;
        for (double x : {15.0, 22.5}) {
            // The rectangle is a unit wider than its column but keeps the same centre: for x 15 it
            // spans 14.5 to 18, centred on 16.25, just like the column from 15 to 17.5.
            Text(x - 0.5, 12, 3.5, 1, first);
            Text(x + 2.5, 12, 2.5, 1, second);
            painter.drawText(QRect(X(x + 5), Y(12) - raise, X(2.5), H), Qt::AlignCenter, third);
        }
    }

    /// Number and pictures of a parameter row, then its cells at the six columns.
    void Row(int number, double top, const std::array<QString, 6>& cells)
    {
        const int y = Y(top);
        painter.drawText(QRect(X(2), y, W, R), Qt::AlignCenter, QString::number(number));
        // The number is padded to two digits, so row 7 looks for 07-a.png and 07-b.png in the
        // resources.
        const QString name = QStringLiteral(":/resources/rus_pdf/%1-").arg(number, 2, 10, QLatin1Char('0'));
        for (const auto& [suffix, x] : {std::pair{"a", 3}, std::pair{"b", 5}}) {
            const QImage picture(name + QLatin1String(suffix) + QStringLiteral(".png"));
            // A picture that cannot be loaded is left out and the row is still drawn. Pictures are
            // drawn at their own size, not fitted to the row.
            if (!picture.isNull())
                painter.drawImage(X(x), y, picture);
        }
        const double columns[] = {15, 17.5, 20, 22.5, 25, 27.5};
        for (int i = 0; i < 6; ++i)
            if (!cells[static_cast<std::size_t>(i)].isEmpty())
                painter.drawText(QRect(X(columns[i]), y, X(2.5), R), Qt::AlignCenter, cells[static_cast<std::size_t>(i)]);
    }

    QPainter& painter;
    const int W;
    const int H;
    const int R;
    const QColor fill;
    const QPen thinPen;
    const QPen valuePen;
    const QPen captionPen;

private:
    static QPen Pen(const QColor& colour, int width)
    {
        return QPen(QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    QFont fonts[4];
};

/// Row tops of page 1, in units of H, by parameter.
constexpr double kValueRowTop[19] = {13, 14.5, 16, 17.5, 19, 20.5, 22, 24.5, 26, 27.5,
                                     29, 30.5, 32, 34.5, 36, 37.5, 39, 40.5, 42};

void DrawValuePage(ReportPainter& page, const QString& patient, const RusianMeasurementReport::Widths& widths,
                   const std::vector<RusianMeasurementReport::Parameter>& parameters)
{
    QPainter& painter = page.painter;
    page.PatientBlock(patient, 1);

    page.Font(1);
    page.Text(2, 4, 28, 1, QStringLiteral("Мезио-дистальные размеры зубов"));
    for (const auto& [x, y, w] : {std::tuple{3.0, 5.0, 2.0}, std::tuple{3.0, 7.0, 2.0}, std::tuple{5.0, 6.0, 24.0}})
        painter.fillRect(QRect(page.X(x), page.Y(y), page.X(w), page.H), page.fill);
    painter.setPen(page.thinPen);
    page.Frame(3, 5, 26, 3);
    page.Frame(3, 6, 26, 1);
    page.Frame(3, 5, 2, 3);
    for (int i = 0; i <= 12; ++i)
        page.Frame(3 + 2 * i, 5, 2, 3);
    painter.setPen(page.captionPen);
    page.Font(2);
    page.Text(3, 5, 2, 1, QStringLiteral("В/Ч"));
    page.Text(3, 7, 2, 1, QStringLiteral("Н/Ч"));
    // Counts 6 down to 1 on the patient's right and 1 up to 6 on the left.
    for (int i = 0; i < 12; ++i)
        page.Text(5 + 2 * i, 6, 2, 1, QString::number(i < 6 ? 6 - i : i - 5));
    painter.setPen(page.valuePen);
    // Columns from the patient's right first molar to the left one: upper 16..11, 21..26 over
    // lower 46..41, 31..36 (kinds: 11-18 are 0-7, 21-28 8-15, 31-38 16-23, 41-48 24-31).
    for (int i = 0; i < 12; ++i) {
        // For i 0 the kinds are 5 and 29, for i 5 they are 0 and 24; at i 6 they jump to 8 and 16,
        // and i 11 ends at 13 and 21.
        const int upperKind = i < 6 ? 5 - i : 8 + i - 6;
        const int lowerKind = i < 6 ? 29 - i : 16 + i - 6;
        // A tooth without a measurement has width 0 and is printed as 0.0.
        page.Text(5 + 2 * i, 5, 2, 1, QString::number(widths[upperKind], 'f', 1));
        page.Text(5 + 2 * i, 7, 2, 1, QString::number(widths[lowerKind], 'f', 1));
    }

    page.HeaderBand(false);
    painter.setPen(page.thinPen);
    // These headings fill the gaps in kValueRowTop: row 7 ends at 23.5 and row 8 starts at 24.5,
    // row 13 ends at 33.5 and row 14 starts at 34.5.
    page.Text(2, 23.5, 28, 1, QStringLiteral("Ширина зубного ряда"));
    page.Text(2, 33.5, 28, 1, QStringLiteral("Длина зубного ряда"));
    page.Font(3);
    painter.setPen(page.valuePen);
    // The row top goes by position in the list, not by the printed number, so the list must not
    // grow beyond the 19 tops.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        page.Row(parameters[i].number, kValueRowTop[i], RusianMeasurementReport::ValueCells(parameters[i]));

    // The grid over the texts.
    painter.setPen(page.thinPen);
    const double sixCells[] = {15, 17.5, 20, 22.5, 25, 27.5};
    for (const auto& [x, w] : {std::pair{2.0, 1.0}, std::pair{3.0, 2.0}, std::pair{5.0, 10.0}, std::pair{15.0, 15.0}})
        page.Frame(x, 13, w, 10.5);
    for (std::size_t i = 0; i < 7; ++i) {
        const double top = kValueRowTop[i];
        const int n = parameters[i].number;
        // The plain sums have one value per jaw and get one wide cell. Row 3 has norms for both
        // jaws and needs all six columns. The other ratios up to row 7 have no lower side, so only
        // their value and norm are framed apart.
        if (n == 1 || n == 4 || n == 6) {
            page.RowFrame(15, top, 7.5);
        } else if (n == 3) {
            for (double x : sixCells)
                page.RowFrame(x, top, 2.5);
        } else {
            page.RowFrame(15, top, 2.5);
            page.RowFrame(17.5, top, 2.5);
        }
        page.RowFrame(2, top, 28);
    }
    for (const auto& [x, w] : {std::pair{2.0, 1.0}, std::pair{3.0, 2.0}, std::pair{5.0, 10.0}, std::pair{15.0, 2.5}})
        page.Frame(x, 24.5, w, 9);
    for (double x : sixCells)
        page.RowFrame(x, 24.5, 2.5);
    page.RowFrame(2, 24.5, 28);
    // Row 9 is again a ratio without a lower side; rows 10 to 13 below it fill both jaws, so their
    // columns are framed in one go, 6 units high.
    page.RowFrame(15, 26, 2.5);
    page.RowFrame(17.5, 26, 2.5);
    page.RowFrame(2, 26, 28);
    for (double x : {17.5, 20.0, 22.5, 25.0, 27.5})
        page.Frame(x, 27.5, 2.5, 6);
    for (double top : {27.5, 29.0, 30.5, 32.0})
        page.RowFrame(2, top, 28);
    for (const auto& [x, w] : {std::pair{2.0, 1.0}, std::pair{3.0, 2.0}, std::pair{5.0, 10.0}})
        page.Frame(x, 34.5, w, 9);
    for (double x : sixCells)
        page.Frame(x, 34.5, 2.5, 9);
    for (double top : {34.5, 36.0, 37.5, 39.0, 40.5, 42.0})
        page.RowFrame(2, top, 28);
}

void DrawConclusionPage(ReportPainter& page, const QString& patient,
                        const std::vector<RusianMeasurementReport::Parameter>& parameters)
{
    QPainter& painter = page.painter;
    page.Font(0);
    page.Text(2, 1, 28, 2, QStringLiteral("Протокол антропометрической диагностики"));
    page.Text(2, 2, 28, 2, QStringLiteral("моделей зубных рядов"));
    page.PatientBlock(patient, 5);
    page.HeaderBand(true);
    page.Font(3);
    painter.setPen(page.valuePen);
    double top = 13;
    for (const auto& parameter : parameters) {
        // Looking at the upper side is enough, because no parameter has a norm for the lower jaw
        // alone.
        if (!parameter.upper.hasNorm)
            continue; // the plain sums have no conclusion
        const auto cells = RusianMeasurementReport::ConclusionCells(parameter);
        // Conclusion, deviation, significance under the columns of each jaw.
        page.Row(parameter.number, top, cells);
        top += 1.5;
    }
    painter.setPen(page.thinPen);
    for (const auto& [x, w] : {std::pair{2.0, 1.0}, std::pair{3.0, 2.0}, std::pair{5.0, 10.0}, std::pair{15.0, 2.5},
                               std::pair{17.5, 2.5}})
        page.Frame(x, 13, w, 24);
    // Skipping rows 1, 4 and 6 leaves 16 rows of 1.5 units, which is the table height of 24. Row 3
    // then lands at 14.5, row 8 at 19 and row 10 at 22; these and the rows after 22 have both jaws
    // and get the full columns. Adding or dropping a conclusion moves all these positions.
    for (double rowTop : {14.5, 19.0})
        for (double x : {20.0, 22.5, 25.0, 27.5})
            page.RowFrame(x, rowTop, 2.5);
    for (double x : {20.0, 22.5, 25.0, 27.5})
        page.Frame(x, 22, 2.5, 15);
    for (int k = 0; k < 16; ++k)
        page.RowFrame(2, 13 + 1.5 * k, 28);
}

} // namespace

// ----------------------------------------------------------------------------------------------
RusianMeasurementReport::Sums RusianMeasurementReport::SumsOf(const Widths& w)
{
    // The sums must start at 0 as the loops only add. Each jaw gets three: twelve teeth from first
    // molar to first molar, six from canine to canine, and the four incisors. Float addition
    // depends on the order, so reordering the kinds could change the last digit.
    Sums sums{};
    // Added in the order of the printed table: right molar to left molar.
    for (int kind : {5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13})
        sums[U12] += w[kind];
    for (int kind : {2, 1, 0, 8, 9, 10})
        sums[U6] += w[kind];
    for (int kind : {1, 0, 8, 9})
        sums[U4] += w[kind];
    for (int kind : {29, 28, 27, 26, 25, 24, 16, 17, 18, 19, 20, 21})
        sums[L12] += w[kind];
    for (int kind : {26, 25, 24, 16, 17, 18})
        sums[L6] += w[kind];
    for (int kind : {25, 24, 16, 17})
        sums[L4] += w[kind];
    return sums;
}

// ----------------------------------------------------------------------------------------------
std::vector<RusianMeasurementReport::Parameter> RusianMeasurementReport::Parameters(const Sums& s, const Arch& a)
{
    // The norms in millimetres are computed from these sums widened to double, while the ratio
    // rows divide the float sums. The arch sizes mirror each other: upper a[0] to a[5] pair with
    // lower a[11] down to a[6]. The third field of each parameter picks the word ending in
    // Verdict.
    const double u12 = s[U12], u4 = s[U4], l12 = s[L12], l4 = s[L4];
    // Without a lower inter-canine width the width ratio counts as 0, and is reported so.
    const std::optional<double> q9 = a[10] > 0.0f ? Divide(a[1], a[10]) : std::optional<double>(0.0);
    std::vector<Parameter> p;
    p.push_back({1, true, 0, Measured(u12), Measured(l12)});
    p.push_back({2, false, 0, Normed(Divide(s[U12], s[L12]), 1.08), {}});
    // The arch length is set against the sum of the tooth widths, so a negative deviation means
    // the teeth need more than the arch offers: 70.0 against 74.5 gives -4.5 mm.
    p.push_back({3, true, 1, Normed(a[0], u12), Normed(a[11], l12)});
    p.push_back({4, true, 0, Measured(s[U6]), Measured(s[L6])});
    p.push_back({5, false, 0, Normed(Divide(s[U6], s[L6]), 1.29), {}});
    p.push_back({6, true, 0, Measured(u4), Measured(l4)});
    p.push_back({7, false, 0, Normed(Divide(s[U4], s[L4]), 1.33), {}});
    // A norm need not come from its own jaw. Rows 8 and 10 use the lower incisors for both jaws,
    // rows 11, 12, 14 and 15 the upper incisors, and rows 16 and 17 the lower twelve teeth. With
    // lower incisors of 23.0 the row 8 norms are 33.12 and 25.3.
    p.push_back({8, true, 2, Normed(a[1], 1.44 * l4), Normed(a[10], 1.1 * l4)});
    // When q9 is the substituted 0, the row shows 0.00 with a deviation of -1.31, and the
    // conclusion is a decrease with three stars.
    p.push_back({9, false, 0, Normed(q9, 1.31), {}});
    p.push_back({10, false, 0, Normed(Divide(a[1], s[L4]), 1.44), Normed(Divide(a[10], s[L4]), 1.1)});
    p.push_back({11, true, 2, Normed(a[2], 1.54 * u4), Normed(a[9], 1.54 * u4)});
    p.push_back({12, false, 0, Normed(Divide(a[2], s[U4]), 1.54), Normed(Divide(a[9], s[U4]), 1.54)});
    p.push_back({13, false, 0, Normed(Divide(a[2], s[U12]), 0.5), Normed(Divide(a[9], s[L12]), 0.5)});
    p.push_back({14, true, 1, Normed(a[3], 0.58 * u4), Normed(a[8], 0.52 * u4)});
    p.push_back({15, false, 0, Normed(Divide(a[3], s[U4]), 0.58), Normed(Divide(a[8], s[U4]), 0.52)});
    p.push_back({16, true, 1, Normed(a[4], 0.39 * l12), Normed(a[7], 0.35 * l12)});
    p.push_back({17, false, 0, Normed(Divide(a[4], s[L12]), 0.39), Normed(Divide(a[7], s[L12]), 0.35)});
    p.push_back({18, true, 1, Normed(a[5], 0.44 * u12), Normed(a[6], 0.43 * l12)});
    p.push_back({19, false, 0, Normed(Divide(a[5], s[U12]), 0.44), Normed(Divide(a[6], s[L12]), 0.43)});
    return p;
}

// ----------------------------------------------------------------------------------------------
std::array<QString, 6> RusianMeasurementReport::ValueCells(const Parameter& parameter)
{
    // The upper jaw fills cells 0 to 2 and the lower 3 to 5, each as value, norm, deviation. Cells
    // of an absent side, or of a side without a norm, stay empty and are not drawn.
    std::array<QString, 6> cells;
    // The width and length ratios of rows 10, 12 and 13 are given only with their divisor; the
    // others show a dash for a quotient by zero.
    const bool guarded = parameter.number == 10 || parameter.number == 12 || parameter.number == 13;
    auto format = [&parameter, guarded](const std::optional<double>& value) {
        if (!value)
            return guarded ? QString() : kNoValue;
        return parameter.millimetres ? Millimetres(*value) : Ratio(*value);
    };
    const Side* sides[] = {&parameter.upper, &parameter.lower};
    for (int jaw = 0; jaw < 2; ++jaw) {
        const Side& side = *sides[jaw];
        if (!side.present)
            continue;
        cells[static_cast<std::size_t>(3 * jaw)] = format(side.value);
        if (!side.hasNorm)
            continue;
        // The norm of the upper Nance length is the sum itself, written as the form has it.
        cells[static_cast<std::size_t>(3 * jaw + 1)] =
            parameter.number == 3 ? Millimetres(side.norm, "mm") : format(side.norm);
        // Without a value there is no deviation either, but the norm is still printed: row 15 with
        // a zero divisor shows a dash, 0.58 and a dash, while row 12 shows only its 1.54.
        cells[static_cast<std::size_t>(3 * jaw + 2)] =
            format(side.value ? std::optional<double>(*side.value - side.norm) : std::nullopt);
    }
    return cells;
}

// ----------------------------------------------------------------------------------------------
std::array<QString, 6> RusianMeasurementReport::ConclusionCells(const Parameter& parameter)
{
    const std::array<QString, 6> values = ValueCells(parameter);
    std::array<QString, 6> cells;
    const Side* sides[] = {&parameter.upper, &parameter.lower};
    for (int jaw = 0; jaw < 2; ++jaw) {
        const Side& side = *sides[jaw];
        if (!side.present || !side.hasNorm)
            continue;
        const std::size_t first = static_cast<std::size_t>(3 * jaw);
        // The norms in millimetres are multiples of a sum and become 0 when its teeth were not
        // measured. The verdict is then a dash without stars, though the deviation may still show
        // a number.
        if (side.value && side.norm != 0.0) {
            // The value as a percentage of its norm drives both verdict and stars: 34.0 against
            // 36.0 is about 94.4, so the verdict is a decrease, and 5.6 away gives one star.
            const float percent = static_cast<float>(*side.value) / static_cast<float>(side.norm) * 100.0f;
            cells[first] = Verdict(percent, parameter.words);
            cells[first + 2] = Significance(percent);
        } else {
            cells[first] = kNoValue;
        }
        // The conclusions page shows a dash also where the first page leaves a ratio out.
        cells[first + 1] = values[first + 2].isEmpty() ? kNoValue : values[first + 2];
    }
    return cells;
}

// ----------------------------------------------------------------------------------------------
QString RusianMeasurementReport::Verdict(float percent, int words)
{
    // The form's words end in a Latin a or o.
    static const char* const decreased[] = {"Уменьшен", "Уменьшенa", "Уменьшенo"};
    static const char* const increased[] = {"Увеличен", "Увеличенa", "Увеличенo"};
    if (percent < 97.0f)
        return QString::fromUtf8(decreased[words]);
    if (percent > 103.0f)
        return QString::fromUtf8(increased[words]);
    return QStringLiteral("В пределах\nнормы");
}

// ----------------------------------------------------------------------------------------------
QString RusianMeasurementReport::Significance(float percent)
{
    // Both directions count alike: 104 gets one star, 107 two and 110 three. The first limit of 3
    // matches the band in Verdict, so a verdict within the norm carries no star.
    const float away = std::fabs(percent - 100.0f);
    if (away > 9.0f)
        return QStringLiteral("***");
    if (away > 6.0f)
        return QStringLiteral("**");
    if (away > 3.0f)
        return QStringLiteral("*");
    return QString();
}

// ----------------------------------------------------------------------------------------------
QString RusianMeasurementReport::Age(const QDate& birth, const QDate& today)
{
    // An invalid or future birth date gives an empty text, which Write takes as a sign to leave
    // the age out of the patient line.
    if (!birth.isValid() || birth > today)
        return QString();
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return QString::number(years);
}

// ----------------------------------------------------------------------------------------------
QString RusianMeasurementReport::ReportPath(const std::wstring& studyPath)
{
    return QString::fromStdWString(Utils::PdfPages::PathBeside(studyPath, L".pdf"));
}

// ----------------------------------------------------------------------------------------------
bool RusianMeasurementReport::Write(const Studies::Study& study, QString& error)
{
    const QString path = ReportPath(study.GetStudyPath());
    // The report is the study's first model's, whichever model is on show.
    Geometry::Geometry* scene = study.GetGeometry(0);
    // A study without a first model ends up here with a null card as well and is answered with the
    // message about the card.
    const Studies::RusianCardData* card = scene ? scene->GetRusianCardData() : nullptr;
    if (path.isEmpty() || !card) {
        error = path.isEmpty() ? Tr("Save the study first: the report is written beside the study file.")
                               : Tr("The medical card of this model has not been filled.");
        Utils::WriteLog("RusianMeasurementReport::Write %s (1)", path.isEmpty() ? "no study file" : "no card");
        return false;
    }
    // Widths of the measured teeth; a tooth not measured counts 0 (nothing is added to the scene).
    Widths widths{};
    for (const auto& [kind, measurement] : scene->GetToothMeasurements())
        if (kind >= 0 && kind < static_cast<int>(widths.size()) && measurement)
            widths[static_cast<std::size_t>(kind)] = measurement->GetValue();
    const auto parameters = Parameters(SumsOf(widths), card->ArchSizes);
    const QString age = Age(card->BirthDate, QDate::currentDate());
    // The line ends in a comma with or without the age because PatientBlock continues the sentence
    // on the line below.
    const QString patient = QStringLiteral("Пациент: ") + QString::fromStdWString(card->Surname + L" " + card->FirstName) +
                            (age.isEmpty() ? QStringLiteral(",") : QStringLiteral(", ") + age + QStringLiteral(" лет,"));

    Utils::PdfPages pdf(path);
    // Declared after pdf, so on a failed run the painter is destroyed first, while the pdf object
    // still exists.
    QPainter painter;
    bool written = pdf.Begin(painter);
    if (written) {
        // Made only once Begin has succeeded, since the constructor asks the painter for its
        // device.
        ReportPainter page(painter);
        DrawValuePage(page, patient, widths, parameters);
        written = pdf.NewPage();
        if (written) {
            DrawConclusionPage(page, patient, parameters);
            written = pdf.Finish(painter);
        }
    }
    // A failure at any step lands here: later steps are skipped, the caller gets the writer's
    // error text and nothing is opened.
    if (!written) {
        error = pdf.ErrorText();
        return false;
    }
    // Whether a viewer opens is not checked; the report counts as written either way.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

} // namespace Tovo::Components
