// Whole-contour edits of a tooth contour: clearing it and splitting one of its edges.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/math/VectorD.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Contours {

namespace {

using PointCommand = History::Contours::HistoryCommandToothContourPoint;
using Math::VectorD;

} // namespace

void ToothContour::RemoveAllPoints(History::HistorySet* set)
{
    if (set) {
        if (m_Owner)
            m_Owner->RestoreSectionedObjects(set, true);
        set->AddCommand(new PointCommand(set, this, m_Finished));
        for (int i = static_cast<int>(m_Points.size()) - 1; i >= 0; --i)
            set->AddCommand(new PointCommand(set, PointCommand::Removed, this, i, m_Points[static_cast<size_t>(i)]));
    }
    m_Finished = false;
    m_Points.clear();
}

bool ToothContour::InsertMidPoint(int index)
{
    const int count = static_cast<int>(m_Points.size());
    if (index < 0 || index >= count || count < 2)
        return false;
    const int previous = index == 0 ? count - 1 : index - 1;
    const int next = index == count - 1 ? 0 : index + 1;
    const Math::GeometryObjectPoint& at = m_Points[static_cast<size_t>(index)];
    const VectorD here(at.point);
    const VectorD before(m_Points[static_cast<size_t>(previous)].point);
    const VectorD after(m_Points[static_cast<size_t>(next)].point);
    // The longer edge is split; on a tie the edge to the next point.
    const bool splitBefore = (here - before).Length() > (after - here).Length();
    const VectorD middle = (here + (splitBefore ? before : after)).Scale(0.5);
    const int position = splitBefore ? index : next;

    // A copy of the point walks over its mesh toward the middle; where the walk cannot go (or
    // there is no mesh to walk on) nothing is inserted.
    Math::GeometryObjectPoint inserted = at;
    const bool placed = m_Owner && m_Owner->GetGeometryObject(at.objectId) && MovePointOnSurface(inserted, middle);
    if (placed) {
        m_Points.insert(m_Points.begin() + position, inserted);
        if (auto* command = new (std::nothrow) PointCommand(nullptr, PointCommand::Added, this, position, inserted))
            History::HistoryManager::GetInstance()->AddCommand(command);
        else
            Utils::WriteLog("ToothContour::InsertMidPoint memory error");
    } else {
        Utils::WriteLog("ToothContour::InsertMidPoint: the middle of the edge cannot be reached on the surface");
    }
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
    return placed;
}

} // namespace Tovo::Contours
