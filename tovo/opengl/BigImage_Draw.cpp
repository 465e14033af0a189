// The GL side of a big picture: loading its tiles as textures and drawing them.

#include "tovo/opengl/BigImage.h"

#include "tovo/utils/Log.h"

#include <QImage>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <memory>
#include <new>

namespace Tovo::OpenGL {

namespace {

// Empties the GL error queue so that the next glGetError answers for the calls made after it
// (bounded: a lost context may keep answering).
void DrainGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

// ----------------------------------------------------------------------------------------------
BigImage::~BigImage()
{
    ReleaseTextures();
}

// ----------------------------------------------------------------------------------------------
void BigImage::ReleaseTextures()
{
    // Texture names belong to a context: without one current they cannot be given back.
    if (QOpenGLContext::currentContext() && !m_Textures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
    // The members are reset even when no context is current, and zero tile counts make DrawTiles
    // draw nothing.
    m_Textures.clear();
    m_nTilesX = 0;
    m_nTilesY = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nFirstTexture = -1;
}

// ----------------------------------------------------------------------------------------------
bool BigImage::LoadFromQImage(const QImage& image)
{
    if (image.isNull()) {
        Utils::WriteLog("BigImage::LoadFromQImage null picture (0)");
        return false;
    }
    if (!QOpenGLContext::currentContext()) {
        Utils::WriteLog("BigImage::LoadFromQImage no current GL context (1)");
        return false;
    }
    // One buffer of four bytes per pixel serves all the tiles in turn. The nothrow form turns a
    // failed allocation into a logged refusal instead of an exception.
    std::unique_ptr<std::uint8_t[]> tile(new (std::nothrow) std::uint8_t[static_cast<size_t>(TileSize) * TileSize * 4]);
    if (!tile) {
        Utils::WriteLog("BigImage::LoadFromQImage tile buffer not allocated (2)");
        return false;
    }
    const QImage argb = ToArgb(image);
    if (argb.isNull()) {
        Utils::WriteLog("BigImage::LoadFromQImage picture not converted (3)");
        return false;
    }

    const int tilesX = GetTileCount(argb.width());
    const int tilesY = GetTileCount(argb.height());
    // Names are stored row by row: with 3 tiles across, the tile at column 2 of row 1 has index 1
    // * 3 + 2 = 5.
    std::vector<unsigned> names(static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY), 0u);
    // An error left by earlier painting would otherwise be read after the loop and refuse a good
    // picture.
    DrainGLErrors();
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    for (int row = 0; row < tilesY; ++row) {
        for (int column = 0; column < tilesX; ++column) {
            FillTile(argb, column, row, tile.get());
            const TileExtent extent = GetTileExtent(argb.width(), argb.height(), column, row);
            glBindTexture(GL_TEXTURE_2D, names[static_cast<size_t>(row) * tilesX + column]);
            // glTexImage2D copies the pixels before it returns, so the next tile can overwrite the
            // same buffer. The size passed is the tile's own extent.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, extent.columns, extent.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tile.get());
        }
    }
    // A picture whose tiles did not all load is refused, and the previous textures stay.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        // One bad tile gives up the whole set, including the tiles that did load. No member has
        // been changed yet, so the picture shown before is still complete.
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        Utils::WriteLog("BigImage::LoadFromQImage glTexImage2D failed (0x%x)", static_cast<unsigned>(error));
        return false;
    }

    // Comes after the last possible failure, and before the assignments because it resets the same
    // members. The new names live in a local vector until then, so they are not deleted with the
    // old ones.
    ReleaseTextures();
    m_Textures = std::move(names);
    m_nTilesX = tilesX;
    m_nTilesY = tilesY;
    m_nWidth = argb.width();
    m_nHeight = argb.height();
    m_nFirstTexture = static_cast<int>(m_Textures.front());
    return true;
}

// ----------------------------------------------------------------------------------------------
void BigImage::Draw(float x, float y, float z, float angle, bool smooth)
{
    DrawTiles(GetDrawMatrix(x, y, z, angle), false, smooth);
}

// ----------------------------------------------------------------------------------------------
void BigImage::DrawFlat(float x, float z, float angle, bool smooth)
{
    DrawTiles(GetFlatDrawMatrix(x, z, angle), true, smooth);
    StoreFlatCorners();
}

// ----------------------------------------------------------------------------------------------
void BigImage::DrawTiles(const Math::Matrix& local, bool flat, bool smooth) const
{
    // Culling is off so that the picture shows from both sides. On return texturing is off and
    // culling on, whatever they were before, while lighting stays off for the caller to restore.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glMultMatrixd(local.m);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    for (int row = 0; row < m_nTilesY; ++row) {
        for (int column = 0; column < m_nTilesX; ++column) {
            glBindTexture(GL_TEXTURE_2D, GetTextureName(column, row));
            // Modulating multiplies each texel by the current colour, which is how the opacity set
            // by BigImageWithMatrix::Draw reaches the picture.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            // Filters belong to the bound texture, so they are set for each tile and can change
            // from one draw to the next. Only level 0 is loaded, and GL's default minification
            // filter would need mipmaps.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            // Clamping stops linear filtering from wrapping round to the opposite edge of the
            // tile, which would show as seams.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            const TileRect rect = GetTileRect(m_nWidth, m_nHeight, column, row);
            // The flat drawing mirrors the across direction into x.
            const auto corner = [flat](float s, float t, float across, float height) {
                // The texture coordinate must come first, because glVertex3f takes the one current
                // at that moment. For across 10 and height 5 the vertex is (0, 10, 5) upright and
                // (-10, 0, 5) flat.
                glTexCoord2f(s, t);
                if (flat)
                    glVertex3f(-across, 0.0f, height);
                else
                    glVertex3f(0.0f, across, height);
            };
            // Two triangles share the diagonal from the top at acrossStart to the bottom at
            // acrossEnd. The value t = 0 goes with rect.top, so the first row of the tile buffer
            // is drawn at the top.
            glBegin(GL_TRIANGLES);
            corner(0.0f, 0.0f, rect.acrossStart, rect.top);
            corner(0.0f, 1.0f, rect.acrossStart, rect.bottom);
            corner(1.0f, 1.0f, rect.acrossEnd, rect.bottom);
            corner(0.0f, 0.0f, rect.acrossStart, rect.top);
            corner(1.0f, 1.0f, rect.acrossEnd, rect.bottom);
            corner(1.0f, 0.0f, rect.acrossEnd, rect.top);
            glEnd();
        }
    }
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
}

} // namespace Tovo::OpenGL
