#include "tovo/layers/LayerContainer.h"

#include "tovo/layers/VolumeSlices.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Whether every sample of a slice at texture coordinate along lies below the window's low end.
// Linear filtering mixes the two texel planes around the slice (and, at the texture's edges, the
// border of alpha 0), so the higher of their maxima bounds its samples; two steps of the stored
// alpha cover its rounding and that of the filter.
bool SliceBelowWindow(const std::vector<float>& planeMaxima, float alphaStep, float along, float windowLow)
{
    if (planeMaxima.empty())
        return false;
    const int last = static_cast<int>(planeMaxima.size()) - 1;
    const int below = static_cast<int>(std::floor(along * static_cast<float>(last + 1) - 0.5f));
    const float highest = std::max(planeMaxima[std::clamp(below, 0, last)], planeMaxima[std::clamp(below + 1, 0, last)]);
    return highest + 2.0f * alphaStep < windowLow;
}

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
    const int stackCode = VolumeSlices(rotation, w, h, n, m_fVoxelSizeX, m_fVoxelSizeY,
                                       m_fVoxelSizeZ, m_bUseTexture3D)
                              .GetStackCode();
    const bool stack = !m_bUseTexture3D;
    if (stack)
        glEnable(GL_TEXTURE_2D);
    UpdateTextures(m_bUseTexture3D ? 0 : stackCode, false);
    const VolumeSlices slices(rotation, w, h, n, m_fVoxelSizeX, m_fVoxelSizeY, m_fVoxelSizeZ,
                              m_bUseTexture3D);
    Point corners[4], texture[4];
    std::uint32_t stackIndex = 0;

    if (m_bUseTexture3D) {
        if (stack)
            glDisable(GL_TEXTURE_2D);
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
            gl.Uniform1f(gl.GetUniformLocation(program, "fMinValue"), minValue);
            gl.Uniform1f(gl.GetUniformLocation(program, "fMaxValue"), maxValue);
            gl.Uniform1i(gl.GetUniformLocation(program, "volumeTex"), 0);
            gl.Uniform1i(gl.GetUniformLocation(program, "transformTex"), 1);
            gl.Uniform3f(gl.GetUniformLocation(program, "lightDir"), light.x, light.y, light.z);
            gl.Uniform3f(gl.GetUniformLocation(program, "colorMask"), gl.GetRedFactor(),
                         gl.GetGreenFactor(), gl.GetBlueFactor());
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
        for (std::uint32_t j = 0; j < count; ++j) {
            slices.GetSlice(frontToBack ? count - 1 - j : j, corners, texture, stackIndex);
            const float along = axis == VolumeSlices::AxisX ? texture[0].x
                                : axis == VolumeSlices::AxisY ? texture[0].y : texture[0].z;
            if (SliceBelowWindow(m_vecPlaneMaxima[axis], m_fTexelAlphaStep, along, windowLow))
                continue;
            glBegin(GL_TRIANGLES);
            for (const auto& triangle : VolumeSlices::kTriangleCorners)
                for (int k : triangle) {
                    glTexCoord3f(texture[k].x, texture[k].y, texture[k].z);
                    glVertex3f(corners[k].x, corners[k].y, corners[k].z);
                }
            glEnd();
        }
        glDisable(GL_TEXTURE_3D);
        if (m_bShadersAvailable) {
            gl.ActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_1D, 0);
            glDisable(GL_TEXTURE_1D);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.UseProgram(0);
        }
    } else {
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
