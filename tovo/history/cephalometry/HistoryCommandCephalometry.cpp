/*
 * Undoes edits of a cephalometric analysis with one command class, whose kind selects the state it
 * keeps and how Swap exchanges it. Several kinds trade a value, a list or a pointer with the live
 * one; the contour and help line list kinds instead alternate between inserting and erasing,
 * flipping the kind as they go. The kind also tells Release which objects belong to the command at
 * that moment.
 */
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"

#include <algorithm>
#include <utility>

namespace Tovo::History::Cephalometry {

using Tovo::Cephalometry::CephalometryPoint;

HistoryCommandCephalometry::HistoryCommandCephalometry(HistorySet* owner, int kind, Tovo::Images::InternalImage* picture,
                                                       int index)
    : HistoryCommand(owner), kind(kind), picture(picture), index(index)
{
    Tovo::Cephalometry::Cephalometry* target = Target();
    if (kind == AttachedChanged) {
        held = target;
        if (held)
            held->EndPointPicking();
    } else if ((kind == ContourRemoved || kind == ContourAdded) && target) {
        // Looked up by position now, so a removal must be recorded while the contour is still in
        // the list, and an addition once it is there. The help lines below follow the same rule.
        contour = target->GetContour(index);
    } else if ((kind == HelpLineRemoved || kind == HelpLineAdded) && target) {
        helpLine = target->GetHelpLine(index);
    }
}

HistoryCommandCephalometry::HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture,
                                                       int currentHelpLine, bool moveAlong)
    : HistoryCommand(owner), kind(HelpLineStateChanged), picture(picture), index(currentHelpLine), moveAlong(moveAlong)
{
}

HistoryCommandCephalometry::HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture,
                                                       const CephalometryPoint& point, int index)
    : HistoryCommand(owner), kind(PointChanged), picture(picture), index(index), point(point)
{
}

HistoryCommandCephalometry::HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture,
                                                       const std::vector<CephalometryPoint*>& list)
    : HistoryCommand(owner), kind(PointsChanged), picture(picture)
{
    // Each landmark is copied into a new object, because Swap hands these to the analysis and
    // takes its own in exchange.
    points.reserve(list.size());
    for (const CephalometryPoint* p : list)
        points.push_back(new CephalometryPoint(*p));
}

HistoryCommandCephalometry::HistoryCommandCephalometry(HistorySet* owner, Tovo::Cephalometry::Cephalometry* compared,
                                                       Tovo::Geometry::Geometry* scene)
    : HistoryCommand(owner), kind(ComparedChanged), scene(scene), held(compared)
{
}

Tovo::Cephalometry::Cephalometry* HistoryCommandCephalometry::Target() const
{
    return picture ? picture->GetCephalometry() : nullptr;
}

// Raises no counter, which is why EndUpdate calls the scene's updates directly:
// EndHistoryUpdateAndRefresh would lower one.
void HistoryCommandCephalometry::BeginUpdate() {}

void HistoryCommandCephalometry::Swap()
{
    // Handled before the target lookup, since this kind has no picture and Target would return
    // null.
    if (kind == ComparedChanged) {
        if (scene) {
            Tovo::Cephalometry::Cephalometry* now = scene->GetCurrentCephalometry();
            scene->SetCurrentCephalometry(held);
            held = now;
        }
        return;
    }
    // Also has to precede the null check on the target. When a first analysis is attached, held
    // starts as null: the undo detaches the new analysis and holds it, and the redo puts it back.
    if (kind == AttachedChanged) {
        if (picture) {
            Tovo::Cephalometry::Cephalometry* now = picture->GetCephalometry();
            picture->SetCephalometry(held);
            held = now;
        }
        return;
    }
    Tovo::Cephalometry::Cephalometry* target = Target();
    if (!target)
        return;
    switch (kind) {
    case CurrentPointChanged: {
        const int now = target->GetCurrentPointIndex();
        target->SetCurrentPointIndex(index);
        index = now;
        break;
    }
    case PointChanged:
        if (CephalometryPoint* live = target->GetPoint(index))
            std::swap(*live, point);
        break;
    case PointsChanged:
        // Swaps the lists of pointers, so ownership of the landmarks changes sides too: whichever
        // list the command ends with is the one Release deletes.
        std::swap(target->GetPoints(), points);
        break;
    case ContourRemoved: {
        std::vector<Tovo::Cephalometry::CephalometryContour*>& list = target->GetContours();
        if (!contour)
            break;
        // An index from 0 to the list size is used as it is and any other appends: with 3
        // contours, 1 inserts before the second, while 3 and 5 both go to the end.
        const auto at = index >= 0 && index <= static_cast<int>(list.size()) ? list.begin() + index : list.end();
        list.insert(at, contour);
        kind = ContourAdded;
        break;
    }
    case ContourAdded: {
        std::vector<Tovo::Cephalometry::CephalometryContour*>& list = target->GetContours();
        // Searches by pointer, since other edits may have moved the contour; the position found is
        // stored for putting it back.
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == contour) {
                index = static_cast<int>(it - list.begin());
                list.erase(it);
                break;
            }
        }
        kind = ContourRemoved;
        break;
    }
    case HelpLineStateChanged: {
        // Both values are read first because SetHelpLineState takes the two together.
        const int current = target->GetCurrentHelpLineIndex();
        const bool along = target->GetMoveAlongHelpLine();
        target->SetHelpLineState(index, moveAlong);
        index = current;
        moveAlong = along;
        break;
    }
    case HelpLineRemoved: {
        std::vector<Tovo::Cephalometry::CephalometryHelpLine*>& list = target->GetHelpLines();
        if (!helpLine)
            break;
        const auto at = index >= 0 && index <= static_cast<int>(list.size()) ? list.begin() + index : list.end();
        list.insert(at, helpLine);
        kind = HelpLineAdded;
        break;
    }
    case HelpLineAdded: {
        std::vector<Tovo::Cephalometry::CephalometryHelpLine*>& list = target->GetHelpLines();
        const auto it = std::find(list.begin(), list.end(), helpLine);
        if (it != list.end()) {
            index = static_cast<int>(it - list.begin());
            list.erase(it);
        }
        kind = HelpLineRemoved;
        break;
    }
    default:
        break;
    }
}

void HistoryCommandCephalometry::EndUpdate()
{
    Tovo::Geometry::Geometry* notified = kind == ComparedChanged ? scene : (picture ? picture->GetOwner() : nullptr);
    if (!notified)
        return;
    notified->UpdateState();
    notified->UpdateGeometry();
}

void HistoryCommandCephalometry::Release()
{
    // A ComparedChanged command only refers to its analysis, so held is deleted for
    // AttachedChanged alone.
    if (kind == AttachedChanged)
        delete held;
    held = nullptr;
    for (CephalometryPoint* p : points)
        delete p;
    points.clear();
    // An erased contour belongs to the command while the kind is ContourRemoved. Once an undo has
    // put it back, the kind is ContourAdded and the contour is left to the analysis. Help lines
    // work alike.
    if (kind == ContourRemoved)
        delete contour;
    contour = nullptr;
    if (kind == HelpLineRemoved)
        delete helpLine;
    helpLine = nullptr;
}

} // namespace Tovo::History::Cephalometry
