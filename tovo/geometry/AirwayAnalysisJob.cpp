/*
 * Marks the air between the first and last section plane of an airway path by flood fill, measures
 * the marked area on the section planes and records the smallest. The job first sets voxel sizes,
 * half extents and grid dimensions, because both growth and measuring turn voxel indices into
 * scene points with them. Growth leaves a mask and an index box in the measurement object, and the
 * section step reads both, so it runs only after growth has succeeded. Areas, outlines and the
 * index of the minimum end up in the same object.
 */
#include "tovo/geometry/AirwayAnalysisJob.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

namespace {

using Math::Point;

// Lattice offsets of a voxel's eight corners.
constexpr int CornerOffsets[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The voxel faces (by neighbour offset) and their corner edges.
struct VoxelFace {
    // Serves both to find the neighbour voxel and to give the outward direction of the face.
    int offset[3];
    // Pairs of indices into CornerOffsets, running once around the face.
    int edges[4][2];
};
constexpr VoxelFace VoxelFaces[6] = {
    {{-1, 0, 0}, {{7, 4}, {4, 0}, {0, 3}, {3, 7}}}, {{1, 0, 0}, {{1, 2}, {2, 6}, {6, 5}, {5, 1}}},
    {{0, -1, 0}, {{0, 1}, {1, 5}, {5, 4}, {4, 0}}}, {{0, 1, 0}, {{6, 7}, {7, 3}, {3, 2}, {2, 6}}},
    {{0, 0, -1}, {{3, 2}, {2, 1}, {1, 0}, {0, 3}}}, {{0, 0, 1}, {{4, 5}, {5, 6}, {6, 7}, {7, 4}}}};

// The face neighbour offsets in the order dz outermost (the growth's order).
constexpr int GrowthOffsets[6][3] = {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};

struct Voxel {
    int x, y, z;
};

// The sign tells the side of the plane; the value is a distance only if (a, b, c) has unit length.
double Evaluate(const Math::Plane& plane, const Point& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Whether the plane separates some corner from corner 0.
bool Cuts(const Math::Plane& plane, const Point corners[8])
{
    // A corner exactly on the plane counts with the negative side. When a plane coincides with the
    // face between two voxels, only the voxel on the positive side is cut, so the section is not
    // counted twice.
    const bool first = Evaluate(plane, corners[0]) > 0.0;
    for (int k = 1; k < 8; ++k) {
        if ((Evaluate(plane, corners[k]) > 0.0) != first)
            return true;
    }
    return false;
}

// A lattice point as one key (for the edge cache of a sample).
std::uint64_t LatticeKey(int x, int y, int z)
{
    // Twenty bits per coordinate keep the keys distinct for values from 0 to 1048575. Point (1, 2,
    // 3) becomes 2^40 + 2 * 2^20 + 3.
    return (static_cast<std::uint64_t>(x & 0xFFFFF) << 40) | (static_cast<std::uint64_t>(y & 0xFFFFF) << 20) |
           static_cast<std::uint64_t>(z & 0xFFFFF);
}

} // namespace

// Null pointers are accepted here and give a false result when the job runs.
AirwayAnalysisJob::AirwayAnalysisJob(Studies::Study* study, Measurements::AirwaysMeasurement* measurement)
    : GeometryJob(nullptr)
    , m_Study(study)
    , m_Measurement(measurement)
{
}

bool AirwayAnalysisJob::CreateVisitedBits(std::uint32_t width, std::uint32_t height, std::uint32_t layers)
{
    m_Visited.reset();
    m_Width = m_Height = m_Layers = 0;
    // One bit per voxel, rounded up to whole bytes; the 64-bit product keeps large volumes from
    // overflowing.
    const std::uint64_t bytes = (static_cast<std::uint64_t>(width) * height * layers + 7) / 8;
    // An empty volume still gets one byte, so a null pointer means only that the allocation
    // failed.
    m_Visited.reset(new (std::nothrow) std::uint8_t[bytes ? bytes : 1]);
    if (!m_Visited)
        return false;
    std::memset(m_Visited.get(), 0, bytes ? bytes : 1);
    // The dimensions are set only after success. The growth and the section step also use them as
    // index bounds.
    m_Width = width;
    m_Height = height;
    m_Layers = layers;
    return true;
}

void AirwayAnalysisJob::ClearVisitedBits()
{
    if (m_Visited)
        std::memset(m_Visited.get(), 0, (static_cast<std::uint64_t>(m_Width) * m_Height * m_Layers + 7) / 8);
}

void AirwayAnalysisJob::SetVisited(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    // Rows run along x, then y, then z. With width 10 and height 5, voxel (3, 2, 1) has index (1 *
    // 5 + 2) * 10 + 3 = 73, which is bit 1 of byte 9. The coordinates are not checked, so callers
    // test the bounds first.
    const std::uint64_t i = (static_cast<std::uint64_t>(z) * m_Height + y) * m_Width + x;
    m_Visited[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}

bool AirwayAnalysisJob::IsVisited(std::uint32_t x, std::uint32_t y, std::uint32_t z) const
{
    // Must use the same index formula as SetVisited.
    const std::uint64_t i = (static_cast<std::uint64_t>(z) * m_Height + y) * m_Width + x;
    return (m_Visited[i / 8] & (1u << (i % 8))) != 0;
}

Point AirwayAnalysisJob::LatticePoint(int x, int y, int z) const
{
    return Point(m_Half[0] - static_cast<float>(x) * m_VoxelSize[0], static_cast<float>(y) * m_VoxelSize[1] - m_Half[1],
                 m_Half[2] - static_cast<float>(z) * m_VoxelSize[2]);
}

void AirwayAnalysisJob::ReportProgress()
{
    if (m_pProgress)
        m_pProgress->SetValue(m_ProgressCounter);
}

void AirwayAnalysisJob::DoThreadJob()
{
    if (!m_Study || !m_Measurement) {
        SetResult(false);
        return;
    }
    const std::vector<Measurements::AirwayPathPoint>& samples = m_Measurement->GetSamples();
    // One step per layer between the end samples plus one per sample: layers 40 to 100 with 30
    // samples make 90. The absolute value allows paths that run either way through the layers.
    m_ProgressTotal = samples.empty()
                          ? 0
                          : std::abs(samples.back().voxel[2] - samples.front().voxel[2]) +
                                static_cast<std::int32_t>(samples.size());
    m_ProgressCounter = 0;
    Utils::ProgressScope scope(m_pProgress, m_ProgressTotal);
    if (m_pProgress) {
        m_pProgress->SetRange(0, m_ProgressTotal);
        m_pProgress->SetValue(m_ProgressCounter);
    }
    // Starts as success; the steps below only ever turn it to false.
    SetResult(true);
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    const Layers::Layer* first = volume.GetLayerCount() > 0 ? volume.GetLayer(0) : nullptr;
    volume.GetVoxelSizes(0, m_VoxelSize[0], m_VoxelSize[1], m_VoxelSize[2]);
    const std::uint32_t width = first ? first->GetWidth() : 0;
    const std::uint32_t height = first ? first->GetHeight() : 0;
    // LatticePoint needs the half extents, so they are set before the growth.
    m_Half[0] = static_cast<float>(width) * 0.5f * m_VoxelSize[0];
    m_Half[1] = static_cast<float>(height) * 0.5f * m_VoxelSize[1];
    m_Half[2] = static_cast<float>(volume.GetLayerCount()) * 0.5f * m_VoxelSize[2];
    if (!CreateVisitedBits(width, height, volume.GetLayerCount()))
        SetResult(false);
    else
        GrowAirwayMask();
    if (GetResult())
        CalculateSectionAreas();
    // Only the growth uses the bits. The dimensions stay as they are.
    m_Visited.reset();
    FindMinimumSection();
    // Fills the bar even when the growth covered fewer layers than estimated or a step ended
    // early.
    if (m_pProgress)
        m_pProgress->SetValue(m_ProgressTotal);
}

void AirwayAnalysisJob::GrowAirwayMask()
{
    if (!m_Study || !m_Measurement || !m_Measurement->CreateMask(m_Study, nullptr)) {
        SetResult(false);
        return;
    }
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    const std::vector<Measurements::AirwayPathPoint>& samples = m_Measurement->GetSamples();
    const std::vector<Math::Plane>& frames = m_Measurement->GetSectionPlanes();
    if (volume.GetLayerCount() == 0 || samples.empty() || frames.empty() || !m_Visited)
        return;
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const std::uint16_t airMin = settings.AirwayMinFilterValue;
    const std::uint16_t airMax = settings.AirwayMaxFilterValue;
    Layers::LayerMaskContainer* mask = m_Measurement->GetMask();
    // Drops earlier layer masks, so the result holds voxels of this run only.
    mask->Clear();
    ClearVisitedBits();
    const int w = static_cast<int>(m_Width), h = static_cast<int>(m_Height), l = static_cast<int>(m_Layers);
    // Starts inverted so that the first marked voxel sets both ends. If nothing is marked, the
    // minimum stays above the maximum and the section loops over x and y do not run.
    int boxMin[3] = {w, h, l};
    int boxMax[3] = {0, 0, 0};

    const auto inside = [w, h, l](int x, int y, int z) { return x >= 0 && x < w && y >= 0 && y < h && z >= 0 && z < l; };
    // Both limits belong to the range; a voxel whose value cannot be read is not air.
    const auto isAir = [&volume, airMin, airMax](const Voxel& v) {
        std::uint16_t value = 0;
        return volume.GetVoxelValue(static_cast<std::uint32_t>(v.x), static_cast<std::uint32_t>(v.y),
                                    static_cast<std::size_t>(v.z), value) &&
               airMin <= value && value <= airMax;
    };
    const auto readable = [&volume](int x, int y, int z) {
        std::uint16_t value = 0;
        return volume.GetVoxelValue(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                    static_cast<std::size_t>(z), value);
    };
    const auto corners = [this](const Voxel& v, Point out[8]) {
        for (int k = 0; k < 8; ++k)
            out[k] = LatticePoint(v.x + CornerOffsets[k][0], v.y + CornerOffsets[k][1], v.z + CornerOffsets[k][2]);
    };
    const Math::Plane& startPlane = frames.front();
    const Math::Plane& endPlane = frames.back();
    const Measurements::AirwayPathPoint& seed = samples.front();
    const Voxel start{seed.voxel[0], seed.voxel[1], seed.voxel[2]};
    std::deque<Voxel> seeds{start};
    // The first sample enters the growth even if the start plane does not cut its voxel. It may be
    // queued twice, which only sets the same mask bit again.
    std::deque<Voxel> growth{start};
    // Phase 1: the air voxels of the start section connected to the first sample.
    while (!seeds.empty()) {
        const Voxel v = seeds.front();
        seeds.pop_front();
        if (!inside(v.x, v.y, v.z))
            continue;
        SetVisited(v.x, v.y, v.z);
        Point c[8];
        corners(v, c);
        // A voxel that is not air or is off the start plane does not spread, which keeps this
        // phase within one connected patch of the section.
        if (!isAir(v) || !Cuts(startPlane, c))
            continue;
        for (const auto& d : GrowthOffsets) {
            const int x = v.x + d[0], y = v.y + d[1], z = v.z + d[2];
            if (!inside(x, y, z) || IsVisited(x, y, z))
                continue;
            // Marked when queued rather than when taken out, otherwise several neighbours could
            // queue the same voxel.
            SetVisited(x, y, z);
            if (readable(x, y, z))
                seeds.push_back(Voxel{x, y, z});
        }
        growth.push_back(v);
    }
    // Phase 1 also marked neighbours it then rejected for lying off the start plane. Without
    // clearing, phase 2 could not grow into them.
    ClearVisitedBits();
    m_ProgressCounter = 0;
    // Phase 2: the lumen between the first and the last frame.
    const bool upwardOnly = startPlane.normal.z < 0.0f;
    std::vector<bool> layerMade(static_cast<size_t>(l), false);
    while (!growth.empty()) {
        const Voxel v = growth.front();
        growth.pop_front();
        if (!inside(v.x, v.y, v.z))
            continue;
        SetVisited(v.x, v.y, v.z);
        // Progress is the largest layer distance from the start so far; the queue may return to
        // nearer layers, so smaller values are ignored.
        const std::int32_t progress = std::abs(v.z - start.z);
        if (progress > m_ProgressCounter) {
            m_ProgressCounter = progress;
            ReportProgress();
        }
        if (!isAir(v))
            continue;
        Point c[8];
        corners(v, c);
        // The end planes are tested by themselves so that voxels they cut belong to the tube even
        // if no corner lies between two frames.
        bool inTube = Cuts(startPlane, c) || Cuts(endPlane, c);
        for (size_t r = 0; !inTube && r + 1 < frames.size(); ++r) {
            // A corner lies between two successive frames when it is on the positive side of one
            // and not of the other. Values of 3 and -2 put it inside, 3 and 1 do not. The frames
            // are unbounded planes, so the air test and connectivity limit the growth sideways.
            for (int k = 0; k < 8 && !inTube; ++k)
                inTube = (Evaluate(frames[r], c[k]) > 0.0) != (Evaluate(frames[r + 1], c[k]) > 0.0);
        }
        if (!inTube)
            continue;
        for (const auto& d : GrowthOffsets) {
            // A start normal with negative scene z points towards higher layer indices, since z
            // falls as the index rises. Steps to lower layers are then left out.
            if (upwardOnly && d[2] < 0)
                continue;
            const int x = v.x + d[0], y = v.y + d[1], z = v.z + d[2];
            if (!inside(x, y, z) || IsVisited(x, y, z))
                continue;
            SetVisited(x, y, z);
            if (readable(x, y, z))
                growth.push_back(Voxel{x, y, z});
        }
        const Layers::Layer* layer = volume.GetLayer(static_cast<size_t>(v.z));
        Layers::LayerMask* bits = nullptr;
        // A layer gets its mask with its first voxel, so layers the airway never reaches have none
        // and the section step can skip them.
        if (!layerMade[static_cast<size_t>(v.z)]) {
            auto* made = new (std::nothrow) Layers::LayerMask;
            if (!made || !made->Create(m_Width, m_Height) || !mask->AddLayerMask(layer, made)) {
                // A mask that was not added to the container still belongs to this function;
                // deleting null does nothing.
                delete made;
                break;
            }
            layerMade[static_cast<size_t>(v.z)] = true;
            bits = made;
        } else {
            bits = mask->GetLayerMask(layer);
        }
        if (!bits)
            break;
        bits->SetBit(static_cast<std::uint32_t>(v.x), static_cast<std::uint32_t>(v.y), true);
        const int index[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            boxMin[k] = std::min(boxMin[k], index[k]);
            boxMax[k] = std::max(boxMax[k], index[k]);
        }
    }
    Measurements::AirwayPathPoint low;
    Measurements::AirwayPathPoint high;
    for (int k = 0; k < 3; ++k) {
        low.voxel[k] = boxMin[k];
        high.voxel[k] = boxMax[k];
    }
    // Both ends are inclusive voxel indices; the section step adds 1 to the maximum to reach the
    // far corners.
    m_Measurement->SetBox(low, high);
}

void AirwayAnalysisJob::CalculateSectionAreas()
{
    if (!m_Study || !m_Measurement || !m_Measurement->CreateMask(m_Study, nullptr)) {
        SetResult(false);
        return;
    }
    // Must be emptied first, because CalculateSectionArea takes its sample index from the number
    // of areas stored so far.
    m_Measurement->GetAreas().clear();
    m_Measurement->GetSectionOutlines().clear();
    const std::vector<Measurements::AirwayPathPoint>& samples = m_Measurement->GetSamples();
    const std::vector<Math::Plane>& frames = m_Measurement->GetSectionPlanes();
    // Sample i belongs to frame i; the shorter list ends the loop.
    for (size_t i = 0; i < samples.size() && i < frames.size(); ++i) {
        CalculateSectionArea(frames[i], samples[i].point.point);
        if (m_pProgress) {
            // Continues from the layer count that the growth reached.
            ++m_ProgressCounter;
            ReportProgress();
        }
    }
}

// Collects the segments where the plane crosses the boundary faces of the mask and sums them to an
// area. Crossings use the plane through the sample with the frame's normal, while Cuts uses the
// frame's own equation, so the sample must lie on the frame for the two to agree.
void AirwayAnalysisJob::CalculateSectionArea(const Math::Plane& frame, const Point& sample)
{
    if (!m_Study || !m_Measurement) {
        SetResult(false);
        return;
    }
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    Layers::LayerMaskContainer* mask = m_Measurement->GetMask();
    if (volume.GetLayerCount() == 0 || !mask)
        return;
    std::vector<float>& areas = m_Measurement->GetAreas();
    const int sampleIndex = static_cast<int>(areas.size());
    const int w = static_cast<int>(m_Width), h = static_cast<int>(m_Height), l = static_cast<int>(m_Layers);
    const double n[3] = {frame.normal.x, frame.normal.y, frame.normal.z};
    const auto dot = [&n](double x, double y, double z) { return n[0] * x + n[1] * y + n[2] * z; };
    // 2^-23, about 1.2e-7: below this an edge counts as parallel to the plane, which also avoids
    // dividing by nearly zero.
    const double tiny = std::ldexp(1.0, -23);

    // The layers the plane meets inside the box. The box's far corners are the far corners of
    // its last voxels, so a plane through the last layer of the box is found too.
    const Measurements::AirwayPathPoint& boxMin = m_Measurement->GetBoxMin();
    const Measurements::AirwayPathPoint& boxMax = m_Measurement->GetBoxMax();
    Point box[8];
    for (int k = 0; k < 8; ++k) {
        box[k] = LatticePoint(CornerOffsets[k][0] ? boxMax.voxel[0] + 1 : boxMin.voxel[0],
                              CornerOffsets[k][1] ? boxMax.voxel[1] + 1 : boxMin.voxel[1],
                              CornerOffsets[k][2] ? boxMax.voxel[2] + 1 : boxMin.voxel[2]);
    }
    // Relies on the order of CornerOffsets: corners 0 to 3 form the ring at low z, 4 to 7 the one
    // at high z, and the last four edges join them.
    static constexpr int BoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    bool any = false;
    float lowZ = FLT_MAX, highZ = -FLT_MAX;
    for (const auto& edge : BoxEdges) {
        const Point& a = box[edge[0]];
        const Math::Vector v = box[edge[1]] - a;
        const double nv = dot(v.x, v.y, v.z);
        if (std::fabs(nv) <= tiny)
            continue;
        // Position of the crossing along the edge, 0 at its start and 1 at its end.
        const double t = dot(sample.x - a.x, sample.y - a.y, sample.z - a.z) / nv;
        if (t < 0.0 || t > 1.0)
            continue;
        const float z = static_cast<float>(a.z + t * v.z);
        lowZ = std::min(lowZ, z);
        highZ = std::max(highZ, z);
        any = true;
    }
    int firstLayer = 0;
    int lastLayer = std::min(boxMin.voxel[2] + 1, l - 1);
    if (any) {
        // Inverts the z part of LatticePoint. With a half extent of 2.5 and layers of 0.5, scene z
        // from 0.3 to 1.2 gives layers 4 and 2; the margin of one layer against rounding widens
        // this to 1 to 5.
        const int i1 = static_cast<int>((m_Half[2] - lowZ) / m_VoxelSize[2]);
        const int i2 = static_cast<int>((m_Half[2] - highZ) / m_VoxelSize[2]);
        firstLayer = std::max(0, std::min(i1, i2) - 1);
        lastLayer = std::min(l - 1, std::max(i1, i2) + 1);
    }

    Measurements::AirwaySectionOutline& outline = m_Measurement->GetSectionOutlines()[sampleIndex];
    // Faces that share a lattice edge must get exactly the same point, or their segments would not
    // join. Computing it again from the other end of the edge could round differently.
    std::map<std::pair<std::uint64_t, std::uint64_t>, Point> cache;
    const auto isLumen = [&volume, mask, w, h, l](int x, int y, int z) {
        // Outside the volume counts as not lumen, so a lumen that reaches the border is closed by
        // an outline there.
        if (x < 0 || x >= w || y < 0 || y >= h || z < 0 || z >= l)
            return false;
        const Layers::Layer* layer = volume.GetLayer(static_cast<size_t>(z));
        if (!mask->HasLayerMask(layer))
            return false;
        const Layers::LayerMask* bits = mask->GetLayerMask(layer);
        return bits && bits->GetBit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    };
    for (int z = firstLayer; z <= lastLayer; ++z) {
        if (!mask->HasLayerMask(volume.GetLayer(static_cast<size_t>(z))))
            continue;
        for (int y = boxMin.voxel[1]; y <= boxMax.voxel[1]; ++y) {
            for (int x = boxMin.voxel[0]; x <= boxMax.voxel[0]; ++x) {
                if (!isLumen(x, y, z))
                    continue;
                Point c[8];
                int lattice[8][3];
                for (int k = 0; k < 8; ++k) {
                    lattice[k][0] = x + CornerOffsets[k][0];
                    lattice[k][1] = y + CornerOffsets[k][1];
                    lattice[k][2] = z + CornerOffsets[k][2];
                    c[k] = LatticePoint(lattice[k][0], lattice[k][1], lattice[k][2]);
                }
                if (!Cuts(frame, c))
                    continue;
                for (const VoxelFace& face : VoxelFaces) {
                    // A face between two lumen voxels is interior and adds no outline.
                    if (isLumen(x + face.offset[0], y + face.offset[1], z + face.offset[2]))
                        continue;
                    Point points[4];
                    int found = 0;
                    for (const auto& edge : face.edges) {
                        const int* la = lattice[edge[0]];
                        const int* lb = lattice[edge[1]];
                        std::uint64_t ka = LatticeKey(la[0], la[1], la[2]);
                        std::uint64_t kb = LatticeKey(lb[0], lb[1], lb[2]);
                        // Ordering the two keys makes the edge the same in either direction.
                        if (ka > kb)
                            std::swap(ka, kb);
                        const auto cached = cache.find({ka, kb});
                        if (cached != cache.end()) {
                            if (found < 4)
                                points[found] = cached->second;
                            ++found;
                            continue;
                        }
                        const Point& a = c[edge[0]];
                        const Math::Vector v = c[edge[1]] - a;
                        const double nv = dot(v.x, v.y, v.z);
                        if (std::fabs(nv) <= tiny)
                            continue;
                        const double t = dot(sample.x - a.x, sample.y - a.y, sample.z - a.z) / nv;
                        // The small tolerance keeps crossings that rounding has pushed just past a
                        // corner.
                        if (t < -tiny || t > 1.0000001)
                            continue;
                        const Point p(static_cast<float>(a.x + t * v.x), static_cast<float>(a.y + t * v.y),
                                      static_cast<float>(a.z + t * v.z));
                        cache.emplace(std::make_pair(ka, kb), p);
                        if (found < 4)
                            points[found] = p;
                        ++found;
                    }
                    // A segment needs exactly two crossings; other counts occur when the plane
                    // touches a corner of the face or lies in it.
                    if (found != 2)
                        continue;
                    // The outline runs counter-clockwise about the plane normal: the lumen lies
                    // to the left of each segment. The face's outward direction (towards the
                    // empty neighbour, in scene axes) decides.
                    const Math::Vector outward(-static_cast<float>(face.offset[0]) * m_VoxelSize[0],
                                               static_cast<float>(face.offset[1]) * m_VoxelSize[1],
                                               -static_cast<float>(face.offset[2]) * m_VoxelSize[2]);
                    // With normal (0, 0, 1) and outward (1, 0, 0) this is (0, 1, 0): the segment
                    // runs along +y with the lumen on its -x side.
                    const Math::Vector along = Math::Vector(frame.normal).Cross(outward);
                    if ((points[1] - points[0]).Dot(along) < 0.0f)
                        std::swap(points[0], points[1]);
                    outline.insert({points[0], points[1]});
                }
            }
        }
    }
    double sum = 0.0;
    for (const auto& segment : outline) {
        const double p[3] = {segment.first.x - sample.x, segment.first.y - sample.y, segment.first.z - sample.z};
        const double q[3] = {segment.second.x - sample.x, segment.second.y - sample.y, segment.second.z - sample.z};
        // Adds normal · (p × q), twice the signed area of the triangle from the sample to the
        // segment. A unit square around the sample gives 4 * 0.5 = 2 and so an area of 1 for a
        // unit normal. Holes run the other way and subtract, and the sample need not lie inside
        // the outline.
        sum += dot(p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]);
    }
    // The lookup by index above made an entry even for a section without segments. After the erase
    // the outline reference must not be used.
    if (outline.empty())
        m_Measurement->GetSectionOutlines().erase(sampleIndex);
    // Added for an empty outline too, as 0, so that area i stays with sample i.
    areas.push_back(static_cast<float>(0.5 * std::fabs(sum)));
}

void AirwayAnalysisJob::FindMinimumSection()
{
    if (!m_Study || !m_Measurement) {
        SetResult(false);
        return;
    }
    const std::vector<float>& areas = m_Measurement->GetAreas();
    int index = 0;
    float smallest = FLT_MAX;
    for (size_t i = 0; i < areas.size(); ++i) {
        // The strict comparison keeps the first of equal areas: 40, 25, 25, 60 gives index 1.
        // Without any areas the index is 0.
        if (areas[i] < smallest) {
            smallest = areas[i];
            index = static_cast<int>(i);
        }
    }
    m_Measurement->SetMinimumIndex(index);
}

} // namespace Tovo::Geometry
