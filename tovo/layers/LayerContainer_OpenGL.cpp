#include "tovo/layers/LayerContainer.h"

#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QOpenGLContext>
#include <QPointer>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <utility>

#ifndef GL_MAX_3D_TEXTURE_SIZE
#define GL_MAX_3D_TEXTURE_SIZE 0x8073
#endif
#ifndef GL_FRAGMENT_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#endif
#ifndef GL_COMPILE_STATUS
#define GL_COMPILE_STATUS 0x8B81
#endif
#ifndef GL_LINK_STATUS
#define GL_LINK_STATUS 0x8B82
#endif
#ifndef GL_INFO_LOG_LENGTH
#define GL_INFO_LOG_LENGTH 0x8B84
#endif

namespace Tovo::Layers {

using Tovo::OpenGL::GLExtensions;
using Tovo::Utils::WriteLog;

bool LayerContainer::m_bOGLInitDone = false;
int LayerContainer::m_nGLVersionMajor = 1;
int LayerContainer::m_nGLVersionMinor = 0;
bool LayerContainer::m_bGLVersionChecked = false;
bool LayerContainer::m_bOpenGLUpgradeNotice = false;
bool LayerContainer::m_bTexture3DAvailable = false;
int LayerContainer::m_nMaxTexture3DSize = 0;
int LayerContainer::m_nMaxTextureSize = 0;
bool LayerContainer::m_bShadersAvailable = false;
bool LayerContainer::m_bShaderFailure = false;
bool LayerContainer::m_bUseTexture3D = false;
std::uint32_t LayerContainer::m_nFragmentShaderNormal = 0;
std::uint32_t LayerContainer::m_nFragmentShaderLow = 0;
std::uint32_t LayerContainer::m_nFragmentShaderNormalMIP = 0;
LayerContainer::VolumeProgramUniforms LayerContainer::m_VolumeUniforms[ProgramCount];

namespace {

/// The context group the probe ran in; when it goes with its last context, as when every 3D view
/// of a window was closed, the next context probes again.
QPointer<QOpenGLContextGroup> probedGroup;

/// The context group the volume programs were built in (null until the first volume needs them
/// after a probe); they go along with it.
QPointer<QOpenGLContextGroup> programsGroup;

/// The sources the volume programs are built from, given to the last probe.
std::array<const char*, LayerContainer::ProgramCount> programSources = {};

// The three volume programs are fragment shaders only: the fixed pipeline supplies the 3D
// texture coordinate in set 0. Texel rgb holds the gradient normal mapped to [0, 1], alpha the
// normalised intensity; the light is a head-light along lightDir. The highlight's hundredth power
// is taken by products, which cost a fragment much less than pow's exp2 and log2. sliceStep is
// the texture step from a slice to the next one towards the viewer along the view ray.
#define VOLUME_PROGRAM_HEADER                                                                      \
    "#version 110\n"                                                                               \
    "uniform sampler3D volumeTex;\n"                                                               \
    "uniform sampler1D transformTex;\n"                                                            \
    "uniform float fMinValue;\n"                                                                   \
    "uniform float fMaxValue;\n"                                                                   \
    "uniform vec3 lightDir;\n"                                                                     \
    "uniform vec3 colorMask;\n"                                                                    \
    "uniform vec3 sliceStep;\n"                                                                    \
    "void main()\n"                                                                                \
    "{\n"                                                                                          \
    "    vec4 v = texture3D(volumeTex, gl_TexCoord[0].stp);\n"                                     \
    "    if (v.a < fMinValue || v.a > fMaxValue)\n"                                                \
    "        discard;\n"

#define VOLUME_PROGRAM_LIGHTING                                                                    \
    "    vec3 n = vec3(2.0 * v.r - 1.0, 2.0 * v.g - 1.0, 2.0 * v.b - 1.0);\n"                      \
    "    vec4 c = texture1D(transformTex, v.a);\n"                                                 \
    "    c = c * dot(lightDir, n);\n"                                                              \
    "    vec3 r = normalize(2.0 * n * dot(n, lightDir) - lightDir);\n"                             \
    "    float q = dot(r, lightDir);\n"                                                            \
    "    if (q > 0.0) {\n"                                                                         \
    "        float q4 = q * q;\n"                                                                   \
    "        q4 = q4 * q4;\n"                                                                      \
    "        float q32 = q4 * q4;\n"                                                               \
    "        q32 = q32 * q32 * q32 * q32;\n"                                                        \
    "        c = c + vec4(q32 * q32 * q32 * q4);\n"                                                \
    "    }\n"                                                                                      \
    "    c.rgb = c.rgb * colorMask;\n"

constexpr const char* ProgramSources[LayerContainer::ProgramCount] = {
    // Normal MIP: grey of the windowed intensity (the blend equation takes the maximum).
    VOLUME_PROGRAM_HEADER
    "    float g = (v.a - fMinValue) / (fMaxValue - fMinValue);\n"
    "    gl_FragColor = vec4(g, g, g, g);\n"
    "}\n",
    // Normal: lit, alpha from the window.
    VOLUME_PROGRAM_HEADER VOLUME_PROGRAM_LIGHTING
    "    c.a = (v.a - fMinValue) / (fMaxValue - fMinValue);\n"
    "    gl_FragColor = c;\n"
    "}\n",
    // Low: lit, opaque. The slices lie a voxel apart, so the first one to keep a sample meets a
    // surface up to a voxel behind it, with a value and a gradient that change with that depth:
    // surfaces oblique to the slices would show bands. The nearest kept sample between the slice
    // in front and this one, in eighths of the step, is shown instead.
    VOLUME_PROGRAM_HEADER
    "    for (int k = 1; k < 8; ++k) {\n"
    "        vec4 w = texture3D(volumeTex, gl_TexCoord[0].stp + sliceStep * (float(8 - k) / 8.0));\n"
    "        if (w.a >= fMinValue && w.a <= fMaxValue) {\n"
    "            v = w;\n"
    "            break;\n"
    "        }\n"
    "    }\n"
    VOLUME_PROGRAM_LIGHTING
    "    c.a = 1.0;\n"
    "    gl_FragColor = c;\n"
    "}\n"};

#undef VOLUME_PROGRAM_HEADER
#undef VOLUME_PROGRAM_LIGHTING

constexpr const char* ProgramNames[LayerContainer::ProgramCount] = {"Normal MIP", "Normal", "Low"};

// Logs a pending GL error after one call of a program build ("...() : 0x%x").
void LogCallError(bool logged, const char* call)
{
    if (!logged)
        return;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        WriteLog("LayerContainer::OGLInit() %s : 0x%x", call, error);
}

// Compiles and links one fragment program; logs its compile and link status lines. Returns the
// program name (stored even when it failed) and whether both steps succeeded.
bool BuildProgram(const GLExtensions& table, const char* source, const char* name, bool logCalls,
                  std::uint32_t& program)
{
    const std::uint32_t shader = table.CreateShader(GL_FRAGMENT_SHADER);
    LogCallError(logCalls, "glCreateShader(GL_FRAGMENT_SHADER)");
    table.ShaderSource(shader, 1, &source, nullptr);
    LogCallError(logCalls, "glShaderSource()");
    table.CompileShader(shader);
    LogCallError(logCalls, "glCompileShader()");
    GLint compiled = 0;
    table.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    WriteLog("%s shader compile status: %s", name, compiled == 1 ? "true" : "false");
    GLint length = 0;
    table.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 1)
        WriteLog("Compilation errors:");

