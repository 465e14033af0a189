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

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
class QColor;
class QGestureEvent;
class QMenu;
class QPainter;

namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Implants {
class Implant;
class ImplantInserter;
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

/// A nerve point drawn on a slice: its index, screen position and the radius of its circle.
struct NervePointMark {
    int index = 0;
    Tovo::Math::Point position;
    float radius = 0.0f;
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
    /// Every pan and pinch gesture on the view comes here; the 2D views do not act on gestures
    /// and answer false (not handled).
    virtual bool GestureEvent(QGestureEvent* event);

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
    /// A widget pixel as a screen point (z 0).
    static Tovo::Math::Point ScreenPoint(const QPoint& pos)
    {
        return Tovo::Math::Point(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f);
    }
    /// Distance of q from the infinite screen line through a and b (from a when they coincide).
    static float DistanceToScreenLine(const Tovo::Math::Point& q, const Tovo::Math::Point& a,
                                      const Tovo::Math::Point& b);
    /// Hounsfield units of the study's voxel at a volume point; 0 outside the volume.
    static int DensityAt(const Tovo::Studies::Study& shown, const Tovo::Math::Point& volumePoint);

    /// Key of a mesh edge: its two vertex indices.
    using EdgeKey = std::pair<int, int>;
    /// The index of the cut point of edge (a, b): the one already stored for it, or point
    /// appended to points and stored under (a, b) and (b, a).
    static int AddCutPoint(std::map<EdgeKey, int>& edges, std::vector<Tovo::Math::Point>& points, int a, int b,
                           const Tovo::Math::Point& point);

    /// The nerve points the last overlay pass drew.
    const std::vector<NervePointMark>& GetNerveMarks() const { return nerveMarks; }

signals:
    void FocusIn(Tovo::Components::ImageWidget* view);

public slots:
    /// Remove, insert before or after the nerve point the menu was opened on (one undo step each).
    void RemoveNervePointActionTriggered();
    void AddPointBeforeNervePointActionTriggered();
    void AddPointAfterNervePointActionTriggered();
    /// Ends the placing of nerve points.
    void FinishSetNerveObjectPointsActionTriggered();

protected:
    /// Routes gesture events to GestureEvent.
    bool event(QEvent* event) override;
    /// One step of a mouse drag of all the layout's 2D views (a layout and a study needed): tool
    /// 5 zooms them by (delta.x + delta.y) x 0.001, tool 4 pans them by delta. The first step
    /// (firstMove, then cleared) records the layout's views as one undo step whose first command
    /// id dragCommandId keeps, so that every later step's records join it; the volume's images
    /// are rebuilt.
    void LayoutViewsDragStep(int tool, const QPoint& delta, bool& firstMove, std::uint32_t& dragCommandId);
    /// The rotation by angle degrees about the normal of the slice spanned by u and v, about the
    /// scene point centre (the scene shares the volume's millimetre frame).
    static Tovo::Math::Matrix SliceRotationAbout(const Tovo::Math::Vector& u, const Tovo::Math::Vector& v,
                                                 float angle, const Tovo::Math::Point& centre);
    /// The signed angle (degrees, 3.1415 for pi) that turns from about centre to to; side is the
    /// plane whose front half makes it positive.
    static float TurnAngle(const Tovo::Math::Point& centre, const Tovo::Math::Point& from,
                           const Tovo::Math::Point& to, const Tovo::Math::Plane& side);
    /// Applies a transform of the volume's millimetres to the implant of grabbedOutline, recording
    /// undo when record is set; nothing without a study, a scene or a grabbed implant.
    void TransformGrabbedImplant(const Tovo::Math::Matrix& volumeTransform, bool record);
    /// The implant handle under a widget pixel among the outlines drawn on tile tileIndex: 2 at
    /// its middle (within 5 pixels: move), 3 along it (closer than 4 pixels and between its ends:
    /// turn), 0 none; hit is then the record.
    int ImplantHandleAt(const QPoint& pos, int tileIndex, const ImplantOutline** hit) const;
    /// Turns the grabbed implant in the plane of tile, about the outline's centre, by the angle
    /// the mouse swept from from to to about the handle's middle; undo recorded when record is set.
    void TurnGrabbedImplant(const QPoint& from, const QPoint& to, const Tovo::Layers::SectionPlacement& tile,
                            bool record);
    /// The volume point under widget pixel (x, y) of a strip or cross-section rendered at zoom
    /// millimetres per pixel with the tile's pan.
    static Tovo::Math::Point TilePoint(const Tovo::Layers::SectionPlacement& tile, int x, int y, float zoom);
    /// Creates the implant inserter (with the layout as its parent) and the menu entries "Add
    /// maxilla implant", "Add mandible implant" and "Add implant" (on the selected tooth marks,
    /// for the jaw of the active curve), which call place with the jaw.
    void CreateImplantActions(const std::function<void(bool maxillary)>& place);
    /// Appends the implant entries to menu when the active scene plans implants or drill guides:
    /// "Add implant" while tooth marks of the active curve are selected, else the two jaws; they
    /// are disabled while the implants are locked.
    void AddImplantEntries(QMenu& menu) const;
    /// Lets the user choose a library implant and places it at the volume point under pos of tile
    /// (or on the selected tooth marks), with the tile's axes.
    void PlaceImplant(const Tovo::Layers::SectionPlacement& tile, const QPoint& pos, float zoom, bool maxillary);

    /// The user-created mesh being edited (the scene's current object), whose nerve points the
    /// menu changes; null otherwise.
    Tovo::Geometry::GeometryObject* DrawnNerve() const;
    /// The menu entries "Remove point", "Add point before", "Add point after" and "Finish nerve
    /// points".
    void CreateNerveActions();
    /// Appends the nerve entries to menu: for the nerve point circle under at (which becomes the
    /// grabbed one) the point entries, disabled while implants are locked; while the scene places
    /// nerve points, "Finish nerve points".
    void AddNerveEntries(QMenu& menu, const Tovo::Math::Point& at);
    /// Index into nerveMarks of the circle holding the screen point at; -1 for none or while the
    /// implants are locked.
    int NerveMarkAt(const Tovo::Math::Point& at) const;
    /// While the scene places nerve points: a circle in the nerve's colour for each of its points
    /// nearer to the slice than the nerve's radius (smaller the farther), each noted in nerveMarks.
    void PaintNervePoints(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame, float zoom,
                          const Tovo::Math::Point& pan);
    /// A point lies on a slice when it is at most this far from the slice plane (mm).
    static constexpr double OnSliceDistance = 0.1;
    /// The filled 3 x 3 square of a point.
    static void DrawPointMarker(QPainter& painter, const Tovo::Math::Point& screen, const QColor& colour);
    /// While the scene's measurements tab is active: the defining points of the visible planes
    /// and the visible measurements lying on the slice (the current plane and measurement red,
    /// the others blue), with the current measurement's value label (decimals after the point,
    /// a white box framed in labelFrame), whose rectangle the measurement keeps for hit tests.
    void PaintMeasurements(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame, float zoom,
                           const Tovo::Math::Point& pan, int decimals, const QColor& labelFrame);
    /// The lines where the slice cuts the visible user-created meshes (and, unless
    /// userCreatedOnly, the other meshes while the layout shows outlines and objects, with their
    /// translucent projection when the setting asks for it).
    void PaintMeshOutlines(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame, float zoom,
                           const Tovo::Math::Point& pan, bool userCreatedOnly);

    QAction* addMaxillaImplantAction = nullptr;
    QAction* addMandibleImplantAction = nullptr;
    QAction* addImplantAction = nullptr;
    QAction* removeNervePointAction = nullptr;
    QAction* addBeforeNervePointAction = nullptr;
    QAction* addAfterNervePointAction = nullptr;
    QAction* finishNerveAction = nullptr;
    Tovo::Implants::ImplantInserter* inserter = nullptr;
    std::vector<NervePointMark> nerveMarks;
    NervePointMark grabbedNervePoint;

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
