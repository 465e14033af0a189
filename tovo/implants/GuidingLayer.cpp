/*
 * Adds to a plain layer the choice between one and two guiding cylinders, and exports the mesh
 * once or twice accordingly. The dual flag governs the rest: versions exist only while it is set,
 * so the setters can match a distance to a version name only then. The version name is stored, not
 * computed, and can therefore outlive the distance it came from.
 */
#include "tovo/implants/GuidingLayer.h"

#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/utils/Log.h"

namespace Tovo::Implants {

namespace {

// The dual sleeve versions in the order offered.
const std::vector<std::pair<std::string, float>>& DualVersions()
{
    static const std::vector<std::pair<std::string, float>> versions{{"1.0", 14.5f}, {"3.0", 17.5f}};
    return versions;
}

constexpr const char* GuidingBlobText3 = "Tovo::Implants::GuidingLayer";

} // namespace

void GuidingLayer::CopyFrom(const ImplantLayer& other)
{
    ImplantLayer::CopyFrom(other);
    // A source that is not a guiding layer leaves the dual flag, distance and version name as they
    // were.
    if (const auto* guide = dynamic_cast<const GuidingLayer*>(&other)) {
        m_Dual = guide->m_Dual;
        m_CylinderDistance = guide->m_CylinderDistance;
        m_VersionName = guide->m_VersionName;
    }
}

void GuidingLayer::SetDual(bool dual)
{
    // The flag has to be stored before the search, because GetVersions returns nothing for a
    // single guide. A new layer made dual thus finds its distance 14.5 and takes the name "1.0".
    m_Dual = dual;
    if (!dual || !m_VersionName.empty())
        return;
    for (const auto& [name, distance] : GetVersions()) {
        if (distance == m_CylinderDistance) {
            m_VersionName = name;
            return;
        }
    }
}

void GuidingLayer::SetCylinderDistance(float distance)
{
    m_CylinderDistance = distance;
    // A distance without a version keeps the previous name: 16 set after 14.5 on a dual guide
    // still reads "1.0". The exact float comparison works for the listed values, since 14.5 and
    // 17.5 have exact binary forms.
    for (const auto& [name, versionDistance] : GetVersions()) {
        if (versionDistance == distance) {
            m_VersionName = name;
            return;
        }
    }
}

std::vector<std::pair<std::string, float>> GuidingLayer::GetVersions() const
{
    return m_Dual ? DualVersions() : std::vector<std::pair<std::string, float>>();
}

std::pair<float, float> GuidingLayer::GetInnerDiameterRange() const
{
    return m_Dual ? std::pair<float, float>(0.5f, 2.2f) : std::pair<float, float>(0.5f, 10.0f);
}

bool GuidingLayer::GetStlData()
{
    // Both output locations must be set before the call; without them nothing is written.
    if (!m_StlDataOut || !m_StlSizeOut) {
        Utils::WriteLog("GuidingLayer::GetStlData no output locations");
        return false;
    }
    // The stored vertices carry the turn already; the export turns them once more.
    Math::Matrix placement = GetWorldMatrix();
    placement.RotateZ(static_cast<float>(m_Rotation));
    std::vector<Geometry::Exporters::StlxMesh> meshes;
    if (m_Dual) {
        for (const float side : {0.5f, -0.5f}) {
            Math::Matrix copy = placement;
            // The shift follows the turn, so it runs along the turned x: a distance of 14.5 puts
            // the copies at +7.25 and -7.25. Both entries refer to this same mesh and carry the
            // same object id.
            copy.Translate(side * m_CylinderDistance, 0.0f, 0.0f);
            meshes.push_back({this, copy, static_cast<uint32_t>(GetObjectId())});
        }
    } else {
        meshes.push_back({this, placement, static_cast<uint32_t>(GetObjectId())});
    }
    const Geometry::Exporters::StlxMessages messages{"GeometryObject::ExportToSTL error (1)",
                                                     "GeometryObject::ExportToSTL error (2)",
                                                     "GeometryObject::ExportToSTL compression error"};
    return Geometry::Exporters::StlxFormat::Write(meshes, static_cast<uint32_t>(GetPartKind()), GuidingBlobText3,
                                                  messages, m_StlDataOut, m_StlSizeOut);
}

} // namespace Tovo::Implants
