// The scene drawn into the slice view's cached image: the outlines where the slice cuts the
// shown meshes, with the optional translucent projection of each mesh.
#include "tovo/components/DICOMWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/MeshSliceCut.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QPainter>

namespace Tovo::Components {

using Tovo::Math::Point;

namespace {

QColor ToQColor(const Tovo::Math::Color& c, int alpha)
{
    QColor color = QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                    std::clamp(c.b, 0.0f, 1.0f));
    color.setAlpha(alpha);
    return color;
}

} // namespace

Point DICOMWidget::VolumeToWidget(const Point& volumePoint, const SliceContext& frame) const
{
    const Point p = Tovo::Utils::SceneToScreen(volumePoint, frame.worldToSlice, state.zoom, frame.screenAxes);
    return Point(p.x + static_cast<float>(frame.halfWidth) + state.pan.x,
                 p.y + static_cast<float>(frame.halfHeight) + state.pan.y, 0.0f);
}

void DICOMWidget::DrawOverlays(QImage& image)
{
    SliceContext frame;
    GetSliceFrame(frame);
    frame.halfWidth = image.width() / 2;
    frame.halfHeight = image.height() / 2;
    QPainter painter(&image);
    DrawMeshOutlines(painter, frame);
}

void DICOMWidget::DrawMeshOutlines(QPainter& painter, const SliceContext& frame)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene || state.zoom <= 0.0f)
        return;
    const bool projection = Tovo::ApplicationSettings::Settings::Instance().GetShow3DObjectsOutlineAnd2DProjection();
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (!object || !object->IsVisible())
            continue;
        if (!object->IsUserCreated() && !(layout && layout->IsOutlineShown(nullptr) && layout->Are3DObjectsShown(nullptr)))
            continue;
        Tovo::Math::Color colour = object->GetParameters()->color;
        if (Tovo::Geometry::Moveable* outer = scene->GetOutermostGroup(object); outer && outer != object) {
            if (!outer->IsVisible())
                continue;
            colour = outer->GetParameters()->color;
        }
        const QPen pen(ToQColor(colour, 255));
        const QBrush brush(ToQColor(colour, 64));
        painter.setPen(pen);
        painter.setBrush(brush);
        Tovo::Math::Matrix world;
        scene->GetObjectMatrix(world, object->GetObjectId());
        for (const MeshSliceCut::Segment& segment : MeshSliceCut::Cut(*object, world, frame.plane)) {
            const Point a = VolumeToWidget(segment.a, frame), b = VolumeToWidget(segment.b, frame);
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
        if (!projection)
            continue;
        const Tovo::Geometry::Vertex* vertices = object->GetVertices();
        const Tovo::Geometry::Face* faces = object->GetFaces();
        painter.setPen(Qt::NoPen);
        for (int f = 0; vertices && faces && f < object->GetFaceCount(); ++f) {
            Point s[3];
            for (int i = 0; i < 3; ++i) {
                Point p = vertices[faces[f].corners[i]].position.Transform(world);
                Tovo::Utils::FlipXZ(p);
                s[i] = VolumeToWidget(p, frame);
            }
            if ((s[1] - s[0]).Cross(s[2] - s[0]).z > 0.0f) {
                const QPointF polygon[3] = {QPointF(s[0].x, s[0].y), QPointF(s[1].x, s[1].y), QPointF(s[2].x, s[2].y)};
                painter.drawPolygon(polygon, 3);
            }
        }
        painter.setPen(pen);
    }
}

} // namespace Tovo::Components
