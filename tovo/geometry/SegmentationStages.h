#pragma once
// The stages of a scene's tooth segmentation that more than one part of the scene sets.

namespace Tovo::Geometry::SegmentationStages {

/// The model analysis succeeded.
constexpr int ModelAnalysed = 1;
/// Contour points are being drawn.
constexpr int ContoursDrawn = 2;
/// The contours are accepted.
constexpr int ContoursAccepted = 3;

} // namespace Tovo::Geometry::SegmentationStages
