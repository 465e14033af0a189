/*
 * Fetches OpenGL functions by name into one shared table and forwards calls through it. Instance
 * attempts the load on each access, so the table fills at the first access with a context current
 * or a resolver set, and is then kept until Reload. Each wrapper casts its slot to the function
 * type written beside it and skips the call when the slot is null. The same object also recycles
 * single buffer names within a context group, passes the registered context between threads
 * through MakeCurrent and DoneCurrent, and scales the colours used for painting.
 */
#include "tovo/opengl/GLExtensions.h"

#include "tovo/utils/Log.h"

#include <QOpenGLContext>
#include <QThread>
#include <QVariant>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#ifndef GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
#define GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX 0x9048
#endif
#ifndef GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
#define GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX 0x9049
#endif

namespace Tovo::OpenGL {

namespace {

constexpr const char* EntryNames[] = {
    "glGenBuffersARB",     "glBindBufferARB",      "glBufferDataARB",    "glDeleteBuffersARB",
    "glTexImage3D",        "glTexSubImage3D",      "glCreateShader",     "glShaderSource",
    "glCompileShader",     "glDeleteShader",       "glCreateProgram",    "glAttachShader",
    "glDetachShader",      "glDeleteProgram",      "glLinkProgram",      "glUseProgram",
    "glGetUniformLocation", "glUniform1f",         "glUniform3f",        "glUniform1i",
    "glActiveTexture",     "glUniformMatrix4fv",   "glGetShaderiv",      "glGetShaderInfoLog",
    "glGetProgramiv",      "glGetProgramInfoLog",  "glBlendEquation",    "glVertexAttribPointer",
    "glVertexAttribIPointer", "glGetAttribLocation", "glEnableVertexAttribArray",
    "glDisableVertexAttribArray", "glGenVertexArrays", "glBindVertexArray", "glGenFramebuffers",
    "glDeleteFramebuffers", "glCheckFramebufferStatus", "glBindFramebuffer", "glFramebufferTexture2D",
    "glDrawBuffers"};
// Catches a missing or extra name but not two names swapped. The position must equal the Entry
// value ("glTexImage3D" is at index 4, as is EntryTexImage3D), otherwise a wrapper would call a
// function through the wrong type.
static_assert(std::size(EntryNames) == GLExtensions::EntryCount, "one name per entry point");

// HasShaders needs all of these, so an entry added here narrows the set of drivers that pass. Some
// have no wrapper in the class but are still required.
constexpr GLExtensions::Entry ShaderEntries[] = {
    GLExtensions::EntryCreateShader,    GLExtensions::EntryShaderSource,
    GLExtensions::EntryCompileShader,   GLExtensions::EntryDeleteShader,
    GLExtensions::EntryCreateProgram,   GLExtensions::EntryAttachShader,
    GLExtensions::EntryDetachShader,    GLExtensions::EntryDeleteProgram,
    GLExtensions::EntryLinkProgram,     GLExtensions::EntryUseProgram,
    GLExtensions::EntryGetUniformLocation, GLExtensions::EntryUniform1f,
    GLExtensions::EntryUniform3f,       GLExtensions::EntryUniform1i,
    GLExtensions::EntryGetShaderiv,     GLExtensions::EntryGetShaderInfoLog,
    GLExtensions::EntryGetProgramiv,    GLExtensions::EntryGetProgramInfoLog};

constexpr GLExtensions::Entry VertexBufferEntries[] = {
    GLExtensions::EntryGenBuffers, GLExtensions::EntryBindBuffer, GLExtensions::EntryBufferData,
    GLExtensions::EntryDeleteBuffers, GLExtensions::EntryVertexAttribPointer};

void* ContextProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

std::string GLString(GLenum name)
{
    // glGetString gives null when it fails, and a std::string must not be built from null.
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("Unknown");
}

} // namespace

GLExtensions& GLExtensions::Instance()
{
    static GLExtensions instance;
    instance.LoadEntryPoints();
    return instance;
}

const char* GLExtensions::GetEntryName(Entry entry) { return EntryNames[entry]; }

void GLExtensions::LoadEntryPoints()
{
    if (m_bLoaded)
        return;
    // Entry points and the extension string only exist while a context is current; loading
    // without one would fix an empty table for good.
    if (!m_Resolver && !QOpenGLContext::currentContext())
        return;
    // Set whatever the lookups return: an entry the driver lacks stays null and is not looked up
    // again until Reload.
    m_bLoaded = true;
    // A resolver that was set wins even when a context is current.
    const ProcAddressResolver resolve = m_Resolver ? m_Resolver : ContextProcAddress;
    for (int k = 0; k < EntryCount; ++k)
        m_Entries[k] = resolve(EntryNames[k]);
    // The context is tested first because a resolver allows loading without one, and glGetString
    // needs a current context.
    m_bGpuMemoryInfo = QOpenGLContext::currentContext() &&
                       GetExtensions().find("GL_NVX_gpu_memory_info") != std::string::npos;
}

void GLExtensions::Reload()
{
    // Only the flag is cleared. If nothing can be loaded now, the old pointers stay in the table,
    // IsLoaded answers false, and the next Instance call tries again.
    m_bLoaded = false;
    LoadEntryPoints();
}

bool GLExtensions::HasShaders() const
{
    for (Entry entry : ShaderEntries) {
        if (!HasEntryPoint(entry))
            return false;
    }
    return true;
}

bool GLExtensions::HasVertexBuffers() const
{
    for (Entry entry : VertexBufferEntries) {
        if (!HasEntryPoint(entry))
            return false;
    }
    return true;
}

std::string GLExtensions::GetExtensions() { return GLString(GL_EXTENSIONS); }

std::string GLExtensions::GetRenderer() { return GLString(GL_RENDERER); }

std::string GLExtensions::GetVendor() { return GLString(GL_VENDOR); }

void GLExtensions::GetVersion(int& major, int& minor)
{
    ParseVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)), major, minor);
}

