#include "tovo/history/ChangeNotifier.h"

#include "tovo/studies/StudyObserver.h"

#include <utility>

namespace Tovo::History {

ChangeNotifier* ChangeNotifier::GetInstance()
{
    static ChangeNotifier instance;
    return &instance;
}

void ChangeNotifier::SendNotification(int kind)
{
    if (!listener)
        return;
    switch (kind) {
    case StudyChangedKind:
        listener->StudyChanged();
        break;
    case VolumeChangedKind:
        listener->VolumeImagesChanged();
        break;
    case SlicesChangedKind:
        listener->SliceImagesChanged();
        break;
    case SceneChangedKind:
        listener->View3DChanged();
        break;
    case AllViewsChangedKind:
        listener->SceneChanged();
        break;
    case VolumeAndSceneChangedKind:
        listener->ViewsChanged();
        break;
    case ViewLayoutHookKind:
        listener->ViewHook();
        break;
    default:
        break;
    }
}

void ChangeNotifier::QueueNotification(int kind)
{
    pending.insert(kind);
}

void ChangeNotifier::SendPending()
{
    // The queue is taken over before anything is sent: a listener that records an edit of its own
    // ends a scope and sends (and empties) the queue again, which must not pull the set out from
    // under this loop. What such a listener queues is then sent by that inner call.
    std::set<int> sending;
    sending.swap(pending);
    for (int kind : sending)
        SendNotification(kind);
}

void ChangeNotifier::ClearPending()
{
    pending.clear();
}

} // namespace Tovo::History
