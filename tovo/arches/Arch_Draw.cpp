// Drawing an arch: its form and, when asked, its laid-out teeth with their labels.
#include "tovo/arches/Arch.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchDrawPasses.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Color.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/ImmediateMode.h"

#include <QLocale>
#include <QString>

#include <GL/gl.h>

namespace Tovo::Arches {

namespace {

// Alpha of the pass drawn through the meshes, before the depth-tested one.
constexpr float HiddenPassAlpha = 0.3f;
// Half size of the marks on the points of the form's last clipping (mm).
constexpr float ClippingMarkSize = 0.4f;
// Distance of a tooth's label from its segment, out of the arch (mm).
constexpr float LabelDistance = 2.0f;

int PackedRgb(const Math::Color& colour)
{
    return (colour.Red255() << 16) | (colour.Green255() << 8) | colour.Blue255();
}

// FDI number of tooth index 0-31.
int FdiNumber(int index)
{
    return 10 * (index / 8 + 1) + index % 8 + 1;
}

} // namespace

void Arch::Draw() const
{
    if (!m_Parameters.form)
        return;
    DrawThroughMeshesThenOver(HiddenPassAlpha, [this](float alpha) {
        glDisable(GL_LIGHTING);
        DrawWithAlpha(alpha);
    });
}

void Arch::DrawWithAlpha(float alpha) const
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const OpenGL::GLExtensions& gl = OpenGL::GLExtensions::Instance();
    settings.GetColor(m_Jaw.archEntry).SetGLColorScaled(gl, alpha);
    glLineWidth(static_cast<float>(settings.GetThickness(m_Jaw.archEntry)));
    m_Parameters.form->DrawClippingMarks(*this, ClippingMarkSize);
    m_Parameters.form->DrawLine(*this);

    if (m_Parameters.showBolton) {
        const Math::Color colour = settings.GetColor(m_Jaw.toothEntry);
        const auto planeSize = static_cast<float>(settings.GetPlaneSize(m_Jaw.toothEntry));
        for (const auto& [index, ends] : GetToothPositions()) {
            const auto& [first, second] = ends;
            colour.SetGLColorScaled(gl, alpha);
            glBegin(GL_LINES);
            OpenGL::Vertex(first);
            OpenGL::Vertex(second);
            glEnd();
            Measurements::Measurement::DrawEndPlanes(first, second, true, true, planeSize);
            if (!m_Owner || m_Parameters.boltonMode == 2)
                continue;
            // The label stands beside the segment's middle, on the side its vertical plane faces.
            Math::Plane side;
            side.SetFromPoints(first, second, second + Math::Vector(0.0f, 0.0f, 1.0f));
            const Math::Point anchor =
                first + (second - first) * 0.5f + Math::Vector(side.normal) * LabelDistance;
            int measured = index;
            const Measurements::Measurement* tooth = FindMeasuredTooth(measured);
            const QString text = m_Parameters.boltonMode == 0 ? QString::number(FdiNumber(index))
                                 : tooth ? QLocale().toString(tooth->GetValue(), 'f', 2)
                                         : QString();
            m_Owner->PaintTextAtPoint(anchor, text.toStdWString(), PackedRgb(colour), 0);
        }
    }
    glLineWidth(1.0f);
}

} // namespace Tovo::Arches
