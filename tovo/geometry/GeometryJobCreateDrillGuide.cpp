/*
 * Builds a drill guide as a closed mesh from the visible models inside a marked region, joins
 * sleeves to it and cuts the implant holes. DoThreadJob derives a frame from the region's first
 * three points, draws the models into depth grids there and turns a top and a bottom grid into a
 * solid. Booleans then apply the bodies gathered from the implant layers. SetInput comes before
 * the run and TakeGuide after it. Failures before the solid exists end the run without a guide,
 * while later ones skip their step and are noted through Failed.
 */
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/geometry/TriangulatePolygon.h"
#include "tovo/geometry/geometryjob/ZBuffer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/VectorD.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace Tovo::Geometry {

namespace {

// The depth grids have cells of 0.1 mm: frame millimetres are drawn at scale 10.
constexpr float DrillGuideGridScale = 10.0f;
// The inverse of DrillGuideGridScale. The two have to change together, and with them the literal
// 0.1 and 10.0 in the thickness search of DoThreadJob.
constexpr float DrillGuideCellSize = 0.1f;
// Margin of the grid around the models, in millimetres.
constexpr double DrillGuideGridMargin = 5.0;

Math::VectorD Scaled(const Math::VectorD& v, double f) { return Math::VectorD(v.x * f, v.y * f, v.z * f); }

// The vector must not have zero length. DoThreadJob tests the normal and the edge before it calls
// this.
Math::VectorD Unit(Math::VectorD v)
{
    v.Normalize();
    return v;
}

// The region's frame: x along c, y along a, z along the plane normal n, around the origin.
struct DrillGuideFrame {
    // Lies the additional height below the plane of the three points, so those points have frame
    // height e, the region's floor is at 0 and its top at h.
    Math::VectorD origin;
    Math::VectorD x;
    Math::VectorD y;
    Math::VectorD z;

