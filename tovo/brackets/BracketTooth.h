#pragma once
// A tooth with its bracket on the arch wire.

#include "tovo/brackets/BracketSettings.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VectorD.h"

#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
class GeometryObject;
} // namespace Tovo::Geometry

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Math {
struct Plane;
}

namespace Tovo::Brackets {

struct BracketMeasurementPlanes;

/// A bracket tooth of a scene, kept under its tooth index (0..31: (FDI quadrant − 1) × 8 + FDI
/// tooth number − 1); the scene owns it. Points are kept in the coordinates of the tooth object.
class BracketTooth {
public:
    /// Degrees to radians as the bracket geometry takes them (3.1415 for pi).
    static constexpr float DegreesToRadians = 3.1415f / 180.0f;
    /// Radius (mm) of the rings around ring point 1.
    static constexpr float RingRadius = 5.0f;

    /// Handle codes.
    enum Handle { NoHandle = 0, XHandle = 1, YHandle = 4, AxialRing = 8, AngulationRing = 16, SagittalRing = 32 };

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
    /// Stores the bracket number and the torque variant (the lab data's choice).
    void SetBracketNumber(int number) { m_BracketNumber = number; }
    void SetTorque(int torque) { m_Torque = torque; }

    /// Reference point i (0..3) placed with matrix; the zero point above 3.
    Math::Point GetReferencePoint(int i, const Math::Matrix& matrix) const;
    /// Axis end point i (0 on the crown, 1 along the axis) placed with matrix; the zero point
    /// for any other index.
    Math::Point GetAxisPoint(int i, const Math::Matrix& matrix) const;
    /// Stores picked reference point i (0..3; ignored otherwise).
    void SetReferencePoint(int i, const Math::GeometryObjectPoint& point);
    /// Reference point i (0..3) as stored, and whether it is set; out of range a zero point, unset.
    Math::GeometryObjectPoint GetStoredReferencePoint(int i) const;
    bool IsReferencePointSet(int i) const;
    /// Marks reference point i (0..3; ignored otherwise) as set or not.
    void SetReferencePointSet(int i, bool set);
    /// Stores a picked point as the next reference point: slots 0, 1, 2 for an incisor or a
    /// canine, 0, 2, 1, 3 for the other teeth; once the last slot is filled the tooth axis is
    /// computed from them and the next point starts again at slot 0.
    void AddReferencePoint(const Math::GeometryObjectPoint& point);
    /// Axis point i as stored, on its mesh (an index of 1 or more gives point 1).
    const Math::GeometryObjectPoint& GetStoredAxisPoint(int i) const { return m_AxisPoints[i >= 1 ? 1 : 0]; }
    /// Stores axis point i (an index of 2 or more writes point 1).
    void SetAxisPoint(int i, const Math::GeometryObjectPoint& point);
    /// Whether axis point i is set (an index of 1 or more asks for point 1), and marking it.
    bool IsAxisPointSet(int i) const { return m_AxisPointSet[i >= 1 ? 1 : 0]; }
    void SetAxisPointSet(int i, bool set) { m_AxisPointSet[i >= 1 ? 1 : 0] = set; }
    /// Root-cone axis point i (0 or 1; an index of 1 or more gives point 1), in the coordinates
    /// of the tooth's mesh.
    const Math::Point& GetConeAxisPoint(int i) const { return m_ConeAxisPoints[i >= 1 ? 1 : 0].point; }
    /// Stores the point of root-cone axis point i (an index of 1 or more writes point 1).
    void SetConeAxisPoint(int i, const Math::Point& point) { m_ConeAxisPoints[i >= 1 ? 1 : 0].point = point; }
    /// Root-cone axis point i with the object it was picked on, as stored.
    const Math::GeometryObjectPoint& GetStoredConeAxisPoint(int i) const { return m_ConeAxisPoints[i >= 1 ? 1 : 0]; }
    void SetStoredConeAxisPoint(int i, const Math::GeometryObjectPoint& point) { m_ConeAxisPoints[i >= 1 ? 1 : 0] = point; }
    /// The direction of the root-cone axis: cone-axis point 1 minus point 0, or point 0 minus
    /// point 1 when the lab data marks the axis as reverted (not normalised).
    Math::Vector GetConeAxisDirection() const;
    /// Lengthens the root-cone axis when its points lie more than 0.001 apart: with d the unit
    /// direction from point 0 to point 1, point 1 becomes point 0 - 10 d and point 0 becomes
    /// point 0 + 12 d.
    void ExtendConeAxis();
    /// Stores axis pair point i (0..3; ignored otherwise), lab data: the midpoints of pair points
    /// 0-1 and 2-3 give the tooth axis.
    void SetAxisPairPoint(int i, const Math::GeometryObjectPoint& point);
    /// Axis pair point i (0..3); a zero point out of range.
    Math::GeometryObjectPoint GetAxisPairPoint(int i) const;
    /// With an axis and the four pair points away from the zero point: when all four measurement
    /// points are set, axis point 0 moves to the midpoint of pair points 0 and 1 and axis point 1
    /// to that of 2 and 3, and the root-cone axis follows; otherwise the axis is no longer
    /// computed. Without pair points the axis is kept as it is.
    void ComputeAxisFromPairs();
    /// Marks the axis as computed (or not) from the picked points.
    void SetAxisComputed(bool computed) { m_AxisComputed = computed; }
    /// Whether the axis is marked computed.
    bool IsAxisComputed() const { return m_AxisComputed; }
    /// Both axis points are away from the zero point and the axis is computed.
    bool HasAxis() const;
    /// The bracket number is an incisor or a canine (0-2, 8-10, 16-18, 24-26).
    bool IsIncisorOrCanine() const;
    /// The reference points the tooth needs are set: the first three for an incisor or a canine,
    /// all four otherwise.
    bool HasReferencePoints() const;
    /// The tooth is one of the mandible (tooth index 16 or more).
    bool IsLowerJaw() const { return m_ToothIndex >= 16; }
    /// Measurement point i (0..3); the zero point out of range.
    Math::GeometryObjectPoint GetMeasurementPoint(int i) const;
    /// Whether measurement point i (0..3) is set.
    bool IsMeasurementPointSet(int i) const;
    /// Stores measurement point i (0..3; ignored otherwise) with its set flag.
    void SetMeasurementPoint(int i, const Math::GeometryObjectPoint& point, bool set);
    /// All four measurement points are set.
    bool HasMeasurementPoints() const;
    /// The mean of the four measurement points.
    Math::VectorD GetMeasurementPointsCenter() const;
    /// When any of the four measurement points is the zero point (each coordinate within the
    /// float epsilon), all four become the zero point and unset.
    void ClearIncompleteMeasurementPoints();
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
    /// The frame that places the tooth in the virtual set-up (BracketTooth_SetupFrame.cpp): the
    /// identity without an axis. Its z axis is the tooth's axis towards the crown (upper) or the
    /// root (lower), its y axis the line of the sorted contact points (measurement points 0 to 1
    /// upper, 1 to 0 lower), x = z x y; its origin is, with useContactPoints, the middle of the
    /// contact points each pushed outwards by its extension (z then made square to y), else
    /// reference point 1 (incisors and canines) or the middle of reference points 1 and 2.
    Math::Matrix GetSetupFrame(bool useContactPoints, float mesialExtension, float distalExtension) const;
    /// The slot's frame in tooth coordinates: the translation to the middle of slot points 0 and 2,
    /// then the inverse of the rotation from the axes slot point 1 minus slot point 2 and slot
    /// point 1 minus slot point 3 (so its x axis is across the slot, its y axis along it).
    Math::Matrix GetSlotMatrix() const;

