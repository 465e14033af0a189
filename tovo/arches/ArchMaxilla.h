#pragma once
// The arch of the upper jaw.

#include "tovo/arches/Arch.h"

namespace Tovo::Arches {

/// The upper jaw's arch; the scene creates and deletes it. It lies 3 mm higher at first.
class ArchMaxilla : public Arch {
public:
    /// An empty arch of the owning scene.
    explicit ArchMaxilla(Geometry::Geometry* owner) : Arch(owner) { GetParameters().position.z = 3.0f; }
};

} // namespace Tovo::Arches
