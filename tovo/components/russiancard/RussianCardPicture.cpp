/*
 * Turns mouse presses into region indexes for the derived pictures and draws crosses where their
 * IsChosen says so. A press calls Click for at most one region, then AfterPress, then repaints, so
 * what either hook changes in the record shows at once. Without a record no hook is called and
 * only the drawing appears.
 */
#include "tovo/components/russiancard/RussianCardPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tovo::Components {

RussianCardPicture::RussianCardPicture(Studies::RusianCardData* card, const QString& resource, QSize minimum,
                                       int crossWidth, std::vector<QRect> regions, QWidget* parent)
    : QWidget(parent), m_Card(card), m_Picture(resource), m_CrossWidth(crossWidth), m_Regions(std::move(regions))
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(minimum);
}

bool RussianCardPicture::IsChosen(std::size_t) const
{
    return false;
}

void RussianCardPicture::Click(std::size_t) {}

void RussianCardPicture::AfterPress() {}

void RussianCardPicture::mousePressEvent(QMouseEvent* event)
{
    if (m_Card) {
        // The drawing is painted unscaled at 0, 0, so the widget position can be compared directly
        // with picture pixels.
        for (std::size_t k = 0; k < m_Regions.size(); ++k) {
            if (m_Regions[k].contains(event->pos())) {
                Click(k);
                break;
            }
        }
        AfterPress();
    }
    repaint();
}

void RussianCardPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_Picture);
    // A QPen of width 0 still draws a one-pixel line, so width 0 has to leave before the pen is
    // made.
    if (!m_Card || m_CrossWidth <= 0)
        return;
    painter.setPen(QPen(QColor(Qt::black), m_CrossWidth));
    for (std::size_t k = 0; k < m_Regions.size(); ++k) {
        if (!IsChosen(k))
            continue;
        const QRect& region = m_Regions[k];
        painter.drawLine(region.topLeft(), region.bottomRight());
        painter.drawLine(region.topRight(), region.bottomLeft());
    }
}

} // namespace Tovo::Components
