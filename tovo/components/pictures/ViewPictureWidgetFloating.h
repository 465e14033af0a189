#pragma once
// A borderless zoomable view of a picture inside a scroll area, dragged with the mouse.
#include <QImage>
#include <QWidget>

namespace Tovo::Components {

class ViewPictureWidgetFloating : public QWidget
{
    Q_OBJECT
public:
    /// parent: the scroll area that holds the view.
    explicit ViewPictureWidgetFloating(QWidget* parent);

    /// The picture shown at zoom 1.
    void SetImage(const QImage& picture);
    /// The same picture after an edit (the zoom stays).
    void ReplaceImage(const QImage& picture);
    float GetZoom() const { return zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Rescale();

    QWidget* scrollArea;
    QImage source;
    QImage shown;
    float zoom = 1.0f;
    int lastX = 0;
    int lastY = 0;
    bool dragging = false;
};

} // namespace Tovo::Components
