/*
 * Walks the visible bracket teeth of one jaw and turns each into a sphere centre in world
 * coordinates, which is then either drawn or compared with the cursor. Painting and picking share
 * this one walk, so what can be picked is what is drawn. Nothing is cached: tooth points,
 * visibility and matrices are read from the scene on each walk.
 */
#include "tovo/arches/ArchToothSpheres.h"

#include "tovo/arches/ArchDrawPasses.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace Tovo::Arches {

namespace {

constexpr int TeethInQuadrant = 8;
constexpr int UpperJawTeeth = 16;
constexpr int SphereSlices = 16;
// Drawn through the meshes first with this alpha, then depth-tested and opaque.
constexpr float SphereHiddenPassAlpha = 0.4f;

} // namespace

template <typename Visit>
void ArchToothSpheres::ForEachSphere(Visit visit) const
{
    if (!m_Scene)
        return;
    for (const int start : m_StartTeeth) {
        // The first index past the start tooth's quadrant: 8 gives (8 / 8 + 1) * 8 = 16, and 0
        // gives 8. A negative start visits no tooth.
        const int quadrantEnd = (start / TeethInQuadrant + 1) * TeethInQuadrant;
        for (int index = start; index >= 0 && index < quadrantEnd; ++index) {
            const Brackets::BracketTooth* tooth = m_Scene->GetTooth(index);
            const int id = Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(index));
            Geometry::GeometryObject* object = tooth ? m_Scene->GetGeometryObject(id) : nullptr;
            if (!object || !object->IsVisible())
                continue;
            const bool upperOrder = index < UpperJawTeeth;
            const Math::Point a = tooth->GetSortedMeasurementPoint(2, upperOrder).point;
            const Math::Point b = tooth->GetSortedMeasurementPoint(3, upperOrder).point;
            Math::Matrix world;
            m_Scene->GetObjectMatrix(world, id);
            // A visitor's false ends the whole walk, the second quadrant included.
            if (!visit(id, (a + (b - a) * 0.5f).Transform(world)))
                return;
        }
    }
}

int ArchToothSpheres::FindToothAt(float x, float y, const Math::Matrix& view) const
{
    const Math::Point cursor(x, y, 0.0f);
    int found = -1;
    // The first sphere in walking order wins, even when a later one lies nearer to the cursor.
    // Returning true here means go on, not found.
    ForEachSphere([&](int id, const Math::Point& centre) {
        Math::Point p = centre.Transform(view);
        p.z = 0.0f;
        if (Math::Vector(p, cursor).Length() >= PickDistance)
            return true;
        found = id;
        return false;
    });
    return found;
}

void ArchToothSpheres::Paint() const
{
    DrawThroughMeshesThenOver(SphereHiddenPassAlpha, [this](float alpha) { PaintWithAlpha(alpha); });
}

void ArchToothSpheres::PaintWithAlpha(float alpha) const
{
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    glEnable(GL_LIGHTING);
    gluQuadricOrientation(quadric, GLU_INSIDE);
    OpenGL::GLExtensions::Instance().Color(0.0f, 0.0f, 1.0f, alpha);
    ForEachSphere([quadric](int, const Math::Point& centre) {
        // Each sphere is moved from the same world frame; without the push and pop the
        // translations would add up from tooth to tooth.
        glPushMatrix();
        glTranslatef(centre.x, centre.y, centre.z);
        gluSphere(quadric, Radius, SphereSlices, SphereSlices);
        glPopMatrix();
        return true;
    });
    gluDeleteQuadric(quadric);
}

} // namespace Tovo::Arches
