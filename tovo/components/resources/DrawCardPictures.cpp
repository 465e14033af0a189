// Draws the pictures of the orthodontic card from the card's layout: the dental formula chart
// (every tooth under its click rectangle, its number beside it), the five dental arch shapes with
// an upper and a lower box each, the three jaw positions and the three growth types with their
// boxes, two pairs of feet behind the posturography fields, the journal form with its boxes, and
// the reference drawings of the face sizes, the facial profile and the arch sizes.
// Usage: velistra_draw_card_pictures FOLDER
#include "tovo/components/resources/SavePicture.h"
#include "tovo/components/russiancard/RussianCardLayout.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

namespace Layout = Tovo::Components::RussianCardLayout;

const QColor Ink(70, 70, 70);
const QColor Enamel(250, 246, 232);
const QColor Faint(200, 200, 200);

QImage Canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

/// A painter on the image with smooth lines and the lettering of the pictures at this size.
void Prepare(QPainter& painter, int letterPixels)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(letterPixels);
    painter.setFont(font);
}

void Box(QPainter& painter, const QRect& region)
{
    // Filled pixel by pixel, so that the frame covers exactly the region's edge pixels.
    painter.fillRect(region, Ink);
    painter.fillRect(region.adjusted(1, 1, -1, -1), Qt::white);
}

// ---- Dental formula chart

QPainterPath Crown(const QRectF& rect, int position, bool primary)
{
    QPainterPath path;
    const bool incisor = position <= 2;
    const bool canine = position == 3;
    const bool molar = primary ? position == 5 : position >= 6;
    if (incisor) {
        path.addRoundedRect(rect, 8, 8);
    } else if (canine) {
        path.moveTo(rect.center().x(), rect.top());
        path.lineTo(rect.right(), rect.top() + rect.height() * 0.35);
        path.lineTo(rect.right() - rect.width() * 0.1, rect.bottom());
        path.lineTo(rect.left() + rect.width() * 0.1, rect.bottom());
        path.lineTo(rect.left(), rect.top() + rect.height() * 0.35);
        path.closeSubpath();
    } else if (molar) {
        path.addRoundedRect(rect, 12, 12);
    } else {
        path.addEllipse(rect);
    }
    return path;
}

QImage ToothChart()
{
    QImage image = Canvas(Layout::ToothChartSize);
    QPainter painter(&image);
    Prepare(painter, 9);
    // The midline and the line between the jaws.
    painter.setPen(QPen(Faint, 1, Qt::DashLine));
    painter.drawLine(432, 2, 432, 390);
    painter.drawLine(2, 196, 871, 196);
    for (int k = 0; k < Layout::ToothCount; ++k) {
        const int tooth = Layout::ToothNumber(k);
        const QRect rect = Layout::ToothRects()[static_cast<std::size_t>(k)];
        const int quadrant = tooth / 10;
        painter.setPen(QPen(Ink, 1.2));
        painter.setBrush(Enamel);
        painter.drawPath(Crown(QRectF(rect).adjusted(2, 2, -2, -2), tooth % 10, quadrant >= 5));
        const bool upper = quadrant == 1 || quadrant == 2 || quadrant == 5 || quadrant == 6;
        const QRect label = upper ? QRect(rect.left(), rect.bottom() + 2, rect.width(), 11)
                                  : QRect(rect.left(), rect.top() - 13, rect.width(), 11);
        painter.setPen(Ink);
        painter.drawText(label, Qt::AlignCenter, QString::number(tooth));
    }
    return image;
}

// ---- Dental arch shapes

/// The arch of shape n as points x in [-1, 1] from the left end to the right end, y in [0, 1]
/// from the ends (0) to the front teeth (1).
QPointF ArchPoint(int shape, double t)
{
    const double a = std::abs(t);
    switch (shape) {
    case 1: // narrowed
        return {0.65 * t, 1.0 - t * t};
    case 2: // pointed
        return {t, 1.0 - a};
    case 3: // pinched at the premolars
        return {t * (1.0 - 0.3 * std::exp(-std::pow((a - 0.55) / 0.18, 2))), 1.0 - t * t};
    case 4: // flattened front
        return {t, a < 0.35 ? 1.0 : 1.0 - (a - 0.35) / 0.65};
    default: // one-sided
        return {t < 0 ? 0.75 * t : t, 1.0 - t * t};
    }
}

