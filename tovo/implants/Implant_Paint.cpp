// Drawing of an implant: its shown layers, its box and its dashed axes, and its tooth number.
#include "tovo/implants/Implant.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace Tovo::Implants {

namespace {

/// Layer keys of the definition that the implant draws.
constexpr int PaintedBodyKey = 0;
// These keys must agree with the layer indices of ImplantSettings; keys without a constant here
// are not drawn.
constexpr int PaintedAbutmentKey = 1;
constexpr int PaintedSleeveKey = 3;
constexpr int PaintedInsertKey = 8;
constexpr int PaintedGuidingKey = 9;
constexpr int PaintedScanBodyKey = 11;
/// Number of dashes of the axes, each 1 long with gaps of 1.
constexpr int PaintedAxisDashes = 10;

/// Draws a layer's mesh object (made from its mesh file) where the GL matrix stands, in the
/// colour already set; false when the layer has no mesh file, so that it draws its own mesh.
bool PaintFileObject(ImplantLayer& layer, float alpha)
{
    // Has to run before GetFileObject, which is asked for its result.
    layer.BuildFileObject();
    Geometry::GeometryObject* file = layer.GetFileObject();
    if (!file)
        return false;
    // Default matrices are passed because the placement is already on the GL matrix stack.
    file->Paint(Math::Matrix(), Math::Matrix(), 0, false, false, alpha);
    return true;
}

/// The guiding sleeve turned by its rotation about the implant axis: one cylinder on the axis,
/// or two, half the cylinder distance to either side of it.
void PaintGuiding(ImplantLayer& layer)
{
    glPushMatrix();
    glRotated(layer.GetRotation(), 0.0, 0.0, 1.0);
    const auto* guiding = dynamic_cast<const GuidingLayer*>(&layer);
    if (guiding && guiding->IsDual()) {
        const double distance = guiding->GetCylinderDistance();
        glTranslated(distance * 0.5, 0.0, 0.0);
        layer.Draw();
        // Translations add up, so going back by the whole distance lands on the other side: with a
        // distance of 14.5 the first cylinder stands at 7.25 and the second at -7.25. The draw
        // after the block serves both this second cylinder and a single sleeve on the axis.
        glTranslated(-distance, 0.0, 0.0);
    }
    layer.Draw();
    glPopMatrix();
}

/// Ten dashes up z from top, x growing by tangent for every unit of z.
void PaintAxisDashes(const Math::Point& top, double tangent)
{
    // The dashes start at every second unit, so the last one runs from 18 to 19 above top. With a
    // tangent of 1 its x runs from 18 to 19 as well; with 0 the line is upright.
    glBegin(GL_LINES);
    for (int i = 0; i < PaintedAxisDashes; ++i) {
        const float z0 = static_cast<float>(2 * i);
        const float z1 = z0 + 1.0f;
        glVertex3f(top.x + static_cast<float>(tangent * z0), top.y, top.z + z0);
        glVertex3f(top.x + static_cast<float>(tangent * z1), top.y, top.z + z1);
    }
    glEnd();
}

} // namespace

