#pragma once
// A picture fitted into the widget, centred, with an optional green marker dot at a point of the
// picture: the help picture of the landmark to place and the results picture of the cephalometry
// tab.
#include "tovo/math/Point.h"

#include <QImage>
#include <QWidget>

namespace Tovo::Components {

class CustomPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomPictureWidget(QWidget* parent);

    /// A new picture (an equal one changes nothing); refits it and repaints at once.
    void SetImage(const QImage& picture);
    const QImage& GetSourceImage() const { return source; }
    /// The picture as it was last fitted to the widget.
    const QImage& GetShownImage() const { return shown; }

    /// Marker position in picture pixels (x, y; z is not used); (0, 0) draws no marker. Set it
    /// before SetImage.
    Math::Point marker;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Scales the picture to the widget keeping its aspect ratio, and the marker with it.
    void Refit();

    QImage shown;
    QImage source;
    Math::Point scaledMarker;
};

} // namespace Tovo::Components
