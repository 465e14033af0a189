/*
 * Draws the clip box with its six face handles, lets a cursor position grab a face, and cuts the
 * box to half the volume for the preset render modes. Setting a mode only stores it in the
 * parameters; ApplyVolumeRenderMode later turns it into a box. The box that was there before a
 * preset is kept in m_ClipBoxSaved while m_bClipBoxSaved is true. Grabbing a face or resetting the
 * box sets the mode to 0 and drops that saved box.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/history/layers/HistoryCommandLayerContainerClipBox.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

namespace Tovo::Layers {

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::History::Layers::HistoryCommandLayerContainer;
using Tovo::History::Layers::HistoryCommandLayerContainerClipBox;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

void LayerContainer::DrawClipBox(float scale) const
{
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    Tovo::OpenGL::GLExtensions::Instance().Color(0.4f, 0.7f, 0.4f, 1.0f);
    Point corners[8];
    m_ClipBox.GetCorners(corners);
    // GetCorners: the min-z face's four corners around, then the max-z face's in the same order.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& edge : edges) {
        glVertex3f(corners[edge[0]].x, corners[edge[0]].y, corners[edge[0]].z);
        glVertex3f(corners[edge[1]].x, corners[edge[1]].y, corners[edge[1]].z);
    }
    glEnd();
    glEnable(GL_LIGHTING);

    Point handles[6];
    GetClipBoxHandles(handles);
    // m_nClipBoxDragFace is 6 when no face is held, a value i never reaches, so then all handles
    // are red; the held one is green.
    for (int i = 0; i < 6; ++i) {
        GLUquadric* quadric = gluNewQuadric();
        // Skipping here comes before the first glTranslatef, so the matrix stays balanced for the
        // next handle.
        if (!quadric) {
            Tovo::Utils::WriteLog("LayerContainer::DrawClipBox gluNewQuadric failed (%d)", i);
            continue;
        }
        gluQuadricOrientation(quadric, GLU_INSIDE);
        glTranslatef(handles[i].x, handles[i].y, handles[i].z);
        if (i == m_nClipBoxDragFace)
            glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        else
            glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        // The radius shrinks as scale grows: 0.2 at scale 1, 0.05 at scale 4. Scale must not be
        // zero.
        gluSphere(quadric, 0.2 / scale, 16, 16);
        // The move is undone by hand; without this the offsets of successive handles would add up.
        glTranslatef(-handles[i].x, -handles[i].y, -handles[i].z);
        gluDeleteQuadric(quadric);
    }
}

void LayerContainer::PickClipBoxFace(float x, float y, const Matrix& transform, float scale)
{
    // The face is stored even on a miss, so an earlier grab is cleared.
    m_nClipBoxDragFace = GetClipBoxHandleUnderCursor(x, y, transform, scale);
    if (m_nClipBoxDragFace == 6)
        return;

    // The grab and the drag that follows are one undo step: box and parameter block together.
    auto* set = new (std::nothrow) HistorySet();
    if (set) {
        // Both commands are built before the mode changes below, so they are handed the box and
        // parameters as they were.
        set->AddCommand(new (std::nothrow) HistoryCommandLayerContainerClipBox(set, 0, this, m_ClipBox));
        set->AddCommand(new (std::nothrow) HistoryCommandLayerContainer(set, 0, this, m_Parameters.get()));
        HistoryManager::GetInstance()->PushSet(set);
    } else {
        Tovo::Utils::WriteLog("LayerContainer::PickClipBoxFace memory error (1)");
    }
    m_Parameters->m_nVolumeRenderMode = 0;
    // With the flag left set, ApplyVolumeRenderMode would see mode 0 and put the saved box back
    // over the one being dragged.
    m_bClipBoxSaved = false;
    NotifyControls();
}

void LayerContainer::ResetClipBox(HistorySet* set)
{
    if (set)
        set->AddCommand(new (std::nothrow) HistoryCommandLayerContainerClipBox(set, 0, this, m_ClipBox));
    Tovo::Math::BoundingBox volume;
    GetBoundingBox(volume, Matrix());
    m_ClipBox = Tovo::Math::BoundingBox(volume.min, volume.max, 0);
    m_Parameters->m_nVolumeRenderMode = 0;
    m_bClipBoxSaved = false;
}

void LayerContainer::SetVolumeRenderMode(int mode, HistorySet* set)
{
    // Choosing the current mode again adds no undo step and no redraw.
    if (mode == m_Parameters->m_nVolumeRenderMode)
        return;
    RecordParameters(set);
    m_Parameters->m_nVolumeRenderMode = mode;
    Notify3DView();
}

void LayerContainer::ApplyVolumeRenderMode()
{
    Tovo::Math::BoundingBox volume;
    GetBoundingBox(volume, Matrix());
    const Point c = volume.GetCenter();
    const int mode = m_Parameters->m_nVolumeRenderMode;
    // Saved only on the way in from mode 0: going from 1 to 2 keeps the first saved box, not the
    // half box of mode 1.
    if (mode != 0 && !m_bClipBoxSaved) {
        m_ClipBoxSaved = m_ClipBox;
        m_bClipBoxSaved = true;
    } else if (mode == 0 && m_bClipBoxSaved) {
        m_ClipBox = m_ClipBoxSaved;
        m_bClipBoxSaved = false;
    }
    // The halves are cut from the whole volume, not from the current box. With x from 0 to 100,
    // mode 1 keeps 0 to 50 and mode 2 keeps 50 to 100; mode 3 keeps the lower half in y.
    switch (mode) {
    case 1:
        m_ClipBox = Tovo::Math::BoundingBox(volume.min, Point(c.x, volume.max.y, volume.max.z), 0);
        break;
    case 2:
        m_ClipBox = Tovo::Math::BoundingBox(Point(c.x, volume.min.y, volume.min.z), volume.max, 0);
        break;
    case 3:
        m_ClipBox = Tovo::Math::BoundingBox(volume.min, Point(volume.max.x, c.y, volume.max.z), 0);
        break;
    default:
        break;
    }
}

} // namespace Tovo::Layers
