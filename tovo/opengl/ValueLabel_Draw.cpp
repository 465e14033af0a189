// The GL side of a value label: reading the current matrices and handing the text to the scene.

#include "tovo/opengl/ValueLabel.h"

#include "tovo/geometry/Geometry.h"

#include <QString>

#include <GL/gl.h>

namespace Tovo::OpenGL {

// ----------------------------------------------------------------------------------------------
void DrawValueLabel(const Math::Point& p, const std::wstring& text, int color, Geometry::Geometry* scene)
{
    if (!scene)
        return;
    Math::Matrix modelView;
    Math::Matrix projection;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
    glGetDoublev(GL_PROJECTION_MATRIX, projection.m);
    Math::Point anchor;
    if (!GetValueLabelAnchor(modelView, projection, p, static_cast<int>(text.size()), anchor))
        return;
    scene->DrawTextNormalized(anchor.x, anchor.y, QString::fromStdWString(text), color);
}

} // namespace Tovo::OpenGL