void GLExtensions::ParseVersion(const char* text, int& major, int& minor)
{
    // Set first so that both early returns below leave 1.0.
    major = 1;
    minor = 0;
    if (!text)
        return;
    char copy[32] = {};
    // At most 31 characters are copied into the zeroed array, so the copy is terminated however
    // long the text is. It also lets the points be overwritten without touching the driver's
    // string.
    std::strncpy(copy, text, sizeof(copy) - 1);
    char* point = std::strchr(copy, '.');
    if (!point)
        return;
    *point = '\0';
    char* next = std::strchr(point + 1, '.');
    if (next)
        *next = '\0';
    // For "3.2.1" the copy is cut into "3" and "2", giving 3 and 2. In "4.6 build 20.1" the second
    // part is "6 build 20", where atoi stops at the space and gives 6.
    major = std::atoi(copy);
    minor = std::atoi(point + 1);
}

void GLExtensions::LogGpuMemory() const
{
    // Without the extension the queries below would be invalid and leave a GL error for a later
    // check to find.
    if (!m_bGpuMemoryInfo)
        return;
    GLint total = 0;
    GLint current = 0;
    glGetIntegerv(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, &total);
    glGetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &current);
    Utils::WriteLog("GPU memory %d from %d", current, total);
}

void GLExtensions::CheckError(const char* place)
{
    // Reads one error and thereby removes it from GL; another that is pending stays for the next
    // call.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Utils::WriteLog("%s : 0x%x", place, error);
}

bool GLExtensions::FreeBufferNamesUsable()
{
    QOpenGLContextGroup* group = QOpenGLContextGroup::currentContextGroup();
    // Buffer names mean something only within their context group. If 7 was kept under one group
    // and a call comes under another, the list is emptied, and it is still empty after a switch
    // back. The QPointer turns null when its group is destroyed, so a new group at the same
    // address is not taken for the old one.
    if (m_FreeBufferGroup != group) {
        m_deqFreeBufferNames.clear();
        m_FreeBufferGroup = group;
    }
    return group != nullptr;
}

void GLExtensions::GenBuffers(int count, uint32_t* names)
{
    // Without the entry point the names are left unwritten, so a caller should set them beforehand
    // or test HasVertexBuffers.
    auto f = Get<void (*)(GLsizei, GLuint*)>(EntryGenBuffers);
    if (!f)
        return;
    // After 7 and then 9 were given back singly, the next two single requests get 7 and 9, and a
    // third goes to the driver. A request for several names goes to the driver directly.
    if (count == 1 && FreeBufferNamesUsable() && !m_deqFreeBufferNames.empty()) {
        names[0] = m_deqFreeBufferNames.front();
        m_deqFreeBufferNames.pop_front();
        return;
    }
    f(count, names);
}

