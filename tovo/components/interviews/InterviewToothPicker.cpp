/*
 * Paints the tooth chart in layers and flips a tooth's flag in the interview when its polygon is
 * clicked. The constructor loads two pictures and one polygon per chart position; mousePressEvent
 * changes the flags and repaints, and paintEvent chooses each tooth's picture by its flag.
 */
#include "tovo/components/interviews/InterviewToothPicker.h"

#include "tovo/components/interviews/InterviewToothChart.h"
#include "tovo/interviews/DoctorInterview.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>


namespace Tovo::Components {

QPolygon InterviewToothPicker::Region(int chartPosition)
{
    const std::vector<QPoint>& points = InterviewToothChart::Regions()[static_cast<std::size_t>(chartPosition)];
    return QPolygon(QVector<QPoint>(points.begin(), points.end()));
}

InterviewToothPicker::InterviewToothPicker(Interviews::DoctorInterview* interview, QWidget* parent)
    : QWidget(parent), m_Interview(interview)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(InterviewToothChart::Width, InterviewToothChart::Height);
    const QString folder = QStringLiteral(":/resources/interview/");
    m_Background = QImage(folder + QStringLiteral("shadows-with-numbers.png"));
    for (int k = 0; k < ChartTeeth; ++k)
        m_Selected[static_cast<std::size_t>(k)] = QImage(folder + QString::number(InterviewToothChart::Fdi(k)) + QStringLiteral("green.png"));
    for (int k = 0; k < ChartTeeth; ++k) {
        m_Plain[static_cast<std::size_t>(k)] = QImage(folder + QString::number(InterviewToothChart::Fdi(k)) + QStringLiteral(".png"));
        m_Regions[static_cast<std::size_t>(k)] = Region(k);
    }
}

void InterviewToothPicker::mousePressEvent(QMouseEvent* event)
{
    qDebug() << event->pos();
    for (int k = 0; k < ChartTeeth; ++k) {
        if (m_Interview && m_Regions[static_cast<std::size_t>(k)].containsPoint(event->pos(), Qt::OddEvenFill)) {
            // ToothIndex leaves out the third molars: position 6 gives index 6, position 7 gives 8
            // and position 27 gives 30. The flag then goes from 0 to 1 or from 1 to 0.
            int& flag = m_Interview->necessaryTreatmentTeeth[ToothIndex(k)];
            flag = (flag + 1) % 2;
        }
    }
    repaint();
}

void InterviewToothPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The pictures are drawn unscaled at the origin, so a larger widget does not shift the teeth
    // away from their polygons.
    painter.drawImage(0, 0, m_Background);
    for (int k = 0; k < ChartTeeth; ++k) {
        const bool marked = m_Interview && m_Interview->necessaryTreatmentTeeth[ToothIndex(k)] != 0;
        painter.drawImage(0, 0, marked ? m_Selected[static_cast<std::size_t>(k)] : m_Plain[static_cast<std::size_t>(k)]);
    }
}

} // namespace Tovo::Components
