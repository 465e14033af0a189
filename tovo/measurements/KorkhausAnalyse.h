#pragma once
// The Korkhaus arch-length analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Korkhaus arch-length analysis; one of the eight analyses every scene holds.
class KorkhausAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit KorkhausAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
