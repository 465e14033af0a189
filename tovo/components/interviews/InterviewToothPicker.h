#pragma once
// A chart of both dental arches (third molars left out) on which single teeth are marked by
// clicking them; the marks are the tooth flags of a doctor interview.

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <array>

namespace Tovo::Interviews {
class DoctorInterview;
}

namespace Tovo::Components {

/// Keeps no selection of its own: it shows and toggles the interview's flags. Chart position k
/// (11-17, 21-27, 31-37, 41-47) is tooth index k + k / 7.
class InterviewToothPicker : public QWidget
{
    Q_OBJECT
public:
    /// Number of teeth on the chart.
    static constexpr int ChartTeeth = 28;

    InterviewToothPicker(Interviews::DoctorInterview* interview, QWidget* parent);

    /// The tooth index (0..31) of chart position k.
    static int ToothIndex(int chartPosition) { return chartPosition + chartPosition / 7; }
    /// The click region of chart position k, in widget pixels.
    static QPolygon Region(int chartPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Background;
    std::array<QImage, ChartTeeth> m_Selected;
    std::array<QImage, ChartTeeth> m_Plain;
    std::array<QPolygon, ChartTeeth> m_Regions;
    Interviews::DoctorInterview* m_Interview = nullptr;
};

} // namespace Tovo::Components
