#pragma once
// The arch of the upper jaw.

#include "tovo/arches/Arch.h"

namespace Tovo::Arches {

/// The upper jaw's arch (teeth 0-15, laid out from 21 and 11); the scene creates and deletes it.
/// It lies 3 mm higher at first.
class ArchMaxilla : public Arch {
public:
    /// An empty arch of the owning scene.
    explicit ArchMaxilla(Geometry::Geometry* owner) : Arch(owner, {0, 8, 0, 2, 3}) { GetParameters().position.z = 3.0f; }
};

} // namespace Tovo::Arches
