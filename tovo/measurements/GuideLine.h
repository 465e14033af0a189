#pragma once
// A straight guide line through two points picked on the meshes of a scene.

#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"

#include <array>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Math {
struct Matrix;
}

namespace Tovo::Measurements {

/// The record of a guide line that its history command copies and exchanges whole.
struct GuideLineState {
    std::wstring name;
    std::array<Math::GeometryObjectPoint, 2> points{};
    std::array<bool, 2> pointSet{};
    bool visible = true;
    Math::Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

/// A 3D guide line of a scene: drawn through the view, extended by 50 beyond both points, in a
/// colour of its own. Points picked afterwards can land on it (SnapToLine). The scene owns its
/// guide lines; every change is one undo step (HistoryCommandGuideLine). Without an owner
/// nothing is notified, no object matrix is fetched and nothing is drawn.
class GuideLine {
public:
    using State = GuideLineState;

    /// An empty guide line (the model-file reader fills the record).
    explicit GuideLine(Geometry::Geometry* owner);
    /// A guide line with its first point set.
    GuideLine(Geometry::Geometry* owner, const std::wstring& name, const Math::GeometryObjectPoint& first);

    GuideLine(const GuideLine&) = delete;
    GuideLine& operator=(const GuideLine&) = delete;

    /// The name, as listed.
    std::wstring GetText() const { return m_State.name; }
    std::wstring GetName() const { return m_State.name; }
    Math::Color GetColor() const { return m_State.color; }
    bool IsVisible() const { return m_State.visible; }
    /// Records into set (the history when null) and notifies, when the flag changes.
    void SetVisible(bool visible, History::HistorySet* set);
    /// Records and renames when the name changes; StateModified and UpdateState.
    void SetName(const std::wstring& name);
    /// Records and recolours unless both colours pack to the same RGBA value.
    void SetColor(const Math::Color& color);
    /// Both points set.
    bool IsComplete() const { return m_State.pointSet[0] && m_State.pointSet[1]; }
    /// Draws the extended line and its points (faint through the meshes, then solid).
    void Draw() const;
    /// 0 or 1 for the set point on a visible mesh that the view maps within 0.01 of (x, y), -1
    /// for none; with record, the drag that follows is recorded first.
    int PickPoint(float x, float y, const Math::Matrix& view, bool record);
    /// Stores point index (0 or 1), marks it set and the line visible, notifies; no history.
    void SetPoint(int index, const Math::GeometryObjectPoint& point);
    /// Takes a picked point as one undo step: the second point, or a new start at point 0.
    bool AppendPoint(const Math::GeometryObjectPoint& point);
    /// The point of the extended line under the view position (x, y) when it lies nearer than
    /// bestDepth (lowered to its depth), in world coordinates with object id -1.
    bool SnapToLine(float x, float y, float& bestDepth, const Math::Matrix& view, Math::GeometryObjectPoint& out) const;
    /// Re-binds the points to the new jaw meshes (recorded into set when given); indices 0.
    void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set);

    /// World point i; false when unset.
    bool GetWorldPoint(int index, Math::Point& point) const;
    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The live record (its history command exchanges it).
    State& GetState() { return m_State; }
    const State& GetState() const { return m_State; }
    /// The scene list of guide lines.
    static std::vector<GuideLine*>& SceneList(Geometry::Geometry& scene);

private:
    // World points of both slots and their meshes' visibility (one look-up for a shared mesh).
    void WorldPoints(Math::Point world[2], bool shown[2]) const;
    void Notify() const;

    State m_State;
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
