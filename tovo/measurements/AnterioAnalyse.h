#pragma once
// The anterior tooth-size analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The anterior tooth-size analysis; one of the eight analyses every scene holds.
class AnterioAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit AnterioAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