    // Three dot products are enough because the axes are unit vectors at right angles to each
    // other. For the same reason ToWorld is the exact reverse without a matrix inversion.
    Math::Point ToFrame(const Math::VectorD& p) const
    {
        const Math::VectorD d = p - origin;
        return Math::Point(static_cast<float>(x.Dot(d)), static_cast<float>(y.Dot(d)), static_cast<float>(z.Dot(d)));
    }
    Math::VectorD ToWorld(double fx, double fy, double fz) const
    {
        return origin + Scaled(x, fx) + Scaled(y, fy) + Scaled(z, fz);
    }
};

// A model of the scene with its vertices in the region frame.
struct DrillGuideModel {
    GeometryObject* object;
    // Runs parallel to the object's vertices, so the corner numbers of its faces index this list
    // directly.
    std::vector<Math::Point> framed;
};

// Visible, and either in no group, in a group the scene does not know, or in a visible group.
bool TakesPartInDrillGuide(GeometryObject* object, const Geometry& scene)
{
    if (!object || !object->IsVisible())
        return false;
    const int groupId = object->GetParameters()->groupId;
    if (groupId == -1)
        return true;
    GeometryGroup* group = scene.GetGroup(groupId);
    return !group || group->IsVisible();
}

// The solid, or null (the solid deleted) when the grids held no column.
GeometryObject* SolidOrNone(GeometryObject* solid)
{
    if (solid && solid->GetFaceCount() > 0)
        return solid;
    delete solid;
    return nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryJobCreateDrillGuide::GeometryJobCreateDrillGuide(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
GeometryJobCreateDrillGuide::~GeometryJobCreateDrillGuide()
{
    // Still set only when no one has called TakeGuide since the last run.
    delete m_Guide;
    delete m_SleeveCut;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::SetInput(const DrillGuideRegion& region, bool withSleeves, bool fillRegion)
{
    m_Region.points = region.points;
    m_Region.height = region.height;
    m_Region.additionalHeight = region.additionalHeight;
    m_Region.thickness = region.thickness;
    m_WithSleeves = withSleeves;
    m_FillRegion = fillRegion;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCreateDrillGuide::TakeGuide()
{
    // Ownership passes to the caller. A second call returns null until another run has built a
    // guide.
    GeometryObject* guide = m_Guide;
    m_Guide = nullptr;
    return guide;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::Advance(int steps)
{
    if (m_pProgress)
        m_pProgress->SetValue(m_pProgress->GetValue() + steps);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::Failed(DrillGuideStep step, bool partial)
{
    // The first failed step is kept and the partial flag stays on once set: SleeveTrim followed by
    // Holes reports SleeveTrim.
    if (m_FailedStep == DrillGuideStep::None)
        m_FailedStep = step;
    m_PartialFailure = m_PartialFailure || partial;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCreateDrillGuide::RunBoolean(GeometryObject* a, GeometryObject* b, int operation,
                                                        double epsilon) const
{
    // The boolean job is run directly, so the call returns when the result is there. The operands
    // stay with the caller, who also owns the result. Null means the operation failed.
    GeometryJobBoolean job(m_pGeometry, epsilon);
    job.SetOperands(a, b, operation);
    job.DoThreadJob();
    return job.TakeResult();
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCreateDrillGuide::DoThreadJob()
{
    // Everything from an earlier run is dropped first, so the job can run again. The result is set
    // to false up front, which lets each early return below report a failure without further work.
    m_PartialFailure = false;
    m_FailedStep = DrillGuideStep::None;
    delete m_Guide;
    m_Guide = nullptr;
    delete m_SleeveCut;
    m_SleeveCut = nullptr;
    SetResult(false);
    if (!m_pGeometry)
        return;

    const std::vector<GeometryObject*>& objects = m_pGeometry->GetObjects();
    // The Advance calls add one step for each model that takes part, 33 for the guide and its
    // holes, and 33 more with sleeves. With 4 models and no sleeves the range is 42 and the calls
    // add up to 37.
    const int finalValue = static_cast<int>(objects.size()) + 38 + (m_WithSleeves ? 33 : 0);
    const Utils::ProgressScope scope(m_pProgress, finalValue);
    if (m_pProgress) {
        m_pProgress->SetRange(0, finalValue);
        m_pProgress->SetValue(0);
    }

    const std::vector<Math::Point>& points = m_Region.points;
    const double h = m_Region.height;
    const double e = m_Region.additionalHeight;
    const double t = m_Region.thickness;

    // Region frame from the three plane points; a plane that the points do not span gives none.
    if (points.size() < 3) {
        Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob no region plane (%d)", static_cast<int>(points.size()));
        return;
    }
    const Math::VectorD p0(points[0]), p1(points[1]), p2(points[2]);
    // The order of the points decides which way the frame's z looks. With p0 at the origin, p1 at
    // (1, 0, 0) and p2 at (0, 1, 0) the normal is (0, 0, -1). Swapping p1 and p2 turns it over.
    const Math::VectorD normal = (p2 - p0).Cross(p1 - p0);
    const Math::VectorD along = p0 - p1;
    // Written as negated comparisons so that a NaN length is rejected as well. Points on one line
    // give a zero normal and stop here too.
    if (!(normal.Length() > 1e-12) || !(along.Length() > 1e-12)) {
        Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob no region plane (3)");
        return;
    }
    DrillGuideFrame frame;
    frame.z = Unit(normal);
    frame.y = Unit(along);
    frame.x = Unit(frame.y.Cross(frame.z));
    frame.origin = p1 - Scaled(frame.z, e);
    // The offset plane Q lies at frame height h − 0.5 with the normal m = −n.
    const Math::VectorD offsetNormal = -frame.z;
    // p0 lies at frame height e, so the shift by h - e - 0.5 brings it to h - 0.5. With h = 10 and
    // e = 2 it rises from 2 by 7.5 to 9.5.
    const Math::VectorD offsetPoint = p0 + Scaled(frame.z, h - e - 0.5);

    // The models in the frame and the grid over them.
    const Math::Matrix sceneMatrix = m_pGeometry->GetParameters().sceneMatrix;
    std::vector<DrillGuideModel> models;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    // Lets the first vertex set the bounds, so the starting zeros do not stretch them. Without any
    // vertex they stay at 0, and the margins alone give a grid of 100 by 100 cells.
    bool anyVertex = false;
    for (GeometryObject* object : objects) {
        if (!TakesPartInDrillGuide(object, *m_pGeometry))
            continue;
        const Math::Matrix world = object->GetWorldMatrix();
        DrillGuideModel model{object, {}};
        model.framed.reserve(static_cast<size_t>(object->GetVertexCount()));
        const Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Math::Point p = frame.ToFrame(Math::VectorD(vertices[v].position).Transform(world));
            model.framed.push_back(p);
            xmin = anyVertex ? std::min(xmin, double(p.x)) : p.x;
            xmax = anyVertex ? std::max(xmax, double(p.x)) : p.x;
            ymin = anyVertex ? std::min(ymin, double(p.y)) : p.y;
            ymax = anyVertex ? std::max(ymax, double(p.y)) : p.y;
            anyVertex = true;
        }
        models.push_back(std::move(model));
    }
    xmin -= DrillGuideGridMargin;
    ymin -= DrillGuideGridMargin;
    xmax += DrillGuideGridMargin;
    ymax += DrillGuideGridMargin;
    const double columns = (xmax - xmin) * DrillGuideGridScale;
    const double rows = (ymax - ymin) * DrillGuideGridScale;
    // The size is compared as a double first, because converting a value that does not fit an int
    // is undefined. The -1 is caught before the grids are allocated. Models 60 mm wide give (60 +
    // 10) * 10 = 700 columns.
    const int width = columns < double(INT_MAX) ? static_cast<int>(columns) : -1;
    const int height = rows < double(INT_MAX) ? static_cast<int>(rows) : -1;
    // Moves the lowest corner of the grid to zero but keeps millimetres. The scale is applied by
    // the drawing calls, and the height stays the frame height.
    const auto toGrid = [xmin, ymin](const Math::Point& p) {
        return Math::Point(static_cast<float>(p.x - xmin), static_cast<float>(p.y - ymin), p.z);
    };

    ZBuffer body, sleeve, filter;
    if (width < 0 || height < 0 || !body.Allocate(width, height, true)) {
        Utils::WriteLog("Memory error during creation of ZBuffer");
        return;
    }
    if (!sleeve.Allocate(width, height, true)) {
        Utils::WriteLog("Memory error during creation of sleeve cut ZBuffer");
        return;
    }
    if (!filter.Allocate(width, height, true)) {
        Utils::WriteLog("Memory error during creation of filter ZBuffer");
        return;
    }
    // With h = 10, e = 2 and t = 3 the top is 10 and the floor is -5. The models are drawn within
    // this range, and both grids get 5 mm more at each end afterwards.
    const float top = static_cast<float>(h);
    const float floor = static_cast<float>(-e - t);
    body.Clear(top + 5.0f, floor - 5.0f);
    body.SetRange(top, floor);
    sleeve.Clear(top + 1.0f + 5.0f, floor - 5.0f);
    sleeve.SetRange(top + 1.0f, floor);

    // The outline in the frame at height 0.5, triangulated in either turning direction.
    std::vector<Math::Point> outline;
    // The first three points define the plane and are not part of the outline, which starts at
    // index 3.
    for (size_t i = 3; i < points.size(); ++i) {
        Math::Point p = frame.ToFrame(Math::VectorD(points[i]));
        p.z = 0.5f;
        outline.push_back(p);
    }
    std::vector<Face> triangles;
    bool triangulated = false;
    // The outline may run either way round, so a second try uses the opposite reference normal.
    // Each try starts with a fresh index list and no triangles, so nothing of a failed one
    // remains. An outline of fewer than three points ends in the error below.
    for (const float direction : {1.0f, -1.0f}) {
        std::list<int> indices;
        for (int i = 0; i < static_cast<int>(outline.size()); ++i)
            indices.push_back(i);
        triangles.clear();
        Math::Vector reference(0.0f, 0.0f, direction);
        if (outline.size() >= 3 && TriangulatePolygon(outline, indices, triangles, reference)) {
            triangulated = true;
            break;
        }
    }
    if (!triangulated) {
        Utils::WriteLog("Triangulation error");
        return;
    }

    // Only the cells inside the outline may take the model surface.
    filter.Clear(0.0f, 1.0f);
    for (const Face& triangle : triangles)
        filter.DrawTriangle(toGrid(outline[static_cast<size_t>(triangle.corners[0])]),
                            toGrid(outline[static_cast<size_t>(triangle.corners[1])]),
                            toGrid(outline[static_cast<size_t>(triangle.corners[2])]), false, DrillGuideGridScale);
    // The outline was drawn flat at 0.5, inside the window from 0.4 to 0.6, while the two values
    // given to Clear, 0 and 1, both lie outside it. This is what tells covered cells from the
    // rest. A different outline height needs a different window.
    if (!body.SetAllowedFromDepthRange(filter, 0.4f, 0.6f) || !sleeve.SetAllowedFromDepthRange(filter, 0.4f, 0.6f)) {
        Utils::WriteLog("Create filter error");
        return;
    }

    // The model surface that faces the guide (face normals towards frame +z), lowest first.
    for (const DrillGuideModel& model : models) {
        const Face* faces = model.object->GetFaces();
        const int vertexCount = static_cast<int>(model.framed.size());
        for (int f = 0; f < model.object->GetFaceCount(); ++f) {
            const int32_t* c = faces[f].corners;
            // Faces with a corner outside the vertex list are left out, since the corners index
            // the framed points without a further check.
            if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= vertexCount || c[1] >= vertexCount || c[2] >= vertexCount)
                continue;
            const Math::Point a = toGrid(model.framed[static_cast<size_t>(c[0])]);
            const Math::Point b = toGrid(model.framed[static_cast<size_t>(c[1])]);
            const Math::Point d = toGrid(model.framed[static_cast<size_t>(c[2])]);
            // The z part of the cross product of the two edges at b. It is negative for corners
            // that run counter-clockwise seen from +z: (0,0), (1,0), (0,1) gives -1. Triangles
            // seen edge-on give 0 and are skipped with those facing away.
            const double facing = double(a.x - b.x) * double(d.y - b.y) - double(a.y - b.y) * double(d.x - b.x);
            if (facing < 0.0) {
                body.DrawTriangleMasked(a, b, d, true, DrillGuideGridScale);
                sleeve.DrawTriangleMasked(a, b, d, true, DrillGuideGridScale);
            }
        }
        Advance(1);
    }

    body.SetRange(top + 5.0f, floor - 5.0f);
    sleeve.SetRange(top + 1.0f + 5.0f, floor - 5.0f);
    // The outline mask now lives in the allowed flags of the other two grids, so this grid is free
    // to hold bottom surfaces, first the sleeve cut's and then the guide's.
    filter.Clear(floor - 5.0f, top + 5.0f);
    // Search radius in cells, rounded down: 3 mm gives 30.
    const int cellsOfThickness = static_cast<int>(t * 10.0);
    const size_t cells = body.depth.size();

    // Grid meshes come back to the scene through the inverse frame, placed by the scene's
    // display transform like the models.
    Math::Matrix inverseScene = sceneMatrix;
    inverseScene.Invert();
    const auto toScene = [&](GeometryObject& object) {
        Vertex* vertices = object.GetVertices();
        for (int v = 0; v < object.GetVertexCount(); ++v) {
            const Math::Point& p = vertices[v].position;
            // Adding xmin and ymin undoes toGrid before the frame is undone, so the vertices land
            // where the models are displayed.
            vertices[v].position = Math::Point::FromVectorD(frame.ToWorld(p.x + xmin, p.y + ymin, p.z));
        }
        // The models entered the frame through their world matrices, so these positions already
        // include the scene's transform. The inverse cancels it, and without it the transform
        // would be applied twice.
        object.GetParameters()->objectMatrix = inverseScene;
        object.RecalculateGeometry();
    };

    if (m_WithSleeves) {
        // The cut body of the sleeves: the models' side of the region up to h + 1, from halfway
        // through the guide's wall (its thickness, or down to the region's floor when filled).
        // Its lower face stays half a wall away from the guide's fitting surface: a face a grid
        // cell or less away, thinned otherwise than that surface, would cross it at grazing
        // angles all over a curved model, where no boolean can tell the crossings apart.
        filter.Clear(floor - 5.0f, top + 1.0f + 5.0f);
        const float halfWall = 0.5f * static_cast<float>(t);
        for (size_t i = 0; i < cells; ++i) {
            if (sleeve.allowed[i] != 0 && sleeve.written[i] == 1) {
                // The surface height has to be read first, because the same cell is overwritten
                // with the top of the cut body below.
                const float surface = sleeve.depth[i];
                // With t = 3 and a surface at 8 the cut starts at 6.5. In a filled region with the
                // surface at 2 there are just 2 mm of wall above the floor, so the half is 1 and
                // the cut starts at 1. A surface at or below the floor falls back to half the
                // thickness.
                const float half = m_FillRegion && surface > 0.0f ? 0.5f * std::min(float(t), surface) : halfWall;
                filter.depth[i] = surface - half;
                sleeve.depth[i] = top + 1.0f;
                filter.written[i] = 1;
            }
        }
        m_SleeveCut = SolidOrNone(GeometryObject::CreateObjectFromZTopAndBottomZBuffers(
            sleeve, filter, DrillGuideCellSize, DrillGuideCellSize, DrillGuideCellSize, m_pGeometry));
        // No model surface inside the outline means there is nothing for the sleeves to be cut by,
        // and the run ends here before a guide is begun.
        if (!m_SleeveCut) {
            Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob no model surface in the region");
            Failed(DrillGuideStep::ModelSurface, false);
            return;
        }
        toScene(*m_SleeveCut);
        Advance(1);
        m_SleeveCut->OptimizeTriangles(0.3f, 5.0f, m_pProgress);
        Advance(22);
        Face* faces = m_SleeveCut->GetFaces();
        // Clears the low byte of each face's flags and keeps the high byte: 0x1203 becomes 0x1200.
        for (int f = 0; f < m_SleeveCut->GetFaceCount(); ++f)
            faces[f].flags = static_cast<uint16_t>(faces[f].flags & 0xFF00u);
    }

    // The bottom of the guide: the region's floor, or the model surface offset by the thickness.
    filter.Clear(floor - 5.0f, top + 5.0f);
    if (m_FillRegion) {
        // Height 0 is the region's floor in the frame. Each cell inside the outline gets it,
        // whether or not a model lies above.
        for (size_t i = 0; i < cells; ++i) {
            if (body.allowed[i] == 1 && filter.written[i] == 0) {
                filter.depth[i] = 0.0f;
                filter.written[i] = 1;
            }
        }
    } else {
        // Each model cell acts as the centre of a ball with the thickness as radius, and the
        // bottom is the lowest point of all balls over a cell. This keeps the wall at full
        // thickness on slopes, where a plain vertical shift would make it thinner.
        const double thicknessSquared = t * t;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                if (body.allowed[cell] != 1)
                    continue;
                bool found = false;
                double lowest = 0.0;
                // The search window is clipped to the grid so that cells near its edge do not read
                // outside the arrays. Its cost grows with the square of the thickness: 3 mm means
                // up to 60 by 60 neighbours for each cell inside the outline.
                const int jEnd = std::min(height - 1, y + cellsOfThickness - 1);
                const int iEnd = std::min(width - 1, x + cellsOfThickness - 1);
                for (int j = std::max(0, y - cellsOfThickness); j <= jEnd; ++j) {
                    const double dy = (y - j) * 0.1;
                    for (int i = std::max(0, x - cellsOfThickness); i <= iEnd; ++i) {
                        const size_t other = static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i);
                        if (body.written[other] != 1)
                            continue;
                        const double dx = (x - i) * 0.1;
                        // What is left of the squared radius after the sideways distance. Below
                        // zero the cell lies outside the ball, and the test also keeps the square
                        // root valid.
                        const double s = thicknessSquared - dx * dx - dy * dy;
                        if (s < 0.0)
                            continue;
                        // With t = 3 over a flat surface at 8, the cell itself gives 8 - 3 = 5 and
                        // one 1 mm aside gives 8 - 2.83 = 5.17, so the bottom is 5.
                        const double candidate = double(body.depth[other]) - std::sqrt(s);
                        lowest = found ? std::min(lowest, candidate) : candidate;
                        found = true;
                    }
                }
                // A cell with no model surface within reach stays unwritten and gets no top in the
                // loop below either.
                if (found) {
                    filter.depth[cell] = static_cast<float>(lowest);
                    filter.written[cell] = 1;
                }
            }
        }
    }

    // The top: the model surface, or h where the outline found none.
    for (size_t i = 0; i < cells; ++i) {
        // The bottom's written flag is part of the test, so a top is filled in only where there is
        // a bottom to go with it. In a filled region this closes the cells beside the models from
        // 0 up to h.
        if (body.allowed[i] == 1 && filter.written[i] == 1 && body.written[i] == 0)
            body.depth[i] = top;
    }
    GeometryObject* built = SolidOrNone(GeometryObject::CreateObjectFromZTopAndBottomZBuffers(
        body, filter, DrillGuideCellSize, DrillGuideCellSize, DrillGuideCellSize, m_pGeometry));
    // Without a solid there is nothing the later steps could work on, so this counts as a full
    // failure and not a partial one.
    if (!built) {
        Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob no model surface in the region");
        Failed(DrillGuideStep::ModelSurface, false);
        delete m_SleeveCut;
        m_SleeveCut = nullptr;
        return;
    }
    toScene(*built);
    Advance(1);
    built->OptimizeTriangles(0.15f, 3.0f, m_pProgress);
    Advance(22);

    GeometryObject* current = built;
    // Frees the results in between but spares the first solid, which is deleted at the end if a
    // boolean has taken its place. The new object must not be the current one.
    const auto replace = [&current, built](GeometryObject* next) {
        if (current != built)
            delete current;
        current = next;
    };
    // The tolerance shrinks as the booleans build on each other. With sleeves it is 1e-4 for
    // joining them, 1e-5 for trimming, 1e-6 for the union with the guide, 1e-7 for joining the
    // hole bodies and 1e-8 for drilling. Without sleeves the holes use 1e-4 and 1e-5.
    double epsilon = 1e-4;

    if (m_WithSleeves) {
        Utils::WriteLog("Creating sleeves");
        // GetAllImplantLayersObject returns null both when no implant has the layer and when a
        // union fails, and it sets the flag just in the second case. Comparing before and after
        // tells the two apart.
        const bool failedBefore = m_PartialFailure;
        GeometryObject* sleeves = GetAllImplantLayersObject(SleeveBodyLayer, epsilon);
        if (!sleeves)
            Failed(m_PartialFailure != failedBefore ? DrillGuideStep::SleeveUnion : DrillGuideStep::SleeveInserts, true);
        if (sleeves) {
            // A box above the offset plane Q over the sleeves' extent trims what would stand
            // out of the guide's top.
            const Math::VectorD centroid = Scaled(p0 + p1 + p2, 1.0 / 3.0);
            // Drops the centroid of the plane points straight onto the plane Q. The formula relies
            // on the normal having unit length.
            Math::VectorD corner = centroid - Scaled(offsetNormal, offsetNormal.Dot(centroid - offsetPoint));
            const Math::VectorD normal1 = frame.y;
            const Math::VectorD normal2 = frame.y.Cross(offsetNormal);
            double lo1 = 0.0, hi1 = 0.0, lo2 = 0.0, hi2 = 0.0;
            const Vertex* vertices = sleeves->GetVertices();
            for (int v = 0; v < sleeves->GetVertexCount(); ++v) {
                // The sleeve positions can be compared with the corner directly, since
                // CreateLayerObject has already placed them as displayed, where the frame's
                // vectors are too.
                const Math::VectorD d = Math::VectorD(vertices[v].position) - corner;
                const double s1 = normal1.Dot(d);
                const double s2 = normal2.Dot(d);
                lo1 = v == 0 ? s1 : std::min(lo1, s1);
                hi1 = v == 0 ? s1 : std::max(hi1, s1);
                lo2 = v == 0 ? s2 : std::min(lo2, s2);
                hi2 = v == 0 ? s2 : std::max(hi2, s2);
            }
            // The corner goes 1 mm before the lowest extent in both directions, and the edges are
            // 2 mm longer than the extent. That leaves 1 mm on each side: from -12 to 18 the box
            // starts at -13 and, being 32 long, ends at 19.
            corner += Scaled(normal2, lo2 - 1.0);
            corner += Scaled(normal1, lo1 - 1.0);
            Utils::WriteLog("Creating cut box values %.2f %.2f and %.2f %.2f", lo1, hi1, lo2, hi2);
            std::unique_ptr<GeometryObject> box(new GeometryObject(m_pGeometry, false));
            // The offset normal points down the frame's z, so the factor -40 raises the box: with
            // h = 10 it reaches from 9.5 to 49.5. Sleeve parts higher than that would not be
            // trimmed.
            const bool boxBuilt = box->CreateBox(
                Math::Point::FromVectorD(corner), Math::Vector(Math::Point::FromVectorD(Scaled(offsetNormal, -40.0))),
                Math::Vector(Math::Point::FromVectorD(Scaled(normal1, std::fabs(hi1 - lo1) + 2.0))),
                Math::Vector(Math::Point::FromVectorD(Scaled(normal2, std::fabs(hi2 - lo2) + 2.0))));
            // Which way the box's faces look depends on the order of its three edges, so the sign
            // of the volume is tested and the faces are turned if it does not match the scene's.
            if (boxBuilt && !HasSceneOrientation(box->GetSignedVolume()))
                box->ReverseFaces();
            // The same placement as the sleeves and the guide, so that both operands of the
            // boolean meet in the same space.
            box->GetParameters()->objectMatrix = inverseScene;
            Utils::WriteLog("Creating cut box");
            epsilon = 1e-5;
            GeometryObject* trimmed = boxBuilt ? RunBoolean(sleeves, box.get(), GeometryJobBoolean::Difference, epsilon)
                                               : nullptr;
            // The old sleeves are deleted only once a result exists. If there is none they go on
            // untrimmed, and the case is logged without a call to Failed.
            if (trimmed) {
                delete sleeves;
                sleeves = trimmed;
            } else {
                Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob sleve cut problem");
            }
            Utils::WriteLog("Creating cut box finished %s", trimmed ? "true" : " false");
            box.reset();

            // The sleeves lose what reaches into the models before they are joined: what is left
            // ends inside the guide's wall, and the guide keeps its fitting surface as it was
            // built. A cut that fails or leaves nothing keeps the sleeves whole.
            if (m_SleeveCut) {
                Utils::WriteLog("Cutting holes");
                GeometryObject* cut = RunBoolean(sleeves, m_SleeveCut, GeometryJobBoolean::Difference, epsilon);
                // A result without faces would mean the whole sleeve body had gone, so it is
                // handled like a failed cut.
                if (cut && cut->GetFaceCount() == 0) {
                    delete cut;
                    cut = nullptr;
                }
                if (cut) {
                    delete sleeves;
                    sleeves = cut;
                } else {
                    Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob cut inserts problem");
                    Failed(DrillGuideStep::SleeveTrim, true);
                }
                Utils::WriteLog("Cutting holes finished %s (%d %d)", cut ? "true" : " false", sleeves->GetFaceCount(),
                                m_SleeveCut->GetFaceCount());
            }

            epsilon = 1e-6;
            GeometryObject* joined = RunBoolean(current, sleeves, GeometryJobBoolean::Union, epsilon);
            // If the union fails, the guide stays as it was and the run goes on to the holes
            // without sleeves.
            if (joined) {
                replace(joined);
            } else {
                Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob sleve plus drill guide problem");
                Failed(DrillGuideStep::SleeveUnion, true);
            }
            epsilon = 1e-7;
        }
        Utils::WriteLog("Creating sleeves finished %s", sleeves ? "true" : " false");
        // The union produced an object of its own, so the sleeves are still owned here. Deleting
        // null has no effect when none were found.
        delete sleeves;
        Advance(10);
    }

    Utils::WriteLog("Creating holes");
    // If an earlier step has already failed, the flag is set before and after and the comparison
    // shows no change. Nothing is lost, because Failed keeps the first step and the partial flag
    // is on already.
    const bool failedBeforeHoles = m_PartialFailure;
    GeometryObject* holes = GetAllImplantLayersObject(HoleLayer, epsilon);
    // Implants without a hole layer are no failure, unlike missing sleeves above: the guide then
    // simply stays undrilled.
    if (!holes && m_PartialFailure != failedBeforeHoles)
        Failed(DrillGuideStep::Holes, true);
    if (holes) {
        epsilon /= 10.0;
        GeometryObject* drilled = RunBoolean(current, holes, GeometryJobBoolean::Difference, epsilon);
        epsilon /= 10.0;
        if (drilled) {
            replace(drilled);
        } else {
            Utils::WriteLog("GeometryJobCreateDrillGuide::DoThreadJob drill guide minus insert problem");
            Failed(DrillGuideStep::Holes, true);
        }
        Utils::WriteLog("Creating holes finished %s", drilled ? "true" : " false");
        delete holes;
    }
    Advance(10);

    delete m_SleeveCut;
    m_SleeveCut = nullptr;

    // At least one boolean has succeeded in this case, so the first solid is no longer the guide
    // and replace has left it alone.
    if (current != built)
        delete built;
    m_Guide = current;
    // Also reached after partial failures. Whether a sleeve or hole step was skipped shows in
    // m_PartialFailure and m_FailedStep, not in the result.
    SetResult(true);
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCreateDrillGuide::GetAllImplantLayersObject(int layerKey, double epsilon)
{
    if (!m_pGeometry)
        return nullptr;
    Math::Matrix sceneMatrix = m_pGeometry->GetParameters().sceneMatrix;
    GeometryObject* result = nullptr;
    for (Implants::Implant* implant : m_pGeometry->GetImplants()) {
        // Hidden implants and those without a definition add no body, so they get neither a sleeve
        // nor a hole.
        if (!implant || !implant->IsVisible() || !implant->GetDefinition())
            continue;
        const Implants::ImplantLayer* layer = implant->GetDefinition()->GetLayer(layerKey);
        if (!layer)
            continue;
        // Combines the scene's transform with the implant's own, which puts the layer where the
        // implant is displayed.
        Math::Matrix placement = sceneMatrix;
        placement.Multiply(implant->GetMatrix());
        std::unique_ptr<GeometryObject> object(CreateLayerObject(m_pGeometry, *layer, placement));
        if (!object)
            continue;
        // The first body is taken over as it is, without a boolean. Three implants therefore need
        // two unions.
        if (!result) {
            result = object.release();
            continue;
        }
        GeometryObject* joined = RunBoolean(result, object.get(), GeometryJobBoolean::Union, epsilon);
        // The operand is freed whether or not the union succeeded, and the other one goes with its
        // smart pointer. A failed union thus drops all bodies joined so far, and the caller gets
        // null and not a part of them.
        delete result;
        result = joined;
        if (!result) {
            Utils::WriteLog("GeometryJobCreateDrillGuide::GetAllImplantLayersObject boolean operation problem");
            m_PartialFailure = true;
            return nullptr;
        }
    }
    return result;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCreateDrillGuide::CreateLayerObject(Geometry* scene, const Implants::ImplantLayer& layer,
                                                               const Math::Matrix& matrix)
{
    // An empty layer gives null, and the caller passes over that implant without noting a failure.
    if (layer.GetVertexCount() <= 0 || layer.GetFaceCount() <= 0)
        return nullptr;
    // The object belongs to the scene (unlisted), so that its world placement is the scene's
    // display transform of the positions, like the guide's.
    auto object = std::make_unique<GeometryObject>(scene, false);
    if (!object->CreateVertices(static_cast<unsigned>(layer.GetVertexCount()))
        || !object->CreateFaces(static_cast<unsigned>(layer.GetFaceCount())))
        return nullptr;
    const Vertex* source = layer.GetVertices();
    Vertex* vertices = object->GetVertices();
    for (int v = 0; v < layer.GetVertexCount(); ++v) {
        // The whole vertex is copied first and then just its position is replaced, so the other
        // vertex data of the layer comes along.
        vertices[v] = source[v];
        vertices[v].position = source[v].position.Transform(matrix);
    }
    // The vertices keep their order, so the corner numbers of the layer's faces stay valid
    // unchanged.
    std::copy(layer.GetFaces(), layer.GetFaces() + layer.GetFaceCount(), object->GetFaces());
    Math::Matrix inverseScene = scene ? scene->GetParameters().sceneMatrix : Math::Matrix();
    inverseScene.Invert();
    // The matrix passed in already contains the scene's transform, so its inverse is set here to
    // keep it from counting twice.
    object->GetParameters()->objectMatrix = inverseScene;
    object->RecalculateGeometry();
    return object.release();
}

} // namespace Tovo::Geometry
