#pragma once
// The Tonn incisor index of a scene.

#include "tovo/measurements/Analyse.h"

namespace Tovo::Measurements {

/// The Tonn incisor index; one of the eight analyses every scene holds.
class TonnAnalyse : public Analyse {
public:
    /// An empty analysis of the owning scene.
    explicit TonnAnalyse(Geometry::Geometry* owner) : Analyse(owner) {}
};

} // namespace Tovo::Measurements
