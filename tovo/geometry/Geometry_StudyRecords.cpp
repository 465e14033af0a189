// The scene records that the study file keeps beside the items: the model's identity (counter,
// reference digest, model text, IPA value), the note, and the plain creators its readers use.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <cstring>
#include <new>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryGroup* Geometry::AddGeometryGroup()
{
    // The nothrow form returns null instead of throwing, which is what makes the check below
    // meaningful.
    auto* group = new (std::nothrow) GeometryGroup(this);
    if (!group) {
        Utils::WriteLog("Geometry::AddGeometryGroup memory error");
        return nullptr;
    }
    group->AddObserver(this);
    // The group joins the scene's list only once the scene observes it, and the caller gets the
    // same pointer that the list holds, not a copy.
    m_Groups.push_back(group);
    return group;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::AddGeometryObjectBeforeSegmentation(int id, const std::wstring& name)
{
    auto* object = new (std::nothrow) GeometryObject(this, false);
    if (!object) {
        Utils::WriteLog("Geometry::AddGeometryObjectBeforeSegmentation memory error (%d)", id);
        return nullptr;
    }
    // Name and id are set before the scene is registered as observer, so this registration cannot
    // report the naming to the scene.
    object->SetNameAndId(name, id);
    object->AddObserver(this);
    // The object goes into the snapshot list, not into m_Objects, so loops over m_Objects such as
    // the drill-guide one do not meet it through this call.
    m_ObjectSnapshot.push_back(object);
    return object;
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetModificationCounter() const
{
    return m_ModificationCounter;
}

void Geometry::SetModificationCounter(int counter)
{
    // A plain store with no undo step and no view update; a caller that needs either must do it
    // itself.
    m_ModificationCounter = counter;
}

const std::uint8_t* Geometry::GetModelDigest() const
{
    // This points into the scene's own storage: it must not outlive the scene, and a later
    // SetModelDigest changes the bytes seen through it.
    return m_ModelDigest;
}

void Geometry::SetModelDigest(const std::uint8_t* digest)
{
    // The length is fixed by the member, so the caller must pass a non-null buffer with at least
    // that many readable bytes.
    std::memcpy(m_ModelDigest, digest, sizeof m_ModelDigest);
}

int Geometry::GetIpaValue() const
{
    return m_IpaValue;
}

void Geometry::SetIpaValue(int value)
{
    m_IpaValue = value;
}

const std::wstring& Geometry::GetModelInfoText() const
{
    return m_ModelInfoText;
}

void Geometry::SetModelInfoText(const std::wstring& text)
{
    m_ModelInfoText = text;
}

const std::wstring& Geometry::GetSecondModelText() const
{
    return m_SecondModelText;
}

void Geometry::SetSecondModelText(const std::wstring& text)
{
    m_SecondModelText = text;
}

void Geometry::SetNote(const std::wstring& note)
{
    m_Note = note;
}

} // namespace Tovo::Geometry
