#pragma once
// The process-wide table of OpenGL services shared by every painting routine.

#include "tovo/math/Color.h"

#include <cstddef>
#include <cstdint>

namespace Tovo::OpenGL {

/// One process-wide instance reached through Instance. Holds the red, green and blue factors by
/// which every scene colour is multiplied, so that red-cyan stereo viewing rebalances the whole
/// scene at once.
class GLExtensions
{
public:
    /// The process-wide instance.
    static GLExtensions& Instance();

    GLExtensions(const GLExtensions&) = delete;
    GLExtensions& operator=(const GLExtensions&) = delete;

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

    // ---- Buffer objects (entry points the OpenGL 1.1 library does not export) ----

    /// Fetches the buffer-object entry points from the current context once; nothing while no
    /// context is current (the next call tries again).
    void LoadEntryPoints();
    /// True when every buffer-object entry point was found.
    bool HasVertexBuffers() const;
    /// glGenBuffers; names stay 0 without the entry point.
    void GenBuffers(int count, uint32_t* names) const;
    /// glBindBuffer; nothing without the entry point.
    void BindBuffer(uint32_t target, uint32_t name) const;
    /// glBufferData; nothing without the entry point.
    void BufferData(uint32_t target, std::ptrdiff_t size, const void* data, uint32_t usage) const;
    /// glDeleteBuffers; nothing without the entry point.
    void DeleteBuffers(int count, const uint32_t* names) const;

private:
    GLExtensions() = default;

    using GenBuffersFunction = void (*)(int, uint32_t*);
    using BindBufferFunction = void (*)(uint32_t, uint32_t);
    using BufferDataFunction = void (*)(uint32_t, std::ptrdiff_t, const void*, uint32_t);
    using DeleteBuffersFunction = void (*)(int, const uint32_t*);

    bool m_bLoaded = false;
    GenBuffersFunction m_GenBuffers = nullptr;
    BindBufferFunction m_BindBuffer = nullptr;
    BufferDataFunction m_BufferData = nullptr;
    DeleteBuffersFunction m_DeleteBuffers = nullptr;

    float m_fRedFactor = 1.0f;
    float m_fGreenFactor = 1.0f;
    float m_fBlueFactor = 1.0f;
};

} // namespace Tovo::OpenGL
