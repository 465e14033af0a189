/*
 * Builds a smooth centre path through control points in a scan volume, cuts it with evenly spaced
 * section planes and looks up area and colour between those planes. CalculatePath turns the
 * control points into samples and planes, the analysis job then leaves one area per sample, and
 * the lookups interpolate between neighbouring samples. The path therefore has to be rebuilt
 * before the analysis, and the lookups give nothing until the counts of samples, planes and areas
 * agree. Undo steps are recorded before the state changes. The lumen mask belongs to the volume
 * and is held here by a plain pointer.
 */
#include "tovo/measurements/AirwaysMeasurement.h"

#include "tovo/geometry/AirwayAnalysisJob.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandAirwaysMeasurement.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VectorD.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Measurements {

namespace {

// Handle of a control point of the centre path (see CalculatePath).
Math::VectorD Handle(const Math::VectorD& before, const Math::VectorD& at, const Math::VectorD& after, double a,
                     double b)
{
    // Both unit vectors point back along the path, so their sum halves the angle between the
    // incoming and outgoing directions; the negative factor at the end turns the result forward.
    Math::VectorD first = before - at;
    first.Normalize();
    Math::VectorD second = at - after;
    second.Normalize();
    Math::VectorD direction = first + second;
    direction.Normalize();
    // The length equals 0.7 * a * b / (a + b), which stays the same when a and b are swapped. The
    // two curve pieces that meet in a control point thus get equal and opposite handles and join
    // without a kink. Lengths 10 and 30 give 0.7 * 10 * 0.75 = 5.25. With a above zero, b = 0
    // gives no handle, as at the last control point.
    return direction.Scale(-0.7 * a * (1.0 - a / (a + b)));
}

} // namespace

AirwaysMeasurement::AirwaysMeasurement(Geometry::Geometry* owner) : Measurement(owner) {}

std::vector<AirwaysMeasurement*>& AirwaysMeasurement::SceneList(Geometry::Geometry& scene)
{
    return scene.GetAirwaysMeasurements();
}

void AirwaysMeasurement::RecordState(History::HistorySet* set, Studies::Study* study)
{
    using Command = History::Measurements::HistoryCommandAirwaysMeasurement;
    // With nothrow, a failed allocation hands a null pointer to RecordCommand instead of throwing.
    RecordCommand(new (std::nothrow) Command(set, GetOwner(), this, study), set);
}

void AirwaysMeasurement::Notify(bool geometry) const
{
    NotifyOwner(true, geometry);
}

void AirwaysMeasurement::SetVisible(bool visible, History::HistorySet* /*set*/)
{
    m_State.visible = visible;
    Notify(false);
}

void AirwaysMeasurement::SetName(const std::wstring& name, History::HistorySet* set)
{
    if (m_State.name == name)
        return;
    // Recorded before the assignment so that the undo step can hold the old name. The return above
    // keeps an unchanged name from adding a step.
    RecordState(set);
    m_State.name = name;
    if (Geometry::Geometry* owner = GetOwner()) {
        owner->StateModified();
        owner->UpdateState();
    }
}

void AirwaysMeasurement::SetColor(const Math::Color& color, History::HistorySet* set)
{
    if (m_State.color.ToRGBA() == color.ToRGBA())
        return;
    RecordState(set);
    m_State.color = color;
    Notify(false);
}

bool AirwaysMeasurement::GetWorldPoint(int index, Math::Point& point) const
{
    // The index is tested as a signed int before the cast, because a negative one would become a
    // huge size_t. On false, point is left as it was.
    if (index < 0 || index >= GetPointCount() || !GetOwner())
        return false;
    const Math::GeometryObjectPoint& p = m_State.controlPoints[static_cast<std::size_t>(index)].point;
    Math::Matrix matrix;
    GetObjectMatrix(matrix, p.objectId);
    point = p.point.Transform(matrix);
    return true;
}

