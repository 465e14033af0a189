#pragma once
// The volume's display parameter block: what undo swaps and the study file stores.

#include "tovo/layers/PanoramicCurves.h"
#include "tovo/layers/SectionParameters.h"

#include <cstdint>

namespace Tovo::Layers {

/// Display windows, sections, panoramic curves and slice layout of a volume. Copying copies every
/// field, point and tooth lists included.
struct LayerContainerParameters {
    /// Window of the 2D slice images (stored values).
    std::uint16_t m_nImageRangeLow = 0;
    std::uint16_t m_nImageRangeHigh = 4095;
    /// Window of the 3D volume (stored values).
    std::uint16_t m_nVolumeRangeLow = 0;
    std::uint16_t m_nVolumeRangeHigh = 4095;
    /// Sections of curve 0, curve 1 and the main section (index 2).
    SectionParameters m_Sections[3];
    /// The two panoramic curves.
    PanoramicCurves m_Curves;
    /// Distance between panoramic cross-sections (mm).
    float m_fSliceStep = 1.0f;
    /// Thickness of the panoramic image (mm).
    float m_fPanoramicThickness = 0.0f;
    /// Thickness of the cross-sectional slices (mm).
    float m_fSliceThickness = 0.0f;
    /// Edge of a cross-sectional slice (mm).
    float m_fSliceSize = 45.0f;
    /// Index of the current cross-section along the curve.
    int m_nCurrentSlice = 0;
    /// Rotation of the cross-sections (degrees).
    int m_nSlicesRotation = 0;
    /// Layout of the cross-section grid.
    int m_nSlicesColumns = 1;
    int m_nSlicesRows = 1;
    /// Cross-section position in implant-positioning mode.
    int m_nImplantSlicePosition = 0;
    /// 0 normal, 1 maxilla implant positioning, 2 mandible implant positioning.
    int m_nSlicesMode = 0;
    /// 0 the user's clip box, 1 half x <= centre, 2 half x >= centre, 3 half y <= centre.
    int m_nVolumeRenderMode = 0;
    /// Index of the active mask set, -1 for none.
    int m_nActiveMask = -1;
    /// Diameter of the mask brush (mm).
    float m_fMaskBrushSize = 1.0f;

    /// The section of the active curve (true) or the main section (false).
    SectionParameters& GetSection(bool useCurve)
    {
        return m_Sections[useCurve ? (m_Curves.m_nActiveCurve == 1 ? 1 : 0) : 2];
    }
    /// The section of the active curve (true) or the main section (false).
    const SectionParameters& GetSection(bool useCurve) const
    {
        return m_Sections[useCurve ? (m_Curves.m_nActiveCurve == 1 ? 1 : 0) : 2];
    }
};

} // namespace Tovo::Layers
