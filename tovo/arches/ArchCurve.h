#pragma once
// The editable arch curve of one jaw.

#include "tovo/arches/Arch.h"
#include "tovo/arches/ArchToothSpacing.h"
#include "tovo/arches/ArchToothSpheres.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <functional>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Arches {

/// The arch curve of one jaw, running from two start teeth; the scene owns one per jaw.
class ArchCurve {
public:
    /// A curve of the owning scene starting at the two tooth indices.
    ArchCurve(Geometry::Geometry* owner, int firstStartTooth, int secondStartTooth)
        : m_Owner(owner), m_StartTeeth{firstStartTooth, secondStartTooth} {}

    ArchCurve(const ArchCurve&) = delete;
    ArchCurve& operator=(const ArchCurve&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// Start tooth index 0 or 1.
    int GetStartTooth(int index) const { return m_StartTeeth[index == 1 ? 1 : 0]; }

    /// The curve's polyline points in the coordinates of its jaw.
    std::vector<Math::Point>& GetPoints() { return m_Points; }
    const std::vector<Math::Point>& GetPoints() const { return m_Points; }
    /// The spacing of the teeth of set 0 (A: teeth 21-28 or 31-38) or set 1 (B: 11-18 or 41-48).
    ToothSpacingSet& GetSpacing(int set) { return m_Spacing[set == 1 ? 1 : 0]; }
    const ToothSpacingSet& GetSpacing(int set) const { return m_Spacing[set == 1 ? 1 : 0]; }
    /// Receives two adjacent samples of the smooth curve (current, previous); false ends the walk.
    using SampleVisitor = std::function<bool(const Math::Point& current, const Math::Point& previous)>;
    /// Walks the smooth curve through the points from the first one: each span between two
    /// points is a cubic Bezier curve whose inner control points lean along the neighbouring
    /// spans (none at the curve's ends), sampled max(20, span length / 5) times. Nothing with
    /// fewer than two points.
    void ForEachCurvePoint(const SampleVisitor& visit) const;
    /// The same walk from the last point towards the first.
    void ForEachCurvePointBackward(const SampleVisitor& visit) const;

    // ---- The teeth along the curve (ArchCurve_Teeth.cpp) ----

    /// The measured teeth of the jaw laid out along the smooth curve from its middle: the first
    /// start tooth's side towards the curve's end (after its own gap), the second's towards its
    /// start (right at the middle), each tooth as long as its width and its two additions, each
    /// following one after its gap. The first boundary of each pair lies farther along the curve.
    ToothPositions GetTeethPositions() const;
    /// The gap before tooth index (mm); 0 for a tooth of the other jaw.
    float GetToothAdjustment(int index) const;
    /// Stores the gap before tooth index, first recording the curve into set when one is given;
    /// nothing for a tooth of the other jaw.
    void SetToothAdjustment(int index, float value, History::HistorySet* set);
    /// The first (which 1) or second (which 2) addition of the bracket tooth of objectId; 0 for
    /// any other which, a tooth of the other jaw or without a bracket tooth.
    float GetToothExtension(int objectId, int which) const;
    /// Stores the first (which 1) or second (which 2) addition of the tooth of objectId, first
    /// recording the curve into set when one is given; nothing for any other which or a mesh that
    /// is no tooth of the jaw.
    void SetToothExtension(int objectId, int which, float value, History::HistorySet* set);
    /// The spheres of the jaw's bracket teeth, walked from the curve's start teeth.
    ArchToothSpheres GetToothSpheres() const { return ArchToothSpheres(m_Owner, m_StartTeeth[0], m_StartTeeth[1]); }
    /// The mesh id of the bracket tooth whose sphere lies under (x, y) through view (world to
    /// view coordinates); -1 when none.
    int FindToothAt(float x, float y, const Math::Matrix& view) const { return GetToothSpheres().FindToothAt(x, y, view); }
    /// Builds the control points from the jaw's tooth measurements when the curve has none and
    /// each side of the jaw has at least three measured teeth: the middle of the last, the
    /// middle two (one of three) and the first teeth of the second start tooth's side, the two
    /// first teeth together, then the first, middle and last of the first start tooth's side,
    /// each the mean of the set points of its teeth in their model's coordinates; with five
    /// points both ends go 70% of their end spans farther out.
    void InitializeFromTeeth();
    /// Moves control point index by displacement (nothing for an index outside the points):
    /// with record one undo step keeping the curve first and the scene's UpdateState; then
    /// UpdateGeometry and StateModified.
    void MovePoint(int index, const Math::Vector& displacement, bool record);
    /// The first control point whose place through view (jaw to view coordinates), depth
    /// dropped, lies within 0.01 of (x, y); -1 for none.
    int PickPoint(float x, float y, const Math::Matrix& view) const;
    /// Draws the control points in red and the smooth curve through them in dark red, unlit, in
    /// the current GL frame (the scene multiplies the jaw matrix): once through the meshes with
    /// alpha 0.4, then depth-tested and opaque; the first draw builds the points from the teeth
    /// (InitializeFromTeeth). A single point shows without a curve. The GL state is left as found.
    void Paint();

private:
    /// The spacing set (0 or 1) of tooth index; -1 for a tooth of the other jaw.
    int SpacingSet(int index) const;
    /// The spacing of tooth index; null for a tooth of the other jaw.
    const ToothSpacing* SpacingOf(int index) const;
    // The tooth index whose extensions an object id names, -1 when it names none of the curve.
    int ExtensionIndex(int objectId) const;
    /// One side of the layout: from start tooth index at half the curve's length along walk.
    void LayOutSide(int index, float target, bool sideA, ToothPositions& positions) const;

    Geometry::Geometry* m_Owner;
    int m_StartTeeth[2];
    std::vector<Math::Point> m_Points;
    ToothSpacingSet m_Spacing[2];
};

} // namespace Tovo::Arches
