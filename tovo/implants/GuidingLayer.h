#pragma once
// The guiding-sleeve layer of an implant stack.

#include "tovo/implants/ImplantLayer.h"

#include <string>
#include <utility>
#include <vector>

namespace Tovo::Implants {

/// Layer 9 of a definition: the guiding cylinders, built turned by 90 degrees about the axis;
/// a dual guide has two cylinders whose axes lie CylinderDistance apart.
class GuidingLayer : public ImplantLayer {
public:
    /// A plain layer turned by 90 degrees, single, with a distance of 14.5.
    GuidingLayer() { m_Rotation = 90.0; }
    ~GuidingLayer() override = default;

    /// The STLX payload of the mesh placed by the export matrix turned by the layer's rotation
    /// about z; a dual guide leaves as two copies, CylinderDistance / 2 on either side of the
    /// axis along the turned x.
    bool GetStlData() override;

    /// ImplantLayer::CopyFrom, and the guide's own fields when other is a guiding layer too.
    void CopyFrom(const ImplantLayer& other) override;

    /// Whether the guide has two cylinders.
    bool IsDual() const { return m_Dual; }
    /// Makes the guide single or dual; a dual guide without a version name takes the name of
    /// the version whose distance equals CylinderDistance.
    void SetDual(bool dual);
    /// Distance between the axes of the two cylinders.
    float GetCylinderDistance() const { return m_CylinderDistance; }
    /// Sets the distance; the version of exactly that distance gives its name.
    void SetCylinderDistance(float distance);
    /// Name of the sleeve version whose distance matches.
    const std::string& GetVersionName() const { return m_VersionName; }
    /// Sets the sleeve version's name.
    void SetVersionName(const std::string& name) { m_VersionName = name; }
    /// The sleeve versions (name, cylinder distance) of a dual guide; none for a single one.
    std::vector<std::pair<std::string, float>> GetVersions() const;
    /// Allowed inner diameters: (0.5, 2.2) for a dual guide, else (0.5, 10).
    std::pair<float, float> GetInnerDiameterRange() const;
    /// Allowed heights above the implant: (0.5, 20).
    std::pair<float, float> GetHeightAboveImplantRange() const { return {0.5f, 20.0f}; }

private:
    bool m_Dual = false;
    float m_CylinderDistance = 14.5f;
    std::string m_VersionName;
};

} // namespace Tovo::Implants
