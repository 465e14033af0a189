#include "tovo/geometry/exporters/GeometryJobToBuffer.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/exporters/StlxFormat.h"

namespace Tovo::Geometry {

GeometryJobToBuffer::GeometryJobToBuffer(Geometry* geometry)
    : GeometryJob(geometry)
{
}

void GeometryJobToBuffer::SetParameters(unsigned char** buffer, unsigned* size, std::int32_t partKind,
                                        std::int32_t selectionMode)
{
    m_Buffer = buffer;
    m_Size = size;
    m_PartKind = partKind;
    m_SelectionMode = selectionMode;
}

std::vector<GeometryObject*> GeometryJobToBuffer::SelectObjects() const
{
    std::vector<GeometryObject*> selected;
    if (!m_pGeometry)
        return selected;
    GeometryGroup* currentGroup = m_SelectionMode == SelectCurrentGroup ? m_pGeometry->GetCurrentGroup() : nullptr;
    for (GeometryObject* object : m_pGeometry->GetObjects()) {
        if (!object->IsVisible())
            continue;
        const int groupId = object->GetGroupId();
        if (groupId != -1) {
            GeometryGroup* group = m_pGeometry->GetGroup(groupId);
            if (group && !group->IsVisible())
                continue;
        }
        if (m_SelectionMode == SelectJawsOnly && !GeometryObjectTypes::IsJawObjectId(object->GetObjectId()))
            continue;
        if (currentGroup && m_pGeometry->GetItemGroupId(object) != currentGroup->GetId())
            continue;
        selected.push_back(object);
    }
    return selected;
}

void GeometryJobToBuffer::DoThreadJob()
{
    SetResult(false);
    if (!m_pGeometry || !m_Buffer || !m_Size)
        return;
    std::vector<Exporters::StlxMesh> meshes;
    for (GeometryObject* object : SelectObjects())
        meshes.push_back({object, object->GetWorldMatrix(), static_cast<std::uint32_t>(object->GetObjectId())});
    static const Exporters::StlxMessages messages = {"GeometryJobExport::ExportToSTL error (1)",
                                                     "GeometryJobExport::ExportToSTL error (2)",
                                                     "GeometryJobExport::ExportToSTL compression error"};
    std::uint32_t size = *m_Size;
    const bool written = Exporters::StlxFormat::Write(meshes, static_cast<std::uint32_t>(m_PartKind),
                                                      "Tovo::Geometry::GeometryJobToBuffer", messages, m_Buffer, &size);
    *m_Size = size;
    SetResult(written);
}

} // namespace Tovo::Geometry
