#include "tovo/layers/LayerContainer.h"

#include "tovo/layers/VolumeSlices.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#ifndef GL_TEXTURE_3D
#define GL_TEXTURE_3D 0x806F
#endif
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#endif
#ifndef GL_TEXTURE1
#define GL_TEXTURE1 0x84C1
#endif
#ifndef GL_FUNC_ADD
#define GL_FUNC_ADD 0x8006
#endif
#ifndef GL_MAX
#define GL_MAX 0x8008
#endif

namespace Tovo::Layers {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::OpenGL::GLExtensions;
using Tovo::Utils::WriteLog;

namespace {

// Logs the pending GL error, if any, with the given format (one %x for the code).
void LogGLError(const char* format)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        WriteLog(format, error);
}

// Whether the depth test and depth writes are on with a test that keeps the nearer of two
// fragments, so that an opaque layer hides whatever is drawn behind it afterwards.
bool DepthTestKeepsNearest()
{
    GLboolean writes = GL_FALSE;
    GLint function = GL_ALWAYS;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    return glIsEnabled(GL_DEPTH_TEST) && writes && (function == GL_LESS || function == GL_LEQUAL);
}

// The lowest stored sample (of 16 bits; 65536 for none) that a drawn sample may reach the
// window's low end from: two steps of the stored alpha cover its rounding and that of the filter.
std::uint32_t LowestShownSample(float alphaStep, float windowLow)
{
    const auto shown = [&](std::uint32_t value) {
        return static_cast<float>(value) / 65535.0f + 2.0f * alphaStep >= windowLow;
    };
    std::uint32_t lowest = 0, highest = 65536;
    while (lowest < highest) {
        const std::uint32_t middle = (lowest + highest) / 2;
        if (shown(middle))
            highest = middle;
        else
            lowest = middle + 1;
    }
    return lowest;
}

// The texture coordinates, along the two other axes, between which a slice at texture
// coordinate along of axis has samples that reach level; false when it has none. Linear
// filtering mixes the two texel planes around the slice (at the texture's ends the end plane
// with itself: the coordinates are clamped to the edge texels), and across it reaches half a
// texel beyond the last texel that reaches the level; half a texel more covers the rasteriser's
// rounding.
bool ShownPart(const VolumeTexelBounds& bounds, int axis, float along, std::uint32_t level, float low[3],
               float high[3])
{
    const int last = static_cast<int>(bounds.GetSize(axis)) - 1;
    const int below = static_cast<int>(std::floor(along * static_cast<float>(last + 1) - 0.5f));
    std::uint32_t first[3] = {0, 0, 0}, final[3] = {0, 0, 0};
    bool any = false;
    for (const int plane : {std::clamp(below, 0, last), std::clamp(below + 1, 0, last)}) {
        std::uint32_t planeFirst[3], planeLast[3];
        if (!bounds.GetPlaneExtent(axis, static_cast<std::uint32_t>(plane), level, planeFirst, planeLast))
            continue;
        for (int b = 0; b < 3; ++b) {
            first[b] = any ? std::min(first[b], planeFirst[b]) : planeFirst[b];
            final[b] = any ? std::max(final[b], planeLast[b]) : planeLast[b];
        }
        any = true;
    }
    if (!any)
        return false;
    for (int b = 0; b < 3; ++b) {
        const float size = static_cast<float>(bounds.GetSize(b));
        low[b] = std::max(0.0f, (static_cast<float>(first[b]) - 1.0f) / size);
        high[b] = std::min(1.0f, (static_cast<float>(final[b]) + 2.0f) / size);
    }
    return true;
}

// The scissor box of the volume pass: a slice's fragments are limited to the window rectangle
// around the part of it that can show. The slice itself is drawn whole, so that every fragment
// left gets the texture coordinate it always had. The box the pass finds is kept within and
// given back.
class SliceScissor
{
public:
    SliceScissor()
    {
        GLdouble modelView[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += projection[k * 4 + row] * modelView[column * 4 + k];
                m_Transform[column * 4 + row] = sum;
            }
        glGetIntegerv(GL_VIEWPORT, m_Viewport);
        m_bWasEnabled = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, m_Outer);
        glEnable(GL_SCISSOR_TEST);
    }
    ~SliceScissor()
    {
        glScissor(m_Outer[0], m_Outer[1], m_Outer[2], m_Outer[3]);
        if (!m_bWasEnabled)
            glDisable(GL_SCISSOR_TEST);
    }
    SliceScissor(const SliceScissor&) = delete;
    SliceScissor& operator=(const SliceScissor&) = delete;

