#pragma once
// The two panoramic curves of a volume (upper and lower jaw) with their tooth marks.

#include "tovo/layers/ToothMark.h"
#include "tovo/math/Point.h"

#include <functional>
#include <vector>

namespace Tovo::Layers {

/// Two curves through user-placed control points, sampled as cubic Bezier segments, each with
/// sixteen tooth marks placed by arc length. All operations act on the active curve unless noted.
/// Points, marks, normals and the curves' direction vectors are in the volume's frame (the
/// millimetres the slice views and the scene share); the study file keeps them with x and z
/// negated, a form only the Stored functions give and take.
class PanoramicCurves {
public:
    /// Visitor of the curve samples: (step within the segment, {current sample, previous sample}).
    using PointVisitor = std::function<void(int step, const Tovo::Math::Point* samples)>;

    /// 0 upper jaw, 1 lower jaw.
    int m_nActiveCurve = 0;
    /// Control points of each curve, in curve order.
    std::vector<Tovo::Math::Point> m_vecPoints[2];
    /// Tooth marks of each curve, from its start to its end.
    std::vector<ToothMark> m_vecToothMarks[2];
    /// Directions of the view in which each curve's points were placed.
    Tovo::Math::Vector m_StartAxisU[2];
    Tovo::Math::Vector m_StartAxisV[2];
    /// The jaw's lateral and front-back axes of each curve.
    Tovo::Math::Vector m_AxisU[2];
    Tovo::Math::Vector m_AxisV[2];
    /// Half of each curve's length at the last Update.
    float m_fHalfLength[2] = {0.0f, 0.0f};
    /// Factor (at most 1) by which tooth half-widths are scaled to fit each curve.
    float m_fWidthScale[2] = {1.0f, 1.0f};
    /// The user is editing the curves.
    bool m_bEditing = false;

    /// Calls the visitor for every sample of the active curve; nothing below two points.
    void ForEachCurvePoint(const PointVisitor& visitor) const;
    /// Arc length of the active curve's samples; 0 below two points.
    float GetLength() const;
    /// Unit normal of the plane the active curve was drawn in, turned towards the head (+z of
    /// the volume) whichever way that view's axes ran.
    Tovo::Math::Vector GetPlaneNormal() const;
    /// Recomputes the tooth marks after the control points changed; nothing below two points.
    void Update();
    /// Builds a five-point default arch when the active curve has no points.
    void CreateDefaultCurve(int columns, int rows, float voxelSize, const Tovo::Math::Point& centre,
                            const Tovo::Math::Vector& axisU, const Tovo::Math::Vector& axisV);
    /// Replaces the active curve's marks by the sixteen default marks of its jaw.
    void CreateDefaultToothMarks();
    /// Keeps the marks inside the curve.
    void FitToothMarks();
    /// Moves the first mark with this key to the point's arc-length position; nothing without one.
    void MoveToothMark(int key, const Tovo::Math::Point& point);
    /// Sets the mark's position to the arc length at which the point lies across the curve.
    void ProjectOntoCurve(ToothMark& mark, const Tovo::Math::Point& point) const;
    /// Resolves overlaps of unscaled widths around the active curve's mark at index.
    void PushNeighbourMarks(std::size_t index);
    /// A copy of the first mark with this key (upper curve first); all zero when none has it.
    ToothMark FindToothMark(int key) const;
    /// Selects exactly the marks with this key (both curves), or flips them with toggle.
    void SelectToothMarks(int key, bool toggle);
    /// Number of selected marks over both curves.
    int CountSelectedImplantMarks() const;
    /// Copies of the selected marks of the active curve, in list order.
    std::vector<ToothMark> GetSelectedToothMarks() const;
    /// Sum of the unscaled half-widths of the active curve's marks.
    float GetTotalHalfWidth() const;

    /// The curve's control points in the study file's form.
    std::vector<Tovo::Math::Point> GetStoredPoints(int curve) const;
    /// The curve's tooth marks in the study file's form.
    std::vector<ToothMark> GetStoredMarks(int curve) const;
    /// The two directions of the view the curve's points were placed in, in the study file's form.
    void GetStoredAxes(int curve, Tovo::Math::Vector& axisU, Tovo::Math::Vector& axisV) const;
    /// Sets both pairs of the curve's directions (the view's and the jaw's) from directions read
    /// in the study file's form.
    void SetStoredAxes(int curve, const Tovo::Math::Vector& axisU, const Tovo::Math::Vector& axisV);
    /// Appends control points read in the study file's form to the active curve; with any, its
    /// marks are rebuilt afresh (one rebuild gives the curve a rebuild after every point gives).
    void AppendStoredPoints(const std::vector<Tovo::Math::Point>& points);
    /// Replaces the active curve's marks by marks read in the study file's form.
    void SetStoredMarks(std::vector<ToothMark> marks);
    /// Appends a point read in the study file's form to both curves and empties both lists of
    /// marks.
    void AppendStoredPointToBothCurves(const Tovo::Math::Point& point);

    /// The active curve's index (0 or 1).
    int GetActiveIndex() const { return m_nActiveCurve == 1 ? 1 : 0; }
    /// The active curve's control points.
    std::vector<Tovo::Math::Point>& GetActivePoints() { return m_vecPoints[GetActiveIndex()]; }
    /// The active curve's control points.
    const std::vector<Tovo::Math::Point>& GetActivePoints() const { return m_vecPoints[GetActiveIndex()]; }
    /// The active curve's tooth marks.
    std::vector<ToothMark>& GetActiveMarks() { return m_vecToothMarks[GetActiveIndex()]; }

private:
    // The active curve's vertical direction, axisU x axisV turned towards the head.
    Tovo::Math::Vector GetUpDirection() const;
};

} // namespace Tovo::Layers
