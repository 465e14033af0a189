#pragma once
// The Bolton tooth-size analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Bolton tooth-size analysis: the lower over the upper summed widths of the twelve teeth
/// from first molar to first molar (overall index, norm 91.3) and of the six anterior teeth
/// (anterior index, norm 77.2). Every getter answers 0 until a Calculate found all 24 teeth
/// measured; the sums are read from the current widths on each call.
class BoltonAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit BoltonAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override;
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 6; }

    /// Recomputes both indices; leaves them 0 (and the analysis not calculated) when a tooth from
    /// central incisor to first molar is not measured.
    void Calculate();
    /// Whether the last Calculate found all its teeth measured.
    bool IsCalculated() const { return m_Calculated; }

    float GetEntireIndex() const;
    float GetEntireIndexExpected() const;
    float GetEntireIndexDeviation() const;
    float GetPartialIndex() const;
    float GetPartialIndexExpected() const;
    float GetPartialIndexDeviation() const;
    /// Upper sum of the twelve teeth.
    float GetMaxillaEntireSum() const;
    /// Lower sum of the twelve teeth.
    float GetMandibleEntireSum() const;
    /// The upper sum the lower sum asks for (lower / 0.913).
    float GetMaxillaEntireExpected() const;
    /// The lower sum the upper sum asks for (upper x 0.913).
    float GetMandibleEntireExpected() const;
    float GetMaxillaEntireDeviation() const;
    float GetMandibleEntireDeviation() const;
    /// Upper sum of the six anterior teeth.
    float GetMaxillaPartialSum() const;
    /// Lower sum of the six anterior teeth.
    float GetMandiblePartialSum() const;
    float GetMaxillaPartialExpected() const;
    float GetMandiblePartialExpected() const;
    float GetMaxillaPartialDeviation() const;
    float GetMandiblePartialDeviation() const;

private:
    float Lower6() const;
    float Lower12() const;
    float Upper6() const;
    float Upper12() const;

    float m_EntireIndex = 0.0f;
    float m_PartialIndex = 0.0f;
    bool m_Calculated = false;
};

} // namespace Tovo::Measurements
