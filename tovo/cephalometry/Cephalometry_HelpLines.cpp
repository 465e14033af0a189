// Help lines of an analysis: drawing them end point by end point, finding and moving an end
// point, choosing, renaming and removing the current one, and the mode that keeps contour moves
// along it.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometryHelpLine.h"
#include "tovo/images/InternalImage.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <memory>

namespace Tovo::Cephalometry {

using History::Cephalometry::HistoryCommandCephalometry;
using History::Cephalometry::HistoryCommandCephalometryHelpLine;

namespace {

/// Search start of the nearest-point search, and the distance a help line without end points reports.
constexpr float NoHelpLineDistance = 999999.0f;
constexpr float EmptyHelpLineDistance = 9999999.0f;

} // namespace

void Cephalometry::AddHelpLinePoint(const Math::Point& p)
{
    auto set = std::make_unique<History::HistorySet>();
    Images::InternalImage* picture = CurrentPicture();
    // A new help line when there is none or the last one is complete; one undo step takes it
    // out again and gives back the help line that was current.
    if (helpLines.empty() || helpLines.back()->IsComplete()) {
        if (picture)
            set->AddCommand(
                new HistoryCommandCephalometry(set.get(), picture, currentHelpLine, moveAlongHelpLine));
        helpLines.push_back(new CephalometryHelpLine(this));
        currentHelpLine = GetHelpLineCount() - 1;
        if (picture)
            set->AddCommand(new HistoryCommandCephalometry(set.get(), HistoryCommandCephalometry::HelpLineAdded,
                                                           picture, currentHelpLine));
    }
    CephalometryHelpLine* line = helpLines.back();
    set->AddCommand(
        new HistoryCommandCephalometryHelpLine(set.get(), HistoryCommandCephalometryHelpLine::HelpLineChanged, this, line));
    line->SetEnd(line->IsEndSet(0) ? 1 : 0, p, true);
    History::HistoryManager::GetInstance()->PushSet(set.release());
    NotifyUpdateState();
    NotifyUpdateGeometry();
}

bool Cephalometry::FindNearestHelpLinePoint(const Math::Point& p, float limit, int& line, int& end) const
{
    line = -1;
    end = -1;
    float best = NoHelpLineDistance;
    for (int i = 0; i < GetHelpLineCount(); ++i) {
        const CephalometryHelpLine& h = *helpLines[static_cast<size_t>(i)];
        float distance = EmptyHelpLineDistance;
        int nearest = -1;
        for (int e = 0; e < 2; ++e) {
            const float d = h.IsEndSet(e) ? h.GetEnd(e).Distance(p) : EmptyHelpLineDistance;
            if (h.IsEndSet(e) && (nearest < 0 || d < distance)) {
                distance = d;
                nearest = e;
            }
        }
        if (line < 0 || distance < best) {
            best = distance;
            line = i;
            end = nearest;
        }
    }
    return line >= 0 && end >= 0 && best < limit;
}

bool Cephalometry::MoveHelpLinePoint(const Math::Point& p, int line, int end, bool record)
{
    CephalometryHelpLine* h = GetHelpLine(line);
    if (!h || end < 0 || end > 1)
        return false;
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandCephalometryHelpLine(
            nullptr, HistoryCommandCephalometryHelpLine::HelpLineChanged, this, h));
    h->SetEnd(end, p, true);
    if (record) {
        NotifyUpdateGeometry();
        NotifyUpdateState();
    }
    return true;
}

void Cephalometry::RecordHelpLineState()
{
    if (Images::InternalImage* picture = CurrentPicture())
        History::HistoryManager::GetInstance()->AddCommand(
            new HistoryCommandCephalometry(nullptr, picture, currentHelpLine, moveAlongHelpLine));
}

void Cephalometry::SetCurrentHelpLine(int index)
{
    if (index == currentHelpLine)
        return;
    RecordHelpLineState();
    currentHelpLine = index;
    NotifyUpdateState();
    NotifyUpdateGeometry();
}

void Cephalometry::SetMoveAlongHelpLine(bool on)
{
    RecordHelpLineState();
    moveAlongHelpLine = on;
    NotifyUpdateState();
    NotifyUpdateGeometry();
}

std::wstring Cephalometry::GetCurrentHelpLineName() const
{
    const CephalometryHelpLine* line = GetHelpLine(currentHelpLine);
    return line ? line->GetName() : std::wstring();
}

void Cephalometry::RenameCurrentHelpLine(const std::wstring& newName)
{
    CephalometryHelpLine* line = GetHelpLine(currentHelpLine);
    if (!line)
        return;
    History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandCephalometryHelpLine(
        nullptr, HistoryCommandCephalometryHelpLine::HelpLineChanged, this, line));
    line->SetName(newName);
    NotifyUpdateGeometry();
    NotifyUpdateState();
}

void Cephalometry::RemoveCurrentHelpLine()
{
    Images::InternalImage* picture = CurrentPicture();
    if (!GetHelpLine(currentHelpLine))
        return;
    if (!picture) {
        // The undo step keeps the help line with the picture; without one it cannot be kept.
        Utils::WriteLog("Cephalometry::RemoveCurrentHelpLine: no picture to keep the help line with");
        return;
    }
    auto set = std::make_unique<History::HistorySet>();
    set->AddCommand(
        new HistoryCommandCephalometry(set.get(), HistoryCommandCephalometry::HelpLineRemoved, picture, currentHelpLine));
    helpLines.erase(helpLines.begin() + currentHelpLine);
    set->AddCommand(new HistoryCommandCephalometry(set.get(), picture, currentHelpLine, moveAlongHelpLine));
    History::HistoryManager::GetInstance()->PushSet(set.release());
    currentHelpLine = 0;
    NotifyUpdateState();
    NotifyUpdateGeometry();
}

Math::Vector Cephalometry::AlongCurrentHelpLine(const Math::Vector& v) const
{
    const CephalometryHelpLine* line = GetHelpLine(currentHelpLine);
    if (!moveAlongHelpLine || !line || !line->IsComplete())
        return v;
    // The part of v along the help line: its projection on the plane through the help line that
    // stands on the picture.
    Math::Plane plane;
    plane.SetFromPoints(line->GetEnd(0), line->GetEnd(1), line->GetEnd(1) + Math::Vector(1.0f, 0.0f, 0.0f));
    const Math::Point origin;
    return Math::Vector(plane.ProjectPoint(origin + v), plane.ProjectPoint(origin));
}

} // namespace Tovo::Cephalometry
