#pragma once
// A cephalometric analysis of one lateral picture: a copy of its definition (landmarks, lines,
// functions, help pictures), the landmarks the user placed, the landmark to place next, and the
// soft-tissue contours and help lines drawn on the picture.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

class QPainter;
class QTransform;

#include <memory>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Images {
class InternalImage;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Cephalometry {

class CephalometryContour;
class CephalometryHelpLine;
struct CephalometryFunction;
struct CephalometryLine;
struct CephalometryPoint;

/// What reading a definition file gave.
enum class DefinitionStatus {
    /// Read, every element valid.
    Valid,
    /// Read, with elements that miss required attributes or points computed from themselves
    /// (each logged).
    Invalid,
    /// The file could not be opened: the definition is empty.
    Unopened,
};

/// Held by its picture (which destroys it with itself). All positions are scene points of the
/// picture plane x = 0 (horizontal axis y, vertical axis z). The owner scene (null for a working
/// definition) is told about every change; undo steps are bound to the owner's current picture.
class Cephalometry {
public:
    explicit Cephalometry(Geometry::Geometry* owner);
    ~Cephalometry();

    Cephalometry(const Cephalometry&) = delete;
    Cephalometry& operator=(const Cephalometry&) = delete;

    Geometry::Geometry* GetOwner() const { return owner; }
    std::wstring GetName() const { return name; }
    void SetName(const std::wstring& value) { name = value; }
    bool GetUseR() const { return useR; }
    void SetUseR(bool value) { useR = value; }

    // ---- Content (Cephalometry.cpp) ----

    /// Take ownership of the record and append it; null is ignored.
    void AppendPoint(CephalometryPoint* point);
    void AppendLine(CephalometryLine* line);
    void AppendFunction(CephalometryFunction* function);
    /// encoded: the picture's file bytes as a study stored them, written back unchanged while the
    /// picture is kept (empty: the picture is encoded when saved).
    void AppendHelpPicture(QImage* picture, const QByteArray& encoded = QByteArray());
    /// The record at position, null out of range.
    CephalometryPoint* GetPoint(int index) const;
    CephalometryLine* GetLine(int index) const;
    CephalometryFunction* GetFunction(int index) const;
    QImage* GetHelpPicture(int index) const;
    int GetPointCount() const { return static_cast<int>(points.size()); }
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    int GetFunctionCount() const { return static_cast<int>(functions.size()); }
    int GetHelpPictureCount() const { return static_cast<int>(helpPictures.size()); }
    /// The stored file bytes of the help picture at index (empty when none were kept).
    QByteArray GetHelpPictureBytes(int index) const;
    /// The landmark list, for the undo step that exchanges it whole.
    std::vector<CephalometryPoint*>& GetPoints() { return points; }
    /// Takes the record at position out of its list (later records move up one place) and hands
    /// it to the caller; null out of range. References to positions are left as they are.
    CephalometryPoint* RemovePointAt(int index);
    CephalometryLine* RemoveLineAt(int index);
    CephalometryFunction* RemoveFunctionAt(int index);
    /// Exchanges the records at two positions; nothing unless both are in range.
    void SwapPoints(int first, int second);
    void SwapFunctions(int first, int second);

    int GetCurrentPointIndex() const { return currentPoint; }
    /// Stores the current landmark as it is; no notification (for undo steps and the reader).
    void SetCurrentPointIndex(int index) { currentPoint = index; }
    /// False out of range.
    bool IsPointPlaced(int index) const;
    /// True without points or with every point placed.
    bool AreAllPointsPlaced() const;

    // ---- Definition file (Cephalometry_Load.cpp) ----

    /// Replaces the points, lines, functions and help pictures by those of the definition file at
    /// path (name, current landmark, contours and help lines stay; the root's Name replaces the
    /// name). Invalid elements are still read; each logs one line. References out of range are
    /// logged too, and their values are undefined; a derived point that depends on itself is
    /// logged and makes the definition invalid.
    DefinitionStatus Load(const std::wstring& path);
    /// Gives the functions the fourth arguments of the definition file in folder that has this
    /// analysis's name and the same functions (by position: ID, task, first three arguments,
    /// angle). Without exactly one such file every fourth argument is left unknown.
    void RestoreFourthArguments(const std::wstring& folder);