// Draws in the implant's own frame, with the scene matrix applied outside the implant's. The layer
// loop also gathers the abutment's tilt, shift and rotation for the abutment axis drawn after it,
// so the axes have to come last. When the abutment is hidden those three stay 0 and its axis rises
// straight from the body's top. Lighting is left on and the line width at 1.
void Implant::Paint(const Math::Matrix& sceneMatrix, float alpha, bool implantAxis, bool abutmentAxis)
{
    if (!IsVisible())
        return;
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    Geometry::Geometry* owner = GetOwner();
    glPushMatrix();
    glMultMatrixd(sceneMatrix.m);
    glMultMatrixd(GetMatrix().m);
    if (owner && (owner->GetCurrentImplant() == this || HasSafetyZoneConflict()))
        PaintBoundingBox();
    double abutmentTangent = 0.0;
    double abutmentShift = 0.0;
    double abutmentRotation = 0.0;
    if (m_Definition && owner) {
        const Geometry::GeometryParameters& shown = owner->GetParameters();
        // The count serves as the upper bound of the keys, which covers the whole map as long as
        // the indices run from 0 without gaps.
        for (int key = 0; key < m_Definition->GetLayerCount(); ++key) {
            ImplantLayer* layer = m_Definition->GetLayer(key);
            if (!layer)
                continue;
            const Math::Color& colour = m_State.color;
            // Inside this switch, break leads to the common Draw below, while continue goes on to
            // the next layer without it.
            switch (key) {
            case PaintedBodyKey:
                if (!shown.showImplants) {
                    // Changes the by-value parameter, so hiding the implants hides the axis in
                    // this call only.
                    implantAxis = false;
                    continue;
                }
                table.Color(colour.r, colour.g, colour.b, alpha);
                if (PaintFileObject(*layer, alpha))
                    continue;
                break;
            case PaintedAbutmentKey:
                if (!shown.showAbutments)
                    continue;
                table.Color(1.0f, 0.498f, 0.314f, alpha);
                if (!layer->GetHeights().empty()) {
                    // Degrees to radians, then the sideways run per unit of height: 15 degrees
                    // give about 0.268, so the axis leans 2.68 over a rise of 10.
                    abutmentTangent = std::tan(layer->GetTopSegmentAngle() * 3.1415 / 180.0);
                    // Height of the axis start above the body's top: a first height of 30 with an
                    // offset of -30.1 gives 0.1. The guard above matters because front() on an
                    // empty vector is undefined.
                    abutmentShift = -layer->GetHeights().front() - layer->GetOffset();
                }
                abutmentRotation = layer->GetRotation();
                break;
            case PaintedInsertKey:
                if (!shown.showInserts)
                    continue;
                table.Color(0.082f, 0.769f, 0.792f, alpha);
                break;
            case PaintedSleeveKey:
                if (!shown.showSleeves)
                    continue;
                table.Color(0.835f, 0.204f, 0.525f, alpha);
                break;
            case PaintedGuidingKey:
                if (!shown.showImplantLayer9)
                    continue;
                table.Color(1.0f, 0.498f, 0.314f, alpha);
                PaintGuiding(*layer);
                continue;
            case PaintedScanBodyKey:
                if (!shown.showScanBody)
                    continue;
                table.Color(colour.r, colour.g, colour.b, alpha * 0.5f);
                layer->BuildFileObject();
                // Without a mesh file the layer's own mesh is drawn by the common Draw, with none
                // of the turning below.
                if (!layer->GetFileObject())
                    break;
                // A scan-body mesh stands with its axis along y and its top at y = 0.
                glPushMatrix();
                // GL applies the last call first: the mesh is shifted along its y axis, turned
                // about it, then tipped so that y becomes -z. An offset of -4 thus puts the top at
                // z = 4, in line with the rule that a level lies at z = -offset.
                glRotated(-90.0, 1.0, 0.0, 0.0);
                glRotated(layer->GetRotation(), 0.0, 1.0, 0.0);
                glTranslated(0.0, layer->GetOffset(), 0.0);
                PaintFileObject(*layer, alpha);
                glPopMatrix();
                continue;
            default:
                continue;
            }
            layer->Draw();
        }
    }
    // Centre of the top face of the body's box, not of the box around all layers, so other layers
    // do not shift the axes.
    const Math::Point top((m_BodyBox.min.x + m_BodyBox.max.x) * 0.5f, (m_BodyBox.min.y + m_BodyBox.max.y) * 0.5f,
                          m_BodyBox.max.z);
    if (implantAxis) {
        table.Color(0.263f, 0.702f, 0.239f, alpha);
        glLineWidth(2.0f);
        // The lines carry no normals, so lighting would spoil their plain colour.
        glDisable(GL_LIGHTING);
        PaintAxisDashes(top, 0.0);
        glEnable(GL_LIGHTING);
        glLineWidth(1.0f);
    }
    if (abutmentAxis) {
        table.Color(0.816f, 0.792f, 0.2f, alpha);
        glPushMatrix();
        // Turns the direction of the tilt to the abutment's own. The start point turns too, and
        // stays in place only where it lies on the z axis.
        glRotated(abutmentRotation, 0.0, 0.0, 1.0);
        glLineWidth(5.5f);
        glDisable(GL_LIGHTING);
        PaintAxisDashes(top + Math::Vector(0.0f, 0.0f, static_cast<float>(abutmentShift)), abutmentTangent);
        glEnable(GL_LIGHTING);
        glLineWidth(1.0f);
        glPopMatrix();
    }
    glPopMatrix();
}

// Expects the GL matrix that Paint has set, since the corners are in the implant's frame. A safety
// zone conflict turns the box red.
void Implant::PaintBoundingBox()
{
    const Math::BoundingBox& box = m_AllLayersBox;
    // Corners 0 to 3 go round the lower face and 4 to 7 lie above them in the same order. The edge
    // table relies on this: four edges below, four above, then four uprights joining i to i + 4.
    const Math::Point c[8] = {Math::Point(box.min.x, box.min.y, box.min.z), Math::Point(box.max.x, box.min.y, box.min.z),
                              Math::Point(box.max.x, box.max.y, box.min.z), Math::Point(box.min.x, box.max.y, box.min.z),
                              Math::Point(box.min.x, box.min.y, box.max.z), Math::Point(box.max.x, box.min.y, box.max.z),
                              Math::Point(box.max.x, box.max.y, box.max.z), Math::Point(box.min.x, box.max.y, box.max.z)};
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glLineWidth(1.0f);
    glDisable(GL_LIGHTING);
    if (HasSafetyZoneConflict())
        OpenGL::GLExtensions::Instance().Color(1.0f, 0.0f, 0.0f, 1.0f);
    else
        OpenGL::GLExtensions::Instance().Color(0.4f, 0.7f, 0.4f, 1.0f);
    glBegin(GL_LINES);
    for (const auto& edge : edges) {
        glVertex3f(c[edge[0]].x, c[edge[0]].y, c[edge[0]].z);
        glVertex3f(c[edge[1]].x, c[edge[1]].y, c[edge[1]].z);
    }
    glEnd();
}

void Implant::PaintToothNumber(const Math::Matrix& sceneMatrix)
{
    Geometry::Geometry* owner = GetOwner();
    const int tooth = m_State.toothNumber;
    // Covers -1, which stands for no tooth.
    if (!owner || tooth <= 0)
        return;
    glPushMatrix();
    glMultMatrixd(sceneMatrix.m);
    glMultMatrixd(GetMatrix().m);
    // PickToothNumber tests against this same corner of the body box, so moving the label here
    // means moving it there.
    owner->PaintTextAtPoint(Math::Point(m_BodyBox.min.x, m_BodyBox.max.y, m_BodyBox.max.z), std::to_wstring(tooth),
                            0xFFFF, 0);
    glPopMatrix();
}

} // namespace Tovo::Implants
