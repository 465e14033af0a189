#pragma once
// A picture stored with a scene.

#include "tovo/images/InternalImageObserver.h"

#include <vector>

namespace Tovo::Cephalometry {
class Cephalometry;
}
namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Images {

/// A picture of a scene (photograph or X-ray); the scene owns it.
class InternalImage {
public:
    /// An empty picture of the owning scene (may be null).
    explicit InternalImage(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~InternalImage() = default;

    InternalImage(const InternalImage&) = delete;
    InternalImage& operator=(const InternalImage&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// Appends an observer; null is ignored.
    void AddObserver(InternalImageObserver* observer)
    {
        if (observer)
            m_Observers.push_back(observer);
    }
    /// Empties the observer list.
    void RemoveAllObservers() { m_Observers.clear(); }
    /// The observers in the order they were added.
    const std::vector<InternalImageObserver*>& GetObservers() const { return m_Observers; }

    /// The cephalometry attached to the picture (not owned; null when none).
    Cephalometry::Cephalometry* GetCephalometry() const { return m_Cephalometry; }
    /// Attaches a cephalometry to the picture (not owned; null detaches it).
    void SetCephalometry(Cephalometry::Cephalometry* cephalometry) { m_Cephalometry = cephalometry; }

private:
    Geometry::Geometry* m_Owner;
    std::vector<InternalImageObserver*> m_Observers;
    Cephalometry::Cephalometry* m_Cephalometry = nullptr;
};

} // namespace Tovo::Images
