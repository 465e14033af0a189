/*
 * Resamples a 16-bit volume by trilinear interpolation, one output layer per call. Setup reads the
 * old size from the container and works out, for each output column and row, the two source
 * positions to blend and their weights. Resample combines those tables with two neighbouring
 * source layers, so only the depth weights are computed per call. The container is kept as a plain
 * pointer and its samples are read during Resample, so it must stay alive and keep its size
 * between the two.
 */
#include "tovo/layers/LayerContainerResizer.h"

#include "tovo/layers/LayerContainer.h"

#include <new>

namespace Tovo::Layers {

namespace {

// Source index pair and weights of every output position along one axis (32-bit floats).
void FillAxis(uint32_t newSize, uint32_t oldSize, int* i0, int* i1, float* w0, float* w1)
{
  // Going from 4 samples to 8 gives a ratio of 0.5: output 3 falls at 1.5 and blends samples 1 and
  // 2 half and half.
  const float ratio = static_cast<float>(oldSize) / static_cast<float>(newSize);
  for (uint32_t i = 0; i < newSize; ++i) {
    const float s = static_cast<float>(i) * ratio;
    i0[i] = static_cast<int>(s);
    w1[i] = s - static_cast<float>(i0[i]);
    w0[i] = 1.0f - w1[i];
    i1[i] = i0[i] + 1;
    // The last positions have no right neighbour: in the same case output 7 falls at 3.5, so index
    // 4 is pulled back to 3 and sample 3 gets the full weight.
    if (i1[i] >= static_cast<int>(oldSize)) {
      i1[i] = static_cast<int>(oldSize) - 1;
      w0[i] = 1.0f;
      w1[i] = 0.0f;
    }
  }
}

template <typename T>
std::unique_ptr<T[]> Table(uint32_t size)
{
  // A size of 0 still allocates one element, so a null table means that memory ran out.
  return std::unique_ptr<T[]>(new (std::nothrow) T[size ? size : 1]);
}

} // namespace

void LayerContainerResizer::Setup(const LayerContainer* container, uint32_t newWidth, uint32_t newHeight,
                                  uint32_t newDepth)
{
  m_pContainer = container;
  m_nNewWidth = newWidth;
  m_nNewHeight = newHeight;
  m_nNewDepth = newDepth;
  uint32_t bits = 16;
  if (!container || !container->GetCrossLayerSize(0, m_nOldWidth, m_nOldHeight, bits, m_nOldDepth, false, 0)) {
    return;
  }
  m_pX0 = Table<int>(newWidth);
  m_pX1 = Table<int>(newWidth);
  m_pWX0 = Table<float>(newWidth);
  m_pWX1 = Table<float>(newWidth);
  m_pY0Offset = Table<int>(newHeight);
  m_pY1Offset = Table<int>(newHeight);
  m_pWY0 = Table<float>(newHeight);
  m_pWY1 = Table<float>(newHeight);
  if (m_pX0 && m_pX1 && m_pWX0 && m_pWX1) {
    FillAxis(newWidth, m_nOldWidth, m_pX0.get(), m_pX1.get(), m_pWX0.get(), m_pWX1.get());
  }
  if (m_pY0Offset && m_pY1Offset && m_pWY0 && m_pWY1) {
    FillAxis(newHeight, m_nOldHeight, m_pY0Offset.get(), m_pY1Offset.get(), m_pWY0.get(), m_pWY1.get());
    // Row numbers become sample offsets, so the inner loop of Resample only adds the column: row 3
    // of a 512-wide layer becomes 1536.
    for (uint32_t j = 0; j < newHeight; ++j) {
      m_pY0Offset[j] *= static_cast<int>(m_nOldWidth);
      m_pY1Offset[j] *= static_cast<int>(m_nOldWidth);
    }
  }
}

bool LayerContainerResizer::Resample(uint32_t z, Layer& out) const
{
  if (!m_pContainer || !m_pX0 || !m_pX1 || !m_pWX0 || !m_pWX1 || !m_pY0Offset || !m_pY1Offset || !m_pWY0 ||
      !m_pWY1 || m_nNewDepth == 0 || m_nOldWidth == 0 || m_nOldHeight == 0 || m_nOldDepth == 0 ||
      out.GetWidth() != m_nNewWidth || out.GetHeight() != m_nNewHeight || !out.GetData()) {
    return false;
  }
  // The same mapping as FillAxis, applied to depth: from 100 layers to 40 the ratio is 2.5, so
  // output layer 3 falls at 7.5, halfway between layers 7 and 8.
  const float t = static_cast<float>(z) * (static_cast<float>(m_nOldDepth) / static_cast<float>(m_nNewDepth));
  const uint32_t z0 = static_cast<uint32_t>(t);
  float fz = t - static_cast<float>(z0);
  float gz = 1.0f - fz;
  const Layer* a = m_pContainer->GetLayer(z0);
  const Layer* b = m_pContainer->GetLayer(z0 + 1);
  if (!a || !a->GetData()) {
    return false;
  }
  // Above the last source layer there is nothing to blend with, so the lower layer stands in and
  // takes all the weight.
  if (!b || !b->GetData()) {
    b = a;
    fz = 0.0f;
    gz = 1.0f;
  }
  const uint16_t* A = a->GetData();
  const uint16_t* B = b->GetData();
  uint16_t* o = out.GetData();
  for (uint32_t j = 0; j < m_nNewHeight; ++j) {
    const int y0 = m_pY0Offset[j], y1 = m_pY1Offset[j];
    const float wy0 = m_pWY0[j], wy1 = m_pWY1[j];
    for (uint32_t i = 0; i < m_nNewWidth; ++i) {
      const int x0 = m_pX0[i], x1 = m_pX1[i];
      const float wx0 = m_pWX0[i], wx1 = m_pWX1[i];
      // The two weights of each axis add up to one, so the blend stays within the range of its
      // eight samples, apart from float rounding. The cast below drops the fraction.
      const float value = A[x0 + y0] * wx0 * wy0 * gz + A[x1 + y0] * wx1 * wy0 * gz +
                          A[x0 + y1] * wx0 * wy1 * gz + A[x1 + y1] * wx1 * wy1 * gz +
                          B[x0 + y0] * wx0 * wy0 * fz + B[x1 + y0] * wx1 * wy0 * fz +
                          B[x0 + y1] * wx0 * wy1 * fz + B[x1 + y1] * wx1 * wy1 * fz;
      o[static_cast<size_t>(j) * m_nNewWidth + i] = static_cast<uint16_t>(value);
    }
  }
  return true;
}

} // namespace Tovo::Layers
