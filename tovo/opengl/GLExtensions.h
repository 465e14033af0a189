#pragma once
// The process-wide table of OpenGL services shared by every painting routine: the entry points
// the OpenGL 1.1 library does not export, driver information, the context that non-painting
// code makes current (and hands to worker threads), repaint switching and the colour factors.

#include "tovo/math/Color.h"

#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class QObject;
class QOpenGLContext;
class QOpenGLContextGroup;
class QSurface;

namespace Tovo::OpenGL {

/// One process-wide instance reached through Instance. Every wrapper calls the loaded entry point
/// with its arguments unchanged and does nothing (returning 0) when the driver has none, so
/// callers decide on features with the capability tests.
class GLExtensions
{
public:
    /// The entry points of the table, in the order they are fetched.
    enum Entry {
        EntryGenBuffers = 0,
        EntryBindBuffer,
        EntryBufferData,
        EntryDeleteBuffers,
        EntryTexImage3D,
        EntryTexSubImage3D,
        EntryCreateShader,
        EntryShaderSource,
        EntryCompileShader,
        EntryDeleteShader,
        EntryCreateProgram,
        EntryAttachShader,
        EntryDetachShader,
        EntryDeleteProgram,
        EntryLinkProgram,
        EntryUseProgram,
        EntryGetUniformLocation,
        EntryUniform1f,
        EntryUniform3f,
        EntryUniform1i,
        EntryActiveTexture,
        EntryUniformMatrix4fv,
        EntryGetShaderiv,
        EntryGetShaderInfoLog,
        EntryGetProgramiv,
        EntryGetProgramInfoLog,
        EntryBlendEquation,
        EntryVertexAttribPointer,
        // Fetched after the table above for callers that need them; no capability requires them.
        EntryVertexAttribIPointer,
        EntryGetAttribLocation,
        EntryEnableVertexAttribArray,
        EntryDisableVertexAttribArray,
        EntryGenVertexArrays,
        EntryBindVertexArray,
        EntryGenFramebuffers,
        EntryDeleteFramebuffers,
        EntryCheckFramebufferStatus,
        EntryBindFramebuffer,
        EntryFramebufferTexture2D,
        EntryDrawBuffers,
        EntryCount
    };

    /// Finds an entry point by name; null when there is none.
    using ProcAddressResolver = void* (*)(const char* name);

    /// Loads the entry points when not loaded yet and returns the instance.
    static GLExtensions& Instance();

    GLExtensions(const GLExtensions&) = delete;
    GLExtensions& operator=(const GLExtensions&) = delete;

    // ---- Access and loading ----

    /// Fetches every entry point once and reads the extension string; without a resolver and
    /// without a current context nothing is loaded (the next call tries again).
    void LoadEntryPoints();
    /// Forgets the table and loads it again (now that a context is current).
    void Reload();
    /// Replaces the resolver of the next load (null: the current context's getProcAddress).
    void SetProcAddressResolver(ProcAddressResolver resolver) { m_Resolver = resolver; }
    /// Whether the table was loaded.
    bool IsLoaded() const { return m_bLoaded; }
    /// The name fetched for an entry ("glGenBuffersARB" ...).
    static const char* GetEntryName(Entry entry);
    /// Whether the loader returned an entry point.
    bool HasEntryPoint(Entry entry) const { return m_Entries[entry] != nullptr; }

    // ---- Capability tests ----

    /// Every shader and program entry point (glUniformMatrix4fv is not required).
    bool HasShaders() const;
    /// glActiveTexture.
    bool HasActiveTexture() const { return HasEntryPoint(EntryActiveTexture); }
    /// glTexImage3D.
    bool Has3DTextures() const { return HasEntryPoint(EntryTexImage3D); }
    /// The four buffer-object entry points and glVertexAttribPointer.
    bool HasVertexBuffers() const;
    /// The extension string named "GL_NVX_gpu_memory_info" at load time.
    bool HasGpuMemoryInfo() const { return m_bGpuMemoryInfo; }

    // ---- Driver information ----

    /// GL_EXTENSIONS ("Unknown" when the driver gives none).
    static std::string GetExtensions();
    /// GL_RENDERER ("Unknown" when the driver gives none).
    static std::string GetRenderer();
    /// GL_VENDOR ("Unknown" when the driver gives none).
    static std::string GetVendor();
    /// The GL_VERSION numbers (1.0 without a string or a point).
    static void GetVersion(int& major, int& minor);
    /// The numbers of a version text: before the first point and up to the next one; 1.0 for
    /// null or a text without a point.
    static void ParseVersion(const char* text, int& major, int& minor);
    /// Logs "GPU memory current from total" (kB) where the driver has the memory-info extension.
    void LogGpuMemory() const;
    /// Logs "place : 0xcode" when a GL error is pending.
    static void CheckError(const char* place);

    // ---- Call wrappers ----