    // ---- Positions and values (Cephalometry_Measurements.cpp) ----
    // A position or value that cannot be computed is NaN: IsDefined tells.

    static bool IsDefined(float value);
    static bool IsDefined(const Math::Point& p);
    /// Where the point at index lies: a derived point computed from its references, a tooth
    /// landmark projected from its object onto the picture plane, else its position.
    Math::Point GetPointPosition(int index) const;
    /// The position of a free landmark as placed, the computed one of a derived point.
    Math::Point GetStoredPosition(int index) const;
    /// Whether the derived point at index is computed, through its references, from itself
    /// (such a point can never be placed).
    bool ComputedFromItself(int index) const;
    /// The segment the line at index stands for: its two points, or for the perpendicular kinds a
    /// segment of 60 centred on the chosen point; false when it cannot be computed.
    bool GetLineEnds(int index, Math::Point& first, Math::Point& second) const;
    /// The value of a measurement of kind task (1-8) on its arguments: millimetres, degrees or a
    /// percentage; 0 for a header and for an unknown kind.
    float GetFunctionValue(int task, int arg1, int arg2, int arg3, int arg4, bool angle, bool signedDistance) const;
    /// The value of the function at index (unsigned distances); NaN out of range.
    float GetFunctionValue(int index) const;

    // ---- Landmark stepping (Cephalometry_Stepping.cpp) ----
    // With record the step goes into set, or into a new step of its own when set is null.

    /// Advances to the next free landmark that is not placed, passing (and marking placed) the
    /// derived points; the point count when none is left. StateModified.
    void NextPoint(History::HistorySet* set, bool record);
    /// Goes back to the previous free landmark and unplaces it. StateModified.
    void PrevPoint(History::HistorySet* set, bool record);
    /// Makes the landmark at index current (clamped to -1 .. point count) and unplaces it.
    void SetCurrentPoint(int index, History::HistorySet* set, bool record);
    /// Places the landmark at index; an invalid index changes nothing. UpdateState,
    /// UpdateGeometry and StateModified in every case.
    void SetPointPosition(int index, const Math::Point& position, History::HistorySet* set, bool record);
    /// Unplaces every landmark at the origin (recorded into set) and starts again at position 0.
    void ResetPoints(History::HistorySet* set);
    /// Tells the owner's observers that landmark picking is active or has stopped.
    void StartPointPicking();
    void EndPointPicking();

    // ---- Soft-tissue contours (Cephalometry_Contours.cpp) ----

    int GetContourCount() const { return static_cast<int>(contours.size()); }
    CephalometryContour* GetContour(int index) const;
    /// The contour list, for the undo steps that take contours out and put them back.
    std::vector<CephalometryContour*>& GetContours() { return contours; }
    int GetCurrentContourIndex() const { return currentContour; }
    void SetCurrentContourIndex(int index) { currentContour = index; }
    bool HasCurrentContour() const;
    /// Appends the picked point to the current contour, starting a new contour first when asked
    /// or when there is none; one undo step. False (nothing added) without memory for the step.
    bool AddContourPoint(const Math::GeometryObjectPoint& picked, bool newContour);
    /// Erases the nearest contour point (or its whole contour) closer than limit; one undo step.
    /// Whether something was erased.
    bool EraseContour(const Math::Point& picked, float limit, bool wholeContour);
    /// Nearest contour point to p: true when closer than limit, with its contour and point index
    /// (both -1 when no contour has points).
    bool FindNearestSoftTissuePoint(const Math::Point& p, float limit, int& contour, int& index) const;
    /// Whether p lies within 1 of the ring of the current contour.
    bool HitTestContourRing(const Math::Point& p) const;
    /// Moves the current contour (and its centre) by v in the scene, only along the current help
    /// line while the move-along mode is on.
    void MoveContour(const Math::Vector& v, bool record);
    /// Moves the centre of rotation of the current contour by v.
    void MoveContourCentre(const Math::Vector& v, bool record);
    /// Starts (recording the undo step) or continues the rotation of the current contour about its
    /// centre towards the picked point.
    void RotateContour(const Math::Point& picked, bool start);
    /// Clears the two angles of the current contour (hides the arc).
    void EndContourRotation();
    /// Moves one contour point to q (scene coordinates); false for an invalid index.
    bool MoveContourPoint(const Math::Point& q, int contour, int index, bool record);
    /// The soft-tissue point that a press grabbed (contour and point index; -1 for none).
    void SetCurrentSoftTissuePoint(int contour, int index);
    int GetSoftTissueContour() const { return softTissueContour; }
    int GetSoftTissuePoint() const { return softTissuePoint; }

