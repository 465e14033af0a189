#pragma once
// The Fiorelli arch form of a scene.

namespace Tovo::Arches {

/// The Fiorelli arch of a scene, held by value; empty until the arches tab builds it.
class FiorelliArch {
public:
    FiorelliArch() = default;
};

} // namespace Tovo::Arches