    /// Draws the tooth's set measurement points placed by matrix (its mesh's world matrix) as lit
    /// green spheres. Leaves lighting off.
    void Paint(const Math::Matrix& matrix) const;
    /// While the scene picks tooth points, first the picked points in the GL frame of the tooth's
    /// mesh placed by world: the axis (when there is one) in orange as its two end points and a
    /// line 3 wide, the set reference points as points 7 across coloured by their part (the
    /// crown's sides green, the root end blue, a back tooth's second root point magenta).
    /// Then, for a tooth with a bracket: with the four measurement points, in the GL frame of the
    /// tooth's mesh placed by world and with details, the crown contour and the slot (green), the
    /// X and Y handles with their arrow cones (red, yellow), the shown rings around ring point 1
    /// (sagittal red, axial yellow, angulation blue), the arc of a running angulation-ring drag,
    /// and markers at the contour's start end (green), its other end (cyan) and the bracket point
    /// (red); the bracket colour (green when accepted, blue-green beyond 90 degrees of angulation,
    /// else red) is left set; with measurementType 1-7 (A1, A2, B, C, D1, D2, E) the dimension of
    /// that measurement. Then the measurements are computed again. Leaves lighting on.
    void Draw(const Math::Matrix& world, bool drawDetails, int measurementType);
    /// The start and end point of the dimension of measurement kind 1-7 (A1, A2, B, C, D1, D2,
    /// E); both the zero point for any other kind and for C when the axis does not cross the
    /// slot plane between its points.
    void GetDimensionEnds(int kind, Math::Point& start, Math::Point& end) const;
    /// Draws the tooth axis placed by transform in settings colour 22, 3 wide: dimmed through
    /// whatever hides it, then depth-tested and opaque. Nothing without an axis. Leaves lighting
    /// off.
    void DrawAxis(const Math::Matrix& transform) const;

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
    /// The name of the bracket: the program keeps no bracket catalogue, so always "Undifined".
    static std::wstring GetBracketName() { return L"Undifined"; }
    /// The bracket's angulation on the tooth in degrees, of the current mode ([-180, 180]).
    float GetAngulation() const { return m_Settings.GetAngulation(); }
    /// Sets the angulation of the current mode; with notify the scene redraws.
    void SetAngulation(float angle, bool notify);

