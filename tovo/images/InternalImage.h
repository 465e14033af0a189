#pragma once
// A picture stored with a scene.

#include "tovo/images/InternalImageObserver.h"

#include <string>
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
    /// An empty picture of the owning scene (may be null) with its id (-1: not numbered yet).
    explicit InternalImage(Geometry::Geometry* owner, int id = -1) : m_Owner(owner), m_Id(id) {}
    virtual ~InternalImage() = default;

    InternalImage(const InternalImage&) = delete;
    InternalImage& operator=(const InternalImage&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// The picture id (-1 until the study numbers it).
    int GetId() const { return m_Id; }
    /// Sets the picture id.
    void SetId(int id) { m_Id = id; }
    /// The picture name.
    const std::wstring& GetName() const { return m_Name; }
    /// Sets the picture name.
    void SetName(const std::wstring& name) { m_Name = name; }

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
    int m_Id = -1;
    std::wstring m_Name;
    std::vector<InternalImageObserver*> m_Observers;
    Cephalometry::Cephalometry* m_Cephalometry = nullptr;
};

} // namespace Tovo::Images
