#pragma once
// The harmony box of a Hasund analysis: its six values marked on the chart, joined by a line, and
// the box laid where it holds the most of them; the user drags the box up and down.
#include <QDialog>
#include <QImage>

#include <array>

namespace Tovo::Components {

class HarmonyBoxWidget : public QDialog
{
    Q_OBJECT
public:
    explicit HarmonyBoxWidget(QWidget* parent);

    /// Stores SNA, NL-NSL, SNBa, ML-NSL, SNB and NL/ML and lays the box where the heights of the
    /// first five fall within the most of their search windows (the smallest sum of distances
    /// among equals).
    void SetValues(float sna, float nlNsl, float snba, float mlNsl, float snb, float nlMl);
    /// The box's top in chart coordinates.
    int GetBoxHeight() const { return boxHeight; }
    /// The height on the chart of value k (0..5).
    float GetValueHeight(int k) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage chart;
    QImage box;
    bool dragging = false;
    int lastX = 0;
    int lastY = 0;
    int boxHeight = 500;
    std::array<float, 6> values{};
    float scaleX = 0.85f;
    float scaleY = 0.85f;
};

} // namespace Tovo::Components
