/*
 * Draws the tooth chart and moves one selection over it by mouse or keyboard. Both handlers store
 * the chosen tooth in m_SelectedTooth, announce it through ChangeTooth and repaint, and painting
 * reads the surface codes straight from the card. Arrow keys go through Neighbour, which walks the
 * two row tables sideways and a cycle of quadrants up and down.
 */
#include "tovo/components/russiancard/RussianToothPicture.h"

#include "tovo/components/russiancard/RusianTooth.h"
#include "tovo/components/russiancard/RussianCardLayout.h"
#include "tovo/studies/RusianCardData.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace Tovo::Components {

namespace Layout = RussianCardLayout;

namespace {

/// The rows of the chart, each from left to right as drawn.
const std::array<std::array<int, 16>, 2> ChartPermanentRows = {{
    {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28},
    {48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38},
}};
const std::array<std::array<int, 10>, 2> ChartPrimaryRows = {{
    {55, 54, 53, 52, 51, 61, 62, 63, 64, 65},
    {85, 84, 83, 82, 81, 71, 72, 73, 74, 75},
}};

// Gives the tooth step places along the row, wrapping at both ends, or 0 when the row lacks the
// tooth. Adding n keeps the remainder from going negative: from 18 a step of -1 gives (0 - 1 + 16)
// % 16 = 15, which is tooth 28.
template <std::size_t N>
int AlongChartRow(const std::array<int, N>& row, int tooth, int step)
{
    const auto found = std::find(row.begin(), row.end(), tooth);
    if (found == row.end())
        return 0;
    const int n = static_cast<int>(N);
    return row[static_cast<std::size_t>(((found - row.begin()) + step + n) % n)];
}

/// The quadrant after q going down the column of one side: upper permanent, upper primary,
/// lower primary, lower permanent, and round again.
int ChartQuadrantBelow(int quadrant)
{
    switch (quadrant) {
    case 1: return 5;
    case 5: return 8;
    case 8: return 4;
    case 4: return 1;
    case 2: return 6;
    case 6: return 7;
    case 7: return 3;
    case 3: return 2;
    default: return 0;
    }
}

} // namespace

RussianToothPicture::RussianToothPicture(Studies::RusianCardData* card, QWidget* parent)
    : QWidget(parent), m_Picture(QStringLiteral(":/resources/rusiantooth.png")), m_Card(card)
{
    // Without a focus policy the widget would get no arrow keys after a click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(Layout::ToothChartSize);
}

void RussianToothPicture::SetToothEditor(RusianTooth* editor)
{
    m_ToothEditor = editor;
}

int RussianToothPicture::Neighbour(int tooth, int key)
{
    if (Layout::ToothIndex(tooth) < 0)
        return tooth;
    const int quadrant = tooth / 10;
    const int position = tooth % 10;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int step = key == Qt::Key_Left ? -1 : 1;
        // A result of 0 means the tooth is not in this row, so the search goes on to the next one.
        for (const auto& row : ChartPermanentRows)
            if (const int next = AlongChartRow(row, tooth, step))
                return next;
        for (const auto& row : ChartPrimaryRows)
            if (const int next = AlongChartRow(row, tooth, step))
                return next;
        return tooth;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return tooth;
    if (position >= 6) // molars have no primary teeth: upper and lower swap
        return (5 - quadrant) * 10 + position;
    // Going down from 11 leads to 51, 81, 41 and back to 11; going up from 11 takes three of those
    // steps and gives 41.
    int next = ChartQuadrantBelow(quadrant);
    if (key == Qt::Key_Up) // three steps down are one step up
        next = ChartQuadrantBelow(ChartQuadrantBelow(next));
    return next * 10 + position;
}

void RussianToothPicture::mousePressEvent(QMouseEvent* event)
{
    const auto& rects = Layout::ToothRects();
    const auto hit = std::find_if(rects.begin(), rects.end(), [&](const QRect& rect) { return rect.contains(event->pos()); });
    // A click outside the teeth keeps the present selection.
    if (hit != rects.end()) {
        const int tooth = Layout::ToothNumber(static_cast<int>(hit - rects.begin()));
        emit ChangeTooth(tooth);
        m_SelectedTooth = tooth;
    }
    repaint();
}

void RussianToothPicture::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_SelectedTooth = Neighbour(m_SelectedTooth, event->key());
        emit ChangeTooth(m_SelectedTooth);
        break;
    case Qt::Key_Return:
        // The pointer is a QPointer, so it reads null once the editor has been destroyed and
        // Return then does nothing.
        if (m_ToothEditor) {
            m_ToothEditor->setFocus(Qt::OtherFocusReason);
            m_ToothEditor->SetSelectedSurface(1);
        }
        break;
    default:
        break;
    }
    repaint();
}

void RussianToothPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_Picture);
    if (const int index = Layout::ToothIndex(m_SelectedTooth); index >= 0) {
        painter.setPen(QPen(QColor(Qt::red), 5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Layout::ToothRects()[static_cast<std::size_t>(index)]);
    }
    // Without a card the picture and the outline are still drawn, just no codes.
    if (!m_Card)
        return;
    painter.setPen(QPen(QColor(Qt::red), 1));
    painter.setFont(font());
    const auto& points = Layout::TextPoints();
    // Codes and text points are parallel: entry k of one belongs to entry k of the other.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto& code = m_Card->ToothSurfaceCodes[k];
        if (!code.empty())
            painter.drawText(points[k], QString::fromStdWString(code));
    }
}

} // namespace Tovo::Components
