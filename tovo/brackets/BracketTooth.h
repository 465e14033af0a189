#pragma once
// A tooth with its bracket on the arch wire.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <map>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Brackets {

/// A bracket tooth of a scene, kept under its tooth index (0..31: (FDI quadrant − 1) × 8 + FDI
/// tooth number − 1); the scene owns it. Points are kept in the coordinates of the tooth object.
class BracketTooth {
public:
    /// A tooth of the owning scene (may be null) for a tooth slot; the bracket number starts as
    /// the tooth index.
    explicit BracketTooth(Geometry::Geometry* owner, int toothIndex = 0, int torque = 0);
    virtual ~BracketTooth() = default;

    BracketTooth(const BracketTooth&) = delete;
    BracketTooth& operator=(const BracketTooth&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The tooth slot (0..31).
    int GetToothIndex() const { return m_ToothIndex; }
    /// The tooth position the bracket is made for (same numbering as the tooth index).
    int GetBracketNumber() const { return m_BracketNumber; }
    /// The torque variant of the bracket.
    int GetTorque() const { return m_Torque; }

    /// Reference point i (0..3) placed with matrix; the zero point above 3.
    Math::Point GetReferencePoint(int i, const Math::Matrix& matrix) const;
    /// Axis end point i (0 on the crown, 1 along the axis) placed with matrix; the zero point
    /// for any other index.
    Math::Point GetAxisPoint(int i, const Math::Matrix& matrix) const;
    /// Stores picked reference point i (0..3; ignored otherwise).
    void SetReferencePoint(int i, const Math::GeometryObjectPoint& point);
    /// Stores a picked point as the next reference point: slots 0, 1, 2 for an incisor or a
    /// canine, 0, 2, 1, 3 for the other teeth; once the last slot is filled the tooth axis is
    /// computed from them and the next point starts again at slot 0.
    void AddReferencePoint(const Math::GeometryObjectPoint& point);
    /// Axis point i as stored, on its mesh (an index of 1 or more gives point 1).
    const Math::GeometryObjectPoint& GetStoredAxisPoint(int i) const { return m_AxisPoints[i >= 1 ? 1 : 0]; }
    /// Stores axis point i (an index of 2 or more writes point 1).
    void SetAxisPoint(int i, const Math::GeometryObjectPoint& point);
    /// Root-cone axis point i (0 or 1; an index of 1 or more gives point 1), in the coordinates
    /// of the tooth's mesh.
    const Math::Point& GetConeAxisPoint(int i) const { return m_ConeAxisPoints[i >= 1 ? 1 : 0]; }
    /// Stores root-cone axis point i (an index of 1 or more writes point 1).
    void SetConeAxisPoint(int i, const Math::Point& point) { m_ConeAxisPoints[i >= 1 ? 1 : 0] = point; }
    /// The direction of the root-cone axis: cone-axis point 1 minus point 0 (not normalised).
    Math::Vector GetConeAxisDirection() const { return m_ConeAxisPoints[1] - m_ConeAxisPoints[0]; }
    /// Stores axis pair point i (0..3; ignored otherwise), lab data: the midpoints of pair points
    /// 0-1 and 2-3 give the tooth axis.
    void SetAxisPairPoint(int i, const Math::GeometryObjectPoint& point);
    /// With an axis and the four pair points away from the zero point: when all four measurement
    /// points are set, axis point 0 moves to the midpoint of pair points 0 and 1 and axis point 1
    /// to that of 2 and 3, and the root-cone axis follows; otherwise the axis is no longer
    /// computed. Without pair points the axis is kept as it is.
    void ComputeAxisFromPairs();
    /// Marks the axis as computed (or not) from the picked points.
    void SetAxisComputed(bool computed) { m_AxisComputed = computed; }
    /// Both axis points are away from the zero point and the axis is computed.
    bool HasAxis() const;
    /// The bracket number is an incisor or a canine (0-2, 8-10, 16-18, 24-26).
    bool IsIncisorOrCanine() const;
    /// Measurement point i (0..3); the zero point out of range.
    Math::GeometryObjectPoint GetMeasurementPoint(int i) const;
    /// Whether measurement point i (0..3) is set.
    bool IsMeasurementPointSet(int i) const;
    /// Stores measurement point i (0..3; ignored otherwise) with its set flag.
    void SetMeasurementPoint(int i, const Math::GeometryObjectPoint& point, bool set);
    /// All four measurement points are set.
    bool HasMeasurementPoints() const;
    /// Exchanges measurement points 0 and 1 with their set flags.
    void SwapFirstMeasurementPoints();
    /// Stores a picked point as measurement point 0 or 1, alternating (0 first), with its set flag.
    void AddMeasurementPoint(const Math::GeometryObjectPoint& point);
    /// Measurement point i (0..3; the zero point above 3) with points 0 and 1 put in order
    /// against the vertical plane through points 2 and 3: on one side of it, the one of smaller
    /// signed distance first; on both sides, the one behind first with upperJawOrder, else the
    /// one in front.
    Math::GeometryObjectPoint GetSortedMeasurementPoint(int i, bool upperJawOrder) const;
    /// The tooth's bracket frame carried through matrix: with c the midpoint of the sorted
    /// measurement points 0 and 1 (upper-jaw order for the upper teeth), b the unit axis
    /// direction (axis point 0 minus axis point 1) and a the unit b × (measurement point 0 minus
    /// measurement point 1), the points c, c + a, c + b are placed with matrix; the answer is the
    /// rotation from the placed axes a and b, then the translation by minus the placed c.
    Math::Matrix GetReferenceTransform(const Math::Matrix& matrix) const;

    /// Draws the tooth's picked points placed by matrix (its mesh's world matrix): the reference
    /// points as lit spheres (yellow when selected, else white), the set measurement points as
    /// green ones. Leaves lighting off.
    void Paint(const Math::Matrix& matrix, bool selected) const;
    /// Draws the tooth axis placed by matrix as a red line; nothing without an
    /// axis. Leaves lighting off.
    void PaintSettings(const Math::Matrix& matrix) const;

    /// Whether the bracket is being refined: the arrow keys then turn its refine angles.
    bool IsRefineOn() const { return m_RefineOn; }
    /// Switches the refine mode.
    void SetRefineOn(bool on) { m_RefineOn = on; }
    /// The refine angle the Up and Down keys change, in degrees (-180, 180].
    float GetRefineAngleUpDown() const { return m_RefineAngleUpDown; }
    /// Sets the Up/Down refine angle normalised to (-180, 180]; with notify the scene redraws.
    void SetRefineAngleUpDown(float angle, bool notify);
    /// The refine angle the Left and Right keys change, in degrees (-180, 180].
    float GetRefineAngleLeftRight() const { return m_RefineAngleLeftRight; }
    /// Sets the Left/Right refine angle normalised to (-180, 180]; with notify the scene redraws.
    void SetRefineAngleLeftRight(float angle, bool notify);
    /// The bracket's angulation on the tooth, in degrees.
    float GetAngulation() const { return m_Angulation; }
    /// Sets the angulation; with notify the scene redraws.
    void SetAngulation(float angle, bool notify);

    /// The tooth's movement in object coordinates at a set-up step: the matrix stored for the
    /// largest step at or below it, the identity when none is (step 0 is the start position).
    Math::Matrix GetSetupMatrix(int step) const;
    /// Stores the tooth's movement reached at a set-up step (100 is the final position).
    void SetSetupMatrix(int step, const Math::Matrix& matrix);

private:
    // The axis from the reference points: crown point and a point 15 mm towards the root, the
    // cone axis on it and measurement points 2 and 3 from the reference points at the crown's
    // sides. Clears the computed flag when the needed points are not all set.
    void ComputeAxisFromReferencePoints();

    Geometry::Geometry* m_Owner;
    int m_ToothIndex;
    int m_BracketNumber;
    int m_Torque;
    Math::GeometryObjectPoint m_AxisPoints[2];
    Math::Point m_ConeAxisPoints[2];
    Math::GeometryObjectPoint m_ReferencePoints[4];
    bool m_ReferencePointSet[4] = {false, false, false, false};
    int m_ReferencePointCounter = 0;
    Math::GeometryObjectPoint m_MeasurementPoints[4];
    Math::GeometryObjectPoint m_AxisPairPoints[4];
    bool m_MeasurementPointSet[4] = {false, false, false, false};
    int m_MeasurementPointCounter = 0;
    bool m_AxisComputed = false;
    bool m_RefineOn = false;
    float m_RefineAngleUpDown = 0.0f;
    float m_RefineAngleLeftRight = 0.0f;
    float m_Angulation = 0.0f;
    std::map<int, Math::Matrix> m_SetupMatrices;
};

} // namespace Tovo::Brackets
