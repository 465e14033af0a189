/*
 * Writes the values of a patient card onto the pages of a printed form, at fixed coordinates in
 * the pixels of the form pictures. Draw paints a page's picture and then its values; DrawForm sets
 * a flag and runs the same page methods, whose helpers then draw empty frames, lines and option
 * numbers instead of values. Each item's position is thus stated once for both uses. Values pass
 * through DrawFitted, which shrinks or cuts a text to its box, and free texts are first broken
 * into lines by BreakCardText. The painter's pen and font are shared state that the helpers change
 * and set back.
 */
#include "tovo/geometry/RusianCardPages.h"

#include "tovo/studies/RusianCardData.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

namespace {

QString CardString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

/// A pen of the card's marks: solid black, square caps, bevel joins.
QPen CardPen(int width)
{
    // A square cap carries a stroke half the pen's width past its end point, 5 units for the
    // narrow pen of 10.
    return QPen(QBrush(Qt::black, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

/// Longest run of characters of one printed line of a free text.
constexpr int kCardLineLength = 100;

/// Smallest point size of a value shrunk to fit its box: still legible on the printed page.
constexpr qreal kSmallestPointSize = 5.0;
/// Steps of the point sizes tried when a value is shrunk.
constexpr qreal kPointSizeStep = 0.25;

/// Whether the text laid out with the flags in the box, in the font on the device, stays inside
/// the box.
bool Fits(const QFont& font, QPaintDevice* device, const QRectF& box, int flags, const QString& text)
{
    // The device is passed because a point size means a different number of pixels at each
    // resolution: 10 points are about 83 pixels at 600 dpi but 13 at 96 dpi.
    const QSizeF size = QFontMetricsF(font, device).boundingRect(box, flags, text).size();
    return size.width() <= box.width() && size.height() <= box.height();
}

/// The text cut down to the box in the font: each line shortened with an ellipsis where it is
/// too wide, and the lines below the box's height left out, the last line kept then ending in an
/// ellipsis.
QString Elided(const QFont& font, QPaintDevice* device, const QRectF& box, int flags, const QString& text)
{
    const QFontMetricsF metrics(font, device);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, box.width());
    // Width is settled before height, so the loop below has just the height left to mend. It stops
    // at one line, which is kept even when that line alone is higher than the box.
    bool cut = false;
    while (lines.size() > 1 && !Fits(font, device, box, flags, lines.join(QLatin1Char('\n')))) {
        lines.removeLast();
        cut = true;
    }
    // The added ellipsis may push the line over the width again, so the line is elided once more.
    if (cut)
        lines.last() = metrics.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, box.width());
    return lines.join(QLatin1Char('\n'));
}

/// Draws a value's text in its box with the flags: in the painter's font where it fits, else in
/// the largest smaller size of that font that fits the box's width and height, never below the
/// smallest legible size, where a text still too large is elided.
void DrawFitted(QPainter& painter, const QRect& box, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    QPaintDevice* const device = painter.device();
    QFont fitted = painter.font();
    QString shown = text;
    if (!Fits(fitted, device, box, flags, text)) {
        // The largest size that fits, found by halving the steps between the smallest size and
        // the font's own.
        const qreal size = fitted.pointSizeF();
        // A font already smaller than 5 points keeps its own size as the lower limit, so shrinking
        // never enlarges a text.
        const qreal smallest = std::min(kSmallestPointSize, size);
        int fittingSteps = 0;
        // The steps count up from the smallest size, and the upper end stands for a size known not
        // to fit. A 12-point font gives (12 - 5) / 0.25 = 28 steps; rounding up puts the end at or
        // above the font's own size.
        int tooLargeSteps = static_cast<int>(std::ceil((size - smallest) / kPointSizeStep));
        fitted.setPointSizeF(smallest);
        if (!Fits(fitted, device, box, flags, text)) {
            shown = Elided(fitted, device, box, flags, text);
        } else {
            // Throughout the loop the size at fittingSteps fits and the one at tooLargeSteps is
            // taken as too large; it ends when they are neighbours. From 28 steps this takes at
            // most five measurements.
            while (tooLargeSteps - fittingSteps > 1) {
                const int middle = (fittingSteps + tooLargeSteps) / 2;
                fitted.setPointSizeF(smallest + middle * kPointSizeStep);
                if (Fits(fitted, device, box, flags, text))
                    fittingSteps = middle;
                else
                    tooLargeSteps = middle;
            }
            // Set again, as the last size tried may have been one that was too large.
            fitted.setPointSizeF(smallest + fittingSteps * kPointSizeStep);
        }
    }
    // The smaller font must not stay on the painter: the next value is to start from the full size
    // again.
    painter.save();
    painter.setFont(fitted);
    painter.drawText(box, flags, shown);
    painter.restore();
}

} // namespace

// ----------------------------------------------------------------------------------------------
QString BreakCardText(const QString& text)
{
    // One pass over the text, where broken holds the finished lines and lineStart the first
    // character not yet copied. A run of 250 letters without a space gives lines of 100, 101 and
    // 49: the letter that triggers a break opens the next line without being counted there.
    QString broken;
    int lineStart = 0;
    int lastSpace = -1;
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        ++count;
        if (text[i] == QLatin1Char('\n')) {
            // The text's own line feed is copied along with its line, and the count restarts, so
            // short lines are left as they were written.
            broken += text.mid(lineStart, i - lineStart + 1);
            lineStart = i + 1;
            lastSpace = -1;
            count = 0;
            continue;
        }
        // Noted before the length test, so that a space which is itself the character over the
        // limit becomes the place of the break.
        if (text[i] == QLatin1Char(' '))
            lastSpace = i;
        if (count > kCardLineLength) {
            // After the last space of the line, or, in a run without one, before this character.
            const int end = lastSpace >= lineStart ? lastSpace : i - 1;
            // The space stays at the end of the finished line, so the next line starts with a
            // letter unless several spaces follow each other.
            broken += text.mid(lineStart, end - lineStart + 1) + QLatin1Char('\n');
            lineStart = end + 1;
            lastSpace = -1;
            // The count starts again at the break: the characters after the last space already
            // seen on the new line are not counted, so the next line may run a few longer.
            count = 0;
        }
    }
    // Adds what follows the last break; a text of up to 100 characters comes back unchanged.
    return broken + text.mid(lineStart);
}