void Arch(QPainter& painter, int shape, const QRectF& area)
{
    const auto map = [&](QPointF p) {
        return QPointF(area.center().x() + p.x() * area.width() / 2, area.bottom() - p.y() * area.height());
    };
    QPainterPath path;
    path.moveTo(map(ArchPoint(shape, -1.0)));
    for (int step = 1; step <= 60; ++step)
        path.lineTo(map(ArchPoint(shape, -1.0 + step / 30.0)));
    painter.setPen(QPen(Ink, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(Enamel);
    painter.setPen(QPen(Ink, 1));
    for (int tooth = 0; tooth < 14; ++tooth)
        painter.drawEllipse(map(ArchPoint(shape, -1.0 + (tooth + 0.5) / 7.0)), 5.0, 5.0);
}

QImage ArchShapes()
{
    QImage image = Canvas(Layout::ArcPictureSize);
    QPainter painter(&image);
    Prepare(painter, 13);
    for (const auto& region : Layout::ArchRegions()) {
        Box(painter, region.rect);
        painter.setPen(Ink);
        painter.drawText(QRect(region.rect.left() - 60, region.rect.top(), 55, region.rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, region.upper ? QStringLiteral("в/ч") : QStringLiteral("н/ч"));
        if (!region.upper)
            continue;
        // The drawing stands above the pair of boxes, its number above it.
        const double top = region.rect.top() < 300 ? 22.0 : 250.0;
        const QRectF area(region.rect.center().x() - 85, top, 170, 72);
        Arch(painter, region.shape, area);
        painter.setPen(Ink);
        painter.drawText(QRectF(area.left(), top - 20, area.width(), 16), Qt::AlignCenter, QString::number(region.shape));
    }
    return image;
}

// ---- Jaw positions and growth types

/// A side view of the head for variant k (0 to 2) in the area: the skull base, the upper and the
/// lower jaw, turned forward (0), neutral (1) or backward (2).
void Profile(QPainter& painter, const QRectF& area, int variant, bool growthArrow)
{
    const double turn = (variant - 1) * 0.22;
    const QPointF pivot(area.left() + area.width() * 0.3, area.top() + area.height() * 0.3);
    const auto along = [&](double length, double angle) {
        return pivot + QPointF(std::cos(angle) * length, std::sin(angle) * length);
    };
    painter.setPen(QPen(Faint, 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), pivot.y()), QPointF(area.right(), pivot.y()));
    painter.setPen(QPen(Ink, 2));
    painter.drawLine(pivot, along(area.width() * 0.65, 0.25 + turn * 0.5));
    painter.drawLine(pivot + QPointF(0, area.height() * 0.25), along(area.width() * 0.6, 0.65 + turn) + QPointF(0, area.height() * 0.15));
    painter.setBrush(Enamel);
    painter.drawEllipse(pivot, 4.0, 4.0);
    if (!growthArrow)
        return;
    const double angle = 0.9 + turn * 1.5;
    const QPointF tip = along(area.height() * 0.65, angle);
    painter.setPen(QPen(QColor(47, 128, 237), 2));
    painter.drawLine(pivot, tip);
    painter.drawLine(tip, tip - QPointF(std::cos(angle - 0.4) * 10, std::sin(angle - 0.4) * 10));
    painter.drawLine(tip, tip - QPointF(std::cos(angle + 0.4) * 10, std::sin(angle + 0.4) * 10));
}

QImage Choices(QSize size, const std::array<Layout::ChoiceRegion, 3>& regions, bool boxesOnTop)
{
    QImage image = Canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& region : regions) {
        const double top = boxesOnTop ? region.rect.bottom() + 6.0 : 6.0;
        const double bottom = boxesOnTop ? size.height() - 4.0 : region.rect.top() - 6.0;
        Profile(painter, QRectF(region.rect.center().x() - 80, top, 160, bottom - top), region.choice, boxesOnTop);
        Box(painter, region.rect);
    }
    return image;
}

// ---- Posturography

void Foot(QPainter& painter, const QRectF& sole, bool left)
{
    painter.setPen(QPen(Ink, 2));
    painter.setBrush(Enamel);
    QPainterPath path;
    path.addEllipse(sole.adjusted(0, sole.height() * 0.12, 0, 0));
    painter.drawPath(path);
    for (int toe = 0; toe < 5; ++toe) {
        const double x = left ? sole.right() - toe * sole.width() / 5.0 - 8 : sole.left() + toe * sole.width() / 5.0 + 8;
        painter.drawEllipse(QPointF(x, sole.top() + sole.height() * 0.06 + toe * 3), 7.0 - toe * 0.8, 8.0 - toe * 0.8);
    }
}

QImage Feet()
{
    QImage image = Canvas(Layout::FootPictureSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const double shift : {0.0, 423.0}) {
        Foot(painter, QRectF(shift + 95, 60, 95, 400), true);
        Foot(painter, QRectF(shift + 230, 60, 95, 400), false);
        painter.setPen(QPen(Faint, 1, Qt::DashLine));
        painter.drawLine(QPointF(shift + 210, 40), QPointF(shift + 210, 470));
    }
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(400, 10, 400, 540);
    return image;
}

// ---- Journal

QImage Journal()
{
    QImage image = Canvas(Layout::JournalPictureSize);
    QPainter painter(&image);
    painter.setPen(QPen(Ink, 1));
    painter.drawRect(QRect(QPoint(5, 5), Layout::JournalPictureSize - QSize(11, 11)));
    // Columns: the entry captions, then three visits of three boxes each.
    for (const int x : {390, 545, 703, 800})
        painter.drawLine(x, 5, x, Layout::JournalPictureSize.height() - 6);
    // A rule under every row of boxes.
    for (const int y : {40, 70, 98, 128, 162, 196, 225, 254, 282, 312})
        painter.drawLine(5, y, Layout::JournalPictureSize.width() - 6, y);
    painter.setPen(QPen(Faint, 1, Qt::DotLine));
    for (const int y : {40, 70, 98, 128, 162, 196, 225, 254, 282, 312})
        painter.drawLine(20, y - 10, 370, y - 10);
    for (const QRect& region : Layout::JournalRegions())
        Box(painter, region);
    return image;
}

// ---- Reference drawings of the face and the arch sizes

/// A measured distance: a line with short end marks, its name beside its middle.
void Measure(QPainter& painter, QPointF from, QPointF to, const QString& name, QPointF nameOffset)
{
    painter.setPen(QPen(QColor(47, 128, 237), 2));
    painter.drawLine(from, to);
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    const QPointF across(-along.y() / length * 5, along.x() / length * 5);
    for (const QPointF& end : {from, to})
        painter.drawLine(end - across, end + across);
    painter.setPen(Ink);
    painter.drawText((from + to) / 2 + nameOffset, name);
}

/// The face from the front with the width zy-zy and the heights n-me, n-sn and sn-me.
QImage FaceFront()
{
    QImage image = Canvas(QSize(300, 380));
    QPainter painter(&image);
    Prepare(painter, 13);
    painter.setPen(QPen(Ink, 2));
    painter.setBrush(Enamel);
    painter.drawEllipse(QRectF(60, 30, 180, 300));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(95, 120, 40, 16), 0, 180 * 16);
    painter.drawArc(QRectF(165, 120, 40, 16), 0, 180 * 16);
    painter.drawLine(QPointF(150, 130), QPointF(140, 205));
    painter.drawArc(QRectF(120, 240, 60, 20), 200 * 16, 140 * 16);
    Measure(painter, {62, 165}, {238, 165}, QStringLiteral("zy-zy"), {-20, -8});
    Measure(painter, {255, 122}, {255, 328}, QStringLiteral("n-me"), {6, 0});
    Measure(painter, {40, 122}, {40, 210}, QStringLiteral("n-sn"), {-36, 0});
    Measure(painter, {40, 214}, {40, 328}, QStringLiteral("sn-me"), {-38, 0});
    return image;
}