    /// Chooses the bracket library, also kept as the last library chosen: the torque variant goes
    /// back to 0, the placement is no longer accepted and the three handles are shown (no record,
    /// no notification).
    void SetLibrary(int library);

    // ---- The user's edits (BracketTooth_Edits.cpp) ----

    /// Accepts the placement (its three handles hidden) or takes the acceptance back (shown); in
    /// after mode the rings follow the handles. One undo step; the scene redraws and is modified.
    void SetAccepted(bool on);
    /// Shows or hides the X or Y handle or (for any other code) the angulation ring as one undo
    /// step; the scene redraws.
    void SetAxisShown(Handle handle, bool shown);
    /// Sets the angulation (degrees) and places the bracket again on tooth, recorded first as one
    /// undo step when asked; in after mode only the after-mode angulation is normalised.
    void SetAngulation(Geometry::GeometryObject* tooth, float degrees, bool record);
    /// Sets the distance to the previous tooth on the wire (mm), recorded first as one undo step
    /// when asked; with notify the scene is modified and redraws.
    void SetDistanceToPreviousWithHistory(float distance, bool record, bool notify);
    /// Switches the bracket on or off, the settings recorded into set, or with notify and no set
    /// into one undo step of its own; with notify the scene is modified and updated.
    void SetBracketUsedWithHistory(bool used, History::HistorySet* set, bool notify);
    /// Moves the bracket along the crown contour to millimetres from its start (at least 1) and
    /// places it again on tooth, recorded first as one undo step when asked; the scene is
    /// modified and updated.
    void SetContourPositionWithHistory(Geometry::GeometryObject* tooth, float millimetres, bool record);
    /// Moves the bracket between the contact points to ratio (within [0.01, 0.99]) and places it
    /// again on tooth, recorded first as one undo step when asked; the scene is modified and
    /// updated.
    void SetMesioDistalRatioWithHistory(Geometry::GeometryObject* tooth, float ratio, bool record);
    /// Chooses the bracket library (SetLibrary), recorded first when asked: into set, else as one
    /// undo step; without a set the scene is modified and updated.
    void SetLibraryWithHistory(int library, bool record, History::HistorySet* set);
    /// Chooses the tooth position of the bracket: torque variant 0, no longer accepted, the three
    /// handles shown; recorded first as one undo step when asked; the scene is modified and updated.
    void SetBracketNumberWithHistory(int number, bool record);
    /// Chooses the torque variant: no longer accepted, the three handles shown; recorded first as
    /// one undo step when asked; the scene is modified and updated.
    void SetTorqueWithHistory(int torque, bool record);
    /// With keep, sets the bracket's offset from the tooth surface (mm); without, the offset
    /// stays. Records nothing (a caller that wants an undo step records the settings first);
    /// the scene redraws.
    void SetOffset(float millimetres, bool keep);
    /// With keep, sets the fine rotation about the axial (sagittal) ring of the after mode,
    /// degrees brought into [-180, 180] by whole turns; without, it stays. Records nothing; the
    /// scene redraws.
    void SetValueAroundAxial(float degrees, bool keep);
    void SetValueAroundSagittal(float degrees, bool keep);
    /// The library chosen last for any bracket tooth of the program; -1 before the first choice.
    static int GetLastLibrary();

