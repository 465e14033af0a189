#pragma once
// An airway measured in the study's volume.

#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/Measurement.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Tovo::Layers {
class LayerContainer;
class LayerMaskContainer;
}
namespace Tovo::Math {
struct Vector;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Measurements {

/// A point of the airway path: the voxel that holds it and the point (object 0 coordinates).
struct AirwayPathPoint {
    int voxel[3] = {0, 0, 0};
    Math::GeometryObjectPoint point;
};

/// Orders outline segments by their points' coordinates (first point, then second).
struct AirwayOutlineSegmentLess {
    bool operator()(const std::pair<Math::Point, Math::Point>& a, const std::pair<Math::Point, Math::Point>& b) const
    {
        return std::tie(a.first.x, a.first.y, a.first.z, a.second.x, a.second.y, a.second.z) <
               std::tie(b.first.x, b.first.y, b.first.z, b.second.x, b.second.y, b.second.z);
    }
};

/// The outline of one section: its segments, each stored once.
using AirwaySectionOutline = std::set<std::pair<Math::Point, Math::Point>, AirwayOutlineSegmentLess>;

/// What undo restores of an airway measurement. The path samples and their section planes go
/// with the control points they were computed from, so an undone edit shows its own path.
struct AirwaysMeasurementState {
    std::wstring name;
    std::vector<AirwayPathPoint> controlPoints;
    int addedPointCount = 0;
    bool visible = true;
    Math::Color color{0.0f, 1.0f, 1.0f, 1.0f};
    std::vector<AirwayPathPoint> samples;
    std::vector<Math::Plane> sectionPlanes;
};

/// An airway measurement of a scene: a smooth centre path through control points placed in the
/// volume, sampled every 0.3 mm with a section plane perpendicular to the path at each sample,
/// and the cross-section area of the airway at each sample. The volume's mask surface of the
/// airway takes its colours from the areas through a colour gradient.
class AirwaysMeasurement : public Measurement {
public:
    using State = AirwaysMeasurementState;

    /// An empty airway measurement of the owning scene (may be null).
    explicit AirwaysMeasurement(Geometry::Geometry* owner);

    /// The name.
    std::wstring GetDisplayText() const override { return m_State.name; }
    /// Empty: the airway has no value of its own.
    std::wstring GetText() const override { return std::wstring(); }
    std::wstring GetName() const override { return m_State.name; }
    std::wstring GetUnit() const override { return std::wstring(); }
    float GetValue() const override { return 0.0f; }
    bool HasValue() const override { return false; }
    bool IsVisible() const override { return m_State.visible; }
    /// Sets the flag without recording; UpdateDrawing.
    void SetVisible(bool visible, History::HistorySet* set) override;
    void SetName(const std::wstring& name) override { SetName(name, nullptr); }
    bool IsCleared() const override { return false; }
    void Clear() override {}
    /// Whether the analysis ran since the control points last changed.
    bool IsComplete() const override { return m_Analysed; }
    /// The analysis segments (outlines blue and green, widths red to green).
    void Draw(bool current) const override;
    /// Control point index through its mesh's world matrix.
    bool GetWorldPoint(int index, Math::Point& point) const override;
    /// The stored control point index.
    bool GetPoint(int index, Math::Point& point) const override;
    /// Always 0.
    int PickPoint(float x, float y, const Math::Matrix& view, bool record) override { return 0; }
    /// As SetPoint (no history).
    void SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record) override
    {
        SetPoint(index, point);
    }
    /// Control point index = point with voxel (0, 0, 0); the path is kept until recalculated.
    void SetPoint(int index, const Math::GeometryObjectPoint& point) override;
    /// False: control points are added with their voxels (AddControlPoint).
    bool AppendPoint(const Math::GeometryObjectPoint& point) override { return false; }
    int GetPointCount() const override { return static_cast<int>(m_State.controlPoints.size()); }
    /// Empties the control points and every result; no history, no notification.
    void ClearPoints() override;
    void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set) override;

    /// Writes the gradient colour of the interpolated area at a point of the airway surface into
    /// color; leaves it unchanged while the measurement holds no analysed sections. Virtual so that
    /// a test can stand in a measurement with sections.
    virtual void ColorPoint(const Math::Point& position, Math::Color& color) const { GetColorAtPoint(position, color); }

