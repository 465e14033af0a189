#pragma once
// The Popovith analysis of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Popovith analysis; one of the eight analyses every scene holds.
class PopovithAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit PopovithAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
