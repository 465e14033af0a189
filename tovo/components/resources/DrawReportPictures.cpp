// Draws the two pictures of every parameter row of the card's measurement report: a narrow sketch
// of what the row measures (the teeth a sum counts in both jaws, the two jaws' sums over a fraction
// bar, or the dental arch seen from the occlusal side with the measured distance marked and the
// teeth of a divisor filled) and a wide one with the parameter's name and how it is formed, as the
// clinician reads them. Grey, at the report's own resolution, sized for the row's two columns.
// Usage: velistra_draw_report_pictures FOLDER
#include "tovo/components/resources/SavePicture.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

/// The report's grid on an A4 page at 600 dpi (4958 x 7016 device pixels): a column unit is a
/// 32nd of the width, a row one and a half 50ths of the height. The narrow picture spans two
/// columns, the wide one ten.
constexpr int kUnit = 4958 / 32;
constexpr int kRow = 7016 / 50 * 3 / 2;
constexpr int kDotsPerMetre = 23622;
const QSize kNarrow(2 * kUnit, kRow);
const QSize kWide(10 * kUnit, kRow);

const QColor Ink(0, 0, 0);
const QColor Outline(90, 90, 90);
const QColor Enamel(238, 238, 238);
const QColor Counted(110, 110, 110);
const QColor Guide(130, 130, 130);

/// How the narrow picture shows a parameter.
enum class Sketch {
    Sum,       // both jaws' teeth in a row, the counted ones filled and spanned
    Ratio,     // the upper jaw's counted teeth over a fraction bar over the lower jaw's
    Arch,      // the arch with the measured distance, the divisor's teeth filled
    TwoArches, // the upper and the lower arch side by side with the same distance
};

/// The distance marked on an arch.
enum class Distance { None, ArchLength, Canines, Molars, FrontSegment, Projection, ApicalBase };

struct Parameter {
    Sketch sketch;
    /// Teeth of each jaw a sum counts, or the teeth filled as the divisor of an index (0: none).
    int teeth;
    Distance distance;
    const char* name;
    const char* formed;
};

const std::array<Parameter, 19> kParameters = {{
    {Sketch::Sum, 12, Distance::None, "Сумма мезио-дистальных размеров 12 зубов",
     "от первого моляра до первого моляра: 16–26 и 46–36"},
    {Sketch::Ratio, 12, Distance::None, "Соотношение сумм 12 зубов верхнего и нижнего зубных рядов",
     "Σ 16–26 : Σ 46–36"},
    {Sketch::Arch, 0, Distance::ArchLength, "Лонгитудинальная длина зубного ряда (Nance)",
     "длина дуги от 6 до 6; норма — Σ 12 зубов того же ряда"},
    {Sketch::Sum, 6, Distance::None, "Сумма мезио-дистальных размеров 6 передних зубов",
     "от клыка до клыка: 13–23 и 43–33"},
    {Sketch::Ratio, 6, Distance::None, "Соотношение сумм 6 передних зубов верхнего и нижнего зубных рядов",
     "Σ 13–23 : Σ 43–33"},
    {Sketch::Sum, 4, Distance::None, "Сумма мезио-дистальных размеров 4 резцов", "резцы 12–22 и 42–32"},
    {Sketch::Ratio, 4, Distance::None, "Соотношение сумм резцов верхнего и нижнего зубных рядов (индекс Тонна)",
     "Σ 12–22 : Σ 42–32"},
    {Sketch::Arch, 0, Distance::Canines, "Межклыковая ширина (Слабковская)",
     "между вершинами клыков; норма от Σ 42–32"},
    {Sketch::TwoArches, 0, Distance::Canines, "Соотношение межклыковой ширины верхнего и нижнего зубных рядов",
     "ширина 13–23 : ширина 43–33"},
    {Sketch::Arch, 4, Distance::Canines, "Индекс межклыковой ширины", "межклыковая ширина : Σ 42–32"},
    {Sketch::Arch, 0, Distance::Molars, "Ширина в области первых моляров (Pont)",
     "между первыми молярами; норма от Σ 12–22"},
    {Sketch::Arch, 4, Distance::Molars, "Индекс Pont", "ширина у первых моляров : Σ 12–22"},
    {Sketch::Arch, 12, Distance::Molars, "Отношение ширины у первых моляров к сумме 12 зубов",
     "ширина у первых моляров : Σ 12 зубов того же ряда"},
    {Sketch::Arch, 0, Distance::FrontSegment, "Длина переднего отрезка зубного ряда (Korkhaus)",
     "от резцов до линии первых премоляров; норма от Σ 12–22"},
    {Sketch::Arch, 4, Distance::FrontSegment, "Индекс длины переднего отрезка (Korkhaus)",
     "длина переднего отрезка : Σ 12–22"},
    {Sketch::Arch, 0, Distance::Projection, "Проекционная длина зубного ряда",
     "от резцов до линии первых моляров; норма от Σ 46–36"},
    {Sketch::Arch, 12, Distance::Projection, "Индекс проекционной длины зубного ряда",
     "проекционная длина : Σ 46–36"},
    {Sketch::Arch, 0, Distance::ApicalBase, "Ширина апикального базиса (Haus)",
     "на уровне верхушек корней; норма от Σ 12 зубов того же ряда"},
    {Sketch::Arch, 12, Distance::ApicalBase, "Индекс ширины апикального базиса",
     "ширина апикального базиса : Σ 12 зубов того же ряда"},
}};

