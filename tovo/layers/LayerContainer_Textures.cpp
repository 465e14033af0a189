/*
 * Resamples the volume's layers along one axis and uploads them to OpenGL, either as a single 3D
 * texture or as a stack of 2D ones. CreateTextures chooses the value window and the depth, then
 * hands a slice-making closure to one of the two builders. Each closure call overwrites a shared
 * member image, which the builder must use before asking for the next slice. A GL context has to
 * be current throughout, and ReleaseTextures drops every texture name along with the state that
 * describes it.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerFilterRange.h"
#include "tovo/layers/LayerPool.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QElapsedTimer>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#ifndef GL_TEXTURE_3D
// Some platforms' gl.h stops at OpenGL 1.1, which lacks these three enums; their values are fixed
// by the OpenGL standard.
#define GL_TEXTURE_3D 0x806F
#endif
#ifndef GL_TEXTURE_WRAP_R
#define GL_TEXTURE_WRAP_R 0x8072
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace Tovo::Layers {

using Tovo::OpenGL::GLExtensions;
using Tovo::Utils::WriteLog;

namespace {

// True (and the line logged with the code) when a GL error is pending.
bool GLFailed(const char* line)
{
    // glGetError returns a recorded error and clears it, so one left behind by an earlier
    // unchecked call is logged under this line's text.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    WriteLog(line, error);
    return true;
}

// Linear filtering and coordinates clamped to the edge texels for the bound texture of a target:
// clamped to the border instead (GL_CLAMP), the slices at the volume's faces would take in half
// of the border's transparent black, their value halved and their gradient normal spoilt, and
// an object reaching the volume's end would be drawn black from that end.
void SetTextureParameters(GLenum target)
{
    // The default minifying filter expects mipmaps; with level 0 alone uploaded, the texture would
    // be incomplete and could not be sampled.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (target == GL_TEXTURE_3D)
        glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

// The work layer goes back to the pool however the build ends.
struct PooledLayer {
    Layer* layer;
    // Also runs when Acquire gave no layer, and then hands Release a null pointer.
    ~PooledLayer() { LayerPool::Instance().Release(layer); }
};

// Writes the RGBA float texels of one slice: rgb = gradient normal mapped to [0, 1] (x flipped,
// as the texture's s runs towards -x), alpha = intensity; missing neighbours count as 0.
void GradientSlice(const std::uint16_t* previous, const std::uint16_t* current, const std::uint16_t* next,
                   std::uint32_t width, std::uint32_t height, float* out)
{
    for (std::uint32_t i = 0; i < height; ++i) {
        const std::uint16_t* row = current + static_cast<std::size_t>(i) * width;
        const std::uint16_t* up = i > 0 ? row - width : nullptr;
        const std::uint16_t* down = i + 1 < height ? row + width : nullptr;
        for (std::uint32_t j = 0; j < width; ++j) {
            const std::size_t index = static_cast<std::size_t>(i) * width + j;
            // Central differences across two texels, taken as floats because unsigned 16-bit
            // values could not go negative.
            const float gx = float(j + 1 < width ? row[j + 1] : 0) - float(j > 0 ? row[j - 1] : 0);
            const float gy = float(down ? down[j] : 0) - float(up ? up[j] : 0);
            const float gz = float(previous[index]) - float(next[index]);
            const float length = std::sqrt(gx * gx + gy * gy + gz * gz);
            // Flat regions have no direction: a scale of 0 avoids dividing by zero and stores 0.5
            // in all three colour channels.
            const float scale = length > 0.0f ? 1.0f / length : 0.0f;
            float* texel = out + index * 4;
            // For example gx = 300, gy = 0, gz = -400 gives length 500 and the colour (0.2, 0.5,
            // 0.1).
            texel[0] = (1.0f - gx * scale) * 0.5f;
            texel[1] = (gy * scale + 1.0f) * 0.5f;
            texel[2] = (gz * scale + 1.0f) * 0.5f;
            texel[3] = float(row[j]) / 65535.0f;
        }
    }
}

} // namespace

// The vector can hold more names than the last build filled: after 200 slices and then 120, index
// 150 still has an old texture, but the count makes this return 0, OpenGL's "no texture".
std::uint32_t LayerContainer::GetSliceTexture(std::size_t index) const
{
    return index < m_nSliceTextureCount && index < m_vecSliceTextures.size() ? m_vecSliceTextures[index] : 0;
}

// Without a current context nothing is deleted and the names are kept, so a later call made with
// one can still free them.
void LayerContainer::ReleaseTextures()
{
    if (!QOpenGLContext::currentContext())
        return;
    if (m_nVolumeTexture != 0)
        glDeleteTextures(1, &m_nVolumeTexture);
    // Goes by the vector's size, not m_nSliceTextureCount, so names left from a larger earlier
    // build are freed too.
    if (!m_vecSliceTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_vecSliceTextures.size()), m_vecSliceTextures.data());
    if (m_nColorMapTexture != 0)
        glDeleteTextures(1, &m_nColorMapTexture);
    m_nVolumeTexture = 0;
    m_TexelBounds.Clear();
    m_vecSliceTextures.clear();
    m_nSliceTextureCount = 0;
    m_nColorMapTexture = 0;
    m_bTexturesCreated = false;
}

bool LayerContainer::CreateTextures()
{
    const GLExtensions& table = GLExtensions::Instance();
    table.LogGpuMemory();
    // Pixel store settings belong to the context and stay in force after this function returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLFailed("OpenGL error glPixelStorei(): 0x%x");
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    QElapsedTimer timer;
    timer.start();

    // Gradient texels are built only for a 3D texture with shaders at hand; every other case uses
    // colour-mapped bytes.
    const bool gradients = m_bUseTexture3D && m_bShadersAvailable;
    // Programs window the intensity themselves, so their texture spans the whole value range;
    // the byte textures carry the 3D display window baked in.
    const std::uint16_t lo = gradients ? m_nMinValue : m_Parameters->m_nVolumeRangeLow;
    const std::uint16_t hi = gradients ? m_nMaxValue : m_Parameters->m_nVolumeRangeHigh;
    LayerFilterRange filter;
    filter.AddRange(lo, hi);

    const int axis = m_nTextureAxis;
    std::uint32_t w = 0, h = 0, bits = 16, count = 0;
    // A failed size query is treated like an empty volume, and the build is skipped.
    if (!GetCrossLayerSize(axis, w, h, bits, count, true, m_nTextureSizeLimit))
        count = 0;

    if (count != 0) {
        std::uint32_t depth = count;
        RoundUpToPowerOfTwo(depth);
        std::uint32_t limit = m_nTextureSizeLimit;
        RoundUpToPowerOfTwo(limit);
        depth = std::min(depth, limit);
        // Source layers per texture layer: 100 layers at depth 128 give 0.78125, so texture layer
        // 2 is taken at position 1.5625.
        const double ratio = double(count) / double(depth);
        const int finalValue = static_cast<int>(m_bUseTexture3D ? depth : count);
        Tovo::Utils::ProgressScope scope(m_pProgress, finalValue);
        if (m_pProgress)
            m_pProgress->SetRange(0, finalValue);

        PooledLayer work{LayerPool::Instance().Acquire(w, h, m_lstLayers.front()->GetBitsStored())};
        if (!work.layer) {
            WriteLog("LayerContainer::CreateTextures Error during creation layer");
        } else {
            // Owned by the volume while it works, so that colours are looked up over the
            // volume's value range.
            work.layer->SetOwner(this);
            // Splits the position into a layer index and a fraction, so 1.5625 asks for layer 1
            // with 0.5625. Captures locals by reference, which holds because the builders only
            // call it before this block ends.
            auto makeSlice = [&](double p) {
                const double position = std::floor(p);
                if (!CreateCrossLayer(axis, static_cast<std::uint32_t>(position), *work.layer, true,
                                      m_nTextureSizeLimit, p - position))
                    return false;
                filter.Apply(*work.layer, *work.layer);
                return gradients ? m_SliceImage16.CreateFromLayer(*work.layer, false, 0, lo, hi, nullptr)
                                 : m_SliceImageRGBA.CreateFromLayer(*work.layer, false, 0, lo, hi,
                                                                    &m_ColorMapImage);
            };
            if (!(m_bUseTexture3D ? BuildVolumeTexture(gradients, depth, ratio, count, makeSlice)
                                  : BuildSliceTextures(depth, count, makeSlice)))
                return false;
        }
    }

    WriteLog("Textures creates %d in %d ms.", axis, static_cast<int>(timer.elapsed()));
    table.LogGpuMemory();
    m_bTexturesCreated = true;
    return true;
}

// Fills the 3D texture one layer at a time; a false return means a slice, a buffer or a GL call
// failed.
bool LayerContainer::BuildVolumeTexture(bool gradients, std::uint32_t depth, double ratio,
                                        std::uint32_t count, const std::function<bool(double)>& makeSlice)
{
    const GLExtensions& table = GLExtensions::Instance();
    if (m_nVolumeTexture != 0 && glIsTexture(m_nVolumeTexture)) {
        glDeleteTextures(1, &m_nVolumeTexture);
        GLFailed("OpenGL error glDeleteTextures(): 0x%x");
    }
    m_nVolumeTexture = 0;
    // Cleared before building, so a failed build cannot leave bounds that describe the previous
    // texture.
    m_TexelBounds.Clear();
    glGenTextures(1, &m_nVolumeTexture);
    glBindTexture(GL_TEXTURE_3D, m_nVolumeTexture);
    GLFailed("OpenGL error glBindTexture(GL_TEXTURE_3D, ...): 0x%x");

    // Made ahead of the loop because its image gives the width and height that size the buffers;
    // it also serves as layer 0.
    if (!makeSlice(0.0))
        return false;
    Tovo::Images::ImageBuffer& image = gradients ? m_SliceImage16 : m_SliceImageRGBA;
    const std::uint32_t width = image.GetWidth();
    const std::uint32_t height = image.GetHeight();
    const std::size_t texels = static_cast<std::size_t>(width) * height;

    // Three 16-bit slices (previous, current, next) and one float slice: the gradient needs the
    // neighbours along the depth and nothing more is held at once.
    std::unique_ptr<std::uint16_t[]> slices[3];
    std::unique_ptr<float[]> floats;
    if (gradients) {
        for (auto& slice : slices)
            slice.reset(new (std::nothrow) std::uint16_t[texels]);
        floats.reset(new (std::nothrow) float[texels * 4]);
        if (!slices[0] || !slices[1] || !slices[2] || !floats) {
            WriteLog("LayerContainer::CreateTextures Error allocating slice buffers");
            return false;
        }
        // Layer 0 has nothing before it, so its previous slice is all zeros.
        std::memset(slices[0].get(), 0, texels * sizeof(std::uint16_t));
        std::memcpy(slices[1].get(), image.GetData(), texels * sizeof(std::uint16_t));
    }
    // Recorded as the layers go up, kept only once the whole texture is.
    VolumeTexelBounds bounds;
    if (gradients)
        bounds.Reset(width, height, depth);
    std::uint16_t* previous = slices[0].get();
    std::uint16_t* current = slices[1].get();
    std::uint16_t* next = slices[2].get();

    for (std::uint32_t k = 0; k < depth; ++k) {
        if (gradients) {
            // On entry current already holds slice k, so only slice k + 1 is fetched. At the last
            // layer q reaches count (128 * 0.78125 = 100) and zeros stand in for the missing
            // neighbour.
            const double q = (k + 1) * ratio;
            if (static_cast<std::uint32_t>(std::floor(q)) < count) {
                if (!makeSlice(q))
                    return false;
                std::memcpy(next, image.GetData(), texels * sizeof(std::uint16_t));
            } else {
                std::memset(next, 0, texels * sizeof(std::uint16_t));
            }
            GradientSlice(previous, current, next, width, height, floats.get());
            // Must come before the rotation below, after which current points to slice k + 1.
            bounds.AddLayer(k, current);
            // The three buffers swap roles without copying; the oldest becomes next and is wholly
            // overwritten in the following round.
            std::uint16_t* oldPrevious = previous;
            previous = current;
            current = next;
            next = oldPrevious;
        } else if (k > 0 && !makeSlice(k * ratio)) {
            return false;
        }
        const GLenum type = gradients ? GL_FLOAT : GL_UNSIGNED_BYTE;
        if (k == 0) {
            WriteLog("Creating textures %d x %d x %d", int(width), int(height), int(depth));
            // The null pointer reserves storage for all layers without filling it. The unsized
            // GL_RGBA leaves the bits per channel to the driver, hence the query after the loop.
            table.TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, int(width), int(height), int(depth), 0, GL_RGBA,
                             gradients ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, nullptr);
            if (GLFailed("OpenGL error glTexImage3D(GL_TEXTURE_3D, ...): 0x%x"))
                return false;
            m_nTextureWidth = width;
            m_nTextureHeight = height;
            m_nTextureDepth = depth;
        }
        table.TexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, int(k), int(width), int(height), 1, GL_RGBA, type,
                            gradients ? static_cast<const void*>(floats.get()) : image.GetData());
        if (GLFailed("OpenGL error glTexSubImage3D(GL_TEXTURE_3D, ...): 0x%x"))
            return false;
        SetTextureParameters(GL_TEXTURE_3D);
        if (m_pProgress)
            m_pProgress->SetValue(static_cast<int>(k));
    }
    if (gradients) {
        // The card may keep fewer bits of alpha than the 16 given.
        GLint bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_ALPHA_SIZE, &bits);
        if (bits > 0) {
            // Smallest alpha difference the texture can hold: 8 bits give 1/255, 16 give 1/65535.
            // If the size is reported as 0, the bounds stay cleared.
            m_fTexelAlphaStep = 1.0f / static_cast<float>((1u << std::min(bits, 16)) - 1u);
            m_TexelBounds = std::move(bounds);
        }
    }
    if (floats)
        std::memset(floats.get(), 0, texels * 4 * sizeof(float));
    if (!gradients)
        m_SliceImageRGBA.Clear();
    return true;
}

// Makes one 2D texture per source layer, at whole positions, so no blending fraction arises.
bool LayerContainer::BuildSliceTextures(std::uint32_t depth, std::uint32_t count,
                                        const std::function<bool(double)>& makeSlice)
{
    if (m_vecSliceTextures.size() < count) {
        // Existing names are reused and only the shortfall is generated: with 50 names and a count
        // of 80, 30 new ones start at index 50.
        const std::size_t first = m_vecSliceTextures.size();
        m_vecSliceTextures.resize(count, 0);
        glGenTextures(static_cast<GLsizei>(count - first), m_vecSliceTextures.data() + first);
    }
    m_nSliceTextureCount = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!makeSlice(double(i)))
            return false;
        glBindTexture(GL_TEXTURE_2D, m_vecSliceTextures[i]);
        // Respecifies the whole image, so a reused name may change size.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(m_SliceImageRGBA.GetWidth()),
                     GLsizei(m_SliceImageRGBA.GetHeight()), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_SliceImageRGBA.GetData());
        if (GLFailed("OpenGL error glTexImage2D(GL_TEXTURE_2D, ...): 0x%x"))
            return false;
        SetTextureParameters(GL_TEXTURE_2D);
        m_nTextureWidth = m_SliceImageRGBA.GetWidth();
        m_nTextureHeight = m_SliceImageRGBA.GetHeight();
        // This is the depth worked out by CreateTextures, which can differ from the number of
        // textures.
        m_nTextureDepth = depth;
        if (m_pProgress)
            m_pProgress->SetValue(static_cast<int>(i));
    }
    return true;
}

} // namespace Tovo::Layers
