// Drawing an arch form: its line through the arch's matrix and the marks of its last clipping.
#include "tovo/arches/ArchForm.h"

#include "tovo/arches/Arch.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/ImmediateMode.h"

#include <GL/gl.h>

namespace Tovo::Arches {

void ArchForm::DrawClippingMarks(const Arch& /*arch*/, float size) const
{
    if (clippingPoints.size() != 2)
        return;
    const Math::Vector axes[3] = {{size, 0.0f, 0.0f}, {0.0f, size, 0.0f}, {0.0f, 0.0f, size}};
    glBegin(GL_LINES);
    for (const Math::Point& p : clippingPoints) {
        for (const Math::Vector& axis : axes) {
            OpenGL::Vertex(p + axis * -1.0f);
            OpenGL::Vertex(p + axis);
        }
    }
    glEnd();
}

void ArchForm::DrawLine(const Arch& arch) const
{
    const Math::Matrix matrix = arch.GetMatrix();
    glBegin(GL_LINE_STRIP);
    for (const Math::Point& p : points)
        OpenGL::Vertex(p.Transform(matrix));
    glEnd();
}

} // namespace Tovo::Arches