/// Typical mesio-distal widths in millimetres of teeth 1 to 6 of a quadrant.
constexpr double kUpperWidths[6] = {8.5, 6.6, 7.9, 7.0, 6.7, 10.2};
constexpr double kLowerWidths[6] = {5.4, 5.9, 6.9, 7.0, 7.1, 11.0};

/// The twelve teeth from the right first molar to the left one: their positions 6..1, 1..6 (the
/// first molars are 0 and 11, the first premolars 2 and 9, the canines 3 and 8).
int Position(int index)
{
    return index < 6 ? 6 - index : index - 5;
}

double HalfSum(const double (&widths)[6])
{
    double sum = 0.0;
    for (double width : widths)
        sum += width;
    return sum;
}

QImage Canvas(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    return image;
}

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(colour, width, style, Qt::FlatCap, Qt::RoundJoin);
}

/// The end mark of a measured distance at a point, across the direction the line runs there.
void EndMark(QPainter& painter, QPointF at, QPointF along)
{
    const double length = std::hypot(along.x(), along.y());
    const QPointF across(-along.y() / length * 13, along.x() / length * 13);
    painter.setPen(Pen(Ink, 5));
    painter.drawLine(at - across, at + across);
}

/// A measured distance: a thick line with end marks across it.
void Measure(QPainter& painter, QPointF from, QPointF to)
{
    painter.setPen(Pen(Ink, 7));
    painter.drawLine(from, to);
    EndMark(painter, from, to - from);
    EndMark(painter, to, to - from);
}

// ---- Teeth in a row (the buccal view of both jaws)

/// The crown of a tooth at the position in the rectangle, the biting edge at the bottom (upper
/// jaw) or at the top (lower jaw): a canine ends in a point, the others are rounded.
QPainterPath Crown(const QRectF& rect, int position, bool upper)
{
    QPainterPath path;
    if (position != 3) {
        path.addRoundedRect(rect, rect.width() * 0.3, rect.width() * 0.3);
        return path;
    }
    const double edge = upper ? rect.bottom() : rect.top();
    const double root = upper ? rect.top() : rect.bottom();
    const double shoulder = upper ? rect.bottom() - rect.height() * 0.3 : rect.top() + rect.height() * 0.3;
    path.moveTo(rect.left(), root);
    path.lineTo(rect.right(), root);
    path.lineTo(rect.right(), shoulder);
    path.lineTo(rect.center().x(), edge);
    path.lineTo(rect.left(), shoulder);
    path.closeSubpath();
    return path;
}