    /// As one undo step: no longer accepted; in after mode the fine rotations, the after-mode
    /// angulation and the offset back to 0 and the rings shown; else the bracket at its default
    /// position on tooth. The scene is modified and redraws.
    void ResetBracket(Geometry::GeometryObject* tooth);

    /// The bracket's settings: what is saved, edited and restored by undo.
    const BracketSettings& GetSettings() const { return m_Settings; }
    BracketSettings& GetSettings() { return m_Settings; }
    /// The tooth gets a bracket.
    bool IsBracketUsed() const { return m_Settings.bracketUsed; }
    /// The tooth's bracket is used and sits on the wire.
    bool IsBracketOnWire() const { return m_Settings.bracketUsed && m_Settings.onWire; }
    /// The user accepted the placement.
    bool IsAccepted() const { return m_Settings.accepted; }
    /// After-positioning mode.
    bool IsAfterMode() const { return m_Settings.afterMode; }

    /// Records the settings as they are (with the axis and cone-axis points) as one undo step.
    void RecordSettingsStep();
    /// Records the settings as they are into set; nothing without a set.
    void RecordSettings(History::HistorySet* set);

    // ---- Placement and measurements ----

    /// Nothing without the four measurement points. Records the settings first when asked (into
    /// set, else as one undo step), leaves after mode, shows the three handles and hides the
    /// rings, takes the bracket off the wire and marks it placed; then builds the crown contour
    /// of the tooth's variant (with or without axis) and moves the bracket point to distance
    /// (mm) from the contour's start end across the crown; last the measurements.
    void PlaceBracket(Geometry::GeometryObject* tooth, double distance, bool record, History::HistorySet* set);
    /// The bracket at its default place on tooth: halfway between the contact points, no
    /// angulation, the three handles shown, placed 2 mm from the contour's start end (no record).
    void PlaceAtDefaultPosition(Geometry::GeometryObject* tooth);
    /// The distance (mm) from the contour's start end at which a bracket is placed by default.
    static constexpr double DefaultBracketDistance = 2.0;
    /// With the four measurement points and a tooth: PlaceBracket, then the measurements again.
    void UpdateBracket(Geometry::GeometryObject* tooth, double distance, bool record, History::HistorySet* set);
    /// Walks the built contour from its start end: the first point whose distance from the start
    /// end, measured along the normal of the plane across the crown, is distance becomes the
    /// bracket point; its arc length the contour position (at least 1) and that distance the
    /// bracket distance. Frame and slot stay as built. Nothing when the contour does not reach it.
    void PlaceAtDistance(float distance);
    /// The same for a tooth with an axis; the arc length is also kept as the axis contour position.
    void PlaceAtDistanceOnAxis(float distance);
    /// The seven bracket measurements (mm), with E the contour's start end: 0 E to the ring
    /// centre (ring point 1), 1 E to the bracket point, 2 E to the slot plane, 3 where the axis
    /// crosses the slot plane to the plane through E across the axis (0 when it does not cross
    /// between its points), 4 the ring centre and 5 the bracket point to that plane, 6 E to the
    /// horizontal plane through the slot centre.
    void ComputeMeasurements();
    /// Measurement i (0..6) of the last ComputeMeasurements; 0 otherwise.
    float GetMeasurementValue(int i) const { return i >= 0 && i < MeasurementCount ? m_MeasurementValues[i] : 0.0f; }
    /// The number of bracket measurements.
    static constexpr int MeasurementCount = 7;

    // ---- Crown contour and bracket placement (BracketTooth_Contour.cpp) ----

    /// An index pair of contourPoints: one segment of the crown contour.
    using Segment = std::pair<int, int>;

