#pragma once
// A colour strip drawn from colour stops.

#include <QWidget>

#include <cstdint>
#include <vector>

namespace Tovo::Components {

/// One stop of a colour strip: the colour (channels 0..1) at a position; positions ascend.
struct GradientStop {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    std::int32_t position = 0;
};

/// Paints the colours interpolated between the stops across its width. Mouse events end here.
class GradientWidget : public QWidget {
    Q_OBJECT
public:
    GradientWidget();

    /// Copies the stops and repaints.
    virtual void SetStops(const std::vector<GradientStop>& stops);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    std::vector<GradientStop> stops;
};

} // namespace Tovo::Components