/// One jaw's twelve teeth centred on x in the band at the scale (pixels per millimetre), the
/// counted front teeth filled; the span of the counted teeth from left to right.
std::pair<double, double> ToothRow(QPainter& painter, const QRectF& band, bool upper, int counted, double scale)
{
    const double (&widths)[6] = upper ? kUpperWidths : kLowerWidths;
    double x = band.center().x() - HalfSum(widths) * scale;
    double first = 0.0, last = 0.0;
    for (int index = 0; index < 12; ++index) {
        const int position = Position(index);
        const double width = widths[position - 1] * scale;
        const bool isCounted = 2 * position <= counted;
        if (isCounted && first == 0.0)
            first = x;
        if (isCounted)
            last = x + width;
        // Molars and premolars are lower crowns than the front teeth.
        const double height = band.height() * (position >= 4 ? 0.8 : 1.0);
        const QRectF crown(x + 1.5, upper ? band.bottom() - height : band.top(), width - 3, height);
        painter.setPen(Pen(Outline, 3));
        painter.setBrush(isCounted ? Counted : Enamel);
        painter.drawPath(Crown(crown, position, upper));
        x += width;
    }
    return {first, last};
}

double RowScale()
{
    return (kNarrow.width() - 28) / (2 * HalfSum(kUpperWidths));
}

QImage SumSketch(int counted)
{
    QImage image = Canvas(kNarrow);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [upperFrom, upperTo] = ToothRow(painter, QRectF(0, 42, kNarrow.width(), 58), true, counted, RowScale());
    const auto [lowerFrom, lowerTo] = ToothRow(painter, QRectF(0, 110, kNarrow.width(), 58), false, counted, RowScale());
    Measure(painter, {upperFrom, 24}, {upperTo, 24});
    Measure(painter, {lowerFrom, 186}, {lowerTo, 186});
    return image;
}

QImage RatioSketch(int counted)
{
    QImage image = Canvas(kNarrow);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ToothRow(painter, QRectF(0, 16, kNarrow.width(), 70), true, counted, RowScale());
    ToothRow(painter, QRectF(0, 124, kNarrow.width(), 70), false, counted, RowScale());
    painter.setPen(Pen(Ink, 8));
    painter.drawLine(QPointF(16, 105), QPointF(kNarrow.width() - 16, 105));
    return image;
}

// ---- The arch from the occlusal side, front teeth at the top

/// A dental arch in an area: a curve from the distal side of the right first molar round the
/// front to the left one, the twelve teeth along it by their widths.
class ArchSketch
{
public:
    explicit ArchSketch(const QRectF& area)
    {
        // An elliptic arc that turns slightly inwards at the molars.
        constexpr double kEnd = 1.8;
        constexpr int kSteps = 240;
        const double depth = area.height() / (1.0 - std::cos(kEnd));
        for (int step = 0; step <= kSteps; ++step) {
            const double angle = -kEnd + 2.0 * kEnd * step / kSteps;
            curve.emplace_back(area.center().x() + area.width() / 2 / std::sin(kEnd) * std::sin(angle),
                               area.top() + depth * (1.0 - std::cos(angle)));
        }
        // The curve's length shared by the teeth in proportion to their widths.
        std::vector<double> length{0.0};
        for (std::size_t i = 1; i < curve.size(); ++i)
            length.push_back(length.back() + Length(curve[i - 1], curve[i]));
        const double scale = length.back() / (2 * HalfSum(kUpperWidths));
        double start = 0.0;
        for (int index = 0; index < 12; ++index) {
            const double width = kUpperWidths[Position(index) - 1] * scale;
            const double middle = start + width / 2;
            std::size_t i = 1;
            while (i + 1 < length.size() && length[i] < middle)
                ++i;
            const double t = (middle - length[i - 1]) / (length[i] - length[i - 1]);
            teeth[static_cast<std::size_t>(index)] = {curve[i - 1] + (curve[i] - curve[i - 1]) * t,
                                                      std::atan2(curve[i].y() - curve[i - 1].y(), curve[i].x() - curve[i - 1].x()),
                                                      width};
            start += width;
        }
    }