bool AirwaysMeasurement::GetPoint(int index, Math::Point& point) const
{
    if (index < 0 || index >= GetPointCount() || !GetOwner())
        return false;
    point = m_State.controlPoints[static_cast<std::size_t>(index)].point.point;
    return true;
}

void AirwaysMeasurement::SetPoint(int index, const Math::GeometryObjectPoint& point)
{
    if (index < 0 || index >= GetPointCount())
        return;
    AirwayPathPoint& target = m_State.controlPoints[static_cast<std::size_t>(index)];
    target.point = point;
    // The caller gives no voxel, and the old one would still belong to the previous position.
    target.voxel[0] = target.voxel[1] = target.voxel[2] = 0;
    m_Analysed = false;
    m_State.visible = true;
    Notify(true);
}

void AirwaysMeasurement::ClearPoints()
{
    // The mask keeps its voxels here; RunAnalysisRange empties it when it finds fewer than two
    // control points.
    m_State.controlPoints.clear();
    m_State.addedPointCount = 0;
    m_Areas.clear();
    m_SectionOutlines.clear();
    m_State.sectionPlanes.clear();
    m_State.samples.clear();
}

void AirwaysMeasurement::ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* /*set*/)
{
    for (AirwayPathPoint& control : m_State.controlPoints) {
        Math::GeometryObjectPoint& p = control.point;
        if (Geometry::GeometryObjectTypes::IsMaxillaId(p.objectId))
            p.objectId = newMaxillaId;
        else if (Geometry::GeometryObjectTypes::IsMandibleId(p.objectId))
            p.objectId = newMandibleId;
        // Reset for every control point, also one whose object id stays, so no index into a
        // replaced mesh is left behind.
        p.index = 0;
    }
}

void AirwaysMeasurement::AddControlPoint(const AirwayPathPoint& point, Studies::Study* study)
{
    m_Analysed = false;
    m_State.controlPoints.push_back(point);
    ++m_State.addedPointCount;
    m_State.visible = true;
    // The path comes before the analysis, since the areas are matched to the samples one by one.
    CalculatePath(study ? &study->GetLayerContainer() : nullptr);
    if (GetOwner())
        GetOwner()->UpdateViews();
    const int count = GetPointCount();
    // addedPointCount counts the points added through this method and is part of the state that
    // undo restores. One point has no path to analyse.
    if (m_State.addedPointCount > 1 && study)
        RunAnalysisRange(count - 2, count - 1, study);
    Notify(true);
}

bool AirwaysMeasurement::SetControlPoint(int index, const Math::GeometryObjectPoint& point, int column, int row,
                                         int layer, bool record, Studies::Study* study)
{
    if (index < 0 || index >= GetPointCount())
        return false;
    // This must precede the write to target, or the undo step would hold the moved point.
    if (record && study)
        RecordState(nullptr, study);
    AirwayPathPoint& target = m_State.controlPoints[static_cast<std::size_t>(index)];
    target.point = point;
    m_State.visible = true;
    target.voxel[0] = column;
    target.voxel[1] = row;
    target.voxel[2] = layer;
    m_Analysed = false;
    // Just the path is renewed here. The areas stay those of the last analysis until the caller
    // runs it again, so a drag does not start a job at each move.
    CalculatePath(study ? &study->GetLayerContainer() : nullptr);
    Notify(true);
    return true;
}

// World space has its origin at the centre of the volume, with columns and layers running against
// x and z, and rows along y. With 100 columns of 0.5, hx is 25: x = 25 gives column 0, x = 0
// column 50 and x = -24.9 column 99. The result is not clamped, so callers that index with it must
// check the range, as GetWidthEnds does.
void AirwaysMeasurement::VoxelOf(const Layers::LayerContainer& volume, const Math::Point& point, int voxel[3])
{
    float sx, sy, sz;
    volume.GetVoxelSizes(0, sx, sy, sz);
    const Layers::Layer* layer = volume.GetLayer(0);
    const double hx = layer ? layer->GetWidth() * 0.5 * sx : 0.0;
    const double hy = layer ? layer->GetHeight() * 0.5 * sy : 0.0;
    const double hz = volume.GetLayerCount() * 0.5 * sz;
    voxel[0] = static_cast<int>((hx - point.x) / sx);
    voxel[1] = static_cast<int>((point.y + hy) / sy);
    voxel[2] = static_cast<int>((hz - point.z) / sz);
}

