/*
 * Runs a drawing callback twice, first with depth testing off and the given alpha, then
 * depth-tested and opaque, and restores the depth test and lighting, which the callback may
 * change.
 */
#include "tovo/arches/ArchDrawPasses.h"

#include <GL/gl.h>

namespace Tovo::Arches {

void DrawThroughMeshesThenOver(float hiddenAlpha, const std::function<void(float alpha)>& draw)
{
    const GLboolean depthTested = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    draw(hiddenAlpha);
    glEnable(GL_DEPTH_TEST);
    draw(1.0f);
    if (!depthTested)
        glDisable(GL_DEPTH_TEST);
    if (lit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
}

} // namespace Tovo::Arches
