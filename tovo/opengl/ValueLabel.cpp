// Placement of a value label in eye space.

#include "tovo/opengl/ValueLabel.h"

#include "tovo/math/Vector.h"

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
bool GetValueLabelAnchor(const Math::Matrix& modelView, const Math::Matrix& projection, const Math::Point& p,
                         int characters, Math::Point& anchor)
{
    Math::Matrix m = modelView;
    // After this step the origin of m is the labelled point, so the offsets below are relative to
    // p.
    m.Translate(p.x, p.y, p.z);
    Math::Matrix inverse = m;
    if (!inverse.Invert())
        return false;
    const Math::Point origin;
    // How long 0.8 model units look in eye space: the offset follows the zoom.
    const float length = (Math::Point(0.8f, 0.8f, 0.8f).Transform(m) - origin.Transform(m)).Length();
    const Math::Point eye = origin.Transform(m);
    const Math::Vector down(0.0f, length + 0.05f, 0.1f);
    const Math::Vector left(-0.04f, 0.0f, 0.0f);
    const Math::Point back = eye.Transform(inverse);
    // Subtracting from back turns the direction round: the positive y of down becomes a step
    // downwards.
    const Math::Vector below = back - (eye + down).Transform(inverse);
    const Math::Vector perCharacter = back - (eye + left).Transform(inverse);
    // 0.25 of the 0.04 step is 0.01 eye units per character, so a text of 10 characters moves 0.1
    // to the left.
    const Math::Point local = Math::Point() + below - perCharacter * (0.25f * static_cast<float>(characters));
    Math::Matrix toScreen = projection;
    // The anchor is relative to p, so m has to be part of the matrix that takes it to the screen.
    toScreen.Multiply(m);
    anchor = local.Transform(toScreen);
    return true;
}

} // namespace Tovo::OpenGL