// ----------------------------------------------------------------------------------------------
void PaintText(const QString& text, QPainter& painter, const QRect& rectangle)
{
    // The lines are broken at the fixed length first and the font is shrunk afterwards. No wrap
    // flag is passed, so a smaller font does not change where the lines end.
    DrawFitted(painter, rectangle, Qt::AlignLeft, BreakCardText(text));
}

// ----------------------------------------------------------------------------------------------
std::wstring ToothCodeText(int category, int code)
{
    static const wchar_t* const position[] = {L"В", L"О", L"Д", L"М", L"С", L"И", L"Т", L"Тр", L"Пр", L"Рт"};
    static const wchar_t* const eruption[] = {L"Р", L"П", L"РУ"};
    static const wchar_t* const number[] = {L"АП", L"АВ", L"СК"};
    // Categories 0 to 2 are plain marks, a plus for code 1. In categories 3 to 5 the code counts
    // from 1 and the tables from 0, so category 3 with code 8 gives position[7]. The upper limits
    // must follow the table lengths; other codes give an empty text.
    if (category >= 0 && category <= 2)
        return code == 1 ? L"+" : L"";
    if (category == 3 && code >= 1 && code <= 10)
        return position[code - 1];
    if (category == 4 && code >= 1 && code <= 3)
        return eruption[code - 1];
    if (category == 5 && code >= 1 && code <= 3)
        return number[code - 1];
    return L"";
}

// ----------------------------------------------------------------------------------------------
RusianCardPages::RusianCardPages(QPainter& painter, const Studies::RusianCardData& card,
                                 const std::wstring& patientId)
    : painter(painter), card(card), patientId(patientId), widePen(CardPen(25)), narrowPen(CardPen(10))
{
}

