#pragma once
// The Lundstrom segment analysis of a scene.

#include "tovo/measurements/Analyse.h"

#include <array>

namespace Tovo::Measurements {

/// The Lundstrom segment analysis: six measured arch segments per jaw, each set against the
/// widths of the two teeth it holds (from the patient's right to the left), and the discrepancy
/// of each whole arch.
class LundstromAnalyse : public Analyse {
public:
    /// One jaw's values; all 0 until every tooth and segment is measured.
    struct Jaw {
        float discrepancy = 0.0f;
        /// Leeway of the segments S1 to S6.
        std::array<float, 6> segments{};
    };

    /// An empty analysis of the owning scene.
    explicit LundstromAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    /// "Lundstrom", never translated.
    std::wstring GetName() const override { return L"Lundstrom"; }
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 5; }

    /// Recomputes both jaws.
    void Calculate();
    const Jaw& GetMaxilla() const { return m_Maxilla; }
    const Jaw& GetMandible() const { return m_Mandible; }

    /// S2 + S1 + S3 of the upper jaw (the patient's right half).
    float GetMaxillaSum123() const;
    /// S5 + S4 + S6 of the upper jaw.
    float GetMaxillaSum456() const;
    float GetMandibleSum123() const;
    float GetMandibleSum456() const;

private:
    Jaw m_Maxilla;
    Jaw m_Mandible;
};

} // namespace Tovo::Measurements
