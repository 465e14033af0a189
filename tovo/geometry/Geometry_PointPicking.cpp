// Points picked in the 3D view: the surface under the pointer, the nearest depth, the point of
// the drill-guide plane, the point of the cephalometry picture with the landmarks and contours
// placed on it, the reference points of a bracket tooth, and two small keyboard edits.

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/utils/Log.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <new>

namespace Tovo::Geometry {

using Math::GeometryObjectPoint;
using Math::Matrix;
using Math::Point;

namespace {

// Surface hits at or beyond this depth of the picking frame do not count.
constexpr float PickDepthLimit = 10000.0f;
// What ProjectToNearestDepth answers when nothing is hit.
constexpr float NoHitDepth = 100000.0f;
constexpr std::uint32_t AnyObjectId = std::numeric_limits<std::uint32_t>::max();
// The id range of the meshes a 3D landmark may lie on.
constexpr std::uint32_t LandmarkObjectIdLimit = 999999;
constexpr int MaxillaId = 0;
constexpr int MandibleId = 0x10000;
// Pick modes.
constexpr int DrillGuidePlaneMode = 27;
constexpr int SoftTissueMode = 34;
constexpr int SoftTissueRegionMode = 35;
constexpr int HelpLineMode = 33;
constexpr int ToothLandmarkMode = 36;
// The tool context of the brackets tab.
constexpr int BracketsContext = 1;
// A plane whose normal in the picking frame turns less than this (as a share of its length)
// towards the viewer is seen edge-on.
constexpr float EdgeOnLimit = 1e-6f;
// Search radius of the soft-tissue contour a click selects.
constexpr float SoftTissueSelectRadius = 1.0f;
// Reach of the soft-tissue eraser.
constexpr float SoftTissueEraseRadius = 0.5f;

// The nearest face hit under (x, y) nearer than depth on the meshes whose id lies in [lowest,
// highest] and whose outermost item is visible, each placed by view x articulator matrix x
// scene matrix, where the scene's clip planes leave the mesh drawn; depth and point take the
// hit. Null when nothing is hit.
GeometryObject* PickMeshes(Geometry& scene, float x, float y, const Matrix& view, float& depth,
                           GeometryObjectPoint& point, std::uint32_t lowest, std::uint32_t highest)
{
    const ArticulatorTransform transform(&scene, ArticulatorTransform::ArticulatorFlag |
                                                     ArticulatorTransform::RegistrationFlag);
    const std::function<bool(const Point&)> drawn = scene.MakeClipPointFilter(view);
    GeometryObject* nearest = nullptr;
    for (GeometryObject* object : scene.GetObjects()) {
        const auto id = static_cast<std::uint32_t>(object->GetObjectId());
        if (id < lowest || id > highest)
            continue;
        Moveable* outermost = scene.GetOutermostGroup(object);
        if (!outermost || !outermost->IsVisible())
            continue;
        Matrix placed = view;
        placed.Multiply(transform.GetObjectMatrix(object));
        placed.Multiply(scene.GetParameters().sceneMatrix);
        if (object->PickFace(x, y, depth, placed, point, drawn))
            nearest = object;
    }
    return nearest;
}

// Whether (x, y) lies on the triangle a, b, c of the picking frame (either winding), edges
// included.
bool InsideTriangle(float x, float y, const Point& a, const Point& b, const Point& c)
{
    const auto side = [x, y](const Point& p, const Point& q) {
        return (static_cast<double>(q.x) - p.x) * (static_cast<double>(y) - p.y) -
               (static_cast<double>(q.y) - p.y) * (static_cast<double>(x) - p.x);
    };
    const double ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0.0 && bc >= 0.0 && ca >= 0.0) || (ab <= 0.0 && bc <= 0.0 && ca <= 0.0);
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::ProjectToSurface(float x, float y, const Matrix& view, GeometryObjectPoint& point,
                                std::uint32_t lowest, std::uint32_t highest)
{
    // The bracket and arch tools pick their own handles; a surface point would only get in the way.
    if (m_BracketsTabShown || m_ArchesTabShown)
        return false;
    float depth = PickDepthLimit;
    bool hit = PickMeshes(*this, x, y, view, depth, point, lowest, highest) != nullptr;
    if (m_MeasurementsTabActive || m_MeasurementProgramsTabActive) {
        for (const Measurements::GuideLine* guide : m_GuideLines)
            if (guide && guide->SnapToLine(x, y, depth, view, point))
                hit = true;
    }
    return hit;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickObjectPoint(float x, float y, const Matrix& view, GeometryObjectPoint& point,
                               std::uint32_t lowest, std::uint32_t highest)
{
    float depth = std::numeric_limits<float>::max();
    return PickMeshes(*this, x, y, view, depth, point, lowest, highest) != nullptr;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::PickNearestMesh(float x, float y, const Matrix& view, float& depth)
{
    GeometryObjectPoint point;
    return PickMeshes(*this, x, y, view, depth, point, 0, AnyObjectId);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ProjectToNearestDepth(float x, float y, float& depth, const Matrix& view, GeometryObjectPoint& point)
{
    depth = NoHitDepth;
    float hitDepth = PickDepthLimit;
    GeometryObjectPoint hit;
    if (!PickMeshes(*this, x, y, view, hitDepth, hit, 0, AnyObjectId) || !(hitDepth < depth))
        return false;
    depth = hitDepth;
    point = hit;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickViewPoint(float x, float y, const Matrix& view, Point& point)
{
    if (!IsPointPickingEnabled())
        return false;
    const int mode = m_Parameters.pickMode;

    if (mode == ToothLandmarkMode) {
        Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
        const int index = cephalometry ? cephalometry->GetCurrentPointIndex() : -1;
        Cephalometry::CephalometryPoint* landmark = cephalometry ? cephalometry->GetPoint(index) : nullptr;
        if (landmark && landmark->isToothPoint) {
            GeometryObjectPoint hit;
            if (!ProjectToSurface(x, y, view, hit, 0, LandmarkObjectIdLimit))
                return false;
            auto* set = new (std::nothrow) History::HistorySet();
            if (set) {
                set->AddCommand(new History::Cephalometry::HistoryCommandCephalometry(
                    set, m_InternalImages[static_cast<std::size_t>(m_Parameters.currentImageIndex)], *landmark,
                    index));
                History::HistoryManager::GetInstance()->PushSet(set);
            } else {
                Utils::WriteLog("Geometry::PickViewPoint memory error");
            }
            landmark->toothPoint = hit;
            landmark->placed = true;
            cephalometry->NotifyStateModified();
            UpdateDrawing();
            UpdateState();
            GetPickedPoint(hit, point);
            return true;
        }
    }

    const DrillGuideRegion& region = m_Parameters.drillGuideRegion;
    if (m_DrillGuideTabShown && mode == DrillGuidePlaneMode && region.points.size() >= 3) {
        // The outline is drawn on the working plane, additionalHeight below the region's plane;
        // the pointer sits on the working plane and the point goes onto the region's plane.
        Math::Plane plane;
        plane.SetFromPoints(region.points[0], region.points[1], region.points[2]);
        const Math::Vector normal(plane.normal);
        const float length = normal.Length();
        if (!(length > 0.0f))
            return false;
        const Math::Vector offset = normal * (-region.additionalHeight / length);
        Math::Plane working;
        working.SetFromPoints((region.points[0] + offset).Transform(view), (region.points[1] + offset).Transform(view),
                              (region.points[2] + offset).Transform(view));
        // A plane seen edge-on has no point under the pointer.
        Matrix inverse = view;
        const Math::Vector workingNormal(working.normal);
        if (!(std::fabs(workingNormal.z) > EdgeOnLimit * workingNormal.Length()) || !inverse.Invert())
            return false;
        const Point onWorking = working.IntersectLine(Point(x, y, 1.0f), Point(x, y, 0.0f));
        point = onWorking.Transform(inverse) + offset * -1.0f;
        return true;
    }

    if (mode == SoftTissueMode || mode == SoftTissueRegionMode || m_CephalometryTabActive) {
        GeometryObjectPoint picked;
        PlaceCephalometryPoint(x, y, view, picked, false, mode == SoftTissueMode, false, true);
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PlaceCephalometryPoint(float x, float y, const Matrix& view, GeometryObjectPoint& point,
                                      bool keepSoftTissue, bool softTissue, bool skipSelection, bool nextPoint)
{
    GeometryObjectPoint projected;
    if (!ProjectToPicture(x, y, view, projected, true))
        return false;
    point = projected;
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (!cephalometry)
        return true;
    if (!keepSoftTissue)
        cephalometry->SetCurrentSoftTissuePoint(-1, -1);
    const int mode = m_Parameters.pickMode;
    if (softTissue || mode == SoftTissueMode) {
        int contour = -1, index = -1;
        if (!skipSelection &&
            cephalometry->FindNearestSoftTissuePoint(point.point, SoftTissueSelectRadius, contour, index))
            cephalometry->SetCurrentContourIndex(contour);
        else
            // With Control held the point starts a contour of its own.
            cephalometry->AddContourPoint(point, m_ControlKey);
        UpdateDrawing();
        return true;
    }
    if (mode == HelpLineMode) {
        cephalometry->AddHelpLinePoint(point.point);
        UpdateDrawing();
        return true;
    }
    if (mode == SoftTissueRegionMode) {
        // The eraser takes the nearest soft-tissue point, or with Control held its whole contour.
        if (cephalometry->EraseContour(point.point, SoftTissueEraseRadius, m_ControlKey))
            UpdateDrawing();
        return true;
    }
    const int current = cephalometry->GetCurrentPointIndex();
    if (!cephalometry->GetPoint(current))
        return true;
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::PlaceCephalometryPoint memory error");
        return true;
    }
    cephalometry->SetPointPosition(current, point.point, set, true);
    if (nextPoint)
        cephalometry->NextPoint(set, true);
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ProjectToPicture(float x, float y, const Matrix& view, GeometryObjectPoint& point, bool insideOnly)
{
    const int index = m_Parameters.currentImageIndex;
    if (!m_CephalometryTabActive || index < 0 || index >= static_cast<int>(m_InternalImages.size()))
        return false;
    const QImage* image = m_InternalImages[static_cast<std::size_t>(index)]->GetImage();
    if (!image)
        return false;
    // The picture as the cephalometry tab lays it out: 0.25 mm per pixel in the plane x = 0 of
    // the analyses, across y and up z (the rectangle of BigImage::DrawFlat turned by 90 degrees
    // about z).
    const float right = static_cast<float>(image->width() / 8);
    const float top = static_cast<float>(image->height() / 8);
    const float left = right - static_cast<float>(image->width() * 0.25);
    const float bottom = top - static_cast<float>(image->height() * 0.25);
    // The picture is drawn where it lies, the analysis through the scene matrix: a click inside
    // the drawn picture gives the point of the analysis that is drawn under the pointer.
    Matrix placed = view;
    placed.Multiply(m_Parameters.sceneMatrix);
    const Point corners[4] = {Point(0.0f, right, top).Transform(view), Point(0.0f, left, top).Transform(view),
                              Point(0.0f, right, bottom).Transform(view), Point(0.0f, left, bottom).Transform(view)};
    static constexpr int Triangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    Point onPicture;
    if (!Cephalometry::Cephalometry::ProjectToPicturePlane(placed, Point(x, y, 0.0f), onPicture))
        return false;
    const float depth = onPicture.Transform(placed).z;
    if (!(depth < PickDepthLimit))
        return false;
    for (int t = 0; t < 2; ++t) {
        const int* corner = Triangles[t];
        if (insideOnly && !InsideTriangle(x, y, corners[corner[0]], corners[corner[1]], corners[corner[2]]))
            continue;
        point = GeometryObjectPoint(onPicture, 0, t);
        return true;
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::PickToothPoint(float x, float y, const Matrix& view, GeometryObjectPoint& point)
{
    if (!m_ToothPointPicking || GetEditContext() != BracketsContext)
        return;
    float depth = PickDepthLimit;
    GeometryObjectPoint hit;
    if (!PickMeshes(*this, x, y, view, depth, hit, 0, AnyObjectId))
        return;
    point = hit;
    if (Brackets::BracketTooth* tooth = GetTooth(m_Parameters.selectedBracketTooth)) {
        tooth->AddReferencePoint(hit);
        UpdateDrawing();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::MoveUpToFirstContact()
{
    GeometryObject* maxilla = GetGeometryObject(MaxillaId);
    GeometryObject* mandible = GetGeometryObject(MandibleId);
    if (!maxilla || !mandible || CheckObjectsCollision(maxilla, mandible))
        return;
    mandible->Translate(Math::Vector(1.0f, 0.0f, 0.0f), false, nullptr);
}

// ----------------------------------------------------------------------------------------------
void Geometry::RotateCurrentCustomPlane(float degrees)
{
    const int index = m_Parameters.currentPlaneIndex;
    if (index < 0 || index >= static_cast<int>(m_CustomPlanes.size()))
        return;
    if (Measurements::CustomPlane* plane = m_CustomPlanes[static_cast<std::size_t>(index)])
        plane->RotateAboutNormal(degrees);
}

} // namespace Tovo::Geometry