    /// The colour.
    Math::Color GetColor() const { return m_State.color; }
    /// Records into set (the history when null) and stores the colour when it packs differently.
    void SetColor(const Math::Color& color, History::HistorySet* set);
    /// Records into set (the history when null) and renames when the name changes.
    void SetName(const std::wstring& name, History::HistorySet* set);
    /// Appends a control point (without the history) and recalculates the path in the study's
    /// volume; from the second added point on the analysis runs at once. Without a study only
    /// the point is added.
    void AddControlPoint(const AirwayPathPoint& point, Studies::Study* study);
    /// Puts control point index at point (its object id and face kept with it) with its voxel
    /// (column, row, layer), recording the measurement's state first when record is set and a
    /// study is given (the first step of a drag); the measurement is shown, the path rebuilt in
    /// the study's volume and the analysis out of date. False for an index out of range.
    bool SetControlPoint(int index, const Math::GeometryObjectPoint& point, int column, int row, int layer,
                         bool record, Studies::Study* study);
    /// Rebuilds the path samples and their section planes through the control points.
    void CalculatePath(const Layers::LayerContainer* volume);
    /// The voxel of a point of the volume's world space.
    static void VoxelOf(const Layers::LayerContainer& volume, const Math::Point& point, int voxel[3]);
    /// The path samples, 0.3 mm apart.
    const std::vector<AirwayPathPoint>& GetSamples() const { return m_State.samples; }
    /// One plane per sample, through it and perpendicular to the path.
    const std::vector<Math::Plane>& GetSectionPlanes() const { return m_State.sectionPlanes; }
    /// The point of sample index; false out of range.
    bool GetSamplePoint(int index, Math::Point& point) const;
    /// The cross-section areas per sample (mm^2), as the analysis leaves them.
    std::vector<float>& GetAreas() { return m_Areas; }
    /// The analysis box (inclusive voxel limits).
    void SetBox(const AirwayPathPoint& boxMin, const AirwayPathPoint& boxMax);
    /// The analysis box's lower corner (inclusive voxel limits).
    const AirwayPathPoint& GetBoxMin() const { return m_BoxMin; }
    /// The analysis box's upper corner (inclusive voxel limits).
    const AirwayPathPoint& GetBoxMax() const { return m_BoxMax; }
    /// The section outlines by sample index, as the analysis leaves them.
    std::map<int, AirwaySectionOutline>& GetSectionOutlines() { return m_SectionOutlines; }
    /// Index of the sample with the smallest area.
    int GetMinimumIndex() const { return m_MinimumIndex; }
    void SetMinimumIndex(int index) { m_MinimumIndex = index; }
    /// The sample at the minimum index (the first sample when out of range; a zero record
    /// without samples).
    AirwayPathPoint GetMinimumSectionPoint() const;
    /// Runs the analysis job of the study's volume (through the active scene's progress);
    /// with fewer than two control points only empties the mask. 0 without an owner or study.
    int RunAnalysisRange(int first, int last, Studies::Study* study);
    /// RunAnalysisRange over all control points.
    int RunAnalysis(Studies::Study* study);
    /// The colour gradient over the area, stops in ascending area order.
    void SetGradientStops(const std::vector<std::pair<float, Math::Color>>& stops) { m_GradientStops = stops; }
    /// The area and section plane interpolated at a path point inside the box; false otherwise.
    bool GetSectionAtPoint(const AirwayPathPoint& pathPoint, Math::Plane& plane, float& area) const;
    /// The gradient colour of the area interpolated at a point.
    void GetColorAtPoint(const Math::Point& point, Math::Color& color) const;
    /// The mask set of the airway lumen in the study's volume (the volume owns it); null until
    /// CreateMask.
    Layers::LayerMaskContainer* GetMask() const { return m_Mask; }
    /// True when a mask exists; else a new empty mask set of the study's volume (recorded into
    /// set) becomes the mask. False without a study or when the volume makes no mask set.
    bool CreateMask(Studies::Study* study, History::HistorySet* set);
    /// The mask set's colour; white without a mask.
    Math::Color GetMaskColor() const;
    /// The mask set's name; empty without a mask.
    std::wstring GetMaskName() const;
    /// Recolours the mask set (which records its own step into set); nothing without a mask.
    void SetMaskColor(const Math::Color& color, History::HistorySet* set);
    /// Renames the mask set (which records its own step into set); nothing without a mask.
    void SetMaskName(const std::wstring& name, History::HistorySet* set);
    /// Twice the squared voxel diagonal, 2 (sx^2 + sy^2 + sz^2), of the study's volume; 0
    /// without a study.
    static float GetVoxelDiagonalSquared(const Studies::Study* study);
    /// The airway's extent through start along direction, walked in steps of 0.1 mm through the
    /// mask: the last lumen point towards -direction (first) and towards +direction (second).
    /// A walk ends where it leaves the volume or after five steps outside the lumen; both ends
    /// stay at start without a volume or a mask.
    void GetWidthEnds(Studies::Study* study, const Math::Point& start, const Math::Vector& direction,
                      Math::Point& first, Math::Point& second) const;
    /// Whether the study was just loaded and the analysis must run.
    bool IsAnalysisNeeded() const { return m_AnalysisNeeded; }
    void SetAnalysisNeeded(bool needed) { m_AnalysisNeeded = needed; }
    /// The live record (its history command exchanges it).
    State& GetState() { return m_State; }
    const State& GetState() const { return m_State; }
    /// The scene list of airway measurements.
    static std::vector<AirwaysMeasurement*>& SceneList(Geometry::Geometry& scene);

private:
    // Whether the sample, plane and area arrays are filled and parallel.
    bool HasSections() const;
    // The bracketing samples of a point and the area interpolated between them.
    float InterpolatedArea(const Math::Point& point, std::size_t& first, std::size_t& second) const;
    // Records the state into set (the history when null); undo of it re-analyses in study.
    void RecordState(History::HistorySet* set, Studies::Study* study = nullptr);
    void Notify(bool geometry) const;

    State m_State;
    float m_Step = 0.3f;
    std::vector<float> m_Areas;
    std::map<int, AirwaySectionOutline> m_SectionOutlines;
    AirwayPathPoint m_BoxMin;
    AirwayPathPoint m_BoxMax;
    int m_MinimumIndex = 0;
    std::vector<std::pair<Math::Point, Math::Point>> m_OutlineSegmentsA;
    std::vector<std::pair<Math::Point, Math::Point>> m_OutlineSegmentsB;
    std::vector<std::pair<Math::Point, Math::Point>> m_WidthSegments;
    std::vector<std::pair<float, Math::Color>> m_GradientStops;
    bool m_AnalysisNeeded = false;
    bool m_Analysed = false;
    Layers::LayerMaskContainer* m_Mask = nullptr;
};

} // namespace Tovo::Measurements
