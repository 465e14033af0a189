#pragma once
// The anterior tooth-size analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The anterior ratio analysis: the six lower over the six upper anterior widths, and per jaw the
/// available space of the measured arch segments against the widths of the teeth they hold
/// (right is the patient's right: canine to second premolar), with the build-up or stripping
/// that would bring the lateral teeth to the ratio 77.2.
class AnterioAnalyse : public Analyse {
public:
    /// One jaw's values, right, incisors, left (and total).
    struct Segments {
        float right = 0.0f;
        float incisors = 0.0f;
        float left = 0.0f;
        float total = 0.0f;
    };
    /// What Calculate leaves; all 0 until every tooth and segment it reads is measured.
    struct Result {
        float ratio = 0.0f;
        Segments maxillaSpace;
        Segments maxillaLeeway;
        float maxillaBuildUp = 0.0f;
        Segments mandibleSpace;
        Segments mandibleLeeway;
        float mandibleBuildUp = 0.0f;
        float maxillaLateralTeeth = 0.0f;
        float mandibleLateralTeeth = 0.0f;
        /// Teeth widths; total unused.
        Segments maxillaTeeth;
        Segments mandibleTeeth;
    };

    /// An empty analysis of the owning scene.
    explicit AnterioAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override;
    bool UsesMeasurement(int kind) const override;
    int GetStartMeasurement() const override { return 4; }

    /// Recomputes every value.
    void Calculate();
    const Result& GetResult() const { return m_Result; }

private:
    Result m_Result;
};

} // namespace Tovo::Measurements
