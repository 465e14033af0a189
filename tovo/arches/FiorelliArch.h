#pragma once
// The Fiorelli arch form of a scene.

#include "tovo/arches/ArchToothSpacing.h"
#include "tovo/arches/ArchToothSpheres.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <array>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Arches {

/// The Fiorelli arch of a scene, held by value: one curve per jaw (a polyline in the jaw's
/// space) and the tooth-point lists of both jaws (list 0 quadrant 1, list 1 quadrant 2, list 2
/// quadrant 4, list 3 quadrant 3; two points per tooth from the central incisor on, a pair
/// closer than 0.01 for a missing tooth). Empty until a model or study file or the user fills
/// it. UpdateCurves lays the teeth out along the curves, keeping their lengths, extensions and
/// offsets; the set-up asks for the reference plane and the frame of each tooth.
///
/// Per-tooth values are addressed by a tooth code (11..17, 21..27, 256 + 31..37, 256 + 41..47;
/// third molars have none) or, for the extensions, by the tooth's object id (code << 8).
class FiorelliArch {
public:
    /// What PickPoint answers for the curve line itself rather than one of its points.
    static constexpr int WholeCurve = 99999;
    /// Two tooth points closer than this stand for a missing tooth.
    static constexpr float MissingToothLength = 0.01f;
    /// Four point lists in the order of the tooth-point lists.
    using PointLists = std::array<std::vector<Math::Point>, 4>;

    /// An empty arch of the owning scene (may be null).
    explicit FiorelliArch(Geometry::Geometry* scene) : m_Scene(scene) {}

    FiorelliArch(const FiorelliArch&) = delete;
    FiorelliArch& operator=(const FiorelliArch&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetScene() const { return m_Scene; }
    /// The curve of the upper (else the lower) jaw.
    std::vector<Math::Point>& GetCurve(bool upper) { return upper ? m_UpperCurve : m_LowerCurve; }
    const std::vector<Math::Point>& GetCurve(bool upper) const { return upper ? m_UpperCurve : m_LowerCurve; }
    /// Tooth-point list 0-3 (any other index gives list 3).
    std::vector<Math::Point>& GetToothPoints(int list) { return m_ToothPoints[list >= 0 && list < 3 ? list : 3]; }
    const std::vector<Math::Point>& GetToothPoints(int list) const { return m_ToothPoints[list >= 0 && list < 3 ? list : 3]; }
    /// The spacing of the teeth of block 0-3: upper set A (21-28), upper set B (11-18), lower
    /// set A (31-38), lower set B (41-48); any other index gives block 3.
    ToothSpacingSet& GetToothSpacing(int block) { return m_ToothSpacing[block >= 0 && block < 3 ? block : 3]; }
    const ToothSpacingSet& GetToothSpacing(int block) const { return m_ToothSpacing[block >= 0 && block < 3 ? block : 3]; }
    /// Whether all four tooth-point lists hold points.
    bool IsComplete() const;
    /// The teeth laid out along the curves by UpdateCurves, in the shape of the tooth-point
    /// lists: per tooth its start and end on the curve, two zero points for a missing tooth.
    const PointLists& GetPositions() const { return m_Positions; }

    /// Lays the teeth of each jaw out along its curve. The first tooth of quadrant 1 (4) starts
    /// at the curve point nearest to its first point, after its offset; each tooth takes its
    /// length plus both extensions, then the next one follows after its own offset, walking
    /// towards the curve's first point. Quadrant 2 (3) starts at the first tooth's start and
    /// walks towards the curve's last point. A side stops at the curve's end.
    void UpdateCurves();

    /// Extension which (1 first, 2 second) of the tooth with object id; 0 for any other.
    float GetToothExtension(int objectId, int which) const;
    /// Stores an extension (which 1 or 2; other values store nothing), recording the values
    /// as they were into set when one is given, then lays the teeth out again.
    void SetToothExtension(int objectId, int which, float value, History::HistorySet* set);
    /// The offset (space before the tooth) of a tooth code; 0 for a code without one.
    float GetToothOffset(int code) const;
    /// Stores the offset of a tooth code, recording into set when given; lays the teeth out again.
    void SetToothOffset(int code, float value, History::HistorySet* set);
    /// Every offset of both jaws to 0 (extensions stay), recording into set when given; lays the
    /// teeth out again.
    void ResetToothOffsets(History::HistorySet* set);

    /// The plane through the front teeth and the last paired molars of both sides, midway
    /// between the jaws; all zero unless the arch is complete.
    Math::Plane GetReferencePlane() const;
    /// The frame of a tooth code placed by lists (in the shape of GetPositions): origin at the
    /// middle of the tooth's pair, x axis along the pair towards the patient's right side, z axis
    /// the plane's normal made square to it. A pair lists do not hold gives the origin and no
    /// turn; the identity unless the arch is complete and the code names a tooth of 1 to 7.
    Math::Matrix GetToothMatrix(int code, const Math::Plane& plane, const PointLists& lists) const;

    /// Draws the upper (lower) curve and the tooth points in the current GL frame, once through
    /// the meshes dimmed and once depth-tested. Restores the GL state it changes.
    void DrawUpper() const;
    void DrawLower() const;

    /// The spheres of the upper (else lower) jaw's bracket teeth, walked from 21 (31), then from
    /// 11 (41).
    ArchToothSpheres GetToothSpheres(bool upper) const;
    /// The mesh id of the bracket tooth whose sphere lies under (x, y) through view (world to
    /// view coordinates), the upper jaw's first; -1 when none.
    int FindToothAt(float x, float y, const Math::Matrix& view) const;

    /// The point of the jaw's curve under (x, y) through view (within 0.01 of the projected
    /// point, depth dropped): its index, the first one first; else WholeCurve when the cursor
    /// lies within 0.01 of a segment of the projected curve, between its ends; else -1.
    int PickPoint(bool upper, float x, float y, const Math::Matrix& view) const;
    /// Moves point index of the jaw's curve by delta (in the curve's space), or the whole curve
    /// for WholeCurve; other indices change nothing. record first adds the curves as they were
    /// as one undo step. The scene is told that its geometry changed.
    void MovePoint(bool upper, int index, const Math::Vector& delta, bool record);

private:
    // The spacing of tooth index 0..31; null for any other.
    ToothSpacing* SpacingOfIndex(int index);
    const ToothSpacing* SpacingOfIndex(int index) const;
    // Records the arch's values into set when one is given.
    void Record(History::HistorySet* set);
    // Lays out the teeth of one tooth-point list; see UpdateCurves. The quadrant walked backward
    // stores its first start in anchor, the other one starts from there.
    void PlaceSide(const std::vector<Math::Point>& curve, int list, int baseIndex, bool backward, Math::Point& anchor);
    void Draw(bool upper) const;
    void DrawWithAlpha(bool upper, float alpha) const;

    Geometry::Geometry* m_Scene;
    std::vector<Math::Point> m_UpperCurve;
    std::vector<Math::Point> m_LowerCurve;
    std::vector<Math::Point> m_ToothPoints[4];
    ToothSpacingSet m_ToothSpacing[4];
    PointLists m_Positions;
};

} // namespace Tovo::Arches
