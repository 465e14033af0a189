// Selection by pointing in the 3D view: a click on an implant's marker or axis makes it the
// current implant; a double click makes current whatever lies nearest under the pointer.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/Implant.h"

#include <functional>
#include <limits>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
bool Geometry::SelectImplantAt(float x, float y, const Math::Matrix& view)
{
    History::CommandsSet scope(true);
    // The implant tests take view times the scene matrix, while MakeClipPointFilter and
    // PickNearestMesh are handed the bare view.
    Math::Matrix placed = view;
    placed.Multiply(m_Parameters.sceneMatrix);
    // What the clip planes cut away cannot be picked.
    const std::function<bool(const Math::Point&)> drawn = MakeClipPointFilter(view);
    // Nearest depth accepted so far; starting at the largest float lets the first hit at a real
    // depth win.
    float best = std::numeric_limits<float>::max();
    // Index of the implant whose axis currently leads, or -1 when no axis does, either because
    // none was hit or because a surface lies in front.
    int candidate = -1;
    for (int i = 0; i < static_cast<int>(m_Implants.size()); ++i) {
        Implants::Implant* implant = m_Implants[static_cast<size_t>(i)];
        if (!implant->IsVisible())
            continue;
        // Every test gets a fresh copy of best, so whatever an earlier test left in depth cannot
        // affect the next one.
        float depth = best;
        // The marker wins even over a mesh in front of it.
        if (implant->PickToothNumber(x, y, depth, placed)) {
            // The old parameters have to be recorded before the index changes. A marker hit
            // returns at once without comparing depths, so of two overlapping markers the implant
            // with the lower index is chosen.
            RecordParameters(&scope, &scope);
            m_Parameters.currentImplantIndex = i;
            return true;
        }
        depth = best;
        // For example, an axis of implant 0 at depth 12 sets best to 12 and candidate to 0. A
        // surface of implant 1 at depth 9 then sets best to 9 and candidate to -1, and a later
        // axis at depth 10 loses because 10 is not below 9.
        if (implant->PickAxis(x, y, depth, placed) && depth < best) {
            best = depth;
            candidate = i;
        }
        depth = best;
        Implants::ImplantHit hit;
        if (implant->Pick(x, y, depth, placed, hit, drawn) && depth < best) {
            // A surface lies in front of every axis found so far.
            best = depth;
            candidate = -1;
        }
    }
    // The mesh test runs when an axis is still leading; a mesh returned for that depth cancels the
    // selection and leaves the parameters untouched.
    if (candidate < 0 || PickNearestMesh(x, y, view, best))
        return false;
    RecordParameters(&scope, &scope);
    m_Parameters.currentImplantIndex = candidate;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::SetActivePickedItem(float x, float y, const Math::Matrix& view, bool* implantHit, bool* itemHit,
                                   bool* planeHit)
{
    enum Kind { Nothing, ImplantKind, GroupKind, ObjectKind, PlaneKind };
    History::CommandsSet scope(true);
    Math::Matrix placed = view;
    placed.Multiply(m_Parameters.sceneMatrix);
    const std::function<bool(const Math::Point&)> drawn = MakeClipPointFilter(view);
    // Unlike SelectImplantAt, this search has a finite limit: an implant at depth 10000 or beyond
    // is not taken.
    float best = 10000.0f;
    Kind kind = Nothing;
    int index = 0;
    for (int i = 0; i < static_cast<int>(m_Implants.size()); ++i) {
        Implants::Implant* implant = m_Implants[static_cast<size_t>(i)];
        if (!implant->IsVisible())
            continue;
        float depth = best;
        Implants::ImplantHit hit;
        // Surfaces alone count here; markers and axes are not tested.
        if (implant->Pick(x, y, depth, placed, hit, drawn) && depth < best) {
            best = depth;
            kind = ImplantKind;
            index = i;
        }
    }
    // A returned mesh replaces an implant hit without another depth comparison, so the choice
    // between them rests on PickNearestMesh, which receives best.
    if (GeometryObject* object = PickNearestMesh(x, y, view, best)) {
        Moveable* item = GetOutermostGroup(object);
        // An item other than the mesh itself is the group around it, which is what makes the cast
        // valid. Groups and meshes are remembered by id, implants by their position in the list.
        if (item != object) {
            kind = GroupKind;
            index = static_cast<GeometryGroup*>(item)->GetId();
        } else {
            kind = ObjectKind;
            index = object->GetObjectId();
        }
    }
    float planeDepth = -1.0f;
    OpenGL::BigImageWithMatrix* plane = GetPictureUnderCursor(Math::Point(x, y, 0.0f), view, planeDepth);
    // The pointer is tested first because planeDepth is -1 when no plane is hit, and that would
    // pass the comparison. On equal depth the earlier hit stays.
    if (plane && best > planeDepth) {
        m_PickedPicturePlane = plane;
        kind = PlaneKind;
    }
    // Recording comes before the switch below, which overwrites the parameters.
    if (kind != Nothing)
        RecordParameters(&scope, &scope);
    // Each output pointer may be null. The Nothing case does not call this, so the caller's flags
    // keep their values and need to be initialised there.
    const auto flags = [&](bool implant, bool item, bool picture) {
        if (implantHit)
            *implantHit = implant;
        if (itemHit)
            *itemHit = item;
        if (planeHit)
            *planeHit = picture;
    };
    switch (kind) {
    case Nothing: {
        const int current = m_Parameters.currentImplantIndex;
        const bool implantCurrent = current >= 0 && current < static_cast<int>(m_Implants.size());
        // With no selection to clear, the call reports false and skips UpdateState.
        if (m_Parameters.currentGroupId == -1 && m_Parameters.currentObjectId == -1 && !implantCurrent)
            return false;
        // Deselecting by clicking into empty space is no undo step.
        m_Parameters.currentGroupId = -1;
        m_Parameters.currentObjectId = -1;
        m_Parameters.currentImplantIndex = -1;
        break;
    }
    case ImplantKind:
        m_Parameters.currentImplantIndex = index;
        flags(true, false, false);
        break;
    case GroupKind:
        // currentItemIsObject tells which of the two ids counts; the id of the other kind is left
        // as it was.
        m_Parameters.currentGroupId = index;
        m_Parameters.currentItemIsObject = false;
        flags(false, true, false);
        break;
    case ObjectKind:
        m_Parameters.currentObjectId = index;
        m_Parameters.currentItemIsObject = true;
        flags(false, true, false);
        break;
    case PlaneKind:
        flags(false, false, true);
        break;
    }
    UpdateState();
    return true;
}

} // namespace Tovo::Geometry
