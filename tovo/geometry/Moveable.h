#pragma once
// Scene item with a transform, a manipulator (three arrows, three rings) and its drags.

#include "tovo/geometry/Item3D.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <string>

namespace Tovo::Geometry {

class Geometry;
struct DuplicationContext;

/// Base of mesh objects, groups and implants. The transform lives in the derived item's
/// parameter block (reached through GetParameters); every transform operation applies to each
/// item reached through ForEachItem, about the active manipulator point of the item called, and
/// records the items' history first when asked. Matrices compose on the CPU, column-major and
/// post-multiplied, as the OpenGL matrix stack would.
class Moveable : public Item3D
{
public:
    /// Handle codes returned by the hit test (0: none).
    enum Handle : int {
        XArrow = 1,
        ZArrow = 2,
        YArrow = 4,
        XRing = 8,
        ZRing = 16,
        YRing = 32,
        ArrowMask = 7,
        RingMask = 0x38
    };

    /// Item of the scene owner (may be null); handles and drag state zero.
    explicit Moveable(Geometry* owner);
    ~Moveable() override = default;

    Moveable(const Moveable&) = delete;
    Moveable& operator=(const Moveable&) = delete;

    /// Reference to the group id of the item's parameters.
    int& GetGroupId() override;
    /// Reference to the group id of the item's parameters.
    const int& GetGroupId() const override;

    /// True when the item is a tooth.
    virtual bool IsTooth() = 0;
    /// The handle under the cursor (normalised device x, y): 1, 2, 4 arrows, 8, 16, 32 rings, 0 none.
    virtual int HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings);
    /// Axis drag along the active arrow by the scene-space movement delta; start begins the drag.
    virtual void MoveAlongManipulatorAxis(const Math::Matrix& view, const Math::Point& cursor,
                                          const Math::Vector& delta, bool start, History::HistorySet* set);
    /// Moves every item by v.
    virtual void Translate(const Math::Vector& v, bool record, History::HistorySet* set);
    /// Rotates every item by the angles (degrees about x, y, z) about the pivot.
    virtual void Rotate(const Math::Point& angles, bool record, History::HistorySet* set);
    /// Ring or arrow rotation drag; returns the rotation this call applied (degrees).
    virtual float RotateByManipulator(const Math::Matrix& view, const Math::Point& cursor, bool record,
                                      const Math::Vector& delta, bool start, History::HistorySet* set);
    /// Rotates every item by -angle degrees about the view direction through the pivot.
    virtual void RotateAboutViewAxis(const Math::Matrix& view, float angle, bool record, History::HistorySet* set);
    /// Rotation drag about the view direction through the pivot; records when start is set.
    virtual void RotateInViewPlane(const Math::Matrix& view, const Math::Point& cursor, bool start,
                                   History::HistorySet* set);
    /// Uniform scale driven by a drag of delta along the active arrow.
    virtual void ScaleAlongManipulatorAxis(const Math::Vector& delta, bool record, History::HistorySet* set);
    /// Sets the three handle vectors (before every hit test and every drawing).
    virtual void PlaceManipulator() = 0;
    /// The item's transform block.
    virtual MoveableParameters* GetParameters() = 0;
    /// The item's transform block.
    virtual const MoveableParameters* GetParameters() const = 0;
    /// The active one (index 0 or 1) of the item's two manipulator points.
    Math::Point GetActiveManipulatorPoint() const { return GetParameters()->GetPivot(); }
    /// The visible flag.
    virtual bool IsVisible();
    /// Sets the visible flag of every item, recording into set (a new undo step when null).
    virtual void SetVisible(bool visible, History::HistorySet* set);
    /// objectMatrix x placementMatrix.
    virtual Math::Matrix GetMatrix() const;
    /// A copy of the item (null here; the derived items copy themselves).
    virtual Item3D* Duplicate(DuplicationContext* context);
    /// The wax-up flag.
    virtual bool IsWaxUp();
    /// Sets the wax-up flag of this item; no history.
    virtual void SetWaxUp(bool waxUp);
    /// The locked flag.
    virtual bool IsLocked();
    /// Sets the locked flag of every item in one recorded undo step (even when unchanged).
    virtual void SetLocked(bool locked);

