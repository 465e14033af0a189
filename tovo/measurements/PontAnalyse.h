#pragma once
// The Pont arch-width analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Pont analysis: the arch widths between the first premolars (anterior, index 85) and the
/// first molars (posterior, index 65) that the four upper incisors predict, set against the
/// measured widths of both jaws.
class PontAnalyse : public Analyse {
public:
    /// What Calculate leaves; all 0 until the four upper incisors are measured. A width that is
    /// not measured counts as 0, so its deviation is minus the expected width.
    struct Result {
        float maxillaAnteriorDeviation = 0.0f;
        float maxillaPosteriorDeviation = 0.0f;
        float mandibleAnteriorDeviation = 0.0f;
        float mandiblePosteriorDeviation = 0.0f;
        float upperIncisors = 0.0f;
        float expectedAnteriorWidth = 0.0f;
        float expectedPosteriorWidth = 0.0f;
        float maxillaAnteriorWidth = 0.0f;
        float maxillaPosteriorWidth = 0.0f;
        float mandibleAnteriorWidth = 0.0f;
        float mandiblePosteriorWidth = 0.0f;
    };

    /// An empty analysis of the owning scene.
    explicit PontAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override;
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 1; }

    /// Recomputes every value.
    void Calculate();
    const Result& GetResult() const { return m_Result; }

private:
    // measured = the width of kind when measured, else 0; deviation = measured - expected.
    void Compare(int kind, float expected, float& measured, float& deviation) const;

    Result m_Result;
};

} // namespace Tovo::Measurements