/// The face in profile with the profile angle gl-sn-pg.
QImage FaceProfile()
{
    QImage image = Canvas(QSize(260, 380));
    QPainter painter(&image);
    Prepare(painter, 13);
    QPainterPath profile;
    profile.moveTo(120, 20);
    profile.cubicTo(150, 60, 150, 100, 140, 120);    // forehead to glabella
    profile.cubicTo(150, 150, 175, 190, 178, 215);   // nose
    profile.cubicTo(160, 222, 150, 225, 150, 232);   // subnasale
    profile.cubicTo(162, 250, 160, 262, 150, 270);   // lips
    profile.cubicTo(140, 290, 160, 320, 150, 345);   // chin
    profile.cubicTo(130, 360, 100, 350, 80, 330);
    painter.setPen(QPen(Ink, 2));
    painter.drawPath(profile);
    const QPointF glabella(140, 120);
    const QPointF subnasale(150, 232);
    const QPointF pogonion(156, 330);
    painter.setPen(QPen(QColor(47, 128, 237), 2));
    painter.drawLine(glabella, subnasale);
    painter.drawLine(subnasale, pogonion);
    painter.setPen(Ink);
    painter.drawText(glabella + QPointF(-30, 0), QStringLiteral("gl"));
    painter.drawText(subnasale + QPointF(-30, 4), QStringLiteral("sn"));
    painter.drawText(pogonion + QPointF(-30, 0), QStringLiteral("pg"));
    return image;
}