    /// The teeth, those of the divisor filled (4: the incisors, 12: all).
    void Draw(QPainter& painter, int divisor) const
    {
        for (int index = 0; index < 12; ++index) {
            const Tooth& tooth = teeth[static_cast<std::size_t>(index)];
            const int position = Position(index);
            // Front teeth are narrow from lip to tongue, the back teeth nearly round.
            const double thickness = tooth.width * (position <= 2 ? 0.65 : position == 3 ? 0.85 : 1.0);
            painter.save();
            painter.translate(tooth.centre);
            painter.rotate(qRadiansToDegrees(tooth.angle));
            painter.setPen(Pen(Outline, 3));
            painter.setBrush(2 * position <= divisor ? Counted : Enamel);
            const QRectF crown(-tooth.width / 2 + 1.5, -thickness / 2, tooth.width - 3, thickness);
            painter.drawRoundedRect(crown, thickness * 0.35, thickness * 0.35);
            painter.restore();
        }
    }

    /// The measured distance over the teeth.
    void Mark(QPainter& painter, Distance distance) const
    {
        const QPointF front = curve[curve.size() / 2] - QPointF(0, 10); // the incisors' labial point
        switch (distance) {
        case Distance::ArchLength: {
            // Along the outer side of the teeth from one first molar's distal side to the other's.
            const std::vector<QPointF> outside = Outside(20);
            painter.setPen(Pen(Ink, 7));
            painter.drawPolyline(outside.data(), static_cast<int>(outside.size()));
            EndMark(painter, outside.front(), outside[1] - outside.front());
            EndMark(painter, outside.back(), outside.back() - outside[outside.size() - 2]);
            break;
        }
        case Distance::Canines:
            Measure(painter, teeth[3].centre, teeth[8].centre);
            break;
        case Distance::Molars:
            Measure(painter, teeth[0].centre, teeth[11].centre);
            break;
        case Distance::FrontSegment:
            Across(painter, teeth[2].centre, teeth[9].centre, front);
            break;
        case Distance::Projection:
            Across(painter, curve.front(), curve.back(), front);
            break;
        case Distance::ApicalBase: {
            // The base of the jaw outside the teeth, its width at the first premolars.
            constexpr double kBase = 26;
            const std::vector<QPointF> outside = Outside(kBase);
            painter.setPen(Pen(Guide, 4, Qt::DashLine));
            painter.drawPolyline(outside.data(), static_cast<int>(outside.size()));
            Measure(painter, teeth[2].Outward(kBase), teeth[9].Outward(kBase));
            break;
        }
        case Distance::None:
            break;
        }
    }

private:
    struct Tooth {
        QPointF centre;
        double angle = 0.0;
        double width = 0.0;
        /// The point at a distance from the centre towards the lips and cheeks.
        QPointF Outward(double distance) const
        {
            return centre + QPointF(std::sin(angle), -std::cos(angle)) * distance;
        }
    };

    /// The curve moved outwards, towards the lips and cheeks, by a distance.
    std::vector<QPointF> Outside(double distance) const
    {
        std::vector<QPointF> points;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const QPointF along = curve[i + 1 < curve.size() ? i + 1 : i] - curve[i == 0 ? 0 : i - 1];
            points.push_back(curve[i] + QPointF(along.y(), -along.x()) / Length(along, {}) * distance);
        }
        return points;
    }

    static double Length(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

    /// A length from the front point square to the line through two points, that line dashed.
    static void Across(QPainter& painter, QPointF left, QPointF right, QPointF front)
    {
        painter.setPen(Pen(Guide, 4, Qt::DashLine));
        painter.drawLine(left, right);
        const double y = left.y() + (right.y() - left.y()) * (front.x() - left.x()) / (right.x() - left.x());
        Measure(painter, front, {front.x(), y});
    }

    std::vector<QPointF> curve;
    std::array<Tooth, 12> teeth{};
};

