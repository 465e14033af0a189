// Cutting the shown meshes along the cut line the user picked on the models: one point gives a
// cut plane through it, two points a plane through their segment, more points the polyline
// itself, each extruded along the cut direction. Every cut mesh is replaced by its pieces; the
// pieces of grouped meshes that are put aside go into hidden copies of their groups.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <cfloat>
#include <map>

namespace Tovo::Geometry {

namespace {

// Unit normal of the plane through three points, as the scene's planes take it.
Math::Vector PlaneNormal(const Math::Point& a, const Math::Point& b, const Math::Point& c)
{
    // The order of the points decides which way the normal faces: swapping two of them reverses
    // it. The three points must not lie on one line, as they would then define no plane.
    Math::Plane plane;
    plane.SetFromPoints(a, b, c);
    return Math::Vector(plane.normal);
}

// Whether a segment of the polyline other than the first and the last crosses the chord between
// its first and its last point (seen along the cut direction).
bool CrossesClosingChord(const std::vector<Math::Point>& line, const Math::Vector& direction)
{
    const Math::Point& first = line.front();
    const Math::Point& last = line.back();
    Math::Plane closing;
    // This plane holds the chord and the cut direction, so being on one side or the other of it is
    // what "seen along the cut direction" means for a point.
    closing.SetFromPoints(last, first, first + direction);
    Math::Plane atLast, atFirst;
    // The two end planes face each other. With the chord running from 0 to 10, a crossing at 4
    // lies in front of both, while one at 12 lies in front of atFirst but behind atLast. Equal
    // answers therefore mean that the crossing is between the ends.
    atLast.SetFromPointAndNormal(last, first - last);
    atFirst.SetFromPointAndNormal(first, last - first);
    // The first and last segments touch the chord at its ends and are left out. Five points test
    // segments 1-2 and 2-3; three points test none. Writing i + 2 < size() rather than subtracting
    // avoids unsigned wrap-around on short lines.
    for (size_t i = 1; i + 2 < line.size(); ++i) {
        const Math::Point& a = line[i];
        const Math::Point& b = line[i + 1];
        // Both ends on the same side means no crossing, so IntersectLine is reached only for
        // segments that change sides.
        if (closing.IsInFront(a, DBL_EPSILON) == closing.IsInFront(b, DBL_EPSILON))
            continue;
        const Math::Point crossing = closing.IntersectLine(a, b);
        if (atLast.IsInFront(crossing, DBL_EPSILON) == atFirst.IsInFront(crossing, DBL_EPSILON))
            return true;
    }
    return false;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::CutBySurgeryPoints(bool side)
{
    // The side is stored before the checks, so it stays changed even when the cut is refused.
    SetCutSide(side);
    const std::vector<Math::Point>& line = m_Parameters.cutPolylinePoints;
    if (line.empty())
        return false;
    if (line.size() >= 3 && CrossesClosingChord(line, Math::Vector(m_Parameters.cutDirection))) {
        Utils::WriteLog("Geometry::CutBySurgeryPoints cut line crosses itself (%d)", static_cast<int>(line.size()));
        return false;
    }
    return CutObjects();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateObjectsCut()
{
    using History::Geometry::HistoryCommandGeometry;
    using History::Geometry::HistoryCommandGeometryGroup;
    using History::Geometry::HistoryCommandGeometryObject;

    // The cut surface.
    const std::vector<Math::Point>& line = m_Parameters.cutPolylinePoints;
    const Math::Vector d(m_Parameters.cutDirection);
    std::vector<Math::Point> surface;
    if (line.size() == 1) {
        const Math::Point& p = line.front();
        const Math::Point origin = Math::Point(0, 0, 0).Transform(m_Parameters.sceneMatrix);
        // Subtracting the transformed origin removes the translation of the scene matrix and
        // leaves its z axis, scaled to a length of 1000.
        const Math::Vector depth = Math::Normalized(Math::Point(0, 0, 1).Transform(m_Parameters.sceneMatrix) - origin) * 1000.0f;
        // u is perpendicular to both the cut direction and the depth axis, and w to both u and the
        // cut direction. The four points form a rectangle 2000 by 1000 with the middle of one long
        // edge at p, so the face extruded from that edge is the cut through the picked point.
        const Math::Vector u = PlaneNormal(p, p + d, p + depth) * 1000.0f;
        const Math::Vector w = PlaneNormal(p + u, p - u, p + d - u) * 1000.0f;
        surface = {p + u, p - u, p - w - u, p - w + u};
    } else if (line.size() == 2) {
        const Math::Vector u = Math::Normalized(line[1] - line[0]) * 1000.0f;
        // For points (0,0,0) and (10,0,0), m is (5,0,0) and u is (1000,0,0), so the long edge runs
        // from x = 1005 to x = -995. It passes through both points and far beyond them.
        const Math::Point m = line[0] + (line[1] - line[0]) * 0.5f;
        const Math::Vector w = PlaneNormal(m + u, m - u, m + d - u) * 1000.0f;
        surface = {m + u, m - u, m - w - u, m - w + u};
    } else {
        surface = line;
    }

    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag | ArticulatorTransform::RegistrationFlag);
    const auto takesPart = [this](GeometryObject* object) {
        // Ungrouped meshes always take part in the check; a mesh whose group id finds no group
        // does not.
        if (object->GetGroupId() == -1)
            return true;
        const GeometryGroup* group = GetGroup(object->GetGroupId());
        return group && group->GetGroupParameters().item.visible;
    };
    // All meshes are checked before the history set is created and anything is replaced. One mesh
    // that cannot be cut refuses the whole operation, and the scene is never left half cut.
    for (GeometryObject* object : m_Objects) {
        if (!takesPart(object))
            continue;
        if (!object->CanClipByPrism(m_Parameters.sceneMatrix, transform.GetObjectMatrix(object), surface, d)) {
            Utils::WriteLog("Geometry::CalculateObjectsCut the cut surface does not pass through (%d)",
                            object->GetObjectId());
            return false;
        }
    }

    auto* set = new History::HistorySet();
    RecordDistanceMapUpdate(set);
    // A snapshot, because the cutting loop erases from m_Objects and would otherwise invalidate
    // its own iteration.
    const std::vector<GeometryObject*> meshes = m_Objects;
    // One more than the number of meshes: with three meshes the range is 0 to 4 and the loop ends
    // at 3, short of complete while the groups are still being sorted out.
    const int total = static_cast<int>(meshes.size()) + 1;
    Utils::ProgressScope scope(m_Progress, total);
    if (m_Progress)
        m_Progress->SetRange(0, total);

    // Hidden copies of the groups of the cut meshes, by the old group's id, in order made.
    std::map<int, GeometryGroup*> replacements;
    std::vector<std::pair<int, GeometryGroup*>> made;
    // Asked for once and then counted up, since the copies do not enter m_Groups until the end. If
    // it starts at 7, the first two copies get 7 and 8.
    int nextGroupId = GetNextFreeGroupId();
    const auto replace = [&](int groupId) {
        // Walks from the mesh's group up through its parents and stops at one already copied,
        // whose ancestors were handled on that earlier walk. With groups 3 and 4 inside 1, a mesh
        // in 3 makes copies of 3 and 1; a later mesh in 4 adds only a copy of 4.
        for (const GeometryGroup* old = GetGroup(groupId); old && !replacements.count(old->GetId());
             old = GetGroup(old->GetGroupParameters().item.groupId)) {
            auto* copy = new GeometryGroup(this);
            GeometryGroupParameters parameters = old->GetGroupParameters();
            std::wstring colorName;
            const float alpha = parameters.item.color.a;
            parameters.item.color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(colorName)));
            parameters.item.color.a = alpha;
            parameters.item.visible = false;
            parameters.name = colorName;
            // Only the copy's own id is new here. Its item.groupId still names the old parent,
            // whose copy may not exist yet.
            parameters.groupId = nextGroupId++;
            copy->SetGroupParameters(parameters);
            replacements[old->GetId()] = copy;
            made.emplace_back(old->GetId(), copy);
        }
    };