    /// Scales every item about the pivot by (1 + f.x, 1 + f.y, 1 - f.z) within [0.2, 5] per axis.
    void Scale(const Math::Vector& factors, bool record, History::HistorySet* set);
    /// Records the item's history into set, then replaces its object matrix; no notification.
    void SetMatrix(const Math::Matrix& matrix, History::HistorySet* set);
    /// Makes the item ungrouped (group id -1).
    void ResetGroupId();
    /// Stores the hit-test result as the active handle and returns it.
    int PickManipulatorHandle(const Math::Matrix& view, const Math::Point& cursor, bool withRings);
    /// Ends an axis drag (dragging off, no active handle).
    void EndAxisDrag();
    /// Ends a rotation drag (ringDragging off, no active handle).
    void EndRingDrag();
    /// The handle vector of an arrow code (1, 2, 4); a zero vector (and a log line) otherwise.
    Math::Vector GetAxisVector(int handle) const;
    /// Signed length of delta along axis: delta . axis / |axis| (0 for a zero axis).
    float GetAxisDistance(const Math::Vector& axis, const Math::Vector& delta) const;
    /// Moves this item's manipulator points and object matrix by the projection of delta on axis.
    void TranslateAlongAxis(const Math::Vector& axis, const Math::Vector& delta);
    /// Angle (degrees, 0-360) of the cursor on the active ring, in the axes copied at drag start.
    float GetRingAngle(const Math::Matrix& view, const Math::Point& cursor) const;
    /// Angle (degrees, 0-360) of the cursor about the pivot in the view plane.
    float GetViewPlaneAngle(const Math::Matrix& view, const Math::Point& cursor) const;
    /// The active manipulator point of the item's parameters.
    Math::Point GetPivot() const;
    /// The scene the item belongs to (may be null).
    Geometry* GetOwner() const { return owner; }

    /// Draws the manipulator with the current GL context (m1, m2 multiplied on the modelview).
    void DrawManipulator(const Math::Matrix& m1, const Math::Matrix& m2, bool rotateMode, bool waxUpOnly,
                         bool longAxisOnly);
    /// Axis lines and rings in one GL_LINES batch.
    void DrawManipulatorAxes(bool rotateMode, bool longAxisOnly, float ringRadius, float alpha);
    /// The three arrow cones in one GL_TRIANGLES batch.
    void DrawArrowHeads(float alpha);
    /// The swept angle of a rotation drag between u and w at radius, in colour with alpha.
    void DrawRotationArc(const Math::Vector& u, const Math::Vector& w, float radius, const Math::Color& color,
                         float alpha);
    /// The drag text beside the pivot: distance or angles of the drag.
    void DrawTransformInfo(const Math::Matrix& m1, const Math::Matrix& m2, bool rotateMode, bool longAxisMode);

    /// Text of the manipulator while dragging ("%.02f degrees" or "%.02f mm"); empty when idle.
    std::wstring GetManipulatorText(bool rotateMode) const;
    /// Text of the transform info while an axis drag runs, read from objectMatrix x sceneMatrix;
    /// empty otherwise.
    std::wstring GetTransformInfoText(const Math::Matrix& sceneMatrix, bool rotateMode, bool longAxisMode) const;

    // Manipulator working state (see the class comment); public so that the scene's mouse
    // handling and the drawing read and reset it as the item's drags progress.
    bool dragging = false;
    Geometry* owner;
    Math::Point dragStartAngles;
    Math::Point dragStartTranslation;
    float longAxisAngle = 0.0f;
    Math::Point yAxisHandle;
    Math::Point xAxisHandle;
    Math::Point zAxisHandle;
    int activeHandle = 0;
    float axisDragDistance = 0.0f;
    float ringStartAngle = 0.0f;
    float ringCurrentAngle = 0.0f;
    float ringLastDelta = 0.0f;
    bool ringDragging = false;

private:
    // Applies N x objectMatrix to every item and moves both manipulator points by N.
    void ApplyToItems(const Math::Matrix& n, bool record, History::HistorySet* set);
    // The scaling step of one item with the factors and pivot p.
    static void ScaleItem(MoveableParameters& parameters, const Math::Vector& factors, const Math::Point& p);
    // Advances the ring angles to a and returns the rotation since the last call.
    float AdvanceRing(float a);
    // Draws one arrow cone of the axis vector a with the reference vector.
    void DrawArrowHead(const Math::Vector& a, const Math::Vector& reference, const Math::Point& pivot);
    // Draws the three axis labels at the arrow tips.
    void DrawAxisLabels();
};

} // namespace Tovo::Geometry