    /// Cuts tooth (its mesh, in its own coordinates) through the middle of the crown between
    /// the contact points, chains the cut into the crown contour, finds its two ends and walks
    /// from the start end to the contour position: the bracket point, the bracket frame, the
    /// slot and the bracket distance follow. Nothing without the four measurement points or a
    /// tooth; a built contour is kept unless force. useFarPoint starts the chain near measurement
    /// point 3 instead of 2 (taken by itself once when the contour comes out shorter than 2 mm).
    void BuildContour(Geometry::GeometryObject* tooth, bool force, bool useFarPoint);
    /// The same for a tooth with an axis: the section plane holds the axis.
    void BuildContourOnAxis(Geometry::GeometryObject* tooth, bool force);
    /// Builds the contour of the tooth's variant (with or without axis) again and places the
    /// bracket at the stored contour position and mesio-distal ratio.
    void PlaceAtContourPosition(Geometry::GeometryObject* tooth);
    /// The sum of the lengths of the contour segments.
    float GetContourLength() const;
    /// The section points of the contour.
    const std::vector<Math::Point>& GetContourPoints() const { return m_ContourPoints; }
    /// The contour as ordered segments.
    const std::list<Segment>& GetContourSegments() const { return m_ContourSegments; }
    /// The contour length from its start end to its far end along the walk (mm).
    float GetContourWalkLength() const { return m_ContourWalkLength; }
    /// The bracket point on the contour.
    const Math::Point& GetBracketPoint() const { return m_BracketPoint; }
    /// Distance of the bracket point from the contour's start end (mm).
    float GetBracketDistance() const { return m_BracketDistance; }
    /// Contour end i (0 or 1) and which of them is the start.
    const Math::Point& GetContourEnd(int i) const { return m_ContourEnds[i == 0 ? 0 : 1]; }
    int GetContourStartIndex() const { return m_ContourStartIndex; }

    // ---- Handles of the bracket (BracketTooth_Handles.cpp) ----


    /// The handle under cursor (the view's normalised coordinates) with the tooth seen through
    /// view: the Y handle, the X handle, the angulation ring, the sagittal ring, the axial ring,
    /// the first hit; depth takes its depth. The answer is kept as the dragged handle. 0 (the
    /// dragged handle cleared) for none or an empty contour; 0 with the dragged handle left as it
    /// was for a tooth without a bracket or without its four measurement points.
    int HitTestHandles(const Math::Matrix& view, const Math::Point& cursor, float& depth);
    /// Applies one mouse move from previousCursor to currentCursor to the dragged handle of
    /// tooth (its mesh) seen through view; the first move of a drag records its undo step.
    void DragBracket(Geometry::GeometryObject* tooth, const Math::Matrix& view, const Math::Point& previousCursor,
                     const Math::Point& currentCursor, bool firstMove);
    /// Ends a drag: in after mode the touched fine rotations are stored again.
    void EndDrag();
    /// The cursor's angle (degrees) around the ring at centre spanned by u and v, seen through
    /// view: the cursor direction is u sin a + v cos a for the answer a.
    float GetCursorAngle(const Math::Matrix& view, Math::Point centre, Math::Vector u, Math::Vector v,
                         Math::Point cursor) const;
    /// The handle being dragged (Handle).
    int GetDragHandle() const { return m_DragHandle; }
    /// An angulation-ring drag in normal mode is running.
    bool IsRotating() const { return m_Rotating; }
    /// A drag step changed something.
    bool IsMoved() const { return m_Moved; }
    /// The cursor angles of an angulation-ring drag: at its start, now and applied so far.
    float GetDragStartAngle() const { return m_DragStartAngle; }
    float GetDragAngle() const { return m_DragAngle; }
    float GetRingAngleSum() const { return m_RingAngleSum; }

private:
    // One of the fine-rotation setters of the settings, run with keep; the scene redraws.
    void SetFineRotation(void (BracketSettings::*set)(float), float degrees, bool keep);
    // Whether first and second, the contact points, change places when ordered against the
    // vertical plane through lineStart and lineEnd: on one side of it, the one of smaller signed
    // distance first; on both sides, the one behind first with upperJawOrder, else the one in
    // front.
    static bool SwapsContactOrder(const Math::Point& first, const Math::Point& second, const Math::Point& lineStart,
                                  const Math::Point& lineEnd, bool upperJawOrder);
    // The contour of either variant (onAxis: the section plane holds the tooth axis).
    void BuildCrownContour(Geometry::GeometryObject* tooth, bool force, bool useFarPoint, bool onAxis);
    // The index in m_ContourPoints of the point where section cuts the mesh edge from a
    // (vertex vertexA) to b (vertex vertexB), added at the edge's first cut.
    int AddContourEdgePoint(const Math::Plane& section, const Math::Point& a, const Math::Point& b, int vertexA,
                            int vertexB);
    // Grow the contour at its front, or at its back, from the pending segments that touch it.
    void ChainSegments(std::list<Segment>& pending, bool atFront);
    // Visits the contour's segments from its start end in the walking direction of the last
    // build, each as (from, to); a false answer ends the walk.
    void WalkContour(const std::function<bool(const Math::Point&, const Math::Point&)>& visit) const;
    // The picked points and the axis of Draw in the tooth mesh's frame.
    void DrawPickedPoints() const;
    // The details of Draw in the tooth mesh's frame, with the dimension of measurementType.
    void DrawDetails(int measurementType) const;
    // The dimension of measurement kind 1-7: a red outlined, half transparent cyan square of
    // 10 mm across its direction at each end.
    void DrawDimension(int kind) const;
    // The points and planes of the measurements as the tooth stands.
    BracketMeasurementPlanes GetMeasurementPlanes() const;
    // PlaceAtDistance of either variant.
    void PlaceAtCrossingDistance(float distance, bool onAxis);