/// An arch with its length (Nance), the widths at the canines and the first molars and the
/// length of its front segment (Korkhaus).
QImage ArchSizes()
{
    QImage image = Canvas(QSize(260, 370));
    QPainter painter(&image);
    Prepare(painter, 12);
    const QRectF area(30, 40, 200, 260);
    Arch(painter, 1, area);
    const auto at = [&area](double t) {
        const QPointF p = ArchPoint(1, t);
        return QPointF(area.center().x() + p.x() * area.width() / 2, area.bottom() - p.y() * area.height());
    };
    Measure(painter, at(-0.45), at(0.45), QStringLiteral("3-3"), {-10, -6});
    Measure(painter, at(-0.8), at(0.8), QStringLiteral("6-6"), {-10, -6});
    Measure(painter, QPointF(area.center().x(), at(0.0).y()), QPointF(area.center().x(), at(0.8).y()),
            QStringLiteral("Korkhaus"), {6, 30});
    Measure(painter, QPointF(area.center().x() + 60, at(0.0).y()), QPointF(area.center().x() + 60, area.bottom()),
            QStringLiteral("Nance"), {6, 40});
    return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    return Tovo::Components::Resources::SavePicture(image, folder.filePath(name));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = Save(ToothChart(), folder, QStringLiteral("rusiantooth.png"));
    ok = Save(ArchShapes(), folder, QStringLiteral("rusianmeasurearc.png")) && ok;
    ok = Save(Choices(Layout::OcclusionPictureSize, Layout::OcclusionRegions(), false), folder,
              QStringLiteral("rusianoccluzion.png")) && ok;
    ok = Save(Choices(Layout::CephalometryPictureSize, Layout::CephalometryRegions(), true), folder,
              QStringLiteral("rusiancephalometry.png")) && ok;
    ok = Save(Feet(), folder, QStringLiteral("russianfoot.PNG")) && ok;
    ok = Save(Journal(), folder, QStringLiteral("russianjurnal.PNG")) && ok;
    ok = Save(FaceFront(), folder, QStringLiteral("rusianfacemeasure.png")) && ok;
    ok = Save(FaceProfile(), folder, QStringLiteral("rusianfacemeasure2.png")) && ok;
    ok = Save(ArchSizes(), folder, QStringLiteral("rusianmeasure.png")) && ok;
    return ok ? 0 : 1;
}
