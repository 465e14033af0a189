#pragma once
// The Bolton tooth-size analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Bolton tooth-size analysis; one of the eight analyses every scene holds.
class BoltonAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit BoltonAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
