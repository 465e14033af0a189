// Stepping through the landmarks: the landmark to place next, placing it, going back and starting
// again, each with its undo records bound to the owner's current picture.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <new>

namespace Tovo::Cephalometry {

using History::Cephalometry::HistoryCommandCephalometry;

namespace {

/// The set to record into: set itself, or a new own step (null when out of memory).
History::HistorySet* StepFor(History::HistorySet* set)
{
    if (set)
        return set;
    auto* own = new (std::nothrow) History::HistorySet();
    if (!own)
        Utils::WriteLog("Cephalometry: no memory for an undo step");
    return own;
}

/// Pushes an own step; a caller's set is left to the caller.
void Finish(History::HistorySet* step, History::HistorySet* set)
{
    if (step && step != set)
        History::HistoryManager::GetInstance()->PushSet(step);
}

} // namespace

// Puts the current point and, if pointIndex names one, that landmark into a single undo step.
// Callers must run it before they change either. Without a current picture nothing is recorded.
void Cephalometry::RecordStepping(History::HistorySet* set, int pointIndex)
{
    Images::InternalImage* picture = CurrentPicture();
    if (!picture)
        return;
    History::HistorySet* step = StepFor(set);
    if (!step)
        return;
    step->AddCommand(
        new HistoryCommandCephalometry(step, HistoryCommandCephalometry::CurrentPointChanged, picture, currentPoint));
    if (const CephalometryPoint* point = GetPoint(pointIndex))
        step->AddCommand(new HistoryCommandCephalometry(step, picture, *point, pointIndex));
    Finish(step, set);
}

void Cephalometry::NextPoint(History::HistorySet* set, bool record)
{
    // The index -1 names no landmark, so only the current point goes into the step.
    if (record)
        RecordStepping(set, -1);
    const int count = GetPointCount();
    if (currentPoint < count - 1) {
        ++currentPoint;
        // Derived points are passed (and count as placed), so are placed landmarks.
        while (currentPoint < count) {
            // With 0 free, 1 derived, 2 free and placed, 3 free and not placed, a step from 0 ends
            // at 3 and marks 1 as placed.
            CephalometryPoint* point = points[static_cast<size_t>(currentPoint)];
            if (point->IsFree() && !point->placed)
                break;
            if (!point->IsFree())
                point->placed = true;
            ++currentPoint;
        }
        // The loop can run off the end; currentPoint then equals count, which stands for no
        // landmark left, and picking is not started.
        if (currentPoint < count)
            StartPointPicking();
    } else {
        currentPoint = count;
    }
    NotifyStateModified();
}

void Cephalometry::PrevPoint(History::HistorySet* set, bool record)
{
    // The free landmark the walk back will stop at.
    int previousFree = -1;
    // Looks ahead without changing anything, because the landmark has to be recorded before the
    // walk below clears its placed flag. The limit matters after the last landmark, when
    // currentPoint equals the count.
    for (int i = std::min(currentPoint, GetPointCount()) - 1; i >= 0; --i) {
        if (points[static_cast<size_t>(i)]->IsFree()) {
            previousFree = i;
            break;
        }
    }
    if (record)
        RecordStepping(set, previousFree);
    if (currentPoint > 0) {
        currentPoint = std::min(currentPoint, GetPointCount());
        while (true) {
            // Steps back at least once, over derived points, and reopens the first free landmark
            // it meets. If there is none, it ends at -1, before the first point.
            --currentPoint;
            if (currentPoint < 0) {
                currentPoint = -1;
                break;
            }
            CephalometryPoint* point = points[static_cast<size_t>(currentPoint)];
            if (point->IsFree()) {
                point->placed = false;
                break;
            }
            point->placed = true;
        }
    }
    if (currentPoint >= 0 && currentPoint < GetPointCount())
        StartPointPicking();
    NotifyStateModified();
}

void Cephalometry::SetCurrentPoint(int index, History::HistorySet* set, bool record)
{
    if (record)
        RecordStepping(set, index);
    const int count = GetPointCount();
    // Keeps the index within -1 (before the first) to count (all done); neither end names a
    // landmark, so nothing is reopened there.
    currentPoint = index < 0 ? -1 : (index >= count ? count : index);
    if (CephalometryPoint* point = GetPoint(currentPoint)) {
        point->placed = false;
        StartPointPicking();
    }
    NotifyStateModified();
}

void Cephalometry::SetPointPosition(int index, const Math::Point& position, History::HistorySet* set, bool record)
{
    if (CephalometryPoint* point = GetPoint(index)) {
        if (record) {
            if (Images::InternalImage* picture = CurrentPicture()) {
                if (History::HistorySet* step = StepFor(set)) {
                    // Recorded ahead of the assignments below, so that undo gets the old position
                    // and placed flag.
                    step->AddCommand(new HistoryCommandCephalometry(step, picture, *point, index));
                    Finish(step, set);
                }
            }
        }
        point->position = position;
        point->placed = true;
    }
    // The notices go out even when index names no point.
    NotifyUpdateState();
    NotifyUpdateGeometry();
    NotifyStateModified();
}

void Cephalometry::ResetPoints(History::HistorySet* set)
{
    // One step is shared by the whole reset, so a single undo brings back both the landmarks and
    // the current point.
    History::HistorySet* step = StepFor(set);
    if (Images::InternalImage* picture = CurrentPicture(); picture && step)
        step->AddCommand(new HistoryCommandCephalometry(step, picture, points));
    for (CephalometryPoint* point : points) {
        point->placed = false;
        point->position = Math::Point();
    }
    // Passing step as the caller's set keeps RecordStepping from pushing it early. Recording is
    // switched off when step is null, since a null set would make it open a step of its own.
    SetCurrentPoint(0, step, step != nullptr);
    // Without a picture an own step stays empty; it is deleted here so that no undo entry without
    // effect reaches the history. A caller's set is never deleted.
    if (step && step->GetCommandCount() == 0 && step != set)
        delete step;
    else
        Finish(step, set);
}

void Cephalometry::StartPointPicking()
{
    if (owner)
        owner->ShowCephalometryHelp(1);
}

void Cephalometry::EndPointPicking()
{
    if (owner)
        owner->ShowCephalometryHelp(0);
}

} // namespace Tovo::Cephalometry
