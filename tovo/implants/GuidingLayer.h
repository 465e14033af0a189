#pragma once
// The guiding-sleeve layer of an implant stack.

#include "tovo/implants/ImplantLayer.h"

#include <string>

namespace Tovo::Implants {

/// Layer 9 of a definition: the guiding cylinders, built turned by 90 degrees about the axis;
/// a dual guide has two cylinders whose axes lie CylinderDistance apart.
class GuidingLayer : public ImplantLayer {
public:
    /// A plain layer turned by 90 degrees, single, with a distance of 14.5.
    GuidingLayer() { m_Rotation = 90.0; }

    /// ImplantLayer::CopyFrom, and the guide's own fields when other is a guiding layer too.
    void CopyFrom(const ImplantLayer& other) override
    {
        ImplantLayer::CopyFrom(other);
        if (const auto* guide = dynamic_cast<const GuidingLayer*>(&other)) {
            m_Dual = guide->m_Dual;
            m_CylinderDistance = guide->m_CylinderDistance;
            m_VersionName = guide->m_VersionName;
        }
    }

    /// Whether the guide has two cylinders.
    bool IsDual() const { return m_Dual; }
    /// Makes the guide single or dual.
    void SetDual(bool dual) { m_Dual = dual; }
    /// Distance between the axes of the two cylinders.
    float GetCylinderDistance() const { return m_CylinderDistance; }
    /// Sets the distance between the cylinders' axes.
    void SetCylinderDistance(float distance) { m_CylinderDistance = distance; }
    /// Name of the sleeve version whose distance matches.
    const std::string& GetVersionName() const { return m_VersionName; }
    /// Sets the sleeve version's name.
    void SetVersionName(const std::string& name) { m_VersionName = name; }

private:
    bool m_Dual = false;
    float m_CylinderDistance = 14.5f;
    std::string m_VersionName;
};

} // namespace Tovo::Implants
