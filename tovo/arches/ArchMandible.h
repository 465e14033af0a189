#pragma once
// The arch of the lower jaw.

#include "tovo/arches/Arch.h"

namespace Tovo::Arches {

/// The lower jaw's arch (teeth 16-31, laid out from 31 and 41); the scene creates and deletes it.
class ArchMandible : public Arch {
public:
    /// An empty arch of the owning scene.
    explicit ArchMandible(Geometry::Geometry* owner) : Arch(owner, {16, 16, 24, 4, 5}) {}
};

} // namespace Tovo::Arches
