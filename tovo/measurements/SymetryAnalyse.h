#pragma once
// The symmetry analysis as an entry of a scene's analysis list.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The entry of the scene's symmetry object (Symetry) in the analysis list: choosing it enters
/// symmetry picking instead of measuring a tooth. It reads no tooth measurement.
class SymetryAnalyse : public Analyse {
public:
    /// The entry of the owning scene.
    explicit SymetryAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}

    std::wstring GetName() const override { return Translated("Symmetry"); }
    bool UsesMeasurement(int) const override { return false; }
    /// None: the symmetry is picked point by point.
    int GetStartMeasurement() const override { return 99999; }
};

} // namespace Tovo::Measurements