    program = table.CreateProgram();
    LogCallError(logCalls, "glCreateProgram()");
    table.AttachShader(program, shader);
    LogCallError(logCalls, "glAttachShader()");
    table.LinkProgram(program);
    LogCallError(logCalls, "glLinkProgram()");
    GLint linked = 0;
    table.GetProgramiv(program, GL_LINK_STATUS, &linked);
    WriteLog("%s shader link status: %s", name, linked == 1 ? "true" : "false");
    length = 0;
    table.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 1)
        WriteLog("Linking errors:");
    return compiled == 1 && linked == 1 && shader != 0 && program != 0;
}

} // namespace

const char* LayerContainer::GetVolumeProgramSource(VolumeProgram program)
{
    return program >= 0 && program < ProgramCount ? ProgramSources[program] : "";
}

std::uint32_t LayerContainer::GetVolumeProgram(VolumeProgram program)
{
    switch (program) {
    case ProgramNormalMIP:
        return m_nFragmentShaderNormalMIP;
    case ProgramNormal:
        return m_nFragmentShaderNormal;
    case ProgramLow:
        return m_nFragmentShaderLow;
    default:
        return 0;
    }
}

void LayerContainer::OGLInit()
{
    // Without a current context the probe would record a card without any feature for the
    // whole run; it waits for the first call that has one.
    if ((m_bOGLInitDone && probedGroup) || !QOpenGLContext::currentContext())
        return;
    InitOpenGL(ProgramSources);
}

