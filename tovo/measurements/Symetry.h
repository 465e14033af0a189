#pragma once
// The symmetry analysis of a scene: a symmetry axis and left/right point pairs on the jaws.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

#include <array>
#include <memory>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Measurements {

/// What the symmetry page edits and shows; undo captures it whole.
struct SymetrySettings {
    int mandible = 0;     ///< 1: the mandible points are edited, 0: the maxilla points
    int currentPair = 0;  ///< the pair shown when not all are
    bool showAll = false; ///< every pair is drawn
    bool firstTable = true; ///< the page shows the table of the two plane distances (else also the heights)
    bool enabled = true;  ///< jaw points are picked (else the pairs come from the tooth widths)
};

/// A point of the distance tables: its distance from the symmetry plane, from the cross plane
/// (the vertical plane through the third axis point, square to the symmetry plane; 0 without a
/// third point) and its height above the occlusal plane z = 0.
struct SymetryDistance {
    Math::Point point;
    float distance = 0.0f;
    float across = 0.0f;
    float height = 0.0f;
};

/// The symmetry analysis; the scene creates and deletes it. Up to three axis points (the first
/// two give the vertical symmetry plane, the third the perpendicular line) and the points of the
/// maxilla and of the mandible in pairs, the two points of a pair on opposite sides of the plane.
class Symetry {
public:
    /// The point lists, numbered as undo numbers them.
    enum List : int { AxisList = 0, MaxillaList = 1, MandibleList = 2 };
    using PointList = std::vector<std::unique_ptr<Math::GeometryObjectPoint>>;

    /// An empty symmetry analysis of the owning scene (may be null).
    explicit Symetry(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Symetry() = default;

    Symetry(const Symetry&) = delete;
    Symetry& operator=(const Symetry&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// Takes an axis point while there are fewer than three, else (when enabled) a jaw point of
    /// the current list that lies on the side its pair needs; one undo step. False when the
    /// point was rejected (the side hint then shows the side it must lie on).
    bool AddPoint(const Math::GeometryObjectPoint& point);
    /// Combined index (axis points first, then the current list while enabled) of the point that
    /// view maps within 0.01 of (x, y), or -1; with record the drag that follows is recorded.
    int PickPoint(float x, float y, const Math::Matrix* view, bool record);
    /// Overwrites the point of the combined index and notifies; no undo step of its own.
    void SetPoint(int index, const Math::GeometryObjectPoint& point);
    /// The settings setters: one undo step each when the value changes, entering the scene's
    /// symmetry pick mode; enabling and choosing the jaw also go back to the first pair.
    void SetEnabled(bool enabled);
    void SetMaxilla(bool maxilla);
    void SetShowAll(bool showAll);
    void SetCurrentPair(int pair);
    void SetFirstTable(bool firstTable);
    /// Replaces the axis points by the grid's axes: (0, 0, 0), (0, 10, 0) and (-10, 0, 0) in the
    /// world, as one undo step. False, with one log line, when a point cannot be allocated.
    bool AxisFromGrid();
    /// Removes every axis, maxilla and mandible point as one undo step, so that the axis is
    /// picked anew.
    void NewAxis();
    /// The points of both sides (the first and second point of each pair) with their distances
    /// from the symmetry and cross planes and their heights; empty without two axis points.
    void GetDistances(std::vector<SymetryDistance>& first, std::vector<SymetryDistance>& second) const;
    /// Draws the axis, the pairs and their distances in the current OpenGL context.
    void Draw() const;

    /// Whether the mandible points are edited.
    bool IsMandible() const { return m_Settings.mandible == 1; }
    /// The settings (undo exchanges them).
    SymetrySettings& GetSettings() { return m_Settings; }
    const SymetrySettings& GetSettings() const { return m_Settings; }
    /// A point list (the study file fills and writes them).
    PointList& GetList(List list);
    const PointList& GetList(List list) const;
    /// Whether the last point was rejected for lying on the wrong side.
    bool HasSideHint() const { return m_SideHint; }
    /// Drops the hint of a rejected point: undo and redo changed the points or the settings it
    /// was shown for.
    void ClearSideHint() { m_SideHint = false; }
    /// The quad beside the axis on the side the next point must lie on.
    const std::array<Math::Point, 4>& GetHintCorners() const { return m_HintCorners; }
    /// The vertical plane through the feet of the first two axis points on the horizontal plane;
    /// false without two axis points or when their feet coincide.
    bool GetSymmetryPlane(Math::Plane& plane) const;

private:
    // The list the jaw points go to.
    List CurrentList() const { return IsMandible() ? MandibleList : MaxillaList; }
    // The point under its mesh's world matrix; visible receives the mesh's visibility.
    Math::Point World(const Math::GeometryObjectPoint& point, bool* visible = nullptr) const;
    // The point of a combined index, or null.
    Math::GeometryObjectPoint* PointAt(int index);
    // The feet of the first two axis points on the horizontal plane.
    void AxisFeet(Math::Point& a, Math::Point& b) const;
    // The plane through the third axis point perpendicular to the axis; false without it.
    bool PerpendicularPlane(const Math::Plane& symmetry, Math::Plane& plane) const;
    // Marks the side the next point must take (n the symmetry plane's normal).
    void ShowSideHint(const Math::Plane& symmetry, const Math::Point& rejected, bool hint);
    // Records a settings change, applies it and enters the pick mode as one undo step.
    template <class Change>
    void ChangeSettings(Change change);
    // Takes every point out of list, last first, recording each removal into set so that the
    // set's undo puts them back in their order.
    void RemoveAll(List list, History::HistorySet& set);
    // StateModified, UpdateDrawing, UpdateState.
    void Notify() const;

    Geometry::Geometry* m_Owner;
    SymetrySettings m_Settings;
    PointList m_AxisPoints;
    PointList m_MaxillaPoints;
    PointList m_MandiblePoints;
    bool m_SideHint = false;
    std::array<Math::Point, 4> m_HintCorners{};
};

} // namespace Tovo::Measurements
