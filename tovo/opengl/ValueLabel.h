#pragma once
// A short value text (a distance, an angle) written next to a 3D point.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <string>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::OpenGL {

/// Writes text next to point p of the current model space through the scene's
/// DrawTextNormalized in colour (packed 0x00BBGGRR): 0.01 eye units to the left per character
/// and a zoom-dependent step below p, so that it stays readable at any zoom. Nothing with a null
/// scene or a model view that cannot be inverted; the GL matrices are left as they are.
void DrawValueLabel(const Math::Point& p, const std::wstring& text, int color, Geometry::Geometry* scene);

/// The label anchor of DrawValueLabel in normalised device coordinates (x, y; z is the depth)
/// for a text of characters characters at p under the model view and projection matrices;
/// false when the model view moved to p cannot be inverted.
bool GetValueLabelAnchor(const Math::Matrix& modelView, const Math::Matrix& projection, const Math::Point& p,
                         int characters, Math::Point& anchor);

} // namespace Tovo::OpenGL