void LayerContainer::InitOpenGL(const char* const sources[ProgramCount])
{
    m_bOGLInitDone = true;
    if (QOpenGLContext* current = QOpenGLContext::currentContext())
        probedGroup = current->shareGroup();
    std::copy(sources, sources + ProgramCount, programSources.begin());
    programsGroup = nullptr;
    m_nFragmentShaderNormalMIP = m_nFragmentShaderNormal = m_nFragmentShaderLow = 0;
    GLExtensions& table = GLExtensions::Instance();
    GLExtensions::CheckError("LayerContainer::OGLInit After creation of instance");
    table.Reload();

    GLExtensions::GetVersion(m_nGLVersionMajor, m_nGLVersionMinor);
    // The user hears of an old card once per run, not again when a later context probes anew.
    if (!m_bGLVersionChecked) {
        m_bGLVersionChecked = true;
        m_bOpenGLUpgradeNotice = m_nGLVersionMajor < 2;
    }
    WriteLog("OpenGL version %d.%d", m_nGLVersionMajor, m_nGLVersionMinor);
    WriteLog("OpenGL renderer %s", GLExtensions::GetRenderer().c_str());
    WriteLog("OpenGL vendor %s", GLExtensions::GetVendor().c_str());

    GLExtensions::CheckError("LayerContainer::OGLInit After checking extensions");
    table.LogGpuMemory();

    if (table.Has3DTextures()) {
        WriteLog("Texture 3D is available on this hardware");
        m_bTexture3DAvailable = true;
        GLint size = 0;
        glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &size);
        m_nMaxTexture3DSize = size;
        WriteLog("Max texture 3D size: %dx%dx%d", size, size, size);
    } else {
        m_bTexture3DAvailable = false;
        WriteLog("Texture 3D is NOT available on this hardware");
    }
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_nMaxTextureSize = size;
    WriteLog("Max texture size: %dx%d", size, size);

    WriteLog(table.HasActiveTexture() ? "Multitexturing available" : "Multitexturing NOT available");
    GLExtensions::CheckError("LayerContainer::OGLInit After checking multitexturing");

    m_bShadersAvailable = false;
    m_bShaderFailure = false;
    m_bGoodVolumeQuality = false;
    if (!table.HasShaders()) {
        WriteLog("Shaders NOT available!");
        return;
    }
    WriteLog("Shaders available");
    // The programs are built when the first volume is drawn (BuildVolumePrograms): a window
    // without a volume never waits for their compilation.
    m_bShadersAvailable = table.HasActiveTexture();
}

bool LayerContainer::TakeOpenGLUpgradeNotice()
{
    return std::exchange(m_bOpenGLUpgradeNotice, false);
}

void LayerContainer::BuildVolumePrograms()
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!m_bShadersAvailable || programsGroup || !current)
        return;
    programsGroup = current->shareGroup();
    const GLExtensions& table = GLExtensions::Instance();
    const GLenum pending = glGetError();
    if (pending != GL_NO_ERROR)
        WriteLog("Error flag set before shader creation : 0x%x", pending);

    std::uint32_t* programs[ProgramCount] = {&m_nFragmentShaderNormalMIP, &m_nFragmentShaderNormal,
                                             &m_nFragmentShaderLow};
    bool built = true;
    for (int k = 0; k < ProgramCount; ++k) {
        // Every program is built (and logged) even after a failure, so the log tells them apart.
        if (!BuildProgram(table, programSources[k], ProgramNames[k], k != ProgramLow, *programs[k]))
            built = false;
    }
    // A program that did not compile or link would draw nothing (or garbage); the volume is
    // coloured on the processor instead, and the widget layer tells the user once.
    if (!built) {
        m_bShaderFailure = true;
        m_bShadersAvailable = false;
        WriteLog("LayerContainer::OGLInit volume programs failed, the volume is drawn without shaders");
        return;
    }
    // The samplers' units never change: set once; the others are set every frame.
    for (int k = 0; k < ProgramCount; ++k) {
        const std::uint32_t program = *programs[k];
        VolumeProgramUniforms& uniforms = m_VolumeUniforms[k];
        uniforms.minValue = table.GetUniformLocation(program, "fMinValue");
        uniforms.maxValue = table.GetUniformLocation(program, "fMaxValue");
        uniforms.lightDir = table.GetUniformLocation(program, "lightDir");
        uniforms.colorMask = table.GetUniformLocation(program, "colorMask");
        uniforms.sliceStep = table.GetUniformLocation(program, "sliceStep");
        table.UseProgram(program);
        table.Uniform1i(table.GetUniformLocation(program, "volumeTex"), 0);
        table.Uniform1i(table.GetUniformLocation(program, "transformTex"), 1);
    }
    table.UseProgram(0);
}

void LayerContainer::SetTextureQuality(int quality)
{
    if (m_nTextureSizeLimit != 0)
        return;
    int base = 0;
    if (m_bTexture3DAvailable) {
        base = m_nMaxTexture3DSize;
        m_bUseTexture3D = true;
    } else {
        base = m_nMaxTextureSize;
        m_bUseTexture3D = false;
        m_bShadersAvailable = false;
    }
    const int cap = quality == 2 ? 512 : quality == 1 ? 256 : 128;
    m_nTextureSizeLimit = static_cast<std::uint32_t>(std::max(0, std::min(base, cap)));
}

} // namespace Tovo::Layers
