#pragma once
// The tooth-height analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The tooth-height analysis; one of the eight analyses every scene holds.
class TeethHeightsAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit TeethHeightsAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