bool AirwaysMeasurement::CreateMask(Studies::Study* study, History::HistorySet* set)
{
    if (m_Mask)
        return true;
    if (!study)
        return false;
    Layers::LayerContainer& volume = study->GetLayerContainer();
    if (!volume.CreateNewemptyMask(set) || volume.GetMaskSets().empty())
        return false;
    // The new mask set is taken from the end of the volume's list, so nothing may be appended
    // between its creation and this line.
    m_Mask = volume.GetMaskSets().back();
    // Kind 1 marks the mask set as an airway's own.
    m_Mask->SetKind(1);
    return true;
}

Math::Color AirwaysMeasurement::GetMaskColor() const
{
    return m_Mask ? m_Mask->GetColor() : Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

std::wstring AirwaysMeasurement::GetMaskName() const
{
    return m_Mask ? m_Mask->GetName() : std::wstring();
}

void AirwaysMeasurement::SetMaskColor(const Math::Color& color, History::HistorySet* set)
{
    if (m_Mask)
        m_Mask->SetColor(color, set);
}

void AirwaysMeasurement::SetMaskName(const std::wstring& name, History::HistorySet* set)
{
    if (m_Mask)
        m_Mask->SetName(name, set);
}

float AirwaysMeasurement::GetVoxelDiagonalSquared(const Studies::Study* study)
{
    if (!study)
        return 0.0f;
    float sx, sy, sz;
    study->GetLayerContainer().GetVoxelSizes(0, sx, sy, sz);
    return 2.0f * (sx * sx + sy * sy + sz * sz);
}

void AirwaysMeasurement::GetWidthEnds(Studies::Study* study, const Math::Point& start, const Math::Vector& direction,
                                      Math::Point& first, Math::Point& second) const
{
    // Set before the early returns, so the caller gets a width of zero instead of undefined ends.
    first = start;
    second = start;
    if (!study || study->GetLayerContainer().GetLayerCount() == 0)
        return;
    const Layers::LayerContainer& volume = study->GetLayerContainer();
    const Layers::Layer* layer0 = volume.GetLayer(0);
    const int width = static_cast<int>(layer0->GetWidth());
    const int height = static_cast<int>(layer0->GetHeight());
    const int layers = static_cast<int>(volume.GetLayerCount());
    Math::Vector u = direction;
    u.Normalize();
    // A zero (or not finite) direction gives no step: the walk would never leave the volume.
    const float length = u.Length();
    if (!(length > 0.5f && length < 2.0f))
        return;
    u *= 0.1f;
    for (int side = 0; side < 2; ++side) {
        Math::Vector step = u;
        if (side == 0)
            step *= -1.0f;
        Math::Point& end = side == 0 ? first : second;
        Math::Point at = start;
        // Misses add up over the whole walk and are not reset by a hit. Up to four steps outside
        // the lumen are bridged, which carries the walk over small holes in the mask.
        int misses = 0;
        while (misses < 5) {
            at += step;
            int voxel[3];
            VoxelOf(volume, at, voxel);
            if (voxel[0] < 0 || voxel[0] >= width || voxel[1] < 0 || voxel[1] >= height || voxel[2] < 0 ||
                voxel[2] >= layers)
                break;
            const Layers::Layer* layer = volume.GetLayer(static_cast<std::size_t>(voxel[2]));
            // A slice without mask data does not count as a miss, so empty slices do not end the
            // walk; the volume's edge does.
            if (!m_Mask || !m_Mask->HasLayerMask(layer))
                continue;
            const Layers::LayerMask* mask = m_Mask->GetLayerMask(layer);
            if (!mask || mask->IsEmpty())
                continue;
            // The end moves on hits alone, so the trailing misses do not widen the result: hits up
            // to 1.2 and misses from 1.3 to 1.7 leave the end at 1.2.
            if (mask->GetBit(static_cast<std::uint32_t>(voxel[0]), static_cast<std::uint32_t>(voxel[1])))
                end = at;
            else
                ++misses;
        }
    }
}

void AirwaysMeasurement::CalculatePath(const Layers::LayerContainer* volume)
{
    // Without a volume the earlier samples and planes stay; an empty volume or an empty point list
    // clears them.
    if (!volume)
        return;
    m_State.samples.clear();
    m_State.sectionPlanes.clear();
    const std::size_t n = m_State.controlPoints.size();
    if (volume->GetLayerCount() == 0 || n == 0)
        return;
    // Indexes past the end give the last control point, so the final pass has c equal to b and
    // adds a piece of no length.
    const auto at = [this, n](std::size_t k) {
        return Math::VectorD(m_State.controlPoints[std::min(k, n - 1)].point.point);
    };
    // Distance walked since the last sample. It lives outside the loop over the control points so
    // that the spacing runs on from one piece to the next.
    double carry = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Math::VectorD c = at(k);
        const Math::VectorD a = k == 0 ? c : at(k - 1);
        const Math::VectorD b = at(k + 1);
        const Math::VectorD d = k + 2 >= n ? b : at(k + 2);
        Math::VectorD h1, h2;
        // The first and last control points get no handle, as they lack a neighbour on one side.
        if (k > 0)
            h1 = Handle(a, c, b, (a - c).Length(), (c - b).Length());
        if (k + 2 < n)
            h2 = Handle(c, b, d, (d - b).Length(), (b - c).Length()).Scale(-1.0);
        // One curve point per 5 units of distance, at least 10: a distance of 100 gives 20, one of
        // 30 gives 10. The minimum also keeps the divisor m - 1 above zero.
        const int m = std::max(10, static_cast<int>((c - b).Length() / 5.0));
        Math::VectorD previous;
        for (int j = 0; j < m; ++j) {
            const double s = static_cast<double>(j) / (m - 1);
            const double r = 1.0 - s;
            // Cubic Bezier curve from c to b with c + h1 and b + h2 as its inner points; s = 0
            // gives c and s = 1 gives b.
            const Math::VectorD q = c.Scale(r * r * r) + (c + h1).Scale(3.0 * s * r * r) +
                                    (b + h2).Scale(3.0 * s * s * r) + b.Scale(s * s * s);
            if (j > 0) {
                Math::VectorD u = q - previous;
                u.Normalize();
                // Lays the last sample back along the new chord by the carried distance. With
                // carry 0.2, a step of 0.3 and a chord of 0.9, samples fall 0.1, 0.4 and 0.7 along
                // the chord, and 0.2 is carried on. At the start carry is 0, so the first sample
                // lies one step beyond the first control point.
                Math::VectorD x = previous - u.Scale(carry);
                const double reach = (previous - q).SquaredLength();
                while ((previous - (x + u.Scale(m_Step))).SquaredLength() < reach) {
                    x = x + u.Scale(m_Step);
                    AirwayPathPoint sample;
                    const Math::Point xp = Math::Point::FromVectorD(x);
                    VoxelOf(*volume, xp, sample.voxel);
                    sample.point = Math::GeometryObjectPoint(xp, 0, 0);
                    // Each sample is pushed together with its plane, because the lookups use one
                    // index for both.
                    m_State.samples.push_back(sample);
                    Math::Plane plane;
                    plane.SetFromPointAndNormal(xp, Math::Vector(Math::Point::FromVectorD(u)));
                    m_State.sectionPlanes.push_back(plane);
                }
                carry = (q - x).Length();
            }
            previous = q;
        }
    }
}

