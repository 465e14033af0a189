#pragma once
// The Tonn incisor index of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Tonn incisor index: the summed widths of the four lower incisors over those of the four
/// upper incisors, in per cent, against the norm 74, with the incisor sums each jaw would need.
class TonnAnalyse : public Analyse {
public:
    /// What Calculate leaves; all 0 but the norm until the eight incisors are measured.
    struct Result {
        float norm = 74.0f;
        float upperIncisors = 0.0f;
        float lowerIncisors = 0.0f;
        float index = 0.0f;
        float expectedUpperIncisors = 0.0f;
        float expectedLowerIncisors = 0.0f;
    };

    /// An empty analysis of the owning scene.
    explicit TonnAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override;
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 1; }

    /// Recomputes the index and the expected incisor sums.
    void Calculate();
    const Result& GetResult() const { return m_Result; }

private:
    Result m_Result;
};

} // namespace Tovo::Measurements
