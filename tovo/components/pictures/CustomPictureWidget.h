#pragma once
// A picture fitted into the widget, centred, with an optional green marker dot at a point of the
// picture: the help picture of the landmark to place and the results picture of the cephalometry
// tab. As a cell of the custom view layout it shows the study picture the cell names, and its
// menu chooses what the cell shows.
#include "tovo/components/CustomViewCell.h"
#include "tovo/math/Point.h"

#include <QImage>
#include <QWidget>

class QAction;

namespace Tovo::Images {
class InternalImage;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class CustomPictureWidget : public QWidget
{
    Q_OBJECT
public:
    /// A plain picture (cell index -1, not a layout cell), or cell cellIndex (0-5) of the custom
    /// view layout.
    explicit CustomPictureWidget(QWidget* parent, int cellIndex = -1, bool layoutCell = false);

    /// A new picture (an equal one changes nothing); refits it and repaints at once.
    void SetImage(const QImage& picture);
    const QImage& GetSourceImage() const { return source; }
    /// The picture as it was last fitted to the widget.
    const QImage& GetShownImage() const { return shown; }

    /// The layout cell's study (null: none) and the id of the picture it shows; the layout's
    /// owner sets them.
    void SetStudy(Studies::Study* shownStudy) { study = shownStudy; }
    void SetPictureId(int id) { pictureId = id; }
    int GetPictureId() const { return pictureId; }
    int GetCellIndex() const { return cellIndex; }

    /// Marker position in picture pixels (x, y; z is not used); (0, 0) draws no marker. Set it
    /// before SetImage.
    Math::Point marker;

public slots:
    /// A window with the cell's picture and its description.
    void MouseDoubleClickedSlot();
    /// The cell shows the active model from the action's side.
    void SetModelActionTriggered(QAction* action);
    void SetNoteActionTriggered();
    void SetPictureActionTriggered();
    void SetNewestNoteActionTriggered();
    void SetOldestNoteActionTriggered();

protected:
    /// A layout cell's menu on the right button, when the settings allow changing the cells.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// Scales the picture to the widget keeping its aspect ratio, and the marker with it; a
    /// layout cell takes its picture from the study.
    void Refit();
    /// The study's picture the layout cell names; null without one.
    Images::InternalImage* CellPicture() const;

    QImage shown;
    QImage source;
    CustomViewCell::Actions actions;
    int cellIndex;
    int pictureId = -1;
    bool layoutCell;
    Studies::Study* study = nullptr;
    Math::Point scaledMarker;
};

} // namespace Tovo::Components