    // ---- Help lines (Cephalometry_HelpLines.cpp) ----

    int GetHelpLineCount() const { return static_cast<int>(helpLines.size()); }
    CephalometryHelpLine* GetHelpLine(int index) const;
    /// Takes ownership of the help line and appends it (the study reader); null is ignored.
    void AppendHelpLine(CephalometryHelpLine* line);
    /// The help-line list, for the undo steps that take help lines out and put them back.
    std::vector<CephalometryHelpLine*>& GetHelpLines() { return helpLines; }
    int GetCurrentHelpLineIndex() const { return currentHelpLine; }
    bool GetMoveAlongHelpLine() const { return moveAlongHelpLine; }
    /// Stores both values as they are; no history, no notification (for undo steps).
    void SetHelpLineState(int current, bool moveAlong)
    {
        currentHelpLine = current;
        moveAlongHelpLine = moveAlong;
    }
    /// Gives p to the last help line (its first end, else its second) or, when there is none or
    /// the last is complete, to a new help line that becomes current; one undo step.
    void AddHelpLinePoint(const Math::Point& p);
    /// The set end point nearest to p: true when closer than limit, with its help line and end
    /// (both -1 when no help line has an end point).
    bool FindNearestHelpLinePoint(const Math::Point& p, float limit, int& line, int& end) const;
    /// Sets end point end (0 or 1) of a help line to p; record makes the undo step. False for a bad
    /// index.
    bool MoveHelpLinePoint(const Math::Point& p, int line, int end, bool record);
    /// Makes the help line at index current (an undo step unless it already is).
    void SetCurrentHelpLine(int index);
    /// Keeps contour moves along the current help line or not; an undo step also when unchanged.
    void SetMoveAlongHelpLine(bool on);
    /// The current help line's name; empty when there is none.
    std::wstring GetCurrentHelpLineName() const;
    /// Renames the current help line (an undo step); nothing when there is none.
    void RenameCurrentHelpLine(const std::wstring& newName);
    /// Removes the current help line as one undo step and makes the first current; nothing when
    /// there is none.
    void RemoveCurrentHelpLine();

    // ---- Edits from the 3D view (Cephalometry_ViewEdits.cpp) ----
    // pointer is a normalised view position; view and the owner's scene matrix place the scene.

    /// Where the view line through pointer meets the picture plane x = 0; false when the line
    /// runs along the plane or the view cannot be inverted.
    bool ProjectToPicture(const Math::Matrix& view, const Math::Point& pointer, Math::Point& out) const;
    /// Where the view line through pointer meets the picture plane x = 0 of the space that placed
    /// maps into the view; false when the line runs along the plane or placed cannot be inverted.
    static bool ProjectToPicturePlane(const Math::Matrix& placed, const Math::Point& pointer, Math::Point& out);
    /// Moves the grabbed soft-tissue point to the picture point under pointer; record makes the
    /// undo step. False when no point is grabbed or the pointer misses the picture plane.
    bool MoveSoftTissuePoint(const Math::Matrix& view, const Math::Point& pointer, bool record);
    /// A drag of the current contour: start anchors it at the picture point under pointer and
    /// makes its undo step; each later step moves the contour by the pointer's move in the picture.
    void DragContour(const Math::Matrix& view, const Math::Point& pointer, bool start);
    /// Freehand drawing of a contour: start begins a new contour at picked (one undo step);
    /// a later picked point joins that step's contour when it lies at least spacing (normalised
    /// view units) from the contour's last point on the screen. Whether a point was added.
    bool DrawAtPoint(const Math::Matrix& view, const Math::GeometryObjectPoint& picked, float spacing, bool start);
    /// Ends the current edit: the rotation of the current contour and the grabbed point.
    void EndEdit();

    // ---- Drawing (Cephalometry_Draw.cpp) ----

