#pragma once
// The tooth-height list of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The tooth heights (kinds 76-107); it computes nothing, the readers list the heights.
class TeethHeightsAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit TeethHeightsAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override { return Translated("Teeth heights"); }
    bool UsesMeasurement(int kind) const override { return kind >= 76 && kind <= 107; }
    int GetStartMeasurement() const override { return 82; }
};

} // namespace Tovo::Measurements
