#pragma once
// A guide line drawn over the 3D view in screen space, and the symmetry line.

#include "tovo/math/Color.h"
#include "tovo/math/Point.h"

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

/// The record of a 2D guide line that its history command copies and exchanges whole.
struct GuideLine2DState {
    std::wstring name;
    std::array<Math::Point, 2> points{};
    /// Mirror images of the points about the symmetry line (valid for a symmetric guide).
    std::array<Math::Point, 2> mirrorPoints{};
    std::array<bool, 2> pointSet{};
    bool visible = true;
    bool symmetryLine = false;
    bool symmetricGuide = false;
    Math::Color color{0.0f, 1.0f, 0.0f, 1.0f};
};

/// A guide line fixed to the screen: two points in the view's normalised coordinates (x scaled
/// by the view's aspect factor) joined by a line across the whole view. One guide may be the
/// symmetry line; a symmetric guide is drawn with its mirror image about it. The scene owns its
/// 2D guides; every change is one undo step (HistoryCommandGuideLine2D).
class GuideLine2D {
public:
    using State = GuideLine2DState;

    /// A guide with its first point set.
    GuideLine2D(Geometry::Geometry* owner, const std::wstring& name, const Math::Point& first);

    GuideLine2D(const GuideLine2D&) = delete;
    GuideLine2D& operator=(const GuideLine2D&) = delete;

    /// The name, as listed.
    std::wstring GetText() const { return m_State.name; }
    std::wstring GetName() const { return m_State.name; }
    Math::Color GetColor() const { return m_State.color; }
    bool IsVisible() const { return m_State.visible; }
    /// Records into set (the history when null) and notifies, when the flag changes.
    void SetVisible(bool visible, History::HistorySet* set);
    /// Records and renames when the name changes; StateModified and UpdateState.
    void SetName(const std::wstring& name);
    /// As SetVisible, for the symmetry-line flag.
    void SetSymmetryLine(bool symmetryLine, History::HistorySet* set);
    /// Records and recolours unless both colours pack to the same RGBA value.
    void SetColor(const Math::Color& color);
    /// Both points set.
    bool IsComplete() const { return m_State.pointSet[0] && m_State.pointSet[1]; }
    /// Draws over the view with x divided by factor; nothing for factor 0.
    void Draw(float factor) const;
    /// 0 or 1 for the point within 0.01 of (x, y) (x already scaled; set flags not consulted),
    /// -1 for none; with record, the drag that follows is recorded first.
    int PickPoint(float x, float y, const Math::Matrix& view, bool record);
    /// Stores point index (0 or 1), marks it set and the guide visible; a symmetric guide given
    /// the symmetry line gets its mirror points again. Notifies; no history.
    void SetPoint(int index, const Math::Point& point, GuideLine2D* symmetryLine);
    /// Mirrors both points about the symmetry line (recorded into set, else its own step) and
    /// makes this a symmetric guide; false, with nothing changed, for the symmetry line itself.
    bool MakeSymmetric(const GuideLine2D* symmetryLine, History::HistorySet* set);
    /// The second point, or a new start at point 0; recorded first when record is set.
    bool AppendPoint(const Math::Point& point, bool record);

    /// After undo or redo gave this guide its record back: as the symmetry line, mirrors every
    /// symmetric guide of the scene about it again, without history.
    void RestoredByHistory();

    bool IsSymmetryLine() const { return m_State.symmetryLine; }
    bool IsSymmetricGuide() const { return m_State.symmetricGuide; }
    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The live record (its history command exchanges it).
    State& GetState() { return m_State; }
    const State& GetState() const { return m_State; }
    /// The scene list of 2D guides.
    static std::vector<GuideLine2D*>& SceneList(Geometry::Geometry& scene);

private:
    void Notify() const;

    State m_State;
    Geometry::Geometry* m_Owner;
};

} // namespace Tovo::Measurements
