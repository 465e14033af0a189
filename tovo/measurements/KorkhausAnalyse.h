#pragma once
// The Korkhaus anterior arch-length analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Korkhaus analysis: the anterior arch length that the four upper incisors predict (half the
/// Pont anterior width above, 2 mm less below) against the measured lengths of both jaws.
class KorkhausAnalyse : public Analyse {
public:
    /// What Calculate leaves; all 0 until the four upper incisors are measured. A length that is
    /// not measured counts as 0.
    struct Result {
        float expectedMaxillaLength = 0.0f;
        float maxillaDeviation = 0.0f;
        float expectedMandibleLength = 0.0f;
        float mandibleDeviation = 0.0f;
        float upperIncisors = 0.0f;
        float maxillaLength = 0.0f;
        float mandibleLength = 0.0f;
    };

    /// An empty analysis of the owning scene.
    explicit KorkhausAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override;
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 1; }

    /// Recomputes every value.
    void Calculate();
    const Result& GetResult() const { return m_Result; }

private:
    Result m_Result;
};

} // namespace Tovo::Measurements