    /// glGenBuffers; one name alone is the oldest name given back by DeleteBuffers in the
    /// current context group, when there is one, without asking the driver.
    void GenBuffers(int count, uint32_t* names);
    /// glBindBuffer.
    void BindBuffer(uint32_t target, uint32_t name) const;
    /// glBufferData.
    void BufferData(uint32_t target, std::ptrdiff_t size, const void* data, uint32_t usage) const;
    /// glDeleteBuffers for several names; one name alone is kept, buffer and all, for the next
    /// GenBuffers of one name (a buffer's old contents stay until its next BufferData).
    void DeleteBuffers(int count, const uint32_t* names);
    /// glTexImage3D.
    void TexImage3D(uint32_t target, int level, int internalFormat, int width, int height, int depth,
                    int border, uint32_t format, uint32_t type, const void* pixels) const;
    /// glTexSubImage3D.
    void TexSubImage3D(uint32_t target, int level, int xOffset, int yOffset, int zOffset, int width,
                       int height, int depth, uint32_t format, uint32_t type, const void* pixels) const;
    /// glCreateShader (0 without the entry point).
    uint32_t CreateShader(uint32_t type) const;
    /// glShaderSource.
    void ShaderSource(uint32_t shader, int count, const char* const* strings, const int* lengths) const;
    /// glCompileShader.
    void CompileShader(uint32_t shader) const;
    /// glCreateProgram (0 without the entry point).
    uint32_t CreateProgram() const;
    /// glAttachShader.
    void AttachShader(uint32_t program, uint32_t shader) const;
    /// glLinkProgram.
    void LinkProgram(uint32_t program) const;
    /// glUseProgram.
    void UseProgram(uint32_t program) const;
    /// glGetUniformLocation (0 without the entry point).
    int GetUniformLocation(uint32_t program, const char* name) const;
    /// glUniform1f.
    void Uniform1f(int location, float value) const;
    /// glUniform3f.
    void Uniform3f(int location, float x, float y, float z) const;
    /// glUniform1i.
    void Uniform1i(int location, int value) const;
    /// glActiveTexture.
    void ActiveTexture(uint32_t unit) const;
    /// glGetShaderiv (out unchanged without the entry point).
    void GetShaderiv(uint32_t shader, uint32_t name, int* out) const;
    /// glGetProgramiv (out unchanged without the entry point).
    void GetProgramiv(uint32_t program, uint32_t name, int* out) const;
    /// glBlendEquation.
    void BlendEquation(uint32_t mode) const;

    // ---- Context and repainting ----

    /// Registers the context (and its surface) that non-painting code makes current; replaces
    /// the previous one; null forgets it. Not owned.
    void SetGLContext(QOpenGLContext* context, QSurface* surface);
    /// The registered context, or null.
    QOpenGLContext* GetGLContext() const { return m_pContext; }
    /// Makes the registered context current on the calling thread, taking it over when another
    /// thread released it with DoneCurrent; false without a context or when it is still held by
    /// another thread.
    bool MakeCurrent() const;
    /// Releases the registered context and leaves it free for whichever thread calls MakeCurrent
    /// next (the main window hands it to a worker this way, and the worker hands it back).
    void DoneCurrent() const;
    /// Registers a view widget (any QObject with the updatesEnabled property); not owned.
    void AddWidget(QObject* widget);
    /// Stores the flag; with a context registered, sets updatesEnabled on every widget.
    void SetUpdatesEnabled(bool enabled);
    /// The stored flag (the 3D views do not paint while it is false).
    bool IsUpdatesEnabled() const { return m_bUpdatesEnabled; }

    // ---- Colour ----

    /// Sets the colour factors (1, 1, 1 when stereo viewing is off).
    void SetColorFactors(float red, float green, float blue);
    /// The red factor.
    float GetRedFactor() const { return m_fRedFactor; }
    /// The green factor.
    float GetGreenFactor() const { return m_fGreenFactor; }
    /// The blue factor.
    float GetBlueFactor() const { return m_fBlueFactor; }
    /// glColor4f with r, g, b scaled by the colour factors and a unchanged.
    void Color(float r, float g, float b, float a) const;
    /// glColor4f of the colour's channels scaled by the colour factors, alpha unchanged.
    void Color(const Math::Color& color) const;

private:
    GLExtensions() = default;

    // The loaded entry point as a function of type F (null when there is none).
    template <typename F>
    F Get(Entry entry) const
    {
        return reinterpret_cast<F>(m_Entries[entry]);
    }

    // Forgets the free names when the context group they were given back in is gone or is not
    // the current one (they name no buffer there); false without a current context.
    bool FreeBufferNamesUsable();

    void* m_Entries[EntryCount] = {};
    bool m_bLoaded = false;
    bool m_bGpuMemoryInfo = false;
    ProcAddressResolver m_Resolver = nullptr;
    bool m_bUpdatesEnabled = true;
    float m_fRedFactor = 1.0f;
    float m_fGreenFactor = 1.0f;
    float m_fBlueFactor = 1.0f;
    QOpenGLContext* m_pContext = nullptr;
    QSurface* m_pSurface = nullptr;
    std::vector<QPointer<QObject>> m_vecWidgets;
    // Single buffer names given back, oldest first, and the context group they belong to.
    std::deque<uint32_t> m_deqFreeBufferNames;
    QPointer<QOpenGLContextGroup> m_FreeBufferGroup;
};

} // namespace Tovo::OpenGL
