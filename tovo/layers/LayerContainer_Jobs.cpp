#include "tovo/layers/LayerContainer.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace Tovo::Layers {

using Tovo::Utils::WriteLog;

void LayerContainer::DoThreadJob()
{
    switch (m_nJobKind) {
    case JobTextures:
        m_bTextureBuildFailed = false;
        while (!CreateTextures()) {
            m_nTextureSizeLimit >>= 1;
            // The smallest size worth a texture is 64; a limit that reaches 32 (or started below
            // it, and so could halve down to 0 and retry forever) ends the attempts.
            if (m_nTextureSizeLimit <= 32) {
                WriteLog("Error during creation of textures");
                // Kept as a failed state rather than marked built, so that the view can tell the
                // user that the volume cannot be shown; UpdateTextures does not retry it unforced.
                m_bTextureBuildFailed = true;
                return;
            }
        }
        break;
    case JobIsoSurface:
        m_pJobResult = CreateIsoSurfaceGeometry();
        break;
    case JobMaskSurface:
        m_pJobResult = CreateMaskGeometry();
        break;
    default:
        break;
    }
}

void LayerContainer::UpdateTextures(int axis, bool force)
{
    // No quality was chosen before the first textures: the standard quality's cap of 256.
    if (m_nTextureSizeLimit == 0)
        SetTextureQuality(1);
    // The programs decide the textures' layout: the first volume to need them builds them.
    BuildVolumePrograms();
    if (m_bTextureBuildFailed && !force)
        return;
    if (!m_bTexturesCreated) {
        UploadColorMapTexture();
        force = true;
    }
    m_bTextureGoodQuality = m_bGoodVolumeQuality;

    const std::uint16_t low = m_Parameters->m_nVolumeRangeLow;
    const std::uint16_t high = m_Parameters->m_nVolumeRangeHigh;
    const bool rangeChanged = low != m_nTextureRangeLow || high != m_nTextureRangeHigh;
    bool changed = false;
    if (m_bUseTexture3D) {
        // The programs apply the window themselves; byte textures have it baked in.
        if (!m_bShadersAvailable && rangeChanged) {
            m_nTextureRangeLow = low;
            m_nTextureRangeHigh = high;
            changed = true;
        }
    } else if (axis != m_nTextureAxis || rangeChanged) {
        m_nTextureAxis = axis;
        m_nTextureRangeLow = low;
        m_nTextureRangeHigh = high;
        changed = true;
    }
    if (!changed && !force)
        return;
    RunJob(JobTextures, QCoreApplication::translate("LayerContainer", "Updating textures").toStdWString());
}

void LayerContainer::RunJob(JobKind kind, const std::wstring& text)
{
    m_nJobKind = kind;
    SetJobText(text);
    if (!m_pProgress) {
        DoThreadJob();
        return;
    }
    // The worker that runs the job takes the context over and hands it back current on a surface
    // of the window's choosing, not necessarily the view's that is being painted.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    QSurface* surface = context ? context->surface() : nullptr;
    m_pProgress->RunJob(this);
    if (context && (QOpenGLContext::currentContext() != context || context->surface() != surface) &&
        !context->makeCurrent(surface))
        WriteLog("LayerContainer::RunJob the drawing surface could not be made current again");
}

void LayerContainer::UploadColorMapTexture()
{
    if (!m_ColorMapImage.Create(static_cast<std::uint32_t>(std::max(0, m_nMaxTextureSize)), 1) ||
        !m_ColorMapImage.GetData())
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_ColorMapImage.FillFromColorMap(m_vecColorMap);
    if (m_nColorMapTexture == 0)
        glGenTextures(1, &m_nColorMapTexture);
    glBindTexture(GL_TEXTURE_1D, m_nColorMapTexture);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, static_cast<GLsizei>(m_ColorMapImage.GetWidth()), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, m_ColorMapImage.GetData());
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

void LayerContainer::CreateHistogram(std::vector<int>& histogram)
{
    const std::int64_t lo = m_nMinValue;
    const std::int64_t hi = m_nMaxValue;
    const std::int64_t n = m_nHistogramBins;
    histogram.assign(static_cast<std::size_t>(n), 0);

    // The bin of every possible sample value, computed once instead of once per voxel.
    std::vector<std::uint32_t> bins(65536);
    for (std::int64_t v = 0; v < 65536; ++v) {
        const std::int64_t index = lo == hi ? v - lo : (n - 1) * (v - lo) / (hi - lo);
        bins[static_cast<std::size_t>(v)] = static_cast<std::uint32_t>(index);
    }
    for (const auto& layer : m_lstLayers) {
        const std::uint16_t* samples = layer->GetData();
        if (!samples)
            continue;
        const std::size_t count = layer->GetSampleCount();
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t index = bins[samples[k]];
            if (index < static_cast<std::uint32_t>(n))
                ++histogram[index];
        }
    }

    m_vecColorMap.clear();
    if (lo == hi)
        return;
    const std::int64_t d = hi - lo;
    // -600, +700 and +3000 in stored values: soft tissue in skin tone, bone grey, metal white.
    const float skin[3] = {1.0f, 0.6666667f, 10.0f / 255.0f};
    const float grey = 128.0f / 255.0f;
    AddColorMapPoint({skin[0], skin[1], skin[2], 0});
    AddColorMapPoint({skin[0], skin[1], skin[2], static_cast<int>((32168 - lo) * n / d)});
    AddColorMapPoint({grey, grey, grey, static_cast<int>((33468 - lo) * n / d)});
    AddColorMapPoint({1.0f, 1.0f, 1.0f, static_cast<int>((35768 - lo) * n / d)});
    AddColorMapPoint({1.0f, 1.0f, 1.0f, static_cast<int>(n)});
}

void LayerContainer::AddColorMapPoint(const ColorMapPoint& point)
{
    const auto at = std::upper_bound(m_vecColorMap.begin(), m_vecColorMap.end(), point.position,
                                     [](int position, const ColorMapPoint& p) { return position < p.position; });
    m_vecColorMap.insert(at, point);
}

} // namespace Tovo::Layers