QImage Arches(const Parameter& parameter)
{
    QImage image = Canvas(kNarrow);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QRectF> areas;
    if (parameter.sketch == Sketch::TwoArches)
        areas = {QRectF(30, 44, 102, 112), QRectF(190, 54, 90, 100)}; // the lower arch is the smaller
    else
        areas = {QRectF(54, 40, 200, 128)};
    for (const QRectF& area : areas) {
        const ArchSketch arch(area);
        arch.Draw(painter, parameter.teeth);
        arch.Mark(painter, parameter.distance);
    }
    if (parameter.sketch == Sketch::TwoArches) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ink);
        for (const double y : {95.0, 125.0})
            painter.drawEllipse(QPointF(kNarrow.width() / 2.0, y), 7, 7);
    }
    return image;
}

QImage Narrow(const Parameter& parameter)
{
    switch (parameter.sketch) {
    case Sketch::Sum:
        return SumSketch(parameter.teeth);
    case Sketch::Ratio:
        return RatioSketch(parameter.teeth);
    default:
        return Arches(parameter);
    }
}

// ---- The name

/// The name in bold and under it how the value is formed, left-aligned and centred in height.
class NameLettering
{
public:
    /// The largest letters, up to the size of the report's own row texts, in which every
    /// parameter's name and formation fit their picture: all rows read alike.
    NameLettering()
    {
        for (int pixels = 66; pixels > 30; pixels -= 2) {
            Size(pixels);
            if (std::all_of(kParameters.begin(), kParameters.end(), [this](const Parameter& p) { return Fits(p); }))
                return;
        }
    }

    QImage Draw(const Parameter& parameter) const
    {
        QImage image = Canvas(kWide);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Ink);
        const QString name = QString::fromUtf8(parameter.name);
        const QString formed = QString::fromUtf8(parameter.formed);
        const QRect nameBox = QFontMetrics(nameFont).boundingRect(kArea, Qt::TextWordWrap, name);
        const QRect formedBox = QFontMetrics(formedFont).boundingRect(kArea, Qt::TextWordWrap, formed);
        const int top = kArea.top() + (kArea.height() - nameBox.height() - formedBox.height()) / 2;
        painter.setFont(nameFont);
        painter.drawText(QRect(kArea.left(), top, kArea.width(), nameBox.height()), Qt::AlignLeft | Qt::TextWordWrap, name);
        painter.setFont(formedFont);
        painter.drawText(QRect(kArea.left(), top + nameBox.height(), kArea.width(), formedBox.height()),
                         Qt::AlignLeft | Qt::TextWordWrap, formed);
        return image;
    }

private:
    const QRect kArea{30, 12, kWide.width() - 60, kWide.height() - 24};

    void Size(int pixels)
    {
        nameFont = QFont(QStringLiteral("DejaVu Sans"));
        nameFont.setBold(true);
        nameFont.setPixelSize(pixels);
        formedFont = QFont(QStringLiteral("DejaVu Sans"));
        formedFont.setPixelSize(pixels * 4 / 5);
    }

    bool Fits(const Parameter& parameter) const
    {
        const QRect name = QFontMetrics(nameFont).boundingRect(kArea, Qt::TextWordWrap, QString::fromUtf8(parameter.name));
        const QRect formed = QFontMetrics(formedFont).boundingRect(kArea, Qt::TextWordWrap, QString::fromUtf8(parameter.formed));
        // The formation on one line, so that it reads as a formula.
        return name.height() + formed.height() <= kArea.height() && formed.height() <= QFontMetrics(formedFont).height();
    }

    QFont nameFont;
    QFont formedFont;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velistra_draw_report_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const NameLettering lettering;
    bool ok = true;
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        const QString stem = QStringLiteral("%1-").arg(static_cast<int>(i) + 1, 2, 10, QLatin1Char('0'));
        ok = Tovo::Components::Resources::SavePicture(Narrow(kParameters[i]), folder.filePath(stem + "a.png")) && ok;
        ok = Tovo::Components::Resources::SavePicture(lettering.Draw(kParameters[i]), folder.filePath(stem + "b.png")) && ok;
    }
    return ok ? 0 : 1;
}