bool AirwaysMeasurement::GetSamplePoint(int index, Math::Point& point) const
{
    if (index < 0 || index >= static_cast<int>(m_State.samples.size()))
        return false;
    point = m_State.samples[static_cast<std::size_t>(index)].point.point;
    return true;
}

void AirwaysMeasurement::SetBox(const AirwayPathPoint& boxMin, const AirwayPathPoint& boxMax)
{
    m_BoxMin = boxMin;
    m_BoxMax = boxMax;
}

bool AirwaysMeasurement::HasSections() const
{
    // CalculatePath renews samples and planes but not the areas. While the counts differ, the
    // lookups refuse to work, which keeps the area index in range.
    return !m_State.samples.empty() && m_State.samples.size() == m_State.sectionPlanes.size() && m_State.samples.size() == m_Areas.size();
}

float AirwaysMeasurement::InterpolatedArea(const Math::Point& point, std::size_t& first, std::size_t& second) const
{
    const auto side = [&point](const Math::Plane& plane) { return plane.Evaluate(point) > 0.0; };
    // Needs at least one sample, which HasSections ensures for both callers. If no neighbouring
    // planes have the point between them, both indexes stay at the last sample and its area is
    // returned.
    first = second = m_State.samples.size() - 1;
    for (std::size_t i = 1; i < m_State.sectionPlanes.size(); ++i) {
        // A change of side between neighbouring planes means the point lies between them. The
        // first such pair along the path wins, even if a bent path has others.
        if (side(m_State.sectionPlanes[i]) != side(m_State.sectionPlanes[i - 1])) {
            first = i - 1;
            second = i;
            break;
        }
    }
    double t = m_State.sectionPlanes[first].Distance(point);
    double v = m_State.sectionPlanes[second].Distance(point);
    // Keeps a NaN distance out of the weight: a NaN t takes the value of v, which gives the mean
    // of both areas, and a NaN v becomes 0, which gives the second area.
    if (std::isnan(t))
        t = v;
    else if (std::isnan(v))
        v = 0.0;
    const double sum = t + v;
    // A point on both bracket planes at once (one sample) takes that sample's area.
    const double weight = sum > 0.0 ? t / sum : 0.0;
    // Distances 0.1 and 0.2 with areas 90 and 120 give weight 1/3 and area 100.
    return static_cast<float>(weight * (m_Areas[second] - m_Areas[first]) + m_Areas[first]);
}