    // The axis from the reference points: crown point and a point 15 mm towards the root, the
    // cone axis on it and measurement points 2 and 3 from the reference points at the crown's
    // sides; the three points of a front tooth also mark both axis points set. Clears the
    // computed flag when the needed points are not all set, for a front tooth with both axis
    // point flags.
    void ComputeAxisFromReferencePoints();

    Geometry::Geometry* m_Owner;
    int m_ToothIndex;
    int m_BracketNumber;
    int m_Torque;
    Math::GeometryObjectPoint m_AxisPoints[2];
    bool m_AxisPointSet[2] = {false, false};
    Math::GeometryObjectPoint m_ConeAxisPoints[2];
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
    BracketSettings m_Settings;

    // Crown contour (BracketTooth_Contour.cpp).
    // The section point of each mesh edge, by its two vertex indices (smaller first).
    std::map<int, std::map<int, int>> m_EdgePoints;
    std::vector<Math::Point> m_ContourPoints;
    std::list<Segment> m_ContourSegments;
    // The faces kept for the last cut.
    std::vector<int> m_SegmentsSpare;
    bool m_ContourBuilt = false;
    Math::Point m_ContourEnds[2];
    int m_ContourStartIndex = 0;
    float m_ContourWalkLength = 0.0f;
    Math::Point m_BracketPoint;
    float m_BracketDistance = 0.0f;
    // The walk of the last build: its first point (an index of m_ContourPoints; -1 for none), its
    // direction through the chain, and the unit normal of the plane across the crown.
    int m_WalkStart = -1;
    bool m_WalkBackward = false;
    Math::Vector m_CrossingNormal;
    float m_MeasurementValues[MeasurementCount] = {};

    // Handle drag (BracketTooth_Handles.cpp): the handle, and per ring the cursor angle at the
    // start, now and the angle applied so far (degrees).
    int m_DragHandle = NoHandle;
    float m_DragStartAngle = 0.0f;
    float m_DragAngle = 0.0f;
    float m_RingAngleSum = 0.0f;
    float m_SagittalStartAngle = 0.0f;
    float m_SagittalAngle = 0.0f;
    float m_SagittalAngleSum = 0.0f;
    float m_AxialStartAngle = 0.0f;
    float m_AxialAngle = 0.0f;
    float m_AxialAngleSum = 0.0f;
    bool m_Rotating = false;
    bool m_Moved = false;
    // The ring points as the first move of an angulation-ring drag took them.
    Math::Point m_DragPoints[4];
    bool m_AxialChanged = false;
    bool m_SagittalChanged = false;
};

} // namespace Tovo::Brackets
