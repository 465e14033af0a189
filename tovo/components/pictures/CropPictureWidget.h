#pragma once
// The picture at its own size with a crop rectangle the user draws, moves at its corners and
// drags at its edges.
#include <QImage>
#include <QRect>
#include <QWidget>

namespace Tovo::Components {

/// The corners are pixels of the picture, both included, and stay on the picture; they are not
/// ordered (x1 may exceed x2).
class CropPictureWidget : public QWidget
{
    Q_OBJECT
public:
    CropPictureWidget(QWidget* parent, bool rectangleMode);

    /// Shows the picture; the rectangle becomes the whole picture.
    void SetImage(const QImage& picture);
    /// The chosen pixels: the rectangle between the corners, both included.
    QRect GetCropRect() const;

    int x1 = 0, y1 = 0;
    int x2 = 0, y2 = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool OnHandle(int x, int y, const QPoint& point) const;
    bool OnBorder(const QPoint& point) const;
    // A pointer position moved onto the picture's pixels.
    QPoint OnPicture(const QPoint& point) const;

    QImage picture;
    bool rectangleMode;
    bool dragging = false;
    bool draggingEdges = false;
    bool draggingFirst = false;
    bool draggingSecond = false;
};

} // namespace Tovo::Components
