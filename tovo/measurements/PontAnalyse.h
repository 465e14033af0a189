#pragma once
// The Pont arch-width index of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Pont arch-width index; one of the eight analyses every scene holds.
class PontAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit PontAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
