#pragma once
// Base of the slice views: a 2D view of the study's volume inside a view layout, with its own
// view and object operation modes and the implant outlines its last overlay pass drew.
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <QList>
#include <QPolygonF>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Implants {
class Implant;
}
namespace Tovo::Layers {
struct SectionPlacement;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class BaseViewWidget;

/// One implant as drawn on one tile of a view: the hit-test record of the mouse code. Screen
/// points use x and y (z 0); centre is a scene point.
struct ImplantOutline {
    Tovo::Math::Point handleStart;
    Tovo::Math::Point handleEnd;
    Tovo::Math::Point bodyStart;
    Tovo::Math::Point bodyEnd;
    Tovo::Math::Point centre;
    Tovo::Implants::Implant* implant = nullptr;
    QList<QPolygonF> outlines;
    int tileIndex = 0;
};

/// How a view projects onto its slice: the plane, its frame and the screen placement. Points
/// are in volume millimetres.
struct SliceContext {
    Tovo::Math::Plane plane;
    Tovo::Math::Vector axisU;
    Tovo::Math::Vector axisV;
    /// The section centre in volume millimetres.
    Tovo::Math::Point origin;
    /// From slice coordinates (read along the positive volume axes: (y, z) for a view along x,
    /// (x, z) along y, (x, y) along z) to volume millimetres: the section's turn times the turn
    /// onto the view's own axes, which may run against the volume axes.
    Tovo::Math::Matrix sliceToWorld;
    Tovo::Math::Matrix worldToSlice;
    /// |axisU x axisV|: which volume axis the view looks along.
    Tovo::Math::Vector screenAxes;
    Tovo::Math::Point tilePan;
    int halfWidth = 0;
    int halfHeight = 0;
    int left = 0;
    int top = 0;

    /// A volume point on the screen of a view with this zoom and pan.
    Tovo::Math::Point ToScreen(const Tovo::Math::Point& volumePoint, float zoom, const Tovo::Math::Point& pan) const;
    /// The point of the slice plane under a screen point (the inverse of ToScreen).
    Tovo::Math::Point FromScreen(const Tovo::Math::Point& screenPoint, float zoom, const Tovo::Math::Point& pan) const;
};

class ImageWidget : public QWidget
{
    Q_OBJECT
public:
    /// A view without a Qt parent (the layout places it) owned by layout, which may be null.
    explicit ImageWidget(BaseViewWidget* layout = nullptr);

    BaseViewWidget* GetLayout() const { return layout; }
    Tovo::Studies::Study* GetStudy() const { return study; }

    /// Stores the study and rebuilds the view.
    virtual void SetStudy(Tovo::Studies::Study* shown);
    /// Fits the view at its next build; nothing in the base.
    virtual void ResetZoom(Tovo::History::HistorySet* set);
    /// Rebuilds the cached image; nothing in the base.
    virtual void UpdateImage();
    /// UpdateImage, then an immediate repaint.
    virtual void UpdateAndRepaint();
    /// The view operation mode (mouse tool), 0 none.
    virtual int GetOperationMode() const { return operationMode; }
    /// Sets the mode when force is set or it differs from the current one, else 0.
    virtual void SetOperationMode(int mode, bool force);
    /// Sets the object operation mode, or 0 when it is the current one.
    virtual void SetOperationSubMode(int mode);
    virtual int GetOperationSubMode() const { return operationSubMode; }
    /// A keyboard movement command (0-15) for the current item or implant; nothing in the base.
    virtual void MovementCommand(int command);

    /// Whether the view writes its information texts (off while a layout grabs a screenshot).
    bool IsInformationTextShown() const { return informationTextShown; }
    void SetInformationTextShown(bool shown) { informationTextShown = shown; }

    /// The implants drawn by the last overlay pass.
    const std::vector<ImplantOutline>& GetImplantOutlines() const { return implantOutlines; }

    /// Draws every shown implant of scene where the slice of context cuts it (filled layer
    /// cuts, axis lines and the rotation handle) and appends an outline record for each implant
    /// whose handle it draws. Nothing unless the scene plans implants or drill guides.
    void PaintImplants(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& context, float zoom,
                       const Tovo::Math::Point& pan, int tileIndex);

    /// The projection record of a strip of the panoramic image or a cross-section: its plane,
    /// its frame (columns along axisU, rows along axisV) and its place on the widget.
    static SliceContext TileContext(const Tovo::Layers::SectionPlacement& tile);
    /// Hounsfield units of the study's voxel at a volume point; 0 outside the volume.
    static int DensityAt(const Tovo::Studies::Study& shown, const Tovo::Math::Point& volumePoint);

    /// Key of a mesh edge: its two vertex indices.
    using EdgeKey = std::pair<int, int>;
    /// The index of the cut point of edge (a, b): the one already stored for it, or point
    /// appended to points and stored under (a, b) and (b, a).
    static int AddCutPoint(std::map<EdgeKey, int>& edges, std::vector<Tovo::Math::Point>& points, int a, int b,
                           const Tovo::Math::Point& point);

signals:
    void FocusIn(Tovo::Components::ImageWidget* view);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    ImplantOutline grabbedOutline;
    std::vector<ImplantOutline> implantOutlines;
    BaseViewWidget* layout;
    Tovo::Studies::Study* study = nullptr;

private:
    int operationMode = 0;
    int operationSubMode = 0;
    bool informationTextShown = true;
};

} // namespace Tovo::Components
