#pragma once
// The 3D mouse through the spacenavd daemon (libspnav): reports arrive on the daemon's socket.
#include "tovo/components/SpaceMouse.h"

class QSocketNotifier;

namespace Tovo::Components {

class SpnavSpaceMouse : public SpaceMouse
{
    Q_OBJECT
public:
    /// The connection, or null when the daemon does not answer (one log line).
    static std::unique_ptr<SpnavSpaceMouse> Connect();
    ~SpnavSpaceMouse() override;

    bool IsOpen() const override { return true; }

private:
    SpnavSpaceMouse();
    /// Hands on every pending report of the daemon.
    void ReadEvents();

    QSocketNotifier* m_Notifier;
};

} // namespace Tovo::Components