    /// Immediate-mode GL in the current context under matrix: placed free landmarks as spheres
    /// (the current one red) with their signs when the owner's settings show them, the contours
    /// and the current contour's ring and axes when asked. compared places everything by the
    /// comparison placement.
    void Draw(const Math::Matrix& matrix, bool compared, bool drawPoints, bool drawLines, bool drawContours,
              bool showRing, bool showAxes) const;

    // ---- The card's report (Cephalometry_CardReport.cpp) ----

    /// Where a point of the picture plane lies on a picture of the given size laid out there as
    /// the 3D view shows it: the pixel column and row.
    static QPointF PicturePixel(const Math::Point& p, const QSize& picture);
    /// The report's file beside the study file: "<study name>_cefalometry.pdf"; empty when the
    /// study has no file name.
    static std::wstring CardReportPath(const std::wstring& studyPath);
    /// Paints the lines and the placed landmarks with their signs in their colours over the
    /// picture (of the given size) that toPage maps from its pixels onto the painter.
    void PaintOnPicture(QPainter& painter, const QSize& picture, const QTransform& toPage) const;
    /// Writes the report of this analysis of picture to CardReportPath: the patient, the picture
    /// with the analysis drawn over it, then the results table. False, with the reason in error
    /// and one log line, when the study has no file name, the picture cannot be decoded or the
    /// file cannot be written (an older report then stays as it was).
    bool GenerateCardReport(const Studies::Study& study, Images::InternalImage& picture, QString& error) const;

    // ---- Comparison ----

    /// Placement over another picture when the analysis is shown for comparison.
    Math::Matrix comparePlacement;
    Math::Point compareOffset;

    /// The owner's notifications; nothing without an owner.
    void NotifyUpdateState() const;
    void NotifyUpdateGeometry() const;
    void NotifyStateModified() const;

private:
    /// The positions worked out in one walk through the references: each point is computed once;
    /// a point met again while it is being computed depends on itself and is undefined.
    struct PositionWalk {
        enum : char { NotYet, Computing, Known };
        std::vector<char> state;
        std::vector<Math::Point> known;
    };
    /// GetPointPosition and GetStoredPosition within a walk.
    Math::Point PointPosition(int index, PositionWalk& walk) const;
    Math::Point StoredPosition(int index, PositionWalk& walk) const;
    /// The points a derived point is computed from (its lines' points included); none for a free
    /// landmark or a tooth landmark.
    std::vector<int> PointReferences(const CephalometryPoint& point) const;
    /// The position of point from its references, looked up in the walk.
    Math::Point ComputePointPosition(const CephalometryPoint& point, PositionWalk& walk) const;
    /// Destroys the points, lines, functions and help pictures.
    void ClearDefinition();
    /// Records the current help line and the move-along flag as an undo step of their own.
    void RecordHelpLineState();
    /// v, or with the move-along mode on and a complete current help line, its part along that line.
    Math::Vector AlongCurrentHelpLine(const Math::Vector& v) const;
    /// The owner's current picture, which the undo records are bound to; null without one.
    Images::InternalImage* CurrentPicture() const;
    /// Records the current point (kind 0) and optionally the landmark at index (kind 1) into set
    /// or into a new step of its own.
    void RecordStepping(History::HistorySet* set, int pointIndex);
    /// Moves the current contour's centre by v, and its outline too when asked; the undo step is
    /// recorded first when asked.
    void MoveCurrentContourPlacement(const Math::Vector& v, bool withOutline, bool record);

    Geometry::Geometry* owner;
    std::wstring name;
    int currentPoint = -1;
    std::vector<CephalometryPoint*> points;
    std::vector<CephalometryLine*> lines;
    std::vector<CephalometryFunction*> functions;
    std::vector<QImage*> helpPictures;
    /// Stored file bytes of each help picture, in the same order (empty when none were kept).
    std::vector<QByteArray> helpPictureBytes;
    std::vector<CephalometryContour*> contours;
    std::vector<CephalometryHelpLine*> helpLines;
    int currentHelpLine = 0;
    bool moveAlongHelpLine = false;
    bool useR = false;
    int currentContour = 0;
    int softTissueContour = -1;
    int softTissuePoint = -1;
    /// Picture point of the last step of a contour drag.
    Math::Point dragPoint;
};

} // namespace Tovo::Cephalometry