bool AirwaysMeasurement::GetSectionAtPoint(const AirwayPathPoint& pathPoint, Math::Plane& plane, float& area) const
{
    if (!HasSections())
        return false;
    // The test uses the voxel stored in pathPoint, not its coordinates, so the caller must have
    // filled both.
    for (int axis = 0; axis < 3; ++axis)
        if (pathPoint.voxel[axis] < m_BoxMin.voxel[axis] || pathPoint.voxel[axis] > m_BoxMax.voxel[axis])
            return false;
    std::size_t first, second;
    area = InterpolatedArea(pathPoint.point.point, first, second);
    // The sum of both normals tilts the plane midway between its neighbours; the plane itself goes
    // through the given point.
    Math::Vector normal = Math::Vector(m_State.sectionPlanes[first].normal) + Math::Vector(m_State.sectionPlanes[second].normal);
    normal.Normalize();
    plane.SetFromPointAndNormal(pathPoint.point.point, normal);
    return true;
}

void AirwaysMeasurement::GetColorAtPoint(const Math::Point& point, Math::Color& color) const
{
    if (!HasSections())
        return;
    std::size_t first, second;
    const float w = InterpolatedArea(point, first, second);
    if (m_GradientStops.empty()) {
        color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    // Areas outside the gradient take the colour of the nearest end stop.
    if (m_GradientStops.size() == 1 || w <= m_GradientStops.front().first) {
        color = m_GradientStops.front().second;
        return;
    }
    if (w >= m_GradientStops.back().first) {
        color = m_GradientStops.back().second;
        return;
    }
    for (std::size_t k = 0; k + 1 < m_GradientStops.size(); ++k) {
        const auto& [lowArea, low] = m_GradientStops[k];
        const auto& [highArea, high] = m_GradientStops[k + 1];
        if (w >= lowArea && w <= highArea) {
            // Stops at 50 and 150 with area 75 give f = 0.25. Two stops with the same area cause
            // no division by zero: in ascending order, an area equal to theirs is already caught
            // by the end test above or by the preceding pair.
            const float f = (w - lowArea) / (highArea - lowArea);
            color = Math::Color(low.r + (high.r - low.r) * f, low.g + (high.g - low.g) * f,
                                low.b + (high.b - low.b) * f, 1.0f);
            return;
        }
    }
}

void AirwaysMeasurement::Draw(bool /*current*/) const
{
    if (!m_State.visible)
        return;
    Math::Matrix m;
    GetObjectMatrix(m, 0);
    const auto vertex = [&m](const Math::Point& p) {
        const Math::Point t = p.Transform(m);
        glVertex3f(t.x, t.y, t.z);
    };
    glLineWidth(1.0f);
    // Without the depth test the segments show through the meshes in front of them. It is switched
    // on again at the end, whatever its state was before.
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_LINES);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    for (const auto& [a, b] : m_OutlineSegmentsA)
        vertex(a), vertex(b);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    for (const auto& [a, b] : m_OutlineSegmentsB)
        vertex(a), vertex(b);
    glEnd();
    glPointSize(4.0f);
    for (const auto& [a, b] : m_WidthSegments) {
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_POINTS);
        vertex(a), vertex(b);
        glEnd();
        const Math::Vector piece = (b - a) * 0.1f;
        glBegin(GL_LINES);
        for (int k = 0; k < 10; ++k) {
            // Ten pieces blend from pure red at a to (0.1, 0.9, 0) at b.
            glColor4f(1.0f - 0.1f * k, 0.1f * k, 0.0f, 1.0f);
            vertex(a + piece * static_cast<float>(k));
            vertex(a + piece * static_cast<float>(k + 1));
        }
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace Tovo::Measurements

namespace Tovo::Measurements {

AirwayPathPoint AirwaysMeasurement::GetMinimumSectionPoint() const
{
    if (m_State.samples.empty())
        return AirwayPathPoint();
    // The index can outlast its samples when the path is rebuilt shorter, hence the range check.
    if (m_MinimumIndex < 0 || static_cast<std::size_t>(m_MinimumIndex) >= m_State.samples.size())
        return m_State.samples.front();
    return m_State.samples[static_cast<std::size_t>(m_MinimumIndex)];
}

// The range arguments are not used, so the call from AddControlPoint and RunAnalysis start the
// same job.
int AirwaysMeasurement::RunAnalysisRange(int /*first*/, int /*last*/, Studies::Study* study)
{
    if (!GetOwner() || !study)
        return 0;
    if (m_State.controlPoints.size() < 2) {
        // No path: no lumen and no sections, also when undo took the second point away.
        if (m_Mask)
            m_Mask->Clear();
        m_Areas.clear();
        m_SectionOutlines.clear();
        m_MinimumIndex = 0;
        m_Analysed = false;
        return 0;
    }
    int result = 0;
    // Progress is shown through the study's active scene, which need not be the owner. Without an
    // active scene no job runs and the result is 0.
    if (Geometry::Geometry* active = study->GetActiveGeometry()) {
        Geometry::AirwayAnalysisJob job(study, this);
        job.Run(active->GetProgress(), QCoreApplication::translate("AirwaysMeasurement", "Analyzing").toStdWString());
        result = job.GetResult() ? 1 : 0;
    }
    m_Analysed = true;
    return result;
}

int AirwaysMeasurement::RunAnalysis(Studies::Study* study)
{
    return RunAnalysisRange(0, static_cast<int>(m_State.controlPoints.size()) - 1, study);
}

} // namespace Tovo::Measurements