void GLExtensions::BindBuffer(uint32_t target, uint32_t name) const
{
    if (auto f = Get<void (*)(GLenum, GLuint)>(EntryBindBuffer))
        f(target, name);
}

void GLExtensions::BufferData(uint32_t target, std::ptrdiff_t size, const void* data, uint32_t usage) const
{
    if (auto f = Get<void (*)(GLenum, std::ptrdiff_t, const void*, GLenum)>(EntryBufferData))
        f(target, size, data, usage);
}

void GLExtensions::DeleteBuffers(int count, const uint32_t* names)
{
    auto f = Get<void (*)(GLsizei, const GLuint*)>(EntryDeleteBuffers);
    if (!f)
        return;
    // Give a name back once only: queued twice, it would later be handed to two owners. Unlike
    // glDeleteBuffers, keeping the buffer does not unbind it.
    if (count == 1) {
        // Meshes come and go one buffer at a time: the buffer is kept for the next one.
        if (FreeBufferNamesUsable())
            m_deqFreeBufferNames.push_back(names[0]);
        // Returns without calling the driver also when no context group is current; the name is
        // then not kept.
        return;
    }
    f(count, names);
}

void GLExtensions::TexImage3D(uint32_t target, int level, int internalFormat, int width, int height,
                              int depth, int border, uint32_t format, uint32_t type,
                              const void* pixels) const
{
    using F = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    if (auto f = Get<F>(EntryTexImage3D))
        f(target, level, internalFormat, width, height, depth, border, format, type, pixels);
}

void GLExtensions::TexSubImage3D(uint32_t target, int level, int xOffset, int yOffset, int zOffset,
                                 int width, int height, int depth, uint32_t format, uint32_t type,
                                 const void* pixels) const
{
    using F = void (*)(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum, GLenum,
                       const void*);
    if (auto f = Get<F>(EntryTexSubImage3D))
        f(target, level, xOffset, yOffset, zOffset, width, height, depth, format, type, pixels);
}

uint32_t GLExtensions::CreateShader(uint32_t type) const
{
    auto f = Get<GLuint (*)(GLenum)>(EntryCreateShader);
    // GL also answers 0 when creation fails, so one test for 0 covers both cases.
    return f ? f(type) : 0;
}

void GLExtensions::ShaderSource(uint32_t shader, int count, const char* const* strings, const int* lengths) const
{
    if (auto f = Get<void (*)(GLuint, GLsizei, const char* const*, const GLint*)>(EntryShaderSource))
        f(shader, count, strings, lengths);
}

void GLExtensions::CompileShader(uint32_t shader) const
{
    if (auto f = Get<void (*)(GLuint)>(EntryCompileShader))
        f(shader);
}

uint32_t GLExtensions::CreateProgram() const
{
    auto f = Get<GLuint (*)()>(EntryCreateProgram);
    return f ? f() : 0;
}

void GLExtensions::AttachShader(uint32_t program, uint32_t shader) const
{
    if (auto f = Get<void (*)(GLuint, GLuint)>(EntryAttachShader))
        f(program, shader);
}

void GLExtensions::LinkProgram(uint32_t program) const
{
    if (auto f = Get<void (*)(GLuint)>(EntryLinkProgram))
        f(program);
}

void GLExtensions::UseProgram(uint32_t program) const
{
    if (auto f = Get<void (*)(GLuint)>(EntryUseProgram))
        f(program);
}

int GLExtensions::GetUniformLocation(uint32_t program, const char* name) const
{
    auto f = Get<GLint (*)(GLuint, const char*)>(EntryGetUniformLocation);
    // Location 0 can belong to a real uniform, and GL answers -1 for an unknown name, so this
    // result does not tell whether the entry point exists. HasShaders does.
    return f ? f(program, name) : 0;
}

void GLExtensions::Uniform1f(int location, float value) const
{
    // GL sets uniforms on the program in use, so UseProgram comes before this and the other
    // uniform calls.
    if (auto f = Get<void (*)(GLint, GLfloat)>(EntryUniform1f))
        f(location, value);
}

