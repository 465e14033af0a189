#pragma once
// The arch of the upper jaw.

#include "tovo/arches/Arch.h"

namespace Tovo::Arches {

/// The upper jaw's arch; the scene creates and deletes it.
class ArchMaxilla : public Arch {
public:
    /// An empty arch of the owning scene.
    explicit ArchMaxilla(Geometry::Geometry* owner) : Arch(owner) {}
};

} // namespace Tovo::Arches
