// The scene's change notifications: what its items report and how it passes them on to its
// observers. While a history command applies a captured state (the history counter is raised)
// most notifications are dropped, since the command notifies once when it is done; while the
// notifications are switched off the state, geometry and modified notifications are dropped.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObserver.h"

namespace Tovo::Geometry {

namespace {

// Forwards calls made on the scene to the registered observers, synchronously and in the order
// they were added. Redraw, picture, view and camera calls stop while the history counter is
// raised; state and geometry updates stop while m_NotificationsOff is set as well; text, help,
// information, tab widget and implant calls go through regardless. StateModified checks
// m_NotificationsOff alone, so it still reaches the observers while a history command is being
// applied. Observers are held as plain pointers and must stay alive for as long as they are in
// m_Observers.
template <typename Call>
void ForEachObserver(const std::vector<GeometryObserver*>& observers, Call call)
{
    // The loop runs on the vector itself, not on a copy, so a callback must not register another
    // observer: a push_back that reallocates would invalidate the iterators.
    for (GeometryObserver* observer : observers)
        call(observer);
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateDrawing()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->UpdateDrawing(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateState()
{
    // Either condition is enough to drop the call, and nothing is queued here: once the flag is
    // cleared or the counter is back at zero, whoever suppressed the updates has to send a new
    // one.
    if (m_NotificationsOff || GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->UpdateState(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateGeometry()
{
    if (m_NotificationsOff || GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->UpdateGeometry(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateViews()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->UpdateViews(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::StateModified()
{
    // With the counter at 1 and the flag clear, UpdateState returns early but this call still goes
    // out.
    if (m_NotificationsOff)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->StateModified(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdatePictures()
{
    // Returning here also skips the two flags and the redraw below, so a picture update dropped
    // during a history step leaves no trace in m_ImagesChanged.
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->UpdatePictures(); });
    // The flags keep their former values while the observers run UpdatePictures, and both are
    // raised by the time the redraw is requested.
    m_ImagesChanged = true;
    m_ImagesChanged2 = true;
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowCephalometryHelp(int pointIndex)
{
    ForEachObserver(m_Observers, [pointIndex](GeometryObserver* o) { o->ShowCephalometryHelp(pointIndex); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowInformation(const QString& title, const QString& text)
{
    ForEachObserver(m_Observers, [&title, &text](GeometryObserver* o) { o->ShowInformation(title, text); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::NotifyTabWidgets()
{
    ForEachObserver(m_Observers, [](GeometryObserver* o) { o->NotifyTabWidgets(); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set)
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    // The same set pointer goes to each observer. Nothing here creates, pushes or frees it, so
    // that stays with the caller.
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->SetViewCameraFit(centre, rotation, zoom, set); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetViewCameraOfView(Math::Point centre, Math::Point rotation, float zoom, int viewIndex,
                                   History::HistorySet* set)
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers,
                    [&](GeometryObserver* o) { o->SetViewCameraOfView(centre, rotation, zoom, viewIndex, set); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetViewCamera(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set)
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->SetViewCamera(centre, rotation, zoom, set); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, History::HistorySet* set)
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->SetViewJawsOfView(maxilla, mandible, viewIndex, set); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set)
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->SetViewJaws(maxilla, mandible, set); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::GetViewCamera(Math::Point* centre, Math::Point* rotation, float* zoom)
{
    // The outputs are left untouched when the counter is raised or no observer is registered, so
    // callers should initialise them first. All observers receive the same pointers; if several
    // write to them, the values of the last one remain.
    if (GetHistoryUpdateCounter() != 0)
        return;
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->GetViewCamera(centre, rotation, zoom); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::DrawTextNormalized(float x, float y, const QString& text, int color)
{
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->DrawTextNormalized(x, y, text, color); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::DrawText(int x, int y, const QString& text, int color)
{
    ForEachObserver(m_Observers, [&](GeometryObserver* o) { o->DrawText(x, y, text, color); });
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetTextWidth(const QString& text)
{
    // A width is a single answer, so only the observer registered first is asked. Without
    // observers the result is 0, which callers must not use as a divisor.
    return m_Observers.empty() ? 0 : m_Observers.front()->GetTextWidth(text);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateCurrentImplant(int index)
{
    ForEachObserver(m_Observers, [index](GeometryObserver* o) { o->UpdateCurrentImplant(index); });
}

// ----------------------------------------------------------------------------------------------
void Geometry::AddObserver(GeometryObserver* observer)
{
    // Null is ignored, which lets the loops call through the pointers unchecked. Duplicates are
    // not filtered: an observer added twice is called twice per notification and counted twice.
    if (observer)
        m_Observers.push_back(observer);
}

int Geometry::GetObserverCount() const
{
    return static_cast<int>(m_Observers.size());
}

} // namespace Tovo::Geometry