    std::vector<GeometryObject*> pieces;
    int step = 0;
    for (GeometryObject* object : meshes) {
        if (m_Progress)
            m_Progress->SetValue(++step);
        int hiddenGroupId = -1;
        if (object->GetGroupId() != -1) {
            // Tested before replace is called, so meshes in a hidden outermost group cause no
            // copies.
            Moveable* outermost = GetOutermostGroup(object);
            if (outermost && !outermost->IsVisible())
                continue;
            replace(object->GetGroupId());
            const auto found = replacements.find(object->GetGroupId());
            if (found != replacements.end())
                hiddenGroupId = found->second->GetId();
        }
        // A mesh for which this returns false stays in the scene as it is. The copy of its group
        // may then have no pieces, which is why the copies are sorted out afterwards.
        if (!object->ClipByPrism(m_Parameters.sceneMatrix, transform.GetObjectMatrix(object), surface, d, pieces,
                                 !m_CutSide, hiddenGroupId))
            continue;
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, object,
                                                         object->GetParameters()));
        object->RemoveAllObservers();
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
    }

    for (GeometryObject* piece : pieces) {
        // Clearing the observers first leaves the scene as the only one, registered once.
        piece->RemoveAllObservers();
        piece->AddObserver(this);
        m_Objects.push_back(piece);
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, piece,
                                                         piece->GetParameters()));
    }
    for (auto& [oldId, copy] : made) {
        GeometryGroupParameters parameters = copy->GetGroupParameters();
        // A second pass is needed because children are copied before their parents. If 3 inside 1
        // became 7 and 8, copy 7 changes its parent from 1 to 8. A parent without a copy gives -1,
        // the top level.
        const auto parent = replacements.find(parameters.item.groupId);
        parameters.item.groupId = parent != replacements.end() ? parent->second->GetId() : -1;
        copy->SetGroupParameters(parameters);
    }
    for (auto& [oldId, copy] : made) {
        const int id = copy->GetId();
        const bool holdsPiece = std::any_of(pieces.begin(), pieces.end(),
                                            [id](GeometryObject* piece) { return piece->GetGroupId() == id; });
        const bool isParent = std::any_of(made.begin(), made.end(), [id](const auto& other) {
            return other.second->GetGroupParameters().item.groupId == id;
        });
        if (!holdsPiece && !isParent) {
            if (copy->Release())
                delete copy;
            copy = nullptr;
            continue;
        }
        copy->AddObserver(this);
        m_Groups.push_back(copy);
        set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::Added, this, copy,
                                                        &copy->GetGroupParameters()));
    }

    AssignPendingObjectIds();
    // Iterates over a copy because groups are erased on the way. Any group without members is
    // taken out, not just those emptied by this cut.
    for (GeometryGroup* group : std::vector<GeometryGroup*>(m_Groups)) {
        if (!GetGroupMembers(group->GetId()).empty())
            continue;
        set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::Removed, this, group,
                                                        &group->GetGroupParameters()));
        m_Groups.erase(std::find(m_Groups.begin(), m_Groups.end(), group));
    }

    // The command is built before the polyline is cleared, so that it is given the points the user
    // picked. From the clear onwards the reference line is empty too, while surface keeps its own
    // points.
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    ClearDistanceMapFlag(set);
    m_Parameters.cutPolylinePoints.clear();
    // Takes the set, so it has to run before the set is pushed.
    CheckCurrentItem(set);
    History::HistoryManager::GetInstance()->PushSet(set);
    OrderObjects();
    // True means that the check passed and a step was pushed, even if no mesh was actually
    // divided.
    return true;
}

} // namespace Tovo::Geometry
