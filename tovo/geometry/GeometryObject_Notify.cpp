// Notifications of GeometryObject: forwarded to the observers in list order.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/GeometryObjectObserver.h"

namespace Tovo::Geometry {

void GeometryObject::NotifyObservers(void (GeometryObjectObserver::*operation)(), bool muted)
{
    if (muted && GetHistoryUpdateCounter() != 0)
        return;
    // A copy: an observer may add or remove observers while it is told.
    const std::vector<GeometryObjectObserver*> observers = m_Observers;
    for (GeometryObjectObserver* observer : observers)
        (observer->*operation)();
}

void GeometryObject::UpdateDrawing()
{
    NotifyObservers(&GeometryObjectObserver::UpdateDrawing, true);
}

void GeometryObject::UpdateViews()
{
    NotifyObservers(&GeometryObjectObserver::UpdateViews, true);
}

void GeometryObject::UpdateGeometry()
{
    NotifyObservers(&GeometryObjectObserver::UpdateGeometry, true);
}

void GeometryObject::UpdateState()
{
    NotifyObservers(&GeometryObjectObserver::UpdateState, true);
}

void GeometryObject::StateModified()
{
    NotifyObservers(&GeometryObjectObserver::StateModified, false);
}

} // namespace Tovo::Geometry
