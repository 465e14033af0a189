#pragma once
// A reference plane placed in a scene.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/CustomPlaneState.h"

#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct BoundingBox;
struct Matrix;
}

namespace Tovo::Measurements {

/// A reference plane of a scene; the scene owns it. An axis plane (sagittal, frontal,
/// horizontal) passes through one picked point and takes its directions from the rotation of the
/// scene matrix; a custom plane passes through three picked points. Every change is one undo
/// step (HistoryCommandCustomPlane).
class CustomPlane {
public:
    using State = CustomPlaneState;

    /// Plane kinds.
    enum Kind : int { Sagittal = 0, Frontal = 1, Custom = 2, Horizontal = 3 };
    /// Kinds of measurement the project-on-plane dialog can project onto the plane.
    enum ProjectionKind { FreeMeasurements = 0, MaxillaTeethMeasurements = 1, MandibleTeethMeasurements = 2 };

    /// A plane of the owning scene (may be null) with its first point set.
    CustomPlane(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first, int kind);
    ~CustomPlane() = default;

    CustomPlane(const CustomPlane&) = delete;
    CustomPlane& operator=(const CustomPlane&) = delete;

    /// The name.
    std::wstring GetName() const { return m_State.name; }
    /// Whether the plane is drawn and offers its points to picking.
    bool IsVisible() const { return m_State.visible; }
    /// Records into set (the history when null) and notifies, when the flag changes.
    void SetVisible(bool visible, History::HistorySet* set);
    /// Records and renames when the name changes; StateModified and UpdateState.
    void SetName(const std::wstring& name);
    /// Draws the plane as a translucent quad cut to the scene's box; active for the current one.
    void Draw(bool active) const;
    /// The defining point the view maps within 0.01 of (x, y); -1 for none.
    int PickPoint(float x, float y, const Math::Matrix& view, bool record);
    /// SetPoint, recorded first when record is set.
    void SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record);
    /// Stores defining point index, marks it set and the plane visible, notifies.
    void SetPoint(int index, const Math::GeometryObjectPoint& point);

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The plane kind.
    int GetKind() const { return m_Kind; }
    /// 3 for a custom plane, 1 for an axis plane.
    int GetPointCount() const { return m_Kind == Custom ? 3 : 1; }
    /// An axis plane with its point, a custom plane with all three.
    bool IsDefined() const;
    /// The current plane in world space; a default plane while not defined.
    Math::Plane GetPlane() const;
    /// Defining point index in world space (axis planes: the point and its two direction points).
    bool GetPlanePoint(int index, Math::Point& point) const;
    /// Takes the next defining point (recorded into set, else its own step); false when full.
    bool AppendPoint(const Math::GeometryObjectPoint& point, History::HistorySet* set);
    /// Moves a custom plane by +distance along its normal, an axis plane by -distance along its
    /// direction (one undo step).
    void Move(float distance);
    /// Turns the three points of a defined custom plane by degrees about the plane's normal
    /// through their centroid (one undo step); the points keep their meshes. Nothing for an axis
    /// plane or an undefined one.
    void RotateAboutNormal(float degrees);
    /// The three projection choices (recorded into set, else their own step).
    void SetProjectMeasurements(bool value, History::HistorySet* set);
    void SetProjectMaxillaTeethMeasurements(bool value, History::HistorySet* set);
    void SetProjectMandibleTeethMeasurements(bool value, History::HistorySet* set);
    /// Whether measurements of that kind are projected onto the plane.
    bool IsProjectionPlane(ProjectionKind kind) const;
    /// Re-binds the points to the new jaw meshes (recorded into set when given); indices 0.
    void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set);

    /// On the copy of a plane a section was made by: whether the section shows the other side
    /// of the cut meshes.
    bool IsSideInterchanged() const { return m_SideInterchanged; }
    void SetSideInterchanged(bool interchanged) { m_SideInterchanged = interchanged; }

    /// The live record (its history command exchanges it).
    State& GetState() { return m_State; }
    const State& GetState() const { return m_State; }
    /// The scene list of reference planes.
    static std::vector<CustomPlane*>& SceneList(Geometry::Geometry& scene);

    /// The corners where the plane meets the face of the box (its corners turned by rotation)
    /// whose normal is nearest to the plane's, each taken along that face's normal.
    static void BoxQuad(const Math::BoundingBox& box, const Math::Matrix& rotation, const Math::Plane& target,
                        Math::Point quad[4]);
    /// The quad as triangles seen from both sides.
    static void DrawQuad(const Math::Point quad[4]);

private:
    // World matrices of the three points (one look-up when all three share a mesh).
    void GetMatrices(Math::Matrix matrices[3], bool visible[3]) const;
    // The rotation of the scene matrix (identity without owner).
    Math::Matrix AxisRotation() const;
    // Second and third plane points and the move direction of an axis plane from world point 0.
    void AxisPoints(const Math::Point& p0, Math::Point& second, Math::Point& third, Math::Vector& direction) const;
    void Notify() const;
    void SetProjectionFlag(bool State::*flag, bool value, History::HistorySet* set);

    State m_State;
    Geometry::Geometry* m_Owner;
    int m_Kind;
    bool m_SideInterchanged = false;
};

} // namespace Tovo::Measurements
