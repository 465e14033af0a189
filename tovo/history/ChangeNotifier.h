#pragma once
// The process-wide queue of view notifications that recording scopes send at their end.

#include <set>

namespace Tovo::Studies {
class StudyObserver;
}

namespace Tovo::History {

/// Sends notifications to the main window: at once for plain sets, or queued by the scopes and
/// sent once per kind, in ascending kind order, when the outermost scope ends.
class ChangeNotifier {
public:
    /// Notification kinds, in the order they are sent.
    enum Kind {
        StudyChangedKind = 0,
        VolumeChangedKind = 1,
        SlicesChangedKind = 2,
        SceneChangedKind = 3,
        AllViewsChangedKind = 4,
        VolumeAndSceneChangedKind = 5,
        ViewLayoutHookKind = 6
    };

    /// The single instance, made on first use.
    static ChangeNotifier* GetInstance();

    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    /// Calls the listener's operation of this kind now; nothing without a listener.
    void SendNotification(int kind);
    /// Queues a kind; a kind already queued stays queued once.
    void QueueNotification(int kind);
    /// Sends every queued kind once, in ascending order, then empties the queue.
    void SendPending();
    /// Empties the queue without sending.
    void ClearPending();

    /// The receiver of the notifications (the main window); null until the main window sets it.
    Tovo::Studies::StudyObserver* listener = nullptr;

private:
    ChangeNotifier() = default;

    std::set<int> pending;
};

} // namespace Tovo::History