    /// Limits the fragments to the window rectangle that holds the corners' projection, a pixel
    /// wider all round (the whole window when a corner lies at or behind the eye).
    void Limit(const Point corners[4]) const
    {
        double low[2] = {0.0, 0.0}, high[2] = {0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            const double p[4] = {corners[k].x, corners[k].y, corners[k].z, 1.0};
            double clip[4] = {0.0, 0.0, 0.0, 0.0};
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    clip[row] += m_Transform[column * 4 + row] * p[column];
            if (!(clip[3] > 1e-9)) {
                Set(m_bWasEnabled ? m_Outer : m_Viewport);
                return;
            }
            for (int axis = 0; axis < 2; ++axis) {
                const double window = m_Viewport[axis] + (clip[axis] / clip[3] + 1.0) * 0.5 * m_Viewport[axis + 2];
                low[axis] = k == 0 ? window : std::min(low[axis], window);
                high[axis] = k == 0 ? window : std::max(high[axis], window);
            }
        }
        GLint box[4];
        for (int axis = 0; axis < 2; ++axis) {
            const double limit = m_bWasEnabled ? m_Outer[axis] : m_Viewport[axis];
            const double end = limit + (m_bWasEnabled ? m_Outer[axis + 2] : m_Viewport[axis + 2]);
            const double first = std::max(std::floor(low[axis]) - 1.0, limit);
            const double last = std::min(std::ceil(high[axis]) + 1.0, end);
            box[axis] = static_cast<GLint>(first);
            box[axis + 2] = static_cast<GLint>(std::max(last - first, 0.0));
        }
        Set(box);
    }

private:
    static void Set(const GLint box[4]) { glScissor(box[0], box[1], box[2], box[3]); }

    double m_Transform[16];
    GLint m_Viewport[4];
    GLint m_Outer[4];
    bool m_bWasEnabled = false;
};

} // namespace

void LayerContainer::GetVolumeWindowUniforms(VolumeProgram program, float& minValue,
                                             float& maxValue) const
{
    const int m = m_nMinValue, M = m_nMaxValue;
    const int lo = m_Parameters->m_nVolumeRangeLow, hi = m_Parameters->m_nVolumeRangeHigh;
    // The value range is never empty once scanned; before that, avoid dividing by zero.
    const float span = static_cast<float>(std::max(M - m, 1));
    // The opaque program also drops the lowest value, which would otherwise fill the whole box.
    const int lowest = program == ProgramLow ? m + 1 : m;
    minValue = static_cast<float>(std::max(lowest, lo) - m) / span;
    maxValue = static_cast<float>(std::min(M, hi) - m) / span;
}

void LayerContainer::UpdateVolumeTextures(const Matrix& rotation)
{
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    if (n == 0 || w == 0 || h == 0)
        return;
    // The 2D stack runs along the slicing axis; the 3D texture serves every axis.
    const int stackCode = VolumeSlices(rotation, w, h, n, m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ,
                                       m_bUseTexture3D)
                              .GetStackCode();
    UpdateTextures(m_bUseTexture3D ? 0 : stackCode, false);
}

