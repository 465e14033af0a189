#pragma once
// The contour of one tooth on the jaw model.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"

#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Brackets {
class BracketTooth;
}

namespace Tovo::Contours {

/// A tooth contour of a scene, kept under its tooth index; the scene owns it.
class ToothContour {
public:
    /// An empty tooth contour of the owning scene (may be null).
    explicit ToothContour(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~ToothContour() = default;

    ToothContour(const ToothContour&) = delete;
    ToothContour& operator=(const ToothContour&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// The contour's points: object coordinates, the mesh object and the face under each.
    std::vector<Math::GeometryObjectPoint>& GetPoints() { return m_Points; }
    const std::vector<Math::GeometryObjectPoint>& GetPoints() const { return m_Points; }

    /// The contour's name.
    const std::wstring& GetName() const { return m_Name; }
    /// Names the contour "Tooth:" and the FDI number of the tooth index (0-31: (quadrant - 1) x 8
    /// + number - 1); an index outside that range leaves the name as it is.
    void SetNameByToothIndex(int toothIndex)
    {
        if (toothIndex < 0 || toothIndex > 31)
            return;
        m_Name = L"Tooth: " + std::to_wstring((toothIndex / 8 + 1) * 10 + toothIndex % 8 + 1);
    }

    /// Whether the contour is closed and complete.
    bool IsFinished() const { return m_Finished; }
    /// Sets the finished flag.
    void SetFinished(bool finished) { m_Finished = finished; }

    /// The first point whose place on screen (the point placed by its mesh's world matrix in
    /// the owning scene, then by view) lies within 0.01 of (x, y), the x distance scaled by
    /// aspect (the view's width over its height); -1 when none does or there is no owner.
    int FindPoint(float x, float y, float aspect, const Math::Matrix& view) const;
    /// Moves the point at index to point during a drag; the drag's first move records the point
    /// as it was (its own undo step), so one drag is one step. Then UpdateDrawing. False for an
    /// index outside the list.
    bool DragPoint(int index, const Math::GeometryObjectPoint& point);
    /// Ends a point drag: the next DragPoint starts a new undo step.
    void EndPointDrag() { m_DragRecorded = false; }
    /// Removes the point at index as its own undo step; then StateModified, UpdateDrawing and
    /// UpdateState. False for an index outside the list.
    bool DeletePoint(int index);
    /// Removes every point and opens the contour. With a set, the sections put back, the closed
    /// flag and every point (the last first) are recorded into it, which the caller pushes;
    /// without one the clearing cannot be undone. No notification.
    void RemoveAllPoints(History::HistorySet* set);
    /// Splits the longer of the two edges at the point at index (the contour taken as closed;
    /// the edge to the next point on a tie): a new point on the mesh of that point's object,
    /// nearest to the edge's midpoint, goes between the edge's ends as its own undo step. Then
    /// StateModified, UpdateDrawing, UpdateState. False (nothing inserted) for an index outside
    /// the list, a contour of fewer than two points, or no mesh with faces for the point.
    bool InsertMidPoint(int index);
    /// Draws the contour of tooth index t: a small lit sphere at each point and the closed loop
    /// through them, each point placed by its own mesh's world matrix; the scene's current tooth
    /// in the settings' contour colours (19 points, 20 open line, 21 closed line) and line widths
    /// (thickness 20 open, 21 closed), other teeth in blue. Leaves lighting off.
    void Paint(int t) const;
    /// The mean of the points (object coordinates); the zero point when there are none.
    Math::Point GetCenter() const;
    /// Tilt of the root-cone preview in degrees (1 until set).
    int GetConeRotation() const { return m_ConeRotation; }
    /// Sets the tilt of the root-cone preview.
    void SetConeRotation(int degrees) { m_ConeRotation = degrees; }
    /// Draws the root tip of the cone tooth index t will receive: a translucent cone (settings
    /// colour 22, alpha 0.5, both faces) past the deepest contour point along the cone axis of
    /// its bracket tooth, sized by the crown's widths; placed by the world matrix of the first
    /// point's mesh. Nothing without points, without a bracket tooth for t (or with its two
    /// cone-axis points at one place) or for a crown narrower than 0.2 either way. Leaves lighting on and depth testing off.
    void PaintCone(int t) const;
    /// Draws the root-cone axis of tooth index t (the cone-axis points of its bracket tooth, placed
    /// by the world matrix of the first point's mesh) in settings colour 22, dimmed where hidden;
    /// nothing without points or without a bracket tooth for t. Leaves lighting off.
    void PaintConeAxis(int t) const;

private:
    /// The bracket tooth of index t and the world matrix of the first point's mesh; null (and
    /// the matrix untouched) without an owner, without points or without that bracket tooth.
    const Brackets::BracketTooth* PlacedConeTooth(int t, Math::Matrix& matrix) const;

    Geometry::Geometry* m_Owner;
    std::vector<Math::GeometryObjectPoint> m_Points;
    std::wstring m_Name;
    bool m_Finished = false;
    int m_ConeRotation = 1;
    // The current point drag has recorded its undo step.
    bool m_DragRecorded = false;
};

} // namespace Tovo::Contours
