#pragma once
// A planned implant of a scene.

#include <string>
#include <utility>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Implants {

/// An implant placed in a scene; the scene owns it.
class Implant {
public:
    /// An empty implant of the owning scene (may be null).
    explicit Implant(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Implant() = default;

    Implant(const Implant&) = delete;
    Implant& operator=(const Implant&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// The implant's name.
    const std::wstring& GetName() const { return m_Name; }
    /// Renames the implant (no history).
    void SetName(const std::wstring& name) { m_Name = name; }
    /// Whether the other implants are aligned to this one.
    bool IsLeading() const { return m_Leading; }
    /// Sets the leading flag (no history).
    void SetLeading(bool leading) { m_Leading = leading; }
    /// Whether the other abutments are aligned to this implant's abutment.
    bool IsLeadingAbutment() const { return m_LeadingAbutment; }
    /// Sets the leading-abutment flag (no history).
    void SetLeadingAbutment(bool leading) { m_LeadingAbutment = leading; }
    /// The radii of the implant body (layer 0) from its top to its apex.
    const std::vector<float>& GetBodyRadii() const { return m_BodyRadii; }
    /// Replaces the radii of the implant body (no history).
    void SetBodyRadii(std::vector<float> radii) { m_BodyRadii = std::move(radii); }
    /// The height of the implant body.
    float GetImplantHeight() const { return m_Height; }
    /// Sets the height of the implant body (no history).
    void SetImplantHeight(float height) { m_Height = height; }

private:
    Geometry::Geometry* m_Owner;
    std::wstring m_Name;
    bool m_Leading = false;
    bool m_LeadingAbutment = false;
    std::vector<float> m_BodyRadii;
    float m_Height = 0.0f;
};

} // namespace Tovo::Implants