void LayerContainer::RenderVolume(const Matrix& rotation)
{
    const GLExtensions& gl = GLExtensions::Instance();
    ApplyVolumeRenderMode();
    glDisable(GL_CULL_FACE);
    gl.Color(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_LIGHTING);
    if (m_bMIPVolumeQuality) {
        glBlendFunc(GL_ONE, GL_ZERO);
        gl.BlendEquation(GL_MAX);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.BlendEquation(GL_FUNC_ADD);
    }

    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    if (n == 0 || w == 0 || h == 0) {
        glEnable(GL_CULL_FACE);
        return;
    }
    // The first texture update chooses the texture mode when nobody chose it before, so the
    // layout is read only after it (else the first picture is drawn as an untextured stack).
    UpdateVolumeTextures(rotation);
    const VolumeSlices slices(rotation, w, h, n, m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ,
                              m_bUseTexture3D);
    Point corners[4], texture[4];
    std::uint32_t stackIndex = 0;

    if (m_bUseTexture3D) {
        bool frontToBack = false;
        // Samples below this are dropped by the program; 0 keeps every slice.
        float windowLow = 0.0f;
        if (m_bShadersAvailable) {
            Matrix inverse = rotation;
            inverse.Invert();
            Vector light(Point(0.0f, 0.0f, 1.0f).Transform(inverse));
            light.Normalize();
            VolumeProgram which = ProgramLow;
            const char* useError = "OpenGL error glUseProgram(m_nFragmentShaderLow): 0x%x";
            if (m_bMIPVolumeQuality) {
                which = ProgramNormalMIP;
                useError = "OpenGL error glUseProgram(m_nFragmentShaderNormalMIP): 0x%x";
            } else if (m_bGoodVolumeQuality) {
                which = ProgramNormal;
                useError = "OpenGL error glUseProgram(m_nFragmentShaderNormal): 0x%x";
            }
            frontToBack = which == ProgramLow && DepthTestKeepsNearest();
            const std::uint32_t program = GetVolumeProgram(which);
            gl.UseProgram(program);
            LogGLError(useError);
            float minValue = 0.0f, maxValue = 1.0f;
            GetVolumeWindowUniforms(which, minValue, maxValue);
            windowLow = minValue;
            const VolumeProgramUniforms& uniforms = m_VolumeUniforms[which];
            gl.Uniform1f(uniforms.minValue, minValue);
            gl.Uniform1f(uniforms.maxValue, maxValue);
            gl.Uniform3f(uniforms.lightDir, light.x, light.y, light.z);
            gl.Uniform3f(uniforms.colorMask, gl.GetRedFactor(), gl.GetGreenFactor(), gl.GetBlueFactor());
            const Vector& step = slices.GetTextureStepTowardsViewer();
            gl.Uniform3f(uniforms.sliceStep, step.x, step.y, step.z);
            gl.ActiveTexture(GL_TEXTURE1);
            LogGLError("glActiveTexture(GL_TEXTURE1): 0x%x");
            glEnable(GL_TEXTURE_1D);
            glBindTexture(GL_TEXTURE_1D, GetColorMapTexture());
            gl.ActiveTexture(GL_TEXTURE0);
            LogGLError("glActiveTexture(GL_TEXTURE0): 0x%x");
        }
        glEnable(GL_TEXTURE_3D);
        LogGLError("glEnable(GL_TEXTURE_3D): 0x%x");
        glBindTexture(GL_TEXTURE_3D, GetVolumeTexture());
        LogGLError("glBindTexture(GL_TEXTURE_3D, ...): 0x%x");
        // The opaque program shows the nearest sample it keeps. Drawn front to back, the depth
        // test rejects what lies behind it before it is shaded; the picture and the depth left
        // behind are those of the back-to-front order, which the blended programs need.
        const std::uint32_t count = slices.GetCount();
        const int axis = slices.GetAxis();
        // The programs drop the samples below the window: each slice is drawn only where it has
        // samples that reach it, and not at all when it has none. With the window from the
        // lowest value up every sample is kept.
        const std::uint32_t level = m_TexelBounds.IsEmpty() ? 0 : LowestShownSample(m_fTexelAlphaStep, windowLow);
        std::optional<SliceScissor> scissor;
        if (level > 0)
            scissor.emplace();
        for (std::uint32_t j = 0; j < count; ++j) {
            slices.GetSlice(frontToBack ? count - 1 - j : j, corners, texture, stackIndex);
            const float along = axis == VolumeSlices::AxisX ? texture[0].x
                                : axis == VolumeSlices::AxisY ? texture[0].y : texture[0].z;
            if (level > 0) {
                float low[3], high[3];
                if (!ShownPart(m_TexelBounds, axis, along, level, low, high))
                    continue;
                Point shown[4], shownTexture[4];
                std::copy(corners, corners + 4, shown);
                std::copy(texture, texture + 4, shownTexture);
                slices.CropSlice(shown, shownTexture, low, high);
                scissor->Limit(shown);
            }
            glBegin(GL_TRIANGLES);
            for (const auto& triangle : VolumeSlices::kTriangleCorners)
                for (int k : triangle) {
                    glTexCoord3f(texture[k].x, texture[k].y, texture[k].z);
                    glVertex3f(corners[k].x, corners[k].y, corners[k].z);
                }
            glEnd();
        }
        scissor.reset();
        glDisable(GL_TEXTURE_3D);
        if (m_bShadersAvailable) {
            gl.ActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_1D, 0);
            glDisable(GL_TEXTURE_1D);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.UseProgram(0);
        }
    } else {
        glEnable(GL_TEXTURE_2D);
        for (std::uint32_t i = 0; i < slices.GetCount(); ++i) {
            slices.GetSlice(i, corners, texture, stackIndex);
            glBindTexture(GL_TEXTURE_2D, GetSliceTexture(stackIndex));
            glBegin(GL_TRIANGLES);
            for (const auto& triangle : VolumeSlices::kTriangleCorners)
                for (int k : triangle) {
                    const Point st = slices.GetStackTextureCoordinate(texture[k]);
                    glTexCoord2f(st.x, st.y);
                    glVertex3f(corners[k].x, corners[k].y, corners[k].z);
                }
            glEnd();
        }
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_CULL_FACE);
}

} // namespace Tovo::Layers
