// What the 3D view asks of the scene while it draws a frame: the object pass.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/ObjectPaintColour.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <vector>

namespace Tovo::Geometry {

namespace {

/// One mesh of the object pass and the colour it is drawn with.
struct PaintRecord {
    GeometryObject* object;
    Math::Color color;
};

/// Alpha above which a mesh is drawn with the opaque ones.
constexpr float OpaqueAlpha = 0.9999f;

} // namespace

void Geometry::PaintObjects(std::uint32_t idMin, std::uint32_t idMax)
{
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    glEnable(GL_LIGHTING);
    table.Color(1.0f, 1.0f, 1.0f, 1.0f);
    SetSectionClipPlanes();
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                   ArticulatorTransform::RegistrationFlag);

    std::vector<PaintRecord> opaque;
    std::vector<PaintRecord> transparent;
    std::vector<PaintRecord> teeth;
    for (GeometryObject* object : m_Objects) {
        const auto id = static_cast<std::uint32_t>(object->GetObjectId());
        if (id < idMin || id > idMax)
            continue;
        Math::Color color;
        if (!ObjectPaintColour(*this, object, color))
            continue;
        if (color.a > OpaqueAlpha)
            opaque.push_back({object, color});
        else if (GeometryObjectTypes::IsToothId(object->GetObjectId()))
            teeth.push_back({object, color});
        else
            transparent.push_back({object, color});
    }
    transparent.insert(transparent.end(), teeth.begin(), teeth.end());

    const auto paint = [&](const PaintRecord& record) {
        GeometryObject* object = record.object;
        if (!ApplySectionClipPlanes(object->GetObjectId()))
            return;
        if (object->IsTextured())
            table.Color(1.0f, 1.0f, 1.0f, record.color.a);
        else
            table.Color(record.color.r, record.color.g, record.color.b, record.color.a);
        const Math::Matrix extra = transform.GetObjectMatrix(object);
        // Region-note colours while the notes tab shows; the brush of pick mode 32 needs colours.
        object->Draw(m_Parameters.sceneMatrix, extra, m_NotesTabActive, m_Parameters.pickMode == 32, 1.0f);
    };
    for (const PaintRecord& record : opaque)
        paint(record);
    // Transparent meshes: first without depth writes so that they blend over one another, then
    // once more with them so that what is drawn later is hidden behind them.
    glDepthMask(GL_FALSE);
    for (const PaintRecord& record : transparent)
        paint(record);
    glDepthMask(GL_TRUE);
    for (const PaintRecord& record : transparent)
        paint(record);

    // The overlays that belong to the meshes, hidden by them where they lie behind.
    PaintWaferPlanes();
    PaintBracketTeeth();
    PaintBracketAxes();
    PaintArches();
    // The set-up's contacts are measured in the scene's own frame.
    glPushMatrix();
    glMultMatrixd(m_Parameters.sceneMatrix.m);
    m_Parameters.virtualSetup.Draw(*this);
    glPopMatrix();
    // The region's points are the world positions picked on the meshes, as the drill-guide job
    // takes them, and the scene box is in the world's axes: both are drawn as they are, without
    // the scene matrix (multiplied in, it moved the region away from the picked points).
    if (m_DrillGuideTabShown)
        m_Parameters.drillGuideRegion.Paint(GetBoundingBox(), Math::Matrix());
    PaintSelectedFacePoints();
    ResetSectionClipPlanes();
    // The 3D text being placed, while it shows.
    m_Text3D.Paint(m_Parameters.sceneMatrix, transform);
}

} // namespace Tovo::Geometry
