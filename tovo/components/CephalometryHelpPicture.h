#pragma once
// The help picture of the cephalometry definition editor: a picture at its own size with
// markers (red crosses) and their labels, the first marker moved with the mouse.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

namespace Tovo::Components {

/// Marker 0 is the spot being edited; markers 0 and 1 are the corners of the edit rectangle, whose
/// border and corner handles the mouse drags. In show-all mode every marker is drawn and the mouse
/// does nothing. The owner reads and writes the markers, labels and mode directly.
class CephalometryHelpPicture : public QWidget {
    Q_OBJECT
public:
    explicit CephalometryHelpPicture(QWidget* parent);

    /// Shows a copy of picture at its own size; marker 0 goes to the top-left corner and marker 1
    /// to the bottom-right one. No repaint.
    void SetPicture(const QImage& picture);
    /// Sets label 0.
    void SetFirstLabel(const QString& text);

    QList<QPoint> markers;
    QStringList labels;
    bool showAll = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The rectangle spanned by markers 0 and 1 (towards the left or up for a negative size).
    QRect EditRectangle() const;
    /// Whether p lies in the 15 x 15 square centred on marker index.
    bool InHandle(const QPoint& p, int index) const;
    /// Moves marker 0 or 1 along each axis where p lies strictly within reach of it.
    void DragEdge(const QPoint& p, int reach);
    /// Marker index follows p inside the picture, else goes to its bottom-right corner.
    void Follow(int index, const QPoint& p);

    QImage picture;
    bool dragging = false;
    bool edgeDrag = false;
    bool firstDrag = false;
    bool secondDrag = false;
};

} // namespace Tovo::Components
