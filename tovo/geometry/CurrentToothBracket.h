#pragma once
// The current tooth's bracket and the tooth mesh it sits on, as the bracket handles are picked
// and dragged in the 3D view.

#include "tovo/math/Matrix.h"

namespace Tovo::Brackets {
class BracketTooth;
}

namespace Tovo::Geometry {

class Geometry;
class GeometryObject;

struct CurrentToothBracket {
    /// The bracket tooth of the scene's current tooth; null when there is none.
    Brackets::BracketTooth* bracket = nullptr;
    /// The mesh of the current tooth; null when there is none.
    GeometryObject* tooth = nullptr;
    /// The tooth mesh's world matrix (identity without a mesh).
    Math::Matrix world;

    /// The current tooth's bracket and mesh of scene.
    static CurrentToothBracket Of(const Geometry& scene);
    /// Both the bracket and its tooth mesh exist.
    bool IsComplete() const { return bracket && tooth; }
    /// view × the tooth's world matrix: the matrix that shows the bracket's points, which are
    /// kept in the tooth mesh's coordinates.
    Math::Matrix Placed(const Math::Matrix& view) const;
};

} // namespace Tovo::Geometry
