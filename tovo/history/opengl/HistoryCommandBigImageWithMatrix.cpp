/*
 * Trades a picture plane's two matrices, opacity and handle flag with the copies read at
 * construction. The command has to be built before the edit, as the constructor reads the plane's
 * current values; Swap then restores them and keeps the edited ones for redo.
 */
#include "tovo/history/opengl/HistoryCommandBigImageWithMatrix.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/opengl/BigImageWithMatrix.h"

namespace Tovo::History::OpenGL {

HistoryCommandBigImageWithMatrix::HistoryCommandBigImageWithMatrix(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                                                   Tovo::OpenGL::BigImageWithMatrix* plane)
    : HistoryCommand(owner), scene(scene), plane(plane)
{
    if (!plane)
        return;
    placement = plane->GetPlacementMatrix();
    base = plane->GetBaseMatrix();
    opacity = plane->GetOpacity();
    handlesVisible = plane->AreHandlesVisible();
}

void HistoryCommandBigImageWithMatrix::BeginUpdate() {}

void HistoryCommandBigImageWithMatrix::Swap()
{
    if (!plane)
        return;
    // All four live values are copied before the first is overwritten, or the state needed for the
    // next Swap would be lost.
    const Tovo::Math::Matrix keptPlacement = plane->GetPlacementMatrix();
    const Tovo::Math::Matrix keptBase = plane->GetBaseMatrix();
    const float keptOpacity = plane->GetOpacity();
    const bool keptHandlesVisible = plane->AreHandlesVisible();

    plane->GetPlacementMatrix() = placement;
    plane->GetBaseMatrix() = base;
    // The two matrices were assigned directly, so the combined matrix has to be recomputed from
    // them.
    plane->UpdateMatrix();
    plane->SetOpacity(opacity, false, scene);
    plane->SetHandlesVisible(handlesVisible, false, scene);

    placement = keptPlacement;
    base = keptBase;
    opacity = keptOpacity;
    handlesVisible = keptHandlesVisible;
}

void HistoryCommandBigImageWithMatrix::EndUpdate()
{
    if (!plane)
        return;
    plane->UpdateMatrix();
    if (scene)
        scene->UpdateDrawing();
}

void HistoryCommandBigImageWithMatrix::Release() {}

} // namespace Tovo::History::OpenGL
