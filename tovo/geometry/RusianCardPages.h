#pragma once
// The twelve pages of the printed medical card: each page's form picture with the card record's
// values written, circled and crossed into the form's fields. Coordinates are device pixels of an
// A4 page at 600 dpi from its top-left corner. A value's text keeps the painter's font where it
// fits its box and is drawn smaller where it does not (see PaintText).

#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

class QDate;
class QPainter;

namespace Tovo::Studies { class RusianCardData; }

namespace Tovo::Geometry {

/// The text broken into lines of about a hundred characters: when the 101st character since the
/// previous break (or line feed) is reached, the line is broken after the last space seen on it,
/// or before that character when it has none; the text's own line feeds stay.
QString BreakCardText(const QString& text);

/// Draws the text broken with BreakCardText, left-aligned at the top of the rectangle, as every
/// value of the card: in a smaller size of the painter's font where it does not fit the rectangle
/// (elided where it does not fit even at the smallest legible size), and clipped to it.
void PaintText(const QString& text, QPainter& painter, const QRect& rectangle);

/// The short text of a tooth anomaly code of the category (row of the anomaly table, 0 to 5);
/// empty for a pair that has none.
std::wstring ToothCodeText(int category, int code);

class RusianCardPages
{
public:
    /// Number of pages of the printed card.
    static constexpr int PageCount = 12;

    /// Pages drawn with the painter (begun on a 600 dpi page) from the card record; patientId is
    /// printed on the first page.
    RusianCardPages(QPainter& painter, const Studies::RusianCardData& card, const std::wstring& patientId);

    /// Resource name of the form picture of page index (0 to 11).
    static QString Background(int index);
    /// Draws page index (0 to 11): its form picture, when it loads, then the card's values.
    void Draw(int index);
    /// Draws the fields of page index's form, where Draw puts the values: a box under every
    /// cross, the number of every option that a circle can choose with its text (optionTexts, in
    /// the order of the page's options) left of it, a frame around every number and every block
    /// of text, and a line under every other text.
    void DrawForm(int index, const QStringList& optionTexts = {});

private:
    /// Alignments of the form's texts.
    static constexpr int Centred = Qt::AlignCenter;
    static constexpr int LeftTop = Qt::AlignLeft;

    void Card1();
    void Card2();
    void Card3();
    void Card4();
    void Card5();
    void Card6();
    void Card9();
    void Card10();
    void Card11();
    void Card12();
    void Card13();
    /// The items of page index.
    void Items(int index);
    /// Whether a field drawn only under the condition is drawn: on the form every field is.
    bool Shown(bool condition) const { return condition || form; }

    /// Two diagonals of the box with top-left corner (x, y).
    void Cross(int x, int y, int width = 56, int height = 53);
    void CrossIf(bool set, int x, int y) { if (Shown(set)) Cross(x, y); }
    /// A cross in the value-th box of the list (values from 1); any other value draws none.
    void Choice(int value, std::initializer_list<QPoint> boxes);
    /// A circle of radius 80 around the value-th centre of the list, in the wide pen.
    void Circle(int value, std::initializer_list<QPoint> centres);
    void Text(const QRect& rectangle, int flags, const std::wstring& text);
    void Number(const QRect& rectangle, int value);
    void Decimal(const QRect& rectangle, double value);
    void Date(const QRect& rectangle, const QDate& date);
    /// A long free text broken into lines (PaintText).
    void Paragraph(const QRect& rectangle, const std::wstring& text);
    /// A short text of a table cell or a code box, centred.
    void Code(const QRect& rectangle, const std::wstring& text);
    /// The frame of a box of the form.
    void Frame(const QRect& rectangle);

    QPainter& painter;
    const Studies::RusianCardData& card;
    std::wstring patientId;
    QPen widePen;
    QPen narrowPen;
    /// Drawing the form's fields instead of the card's values.
    bool form = false;
    /// The texts of the form's options and how many of them have been written.
    QStringList optionTexts;
    int optionsWritten = 0;
};

} // namespace Tovo::Geometry