// ----------------------------------------------------------------------------------------------
QString RusianCardPages::Background(int index)
{
    // The index is the place in this list, not the number in the file name: index 6 is card9.png,
    // as the names jump from 6 to 9. The order must match the cases in Items.
    static const char* const names[PageCount] = {"card1.png", "card2.png",  "card3.png",  "card4.png",
                                                 "card5.png", "card6.png",  "card9.png",  "card10.jpg",
                                                 "card11.jpg", "card12.png", "card13.png", "card14.png"};
    if (index < 0 || index >= PageCount)
        return QString();
    return QStringLiteral(":/resources/rus_pdf/") + QLatin1String(names[index]);
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Draw(int index)
{
    {
        // One form picture in memory at a time: a page at 600 dpi is tens of megabytes.
        const QImage picture(Background(index));
        // Without a picture the values are still drawn, on whatever the painter already holds.
        if (!picture.isNull())
            painter.drawImage(0, 0, picture);
    }
    Items(index);
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::DrawForm(int index, const QStringList& texts)
{
    // The flag switches the helpers from values to empty fields. The texts are handed out in order
    // by the Circle calls of the page, counted in optionsWritten, so adding or moving a Circle
    // call shifts the texts of those after it. The count restarts for each page, and the flag is
    // cleared at the end so that Draw writes values again.
    form = true;
    optionTexts = texts;
    optionsWritten = 0;
    painter.setPen(narrowPen);
    Items(index);
    form = false;
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Items(int index)
{
    // The index is the same as for Background, so index 6 runs Card9. An index outside the list
    // falls to the default and draws nothing.
    switch (index) {
    case 0: Card1(); break;
    case 1: Card2(); break;
    case 2: Card3(); break;
    case 3: Card4(); break;
    case 4: Card5(); break;
    case 5: Card6(); break;
    case 6: Card9(); break;
    case 7: Card10(); break;
    case 8: Card11(); break;
    case 9: Card12(); break;
    case 10: Card13(); break;
    default: break; // the last page is its form alone
    }
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Cross(int x, int y, int width, int height)
{
    // The empty box has the cross's own place and size, so a cross drawn by hand lands where Draw
    // would put it.
    if (form) {
        Frame({x, y, width, height});
        return;
    }
    painter.drawLine(x, y, x + width, y + height);
    painter.drawLine(x, y + height, x + width, y);
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Choice(int value, std::initializer_list<QPoint> boxes)
{
    // Options count from 1 in the order of the list, so a value of 0 matches no box. The order of
    // the points is therefore part of the stored value's meaning.
    int number = 1;
    for (const QPoint& box : boxes)
        if (Shown(number++ == value))
            Cross(box.x(), box.y());
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Circle(int value, std::initializer_list<QPoint> centres)
{
    if (form) {
        // The option's number, small enough to stay inside the ring that chooses it.
        const QFont normal = painter.font();
        QFont small = normal;
        // A font set in pixels reports a point size of -1, which must not be scaled; it keeps its
        // size.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.8);
        painter.save();
        painter.setFont(small);
        int number = 1;
        for (const QPoint& centre : centres) {
            // The number sits in a square of 120 around the point that is also the centre of the
            // ring, whose radius is 80.
            painter.drawText(QRect(centre - QPoint(60, 60), QSize(120, 120)), Centred, QString::number(number++));
            if (optionsWritten < optionTexts.size()) {
                painter.setFont(normal);
                // The option's text runs from the page's left edge to 60 before the centre,
                // aligned right, so that it ends just before the number. It uses the normal font,
                // and the small one is put back for the next number.
                painter.drawText(QRect(0, centre.y() - 60, centre.x() - 60, 120), Qt::AlignRight | Qt::AlignVCenter,
                                 optionTexts[optionsWritten++]);
                painter.setFont(small);
            }
        }
        painter.restore();
        return;
    }
    painter.setPen(widePen);
    // Value 2 rings the second centre of the list. A value of 0 or beyond the list rings nothing,
    // and this test also keeps the index below within the list.
    if (value >= 1 && value <= static_cast<int>(centres.size()))
        painter.drawEllipse(centres.begin()[value - 1], 80, 80);
    // The narrow pen remains set after the call, so that the crosses and texts that follow are
    // drawn with it and not with the wide one.
    painter.setPen(narrowPen);
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Text(const QRect& rectangle, int flags, const std::wstring& text)
{
    // The flags decide the look of an empty field: a centred value gets a frame, another a writing
    // line. That line lies 95 below the top, 5 under the usual box height of 90.
    if (form && flags == Centred)
        Frame(rectangle);
    else if (form)
        painter.drawLine(rectangle.left(), rectangle.top() + 95, rectangle.right(), rectangle.top() + 95);
    else
        DrawFitted(painter, rectangle, flags, CardString(text));
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Number(const QRect& rectangle, int value)
{
    // Zero is printed like any other number and does not mean blank; a caller that wants an empty
    // box must not call this.
    if (form)
        Frame(rectangle);
    else
        DrawFitted(painter, rectangle, Centred, QString::number(value));
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Decimal(const QRect& rectangle, double value)
{
    // Two decimals with a point, whatever the system's locale: 35.5 is printed as 35.50.
    if (form)
        Frame(rectangle);
    else
        DrawFitted(painter, rectangle, Centred, QString::number(value, 'f', 2));
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Date(const QRect& rectangle, const QDate& date)
{
    // An invalid date leaves the place empty, where Number would print a 0.
    if (form)
        Frame(rectangle);
    else if (date.isValid())
        DrawFitted(painter, rectangle, Centred, date.toString(QStringLiteral("dd-MM-yyyy")));
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Paragraph(const QRect& rectangle, const std::wstring& text)
{
    if (form)
        Frame(rectangle);
    else
        PaintText(CardString(text), painter, rectangle);
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Code(const QRect& rectangle, const std::wstring& text)
{
    if (form)
        Frame(rectangle);
    else
        DrawFitted(painter, rectangle, Centred, CardString(text));
}

// ----------------------------------------------------------------------------------------------
void RusianCardPages::Frame(const QRect& rectangle)
{
    // Drawn on the rectangle's edge, so that its inside stays white for the value.
    painter.drawRect(QRectF(rectangle).adjusted(-5, -5, 5, 5));
}

// ----------------------------------------------------------------------------------------------
// Passport part, items 1 to 5.
void RusianCardPages::Card1()
{
    // The writing lines lie 20 below the baselines of the texts: 2770 for the id drawn at 2750,
    // and 3320 for the name at 3300. These texts are drawn from a point and not in a box, so they
    // are not shrunk to fit.
    if (form) {
        painter.drawLine(2300, 2770, 4400, 2770);
        painter.drawLine(2515, 3320, 4600, 3320);
    } else {
        painter.drawText(QPoint(2320, 2750), CardString(patientId));
        painter.drawText(QPoint(2535, 3300), CardString(card.Surname + L" " + card.FirstName + L" " + card.Patronymic));
    }
    Circle(card.Sex, {{1624, 3560}, {2072, 3560}});
    // Without a valid birth date the three boxes each show 0.
    const bool born = card.BirthDate.isValid();
    Number({2250, 3690, 300, 70}, born ? card.BirthDate.day() : 0);
    Number({2900, 3690, 300, 70}, born ? card.BirthDate.month() : 0);
    Number({3850, 3690, 300, 70}, born ? card.BirthDate.year() : 0);
    // The texts and the corners belong together by position: entry i of one list is printed at
    // corner i of the other. A new field needs an entry in both lists and a higher loop limit.
    const std::wstring* const registration[] = {&card.RegistrationRegion, &card.RegistrationDistrict,
                                                &card.RegistrationCity,   &card.RegistrationLocality,
                                                &card.RegistrationStreet, &card.RegistrationHouse,
                                                &card.RegistrationFlat,   &card.Phone};
    const QPoint corners[] = {{3380, 3820}, {3100, 3970}, {1200, 4100}, {3150, 4100},
                              {1200, 4260}, {3100, 4260}, {3880, 4260}, {1200, 4400}};
    for (int i = 0; i < 8; ++i)
        Text(QRect(corners[i], QSize(500, 90)), LeftTop, *registration[i]);
    Circle(card.Locality, {{2253, 4585}, {2874, 4585}});
}

// ----------------------------------------------------------------------------------------------
// Passport part, items 6 to 16, complaints (17) and the anamnesis 18.1 to 18.9.
void RusianCardPages::Card2()
{
    // The points follow the option numbers, row by row as the form prints them: option 1 lies on
    // the upper row at 395, options 2 to 4 on the row at 510.
    Circle(card.MaritalStatus, {{3065, 395}, {1620, 510}, {2548, 510}, {3200, 510}});
    Circle(card.Education, {{1550, 732}, {2445, 732}, {2965, 732}, {3580, 732}, {1440, 848},
                            {2016, 848}, {2590, 848}, {4096, 848}, {1215, 960}});
    // Seven options over four rows; option 5, for example, stands alone on its row at (1842,
    // 1415).
    Circle(card.Employment, {{3384, 1192}, {1284, 1300}, {2626, 1300}, {4055, 1300}, {1842, 1415},
                             {1940, 1532}, {2982, 1532}});
    Text({1130, 1600, 500, 90}, LeftTop, card.Workplace);
    Text({1230, 1715, 500, 90}, LeftTop, card.PolicySeries);
    Text({1715, 1715, 500, 90}, LeftTop, card.PolicyNumber);
    Text({3065, 1715, 500, 90}, LeftTop, card.Snils);
    Text({2780, 1815, 500, 90}, LeftTop, card.InsuranceCompany);
    Text({1000, 1935, 500, 90}, LeftTop, card.PassportSeries);
    Text({1400, 1935, 500, 90}, LeftTop, card.PassportNumber);
    Text({2350, 1935, 1500, 90}, LeftTop, card.PassportIssuedBy);
    Circle(card.PaymentKind, {{1364, 2205}, {1886, 2205}, {2710, 2205}, {3354, 2205}, {3835, 2205}});
    Text({1600, 2280, 500, 90}, LeftTop, card.BenefitCode);
    Circle(card.BenefitCategory, {{3482, 2316}, {4216, 2316}, {1262, 2430}, {3300, 2430}, {4210, 2430},
                                  {716, 2541}, {1336, 2541}, {2211, 2541}, {3144, 2541}, {3681, 2541}});
    Text({375, 2615, 2500, 90}, LeftTop, card.BenefitOtherText);
    // The diagnosis is one line of the form: every line feed of the text becomes a comma.
    Text({980, 2965, 3000, 90}, LeftTop,
         CardString(card.ReferralMainDiagnosis).replace(QLatin1Char('\n'), QLatin1Char(',')).toStdWString());
    Text({1480, 3080, 3000, 90}, LeftTop, card.ReferralComplications);

    CrossIf(card.HasAestheticComplaints, 558, 3310);
    CrossIf(card.HasMorphologicalComplaints, 1386, 3310);
    CrossIf(card.HasFunctionalComplaints, 2391, 3310);
    CrossIf(card.LipsNotClosed, 703, 3423);
    CrossIf(card.MouthBreathing, 1440, 3423);
    CrossIf(card.InfantileSwallowing, 2214, 3423);
    CrossIf(card.Bruxism, 3248, 3423);
    CrossIf(card.SpeechDisorder, 703, 3536);
    Text({2310, 3510, 660, 90}, LeftTop, card.SpeechDisorderText);
    CrossIf(card.SluggishChewing, 3061, 3536);
    CrossIf(card.HabitualMandibleShift, 703, 3649);
    CrossIf(card.MandibleShiftForward, 1798, 3649);
    CrossIf(card.MandibleShiftSideways, 2183, 3649);
    CrossIf(card.TmjDysfunction, 2708, 3649);
    Text({1175, 3742, 2705, 90}, LeftTop, card.FunctionalComplaintsNote);

    // These groups get a cross in a box, not a ring around a printed number as above, but they
    // count their options from 1 in the same way.
    Choice(card.MotherHealthTrimester, {{2680, 3990}, {2833, 3990}, {3016, 3990}, {3268, 3990}});
    Choice(card.BirthTerm, {{900, 4103}, {1263, 4103}});
    Choice(card.FeedingKind, {{1365, 4216}, {1989, 4216}, {3092, 4216}});
    Number({2710, 4200, 160, 90}, card.ArtificialFeedingFrom);
    Number({2170, 4310, 330, 90}, card.FirstTeethEruptionAge);
    Number({1760, 4425, 340, 90}, card.FrontTeethChangeAge);
    // One flag drives both boxes of the question through its opposite, so the question always has
    // an answer on the page.
    CrossIf(card.HasHarmfulHabits, 1681, 4556);
    CrossIf(!card.HasHarmfulHabits, 1891, 4556);
    const int habitX[] = {588, 1338, 1717, 2101, 2446};
    for (int i = 0; i < 5; ++i)
        CrossIf(card.HarmfulHabits[i], habitX[i], 4669);
    // Here the form's box is the one for no relatives, hence the negated flag; the boxes below
    // take their flags without looking at it.
    CrossIf(!card.HasRelativesWithAnomalies, 3939, 4783);
    const int relativeX[] = {588, 1108, 1524, 1892};
    for (int i = 0; i < 4; ++i)
        CrossIf(card.RelativesWithAnomalies[i], relativeX[i], 4896);
    CrossIf(!card.HasPastDiseases, 2353, 5008);
    // Three columns of eight boxes, top-down; the last box is "other".
    const int diseaseX[] = {285, 1267, 2821};
    const int diseaseY[] = {5126, 5241, 5357, 5473, 5588, 5703, 5819, 5935};
    // The flags run down a column before the next begins: flag 13 has column 13 / 8 = 1 and row 13
    // % 8 = 5, so it lands at (1267, 5703). Three columns of eight have room for 24 flags at most.
    for (int i = 0; i < static_cast<int>(card.PastDiseases.size()); ++i)
        CrossIf(card.PastDiseases[i], diseaseX[i / 8], diseaseY[i % 8]);
    // No wrap flag is given, so a long line makes the font smaller and is at last elided, not
    // carried over to a second line.
    Text({2790, 5670, 1460, 1330}, 0, card.OtherPastDiseasesText);
    CrossIf(!card.HadOrthodonticTreatment, 2351, 6051);
    Number({1600, 6135, 200, 90}, card.TreatmentDuration);
    Choice(card.ApplianceKind, {{1417, 6257}, {1854, 6257}});
}

// ----------------------------------------------------------------------------------------------
// Dental arches (20.3) and occlusion (20.4).
void RusianCardPages::Card4()
{
    // Twelve measures in the order of ArchSizes, in two blocks of six rows; the wider step from
    // 1970 to 2305 is the gap between the blocks.
    const int sizeY[] = {960, 1170, 1370, 1570, 1770, 1970, 2305, 2505, 2705, 2905, 3105, 3305};
    for (int i = 0; i < 12; ++i)
        Decimal({1755, sizeY[i], 235, 90}, card.ArchSizes[i]);

    // Shape 0 is the arch marked normal; 1 to 5 the shapes of the form's picture.
    CrossIf(card.UpperArchShape == 0, 3496, 685);
    CrossIf(card.LowerArchShape == 0, 3600, 685);
    const QPoint shapes[] = {{2466, 1141}, {3163, 1141}, {3856, 1141}, {2808, 1753}, {3523, 1753}};
    // Shape s uses shapes[s - 1]: shapes 1 to 3 lie in the upper row and 4 and 5 in the lower. The
    // box of the lower arch sits 90 or 91 under that of the upper arch, which is 80 high, so the
    // two do not touch.
    for (int shape = 1; shape <= 5; ++shape) {
        const QPoint& box = shapes[shape - 1];
        if (Shown(card.UpperArchShape == shape))
            Cross(box.x(), box.y(), 76, 80);
        if (Shown(card.LowerArchShape == shape))
            Cross(box.x(), box.y() + (shape <= 3 ? 90 : 91), 76, 80);
    }

    CrossIf(card.NeighbourContactsCorrect, 3450, 2398);
    // The width belongs to the flag and is asked for after it, so that a width left over from an
    // earlier entry is not printed for a diastema that is not present.
    if (Shown(card.UpperDiastema.Present))
        Decimal({3635, 2480, 165, 90}, card.UpperDiastema.Width);
    if (Shown(card.LowerDiastema.Present))
        Decimal({3635, 2584, 165, 90}, card.LowerDiastema.Width);
    // Element 0 says whether the item applies at all; elements 1 and 2 are its two boxes.
    if (Shown(card.Tremas[0])) {
        CrossIf(card.Tremas[1], 2952, 2708);
        CrossIf(card.Tremas[2], 3265, 2708);
    }
    if (Shown(card.Crowding[0])) {
        // Each arch's boxes from left to right: its left, front and right segments; the upper
        // arch's row first.
        const int crowdingX[] = {3516, 3595, 3674};
        const int crowdingY[] = {2792, 2864};
        // Element 0 was the item's own flag, so the boxes start at 1. For i = 4 the flag is
        // Crowding[5], with column 1 and row 1, at (3595, 2864).
        for (int i = 0; i < 6; ++i)
            CrossIf(card.Crowding[1 + i], crowdingX[i % 3], crowdingY[i / 3]);
    }
    CrossIf(card.ToothSequence.Kept, 3122, 3067);
    // Kept takes precedence: with both flags set the text is left out. With neither set, the item
    // stays unanswered.
    if (Shown(!card.ToothSequence.Kept && card.ToothSequence.Broken))
        Text({3400, 3050, 1400, 90}, LeftTop, card.ToothSequence.Text);
    CrossIf(card.ToothSymmetry.Kept, 2626, 3273);
    if (Shown(!card.ToothSymmetry.Kept && card.ToothSymmetry.Broken)) {
        // Cross is called directly, as the condition around it has already decided that the box is
        // marked.
        Cross(3140, 3273);
        Text({3610, 3254, 390, 90}, Centred, card.ToothSymmetry.Text);
    }

    // Two groups of three boxes: flags 0 to 2 fill the left group and flags 3 to 5 the right one,
    // 996 further along. The canine boxes below are laid out the same way, 995 apart.
    const int molarX[] = {1982, 2135, 2319, 2978, 3131, 3315};
    for (int i = 0; i < 6; ++i)
        CrossIf(card.MolarOcclusion.Classes[i], molarX[i], 3693);
    Number({2660, 3784, 250, 90}, card.MolarOcclusion.GapMm[0]);
    Number({3222, 3784, 250, 90}, card.MolarOcclusion.GapMm[1]);
    const int canineX[] = {1943, 2096, 2280, 2938, 3091, 3275};
    for (int i = 0; i < 6; ++i)
        CrossIf(card.CanineOcclusion[i], canineX[i], 3918);

    const auto& incisors = card.IncisorClosure;
    CrossIf(incisors.Normal, 1644, 4032);
    // The cross and its measure depend on one flag, so a stored gap is not printed without its
    // box.
    if (Shown(incisors.SagittalGap)) {
        Cross(2068, 4032);
        Number({2875, 4010, 170, 90}, incisors.SagittalGapMm);
    }
    CrossIf(incisors.Reverse, 3219, 4032);
    if (Shown(incisors.ReverseGap)) {
        Cross(1347, 4145);
        Number({2520, 4125, 170, 90}, incisors.ReverseGapMm);
    }

    const auto& vertical = card.AnteriorVertical;
    CrossIf(vertical.Normal, 1591, 4372);
    if (Shown(vertical.Disocclusion)) {
        Cross(827, 4485);
        Number({2765, 4465, 120, 90}, vertical.GapMm);
        Number({3490, 4465, 120, 90}, vertical.WithinTeeth);
    }
    CrossIf(vertical.Direct, 827, 4598);
    // Over a third and over a half refine the deep bite, so their boxes are looked at just when
    // its flag is set.
    if (Shown(vertical.Deep)) {
        Cross(827, 4712);
        CrossIf(vertical.OverThird, 2915, 4712);
        CrossIf(vertical.OverHalf, 3227, 4712);
    }
    if (Shown(vertical.DeepDisocclusion)) {
        Cross(827, 4825);
        CrossIf(vertical.Traumatic, 2178, 4825);
    }
    // Element 3 stands on its own, while element 0 opens the item for elements 1 and 2.
    CrossIf(card.LateralVertical[3], 1531, 4938);
    if (Shown(card.LateralVertical[0])) {
        CrossIf(card.LateralVertical[1], 2506, 4938);
        CrossIf(card.LateralVertical[2], 2885, 4938);
    }

    const auto& midline = card.AnteriorTransversal;
    CrossIf(midline.Normal, 1591, 5278);
    if (Shown(midline.Shift)) {
        // The even elements are the right column and the odd ones the left, with the upper arch's
        // row at 5374 and the lower one's at 5449.
        const auto& to = midline.Directions; // upper right, upper left, lower right, lower left
        CrossIf(to[0], 2167, 5374);
        CrossIf(to[2], 2167, 5449);
        // ShiftMm has one value per arch, 1 for the lower and 0 for the upper. It is printed when
        // that arch has a direction, to whichever side.
        if (Shown(to[2] || to[3]))
            Number({3005, 5426, 170, 90}, midline.ShiftMm[1]);
        CrossIf(to[1], 2552, 5374);
        CrossIf(to[3], 2552, 5449);
        if (Shown(to[0] || to[1]))
            Number({3005, 5348, 170, 90}, midline.ShiftMm[0]);
    }

    // Cross bite: the item's flag, then the four kinds in the column of each side.
    const auto& crossBite = card.LateralTransversal;
    CrossIf(crossBite[0], 2075, 5562);
    // The left column first, then the right.
    const int kindY[] = {5924, 6112, 6265, 6340};
    // Elements 5 to 8 fill the left column and 1 to 4 the right, each in the order of kindY: kind
    // 2 of the left column is element 7, at (2305, 6265). Unlike the groups above, these boxes do
    // not wait for element 0.
    for (int kind = 0; kind < 4; ++kind)
        CrossIf(crossBite[5 + kind], kind < 2 ? 2307 : 2305, kindY[kind]);
    for (int kind = 0; kind < 4; ++kind)
        CrossIf(crossBite[1 + kind], kind < 2 ? 2827 : 2824, kindY[kind]);
}

// ----------------------------------------------------------------------------------------------
// X-ray examination (21.1 and the dates of 21.2), additional methods (23), rationale (24).
void RusianCardPages::Card5()
{
    Date({2790, 570, 790, 90}, card.PanoramicDate);
    Number({3640, 570, 220, 90}, card.PanoramicAge);
    // Point i belongs to flag i; the first two boxes stand one above the other, the last two side
    // by side.
    const QPoint asymmetry[] = {{2092, 687}, {2092, 760}, {2630, 755}, {3004, 755}};
    for (int i = 0; i < 4; ++i)
        CrossIf(card.JawAsymmetry[i], asymmetry[i].x(), asymmetry[i].y());
    // Cleft flags: palate, alveolar process, right-sided, left-sided, bilateral, none.
    CrossIf(card.Cleft[1], 2042, 869);
    // The page does not follow the order of the elements: from left to right this row holds
    // elements 1, 0 and 5, and the next row 2, 3 and 4.
    CrossIf(card.Cleft[0], 2339, 869);
    CrossIf(card.Cleft[5], 3409, 869);
    CrossIf(card.Cleft[2], 1108, 982);
    CrossIf(card.Cleft[3], 1844, 982);
    CrossIf(card.Cleft[4], 2531, 982);
    CrossIf(card.BoneDestruction.None, 4227, 1095);
    // The teeth are written whether or not the box for none is crossed; an empty text draws
    // nothing.
    Text({2860, 1080, 1050, 90}, Centred, card.BoneDestruction.Teeth);
    CrossIf(card.SeptaAtrophy.None, 4222, 1208);
    Text({2675, 1190, 1245, 90}, Centred, card.SeptaAtrophy.Teeth);
    Date({2790, 1405, 740, 90}, card.CephalogramDate);
    Number({3555, 1405, 160, 90}, card.CephalogramAge);
    // The additional methods twice: on the line of the X-ray findings and in their own block.
    Text({745, 1190, 1245, 90}, Centred, card.AdditionalExaminations);
    // The place above is one box 90 high, where a long text is shrunk and then cut; this block is
    // 2680 high and breaks the same text into lines.
    Paragraph({746, 2074, 3695, 2680}, card.AdditionalExaminations);
    Paragraph({765, 4842, 3663, 1536}, card.DiagnosisJustification);
}

// ----------------------------------------------------------------------------------------------
// Diagnosis, plans and consent (24 to 27), the orthodontist's journal chart (28).
void RusianCardPages::Card6()
{
    Paragraph({423, 558, 3651, 840}, card.MainDiagnosis);
    Paragraph({738, 1407, 3336, 294}, card.DiagnosisComplications);
    Paragraph({423, 1797, 3651, 495}, card.ConcomitantDiseases);
    Paragraph({423, 2412, 3651, 297}, card.ExternalCause);
    Paragraph({423, 2823, 3651, 495}, card.ExaminationPlan);
    Paragraph({423, 3411, 3651, 804}, card.TreatmentPlan);
    // Without a valid consent date these three boxes show 0, and the time box below is left out
    // altogether.
    const QDate day = card.ConsentDateTime.date();
    Number({744, 4467, 220, 90}, day.isValid() ? day.day() : 0);
    Number({1220, 4467, 616, 90}, day.isValid() ? day.month() : 0);
    Number({1994, 4467, 304, 90}, day.isValid() ? day.year() : 0);
    if (Shown(card.ConsentDateTime.isValid()))
        Code({2620, 4467, 444, 90}, card.ConsentDateTime.time().toString(QStringLiteral("HH:mm")).toStdWString());

    // Nine rows of three columns; the flags run box by box, each box through the three columns.
    struct JournalRow {
        // Index in JournalMarks of the row's first flag. Each row starts where the one before
        // ends: row 2 starts at 12 and has two boxes in three columns, so row 3 starts at 18.
        int first;
        int y;
        // Boxes in use per column; the places in x beyond this count are zero and must not be
        // drawn.
        int boxes;
        int x[3][3]; // [column][box]
    };
    static const JournalRow rows[] = {
        {0, 5023, 1, {{2339}, {3117}, {3873}}},
        {3, 5166, 3, {{2192, 2339, 2487}, {2969, 3117, 3264}, {3726, 3873, 4020}}},
        {12, 5307, 2, {{2266, 2414}, {3042, 3190}, {3799, 3946}}},
        {18, 5466, 3, {{2192, 2339, 2487}, {2969, 3117, 3264}, {3726, 3873, 4020}}},
        {27, 5638, 3, {{2192, 2339, 2487}, {2969, 3117, 3264}, {3726, 3873, 4020}}},
        {36, 5796, 1, {{2339}, {3117}, {3873}}},
        {39, 5938, 1, {{2339}, {3117}, {3873}}},
        {42, 6079, 1, {{2339}, {3117}, {3873}}},
        {45, 6223, 1, {{2339}, {3117}, {3873}}},
    };
    // Box 1 in column 2 of the row that starts at 12 reads flag 12 + 3 x 1 + 2 = 17 and lies at
    // x[2][1] = 3946. The last row ends at flag 47, so the journal needs 48 flags.
    for (const JournalRow& row : rows)
        for (int box = 0; box < row.boxes; ++box)
            for (int column = 0; column < 3; ++column)
                CrossIf(card.JournalMarks[row.first + 3 * box + column], row.x[column][box], row.y);
}

// ----------------------------------------------------------------------------------------------
// General medical anamnesis (18.10): a yes box and a no box per question, details of a yes below.
void RusianCardPages::Card9()
{
    const auto& a = card.AnamnesisAnswers;
    struct Question {
        // 1 crosses the yes box and 2 the no box; another value leaves the question unanswered.
        int answer;
        int y;
        // Points into the card, not to a copy; null for a question that has no room for details,
        // whose box is then empty too.
        const std::wstring* text;
        QRect box;
    };
    // Built anew on each call, as the entries take their answers from the card at hand; a static
    // table, as used for the journal rows, would keep those of the first card.
    const Question questions[] = {
        {a.SeriousDiseases, 817, &a.SeriousDiseasesText, {1546, 952, 3070, 90}},
        {a.Hospitalised, 1102, &a.HospitalisedText, {1546, 1237, 3070, 90}},
        {a.UnderTreatment, 1387, nullptr, {}},
        {a.TakesMedication, 1529, &a.MedicationText, {1546, 1664, 3070, 90}},
        {a.Cardiovascular, 1956, &a.CardiovascularText, {1546, 2094, 3070, 90}},
        {a.Hypertension, 2242, &a.HypertensionText, {2012, 2382, 2605, 90}},
        {a.Diabetes, 2526, nullptr, {}},
        {a.ViralHepatitis, 2668, nullptr, {}},
        {a.GastritisOrUlcer, 2811, nullptr, {}},
        {a.Rheumatic, 2954, nullptr, {}},
        {a.KidneyDisease, 3096, nullptr, {}},
        {a.VisionProblems, 3229, nullptr, {}},
        {a.BloodDisease, 3380, nullptr, {}},
        {a.NervousDisorders, 3523, nullptr, {}},
        {a.Asthma, 3666, nullptr, {}},
        {a.OtherDiseases, 3808, &a.OtherDiseasesText, {1546, 3942, 3070, 90}},
        {a.DrugAllergy, 4126, &a.DrugAllergyText, {1546, 4290, 3070, 90}},
        {a.AnaesthesiaSideEffects, 4445, &a.AnaesthesiaSideEffectsText, {1546, 4578, 3070, 90}},
        {a.BleedingTendency, 4730, nullptr, {}},
        {a.HaematomaTendency, 4873, nullptr, {}},
        {a.InfectionSusceptibility, 5015, nullptr, {}},
        {a.Smokes, 5158, &a.SmokingText, {2240, 5294, 2300, 90}},
        {a.Pregnancy, 5442, nullptr, {}},
        {a.Contraceptives, 5585, nullptr, {}},
        {a.LastBloodTest, 5728, &a.LastBloodTestText, {1546, 5862, 3070, 90}},
    };
    for (const Question& question : questions) {
        CrossIf(question.answer == 1, 4188, question.y);
        // The pointer is tested first, since it is dereferenced below and many questions have
        // none. Details of an answer other than yes are left out, even when the card holds a text.
        if (question.text && Shown(question.answer == 1))
            Text(question.box, Centred, *question.text);
        CrossIf(question.answer == 2, 4460, question.y);
    }
}

} // namespace Tovo::Geometry
