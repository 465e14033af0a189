#pragma once
// A measurement placed in a scene.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

#include <QRectF>

#include <string>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistoryCommand;
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
}

namespace Tovo::Measurements {

class CustomPlane;

/// Base of the measurements of a scene (free measurements, tooth measurements, program items);
/// whoever holds a measurement deletes it through this base. Points are stored in the
/// coordinates of the mesh they were picked on and placed by that mesh's world matrix each time
/// they are used, so measurements follow moved meshes. Without an owner every matrix is the
/// identity, nothing is projected and nobody is notified.
class Measurement {
public:
    /// An empty measurement of the owning scene (may be null).
    explicit Measurement(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Measurement() = default;

    Measurement(const Measurement&) = delete;
    Measurement& operator=(const Measurement&) = delete;

    /// Text shown in lists and reports; GetText unless a kind says otherwise.
    virtual std::wstring GetDisplayText() const { return GetText(); }
    /// Value, unit and name; the value is left out ("-") while HasValue is false.
    virtual std::wstring GetText() const = 0;
    /// The name.
    virtual std::wstring GetName() const = 0;
    /// "mm", "deg" or "mm^2".
    virtual std::wstring GetUnit() const = 0;
    /// The measured value; 0 while the needed points are not all set.
    virtual float GetValue() const = 0;
    /// Whether the visible flag is set.
    virtual bool IsVisible() const = 0;
    /// Records into set (the history when null) and notifies, when the flag changes.
    virtual void SetVisible(bool visible, History::HistorySet* set) = 0;
    /// Records and renames when the name changes; StateModified and UpdateState.
    virtual void SetName(const std::wstring& name) = 0;
    /// Whether the measurement was declared not measurable.
    virtual bool IsCleared() const = 0;
    /// Declares the measurement not measurable (one undo step): every point dropped and zeroed.
    virtual void Clear() = 0;
    /// Cleared, or every point set.
    virtual bool IsComplete() const = 0;
    /// Draws in the current OpenGL context when visible; current for the scene's current one.
    virtual void Draw(bool current) const = 0;
    /// Point index under its mesh's world matrix; false out of range, unset or without owner.
    virtual bool GetWorldPoint(int index, Math::Point& point) const = 0;
    /// The stored point (object coordinates); false unless the kind offers it.
    virtual bool GetPoint(int /*index*/, Math::Point& /*point*/) const { return false; }
    /// The first point as picked (its mesh's coordinates, object id and face); false when the
    /// kind has none or it is not set.
    virtual bool GetFirstPoint(Math::GeometryObjectPoint& /*point*/) const { return false; }
    /// The point whose world position the view matrix maps within 0.01 of (x, y), lowest index
    /// first; -1 for none. With record, the drag that follows is recorded first.
    virtual int PickPoint(float x, float y, const Math::Matrix& view, bool record) = 0;
    /// SetPoint, recorded first when record is set.
    virtual void SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record) = 0;
    /// Stores point index, marks it set and the measurement visible, notifies.
    virtual void SetPoint(int index, const Math::GeometryObjectPoint& point) = 0;
    /// Takes the next picked point as one undo step; true when taken.
    virtual bool AppendPoint(const Math::GeometryObjectPoint& point) = 0;
    /// The number of points of the kind.
    virtual int GetPointCount() const = 0;
    /// Drops every point's set flag (one undo step).
    virtual void ClearPoints() = 0;
    /// Re-binds the points to the new jaw meshes (recorded into set when given); face indices 0.
    virtual void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set) = 0;
    /// Moves the label anchor (object coordinates) and centres the label rectangle on it.
    virtual void SetLabelPosition(const Math::Point& position, bool record);
    /// Replaces the label rectangle.
    virtual void SetLabelRect(const QRectF& rect, bool record);
    /// The label rectangle.
    virtual QRectF GetLabelRect() const { return m_LabelRect; }
    /// The label anchor (object coordinates).
    virtual Math::Point GetLabelPosition() const { return m_LabelPosition; }

    /// Whether the value means something: every needed point set and the points not degenerate
    /// (coincident points, a zero-length arm). Texts show no number otherwise.
    virtual bool HasValue() const = 0;
    /// The command that takes this measurement out of its owner's measurement list at index
    /// (owning it while the removal is in effect), in set; null for kinds kept in other lists.
    virtual History::HistoryCommand* MakeRemovalCommand(History::HistorySet* /*set*/, int /*index*/) { return nullptr; }

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The projection-plane selector: 0 none, 1 measurements, 2 maxilla teeth, 3 mandible teeth.
    int GetProjectionPlane() const { return m_ProjectionPlane; }

    /// Squares of side 2 x size across the segment a-b, at a and (moved 0.005 towards a) at b.
    static void DrawEndPlanes(const Math::Point& a, const Math::Point& b, bool atA, bool atB, float size);

protected:
    /// Sets the projection-plane selector (constructors).
    void SetProjectionPlaneSelector(int selector) { m_ProjectionPlane = selector; }
    /// The owner's custom plane for the selector; null without owner or plane.
    CustomPlane* FindProjectionPlane(int selector) const;
    /// The world matrix of a mesh id (identity without owner); visible for hidden meshes false.
    void GetObjectMatrix(Math::Matrix& matrix, int id, bool* visible = nullptr) const;
    /// "value unit. name" with two decimals, or "- unit. name" while there is no value.
    std::wstring FormatText(const wchar_t* unit) const;
    /// StateModified, then with full UpdateState and UpdateGeometry (geometry) or UpdateDrawing.
    void NotifyOwner(bool full, bool geometry) const;
    /// Hands command to set, or to the history manager as an undo step of its own. A command
    /// that could not be made (null) leaves the change unrecorded, with one log line.
    void RecordCommand(History::HistoryCommand* command, History::HistorySet* set) const;
    /// The colour and thickness step of the two-pass drawing: colour 7 (current) or 6 at alpha;
    /// depth test on or off; line width.
    static void BeginDrawPass(bool current, float alpha, bool depthTest, float lineWidth);
    /// The measurement line width from the settings and its thin variant for the first pass.
    static void GetLineWidths(float& width, float& thin);

private:
    Geometry::Geometry* m_Owner;
    QRectF m_LabelRect;
    Math::Point m_LabelPosition;
    int m_ProjectionPlane = 0;
};

} // namespace Tovo::Measurements
