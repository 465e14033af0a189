// The study's notification relay: volume and scenes -> StudyObserver.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyObserver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace Tovo::Studies {

void Study::Relay(std::function<void(StudyObserver*)> deliver)
{
    if (QThread::currentThread() == m_NotifyContext->thread()) {
        for (StudyObserver* observer : m_Observers)
            deliver(observer);
        return;
    }
    // Raised on a load or save worker: the main window's observers run on the study's own thread.
    // Observers are never removed, so the copy taken now is the list at delivery; if the study is
    // deleted first the context goes with it and Qt drops the queued call.
    QMetaObject::invokeMethod(
        m_NotifyContext.get(),
        [observers = m_Observers, deliver = std::move(deliver)]() {
            for (StudyObserver* observer : observers)
                deliver(observer);
        },
        Qt::QueuedConnection);
}

void Study::NotifyControls()
{
    Relay([](StudyObserver* o) { o->StudyChanged(); });
}

void Study::NotifyVolumeImages()
{
    Relay([](StudyObserver* o) { o->VolumeImagesChanged(); });
}

void Study::NotifySliceImages()
{
    Relay([](StudyObserver* o) { o->SliceImagesChanged(); });
}

void Study::Notify3DView()
{
    Relay([](StudyObserver* o) { o->View3DChanged(); });
}

void Study::NotifyModified()
{
    m_Modified = true;
}

void Study::NotifyGeometry()
{
    if (Geometry::Geometry* scene = GetActiveGeometry())
        scene->InvalidateObjectsRenderData(true);
}

void Study::NotifyViewHook()
{
    Relay([](StudyObserver* o) { o->ViewHook(); });
}

void Study::NotifyViewHookValue(int value)
{
    Relay([value](StudyObserver* o) { o->ViewHookValue(value); });
}

void Study::UpdateDrawing()
{
    Relay([](StudyObserver* o) { o->SceneChanged(); });
}

void Study::UpdateGeometry()
{
    Relay([](StudyObserver* o) { o->ViewsChanged(); });
}

void Study::UpdateState()
{
    NotifyControls();
}

void Study::UpdateViews()
{
    NotifyVolumeImages();
}

void Study::UpdatePictures()
{
    Relay([](StudyObserver* o) {
        o->PicturesChanged();
        o->ViewHook();
    });
}

void Study::SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set)
{
    Relay([=](StudyObserver* o) { o->SetViewCameraFit(centre, rotation, zoom, set); });
}

void Study::SetViewCamera(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set)
{
    Relay([=](StudyObserver* o) { o->SetViewCamera(centre, rotation, zoom, set); });
}

void Study::SetViewCameraOfView(Math::Point centre, Math::Point rotation, float zoom, int viewIndex,
                                History::HistorySet* set)
{
    Relay([=](StudyObserver* o) { o->SetViewCameraOfView(centre, rotation, zoom, viewIndex, set); });
}

void Study::SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, History::HistorySet* set)
{
    Relay([=](StudyObserver* o) { o->SetViewJawsOfView(maxilla, mandible, viewIndex, set); });
}

void Study::SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set)
{
    Relay([=](StudyObserver* o) { o->SetViewJaws(maxilla, mandible, set); });
}

void Study::GetViewCamera(Math::Point* centre, Math::Point* rotation, float* zoom)
{
    // The caller reads the answer at once, so this one cannot be queued.
    for (StudyObserver* observer : m_Observers)
        observer->GetViewCamera(centre, rotation, zoom);
}

void Study::DrawTextNormalized(float x, float y, const QString& text, int color)
{
    Relay([=](StudyObserver* o) { o->DrawTextNormalized(x, y, text, color); });
}

void Study::DrawText(int x, int y, const QString& text, int color)
{
    Relay([=](StudyObserver* o) { o->DrawText(x, y, text, color); });
}

int Study::GetTextWidth(const QString& text)
{
    return m_Observers.empty() ? 0 : m_Observers.front()->GetTextWidth(text);
}

void Study::StateModified()
{
    NotifyModified();
}

void Study::NotifyTabWidgets()
{
    Relay([](StudyObserver* o) { o->TabsChanged(); });
}

void Study::ShowCephalometryHelp(int pointIndex)
{
    Relay([pointIndex](StudyObserver* o) { o->ShowCephalometryHelp(pointIndex); });
}

void Study::UpdateCurrentImplant(int index)
{
    Relay([index](StudyObserver* o) { o->UpdateCurrentImplant(index); });
}

void Study::ShowInformation(const QString& title, const QString& text)
{
    // Copies: raised on a worker, the queued call runs after the caller's strings are gone.
    Relay([title, text](StudyObserver* o) { o->ShowInformation(title, text); });
}

} // namespace Tovo::Studies
