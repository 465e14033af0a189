#pragma once
// The arch of the lower jaw.

#include "tovo/arches/Arch.h"

namespace Tovo::Arches {

/// The lower jaw's arch; the scene creates and deletes it.
class ArchMandible : public Arch {
public:
    /// An empty arch of the owning scene.
    explicit ArchMandible(Geometry::Geometry* owner) : Arch(owner) {}
};

} // namespace Tovo::Arches