void GLExtensions::Uniform3f(int location, float x, float y, float z) const
{
    if (auto f = Get<void (*)(GLint, GLfloat, GLfloat, GLfloat)>(EntryUniform3f))
        f(location, x, y, z);
}

void GLExtensions::Uniform1i(int location, int value) const
{
    if (auto f = Get<void (*)(GLint, GLint)>(EntryUniform1i))
        f(location, value);
}

void GLExtensions::ActiveTexture(uint32_t unit) const
{
    // Takes the GL enum, not a plain index: the third unit is GL_TEXTURE2 here, while a sampler
    // set through Uniform1i gets 2.
    if (auto f = Get<void (*)(GLenum)>(EntryActiveTexture))
        f(unit);
}

void GLExtensions::GetShaderiv(uint32_t shader, uint32_t name, int* out) const
{
    if (auto f = Get<void (*)(GLuint, GLenum, GLint*)>(EntryGetShaderiv))
        f(shader, name, out);
}

void GLExtensions::GetProgramiv(uint32_t program, uint32_t name, int* out) const
{
    if (auto f = Get<void (*)(GLuint, GLenum, GLint*)>(EntryGetProgramiv))
        f(program, name, out);
}

void GLExtensions::BlendEquation(uint32_t mode) const
{
    if (auto f = Get<void (*)(GLenum)>(EntryBlendEquation))
        f(mode);
}

void GLExtensions::SetGLContext(QOpenGLContext* context, QSurface* surface)
{
    // Nothing is made current or released here. Both pointers are plain, so they must be replaced
    // or set to null before either object is destroyed, as MakeCurrent uses them directly.
    m_pContext = context;
    m_pSurface = surface;
}

bool GLExtensions::MakeCurrent() const
{
    if (!m_pContext || !m_pSurface)
        return false;
    // A context released by DoneCurrent belongs to no thread; Qt lets the next user pull it to
    // its own thread (a context may only be made current on the thread it belongs to).
    if (!m_pContext->thread())
        m_pContext->moveToThread(QThread::currentThread());
    if (m_pContext->thread() != QThread::currentThread()) {
        Utils::WriteLog("GLExtensions::MakeCurrent context held by another thread");
        return false;
    }
    return m_pContext->makeCurrent(m_pSurface);
}

void GLExtensions::DoneCurrent() const
{
    // Only the thread the context belongs to may push it away. A second call in a row returns here
    // too, because the context then belongs to no thread.
    if (!m_pContext || m_pContext->thread() != QThread::currentThread())
        return;
    // Released before the move: once the context has left this thread, this thread may no longer
    // work on it.
    m_pContext->doneCurrent();
    m_pContext->moveToThread(nullptr);
}

// Duplicates are not filtered; a widget added twice just has the same property set twice.
void GLExtensions::AddWidget(QObject* widget) { m_vecWidgets.emplace_back(widget); }

void GLExtensions::SetUpdatesEnabled(bool enabled)
{
    // Stored before the context test, so IsUpdatesEnabled follows the last call even when no
    // widget is touched. Registering a context later does not apply the flag to the widgets.
    m_bUpdatesEnabled = enabled;
    if (!m_pContext)
        return;
    for (const QPointer<QObject>& widget : m_vecWidgets) {
        // A widget destroyed since it was registered is skipped.
        if (widget)
            widget->setProperty("updatesEnabled", enabled);
    }
}

void GLExtensions::SetColorFactors(float red, float green, float blue)
{
    // Takes effect at the next Color call; the colour already current in GL is not changed.
    m_fRedFactor = red;
    m_fGreenFactor = green;
    m_fBlueFactor = blue;
}

void GLExtensions::Color(float r, float g, float b, float a) const
{
    // With factors (1, 0, 0), the colour (0.5, 0.5, 0.5, 0.8) is sent as (0.5, 0, 0, 0.8). Colours
    // set directly with glColor would miss the factors.
    glColor4f(r * m_fRedFactor, g * m_fGreenFactor, b * m_fBlueFactor, a);
}

void GLExtensions::Color(const Math::Color& color) const { Color(color.r, color.g, color.b, color.a); }

} // namespace Tovo::OpenGL
