#pragma once
// The Popovich lateral-segment analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Popovich analysis: the length of each lateral segment (canine to second premolar) that the
/// four lower incisors predict (half their sum plus 11 mm above, plus 10 mm below) against the
/// measured segments. Segments that are not measured count as 0.
class PopovithAnalyse : public Analyse {
public:
    /// What Calculate leaves; all 0 until the four lower incisors are measured.
    struct Result {
        float maxillaRight = 0.0f;
        float maxillaRightDeviation = 0.0f;
        float maxillaLeft = 0.0f;
        float maxillaLeftDeviation = 0.0f;
        float maxillaExpected = 0.0f;
        float mandibleRight = 0.0f;
        float mandibleRightDeviation = 0.0f;
        float mandibleLeft = 0.0f;
        float mandibleLeftDeviation = 0.0f;
        float mandibleExpected = 0.0f;
        float lowerIncisors = 0.0f;
    };

    /// An empty analysis of the owning scene.
    explicit PopovithAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    /// "Popovich".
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
