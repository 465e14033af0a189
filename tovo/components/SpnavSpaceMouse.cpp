/*
 * Connects to spacenavd and lets the Qt event loop call ReadEvents whenever the daemon's
 * descriptor becomes readable. libspnav keeps a single connection per process, opened in Connect
 * and closed by the destructor, so two of these objects must not live at once.
 */
#include "tovo/components/SpnavSpaceMouse.h"

#include "tovo/utils/Log.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <spnav.h>

namespace Tovo::Components {

std::unique_ptr<SpnavSpaceMouse> SpnavSpaceMouse::Connect()
{
    // The daemon is optional: most machines have no 3D mouse. Without its socket no connection
    // is tried (a failed one leaves the library's state allocated).
    if (!QFileInfo::exists(QStringLiteral("/var/run/spnav.sock"))) {
        Tovo::Utils::WriteLog("3D mouse: no spacenavd daemon, the 3D mouse is not used");
        return nullptr;
    }
    if (spnav_open() == -1) {
        spnav_close();
        Tovo::Utils::WriteLog("3D mouse: spacenavd does not answer, the 3D mouse is not used");
        return nullptr;
    }
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<SpnavSpaceMouse>(new SpnavSpaceMouse());
}

// Runs only after spnav_open has succeeded, because spnav_fd needs the open connection.
SpnavSpaceMouse::SpnavSpaceMouse()
    : m_Notifier(new QSocketNotifier(spnav_fd(), QSocketNotifier::Read, this))
{
    connect(m_Notifier, &QSocketNotifier::activated, this, &SpnavSpaceMouse::ReadEvents);
}

SpnavSpaceMouse::~SpnavSpaceMouse()
{
    spnav_close();
}

void SpnavSpaceMouse::ReadEvents()
{
    spnav_event event;
    // One activation can stand for several queued reports, so the loop polls until none is left.
    while (spnav_poll_event(&event) != 0) {
        if (event.type == SPNAV_EVENT_MOTION) {
            emit Motion(event.motion.x, event.motion.y, event.motion.z, event.motion.rx, event.motion.ry,
                        event.motion.rz);
        } else if (event.type == SPNAV_EVENT_BUTTON) {
            emit Button(event.button.bnum, event.button.press != 0);
        }
    }
}

} // namespace Tovo::Components
