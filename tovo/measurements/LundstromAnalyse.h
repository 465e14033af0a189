#pragma once
// The Lundstrom segment analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Lundstrom segment analysis; one of the eight analyses every scene holds.
class LundstromAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit LundstromAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
