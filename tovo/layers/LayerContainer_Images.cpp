// Section images: the one renderer behind every 2D picture of the volume.
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerFilterRange.h"
#include "tovo/layers/LayerFilterSharpen.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/LayerPool.h"
#include "tovo/layers/SectionJob.h"
#include "tovo/math/Color.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ParallelSlabs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Tovo::Layers {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// A millimetre direction as a step in voxel coordinates: columns run against x, layers
// against z (the convention at the top of LayerContainer.h).
Vector ToVoxelStep(const Vector& v, float ivx, float ivy, float ivz)
{
  return Vector(-v.x * ivx, v.y * ivy, -v.z * ivz);
}

// The interpolation cell of coordinate t on an axis of n samples (sample i centred at i): the
// lower sample, the step to the upper one and the upper one's weight. False outside [0, n - 1];
// the last sample itself is inside, as the upper end of the last cell.
bool Bracket(float t, std::uint32_t n, std::uint32_t& lower, std::uint32_t& step, float& weight)
{
  if (!(t >= 0.0f && t <= static_cast<float>(n) - 1.0f)) {
    return false;
  }
  if (n < 2) {
    lower = 0, step = 0, weight = 0.0f;
    return true;
  }
  lower = std::min(static_cast<std::uint32_t>(t), n - 2);
  step = 1;
  weight = t - static_cast<float>(lower);
  return true;
}

} // namespace

namespace {

// The volume as the section renderer reads it: the samples and the active mask set's planes of
// every layer, the voxel sizes inverted, the mask tint.
struct VolumeSamples {
  std::uint32_t W = 0, H = 0, N = 0;
  float ivx = 1.0f, ivy = 1.0f, ivz = 1.0f;
  std::uint32_t bits = 0;
  std::vector<const std::uint16_t*> samples;
  std::vector<const std::uint8_t*> masks;
  bool noMasks = true;
  Tovo::Math::Color tint{1, 1, 1, 1};
};

// False for a volume without layers (or whose layers differ in size): nothing to render.
bool ReadVolume(const LayerContainer& volume, VolumeSamples& v)
{
  if (!volume.GetVolumeDimensions(0, v.W, v.H, v.N) || v.N == 0) {
    return false;
  }
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  volume.GetVoxelSizes(0, vx, vy, vz);
  v.ivx = vx > 0.000001f ? 1.0f / vx : 1.0f;
  v.ivy = vy > 0.000001f ? 1.0f / vy : 1.0f;
  v.ivz = vz > 0.000001f ? 1.0f / vz : 1.0f;
  v.bits = volume.GetLayer(0)->GetBitsStored();
  LayerMaskContainer* activeSet = volume.GetActiveMask();
  v.samples.assign(v.N, nullptr);
  v.masks.assign(v.N, nullptr);
  for (std::uint32_t i = 0; i < v.N; ++i) {
    v.samples[i] = volume.GetLayer(i)->GetData();
    if (activeSet) {
      const LayerMask* mask = activeSet->GetLayerMask(volume.GetLayer(i));
      v.masks[i] = mask && mask->GetWidth() == v.W && mask->GetHeight() == v.H ? mask->GetData() : nullptr;
    }
  }
  if (activeSet) {
    v.tint = activeSet->GetColor();
  }
  v.noMasks = std::all_of(v.masks.begin(), v.masks.end(), [](const std::uint8_t* m) { return !m; });
  return true;
}

// One job's picture: its sample frame in voxel coordinates, worked out once, the rows sampled
// into a pooled layer (any thread, any order) and then windowed into the job's picture.
class SectionSampler {
public:
  // False when the job draws nothing (its picture is left as it is).
  bool Prepare(const LayerContainer& container, const VolumeSamples& v, const SectionJob& job);
  int Height() const { return h; }
  void SampleRow(int r);
  // The mask flags packed, the window (and sharpening) applied into the picture; the layers go
  // back to the pool.
  void Finish(const LayerContainerParameters& p, int sharpen);

private:
  const VolumeSamples* volume = nullptr;
  Tovo::Images::ImageBuffer* out = nullptr;
  int w = 0, h = 0;
  Layer* work = nullptr;
  LayerMask maskPicture;
  Point start;
  Vector stepU, stepV, t0, t1;
  int k = 1;
  float lead = 0.0f;
  std::vector<Vector> slabSteps;
  std::vector<float> slabPlane;
  int footX0 = 0, footY0 = 0, footW = 0, footH = 0;
  std::vector<std::uint8_t> maskedPixels;
};

bool SectionSampler::Prepare(const LayerContainer& container, const VolumeSamples& v, const SectionJob& job)
{
  volume = &v;
  out = job.out;
  w = static_cast<int>(out->GetWidth()), h = static_cast<int>(out->GetHeight());
  if (v.N == 0 || w <= 0 || h <= 0) {
    return false;
  }
  const std::uint32_t W = v.W, H = v.H, N = v.N;
  const float ivx = v.ivx, ivy = v.ivy, ivz = v.ivz;
  const std::vector<const std::uint16_t*>& samples = v.samples;
  const SectionFrame& frame = job.frame;
  const float scaleU = job.scaleU, scaleV = job.scaleV;
  const float* offsets = job.offsets;
  const Point& centre = job.centre;

  LayerPool& pool = LayerPool::Instance();
  work = pool.Acquire(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), v.bits);
  if (!work) {
    return false;
  }
  if (!maskPicture.Create(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h))) {
    Tovo::Utils::WriteLog("Error during mask creation");
    pool.Release(work);
    work = nullptr;
    return false;
  }
  maskPicture.Clear();

  stepU = ToVoxelStep(frame.axisU * scaleU, ivx, ivy, ivz);
  stepV = ToVoxelStep(frame.axisV * scaleV, ivx, ivy, ivz);
  t0 = ToVoxelStep(frame.thicknessFrom, ivx, ivy, ivz);
  t1 = ToVoxelStep(frame.thicknessTo, ivx, ivy, ivz);
  // Voxel coordinates of the top-left pixel's centre, which lies half a pixel right of and below
  // the picture's corner; sample (c, r, l) has its centre at c + 0.5. At one voxel a pixel the
  // pixels thus show the samples themselves, not the mean of two neighbours.
  start = container.PointToVoxel(centre);
  start -= stepU * (w * 0.5f + offsets[0] - 0.5f);
  start -= stepV * (h * 0.5f + offsets[1] - 0.5f);
  start -= Vector(0.5f, 0.5f, 0.5f);

  // The slab: up to 20 samples spread over the slab vector and centred on the pixel, one a voxel
  // (a slab of a whole number of voxels keeps its count though its unit direction rounds short).
  const float slabLength = std::min(20.0f, t0.Length());
  k = static_cast<int>(slabLength + 1e-3f);
  if (k == 0) {
    k = 1;
  }
  if (k > 1) {
    t0 *= 1.0f / static_cast<float>(k - 1);
    t1 *= 1.0f / static_cast<float>(k - 1);
  }
  lead = 0.5f * static_cast<float>(k - 1);
  // The slab step of every column, turning from the left edge's to the right edge's.
  slabSteps.resize(static_cast<std::size_t>(w));
  for (int c = 0; c < w; ++c) {
    const float f = w == 1 ? 0.0f : static_cast<float>(c) / static_cast<float>(w - 1);
    slabSteps[static_cast<std::size_t>(c)] = t0 * (1.0f - f) + t1 * f;
  }

  const std::size_t plane = static_cast<std::size_t>(W);

  // A slab across the layers of a picture parallel to them (the axial views): every pixel takes
  // its samples at the same layer depths, so the slab's mean is the in-plane interpolation of one
  // plane, the layers summed with their interpolation weights. That plane is built once over the
  // pixels' footprint instead of interpolating every sample of every pixel.
  const bool noMasks = v.noMasks;
  const float drift = (std::fabs(stepU.z) * static_cast<float>(w) + std::fabs(stepV.z) * static_cast<float>(h)) +
                      (std::fabs(t0.x) + std::fabs(t0.y)) * static_cast<float>(k);
  const bool sameSlab = t0.x == t1.x && t0.y == t1.y && t0.z == t1.z;
  if (k > 1 && noMasks && sameSlab && drift < 1e-4f) {
    // Layer weights of the slab, from its first sample down while the samples stay inside.
    std::vector<float> layerWeights(N, 0.0f);
    int count = 0;
    float z = start.z - t0.z * lead;
    for (int s = 0; s < k; ++s, z += t0.z) {
      std::uint32_t Z = 0, dz = 0;
      float fz = 0.0f;
      if (!Bracket(z, N, Z, dz, fz)) {
        break;
      }
      layerWeights[Z] += 1.0f - fz;
      layerWeights[Z + dz] += fz;
      ++count;
    }
    // The footprint: the columns and rows the pixels read, with a margin for rounding.
    float lowX = start.x, highX = start.x, lowY = start.y, highY = start.y;
    for (const Vector corner : {stepU * static_cast<float>(w - 1), stepV * static_cast<float>(h - 1),
                                stepU * static_cast<float>(w - 1) + stepV * static_cast<float>(h - 1)}) {
      lowX = std::min(lowX, start.x + corner.x), highX = std::max(highX, start.x + corner.x);
      lowY = std::min(lowY, start.y + corner.y), highY = std::max(highY, start.y + corner.y);
    }
    footX0 = static_cast<int>(std::clamp(std::floor(lowX) - 2.0f, 0.0f, static_cast<float>(W)));
    footY0 = static_cast<int>(std::clamp(std::floor(lowY) - 2.0f, 0.0f, static_cast<float>(H)));
    footW = static_cast<int>(std::clamp(std::floor(highX) + 3.0f, 0.0f, static_cast<float>(W - 1))) + 1 - footX0;
    footH = static_cast<int>(std::clamp(std::floor(highY) + 3.0f, 0.0f, static_cast<float>(H - 1))) + 1 - footY0;
    if (count > 0 && footW > 0 && footH > 0) {
      for (float& weight : layerWeights) {
        weight /= static_cast<float>(count);
      }
      slabPlane.assign(static_cast<std::size_t>(footW) * static_cast<std::size_t>(footH), 0.0f);
      Tovo::Utils::ParallelSlabs(static_cast<std::size_t>(footH), 16, [&](std::size_t firstRow, std::size_t endRow) {
        for (std::size_t row = firstRow; row < endRow; ++row) {
          float* to = slabPlane.data() + row * static_cast<std::size_t>(footW);
          const std::size_t from = (row + static_cast<std::size_t>(footY0)) * plane + static_cast<std::size_t>(footX0);
          for (std::uint32_t l = 0; l < N; ++l) {
            const float weight = layerWeights[l];
            if (weight == 0.0f) {
              continue;
            }
            const std::uint16_t* source = samples[l] + from;
            for (int x = 0; x < footW; ++x) {
              to[x] += weight * static_cast<float>(source[x]);
            }
          }
        }
      });
    }
  }
  maskedPixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  return true;
}

void SectionSampler::SampleRow(int r)
{
  const std::uint32_t W = volume->W, H = volume->H, N = volume->N;
  const std::vector<const std::uint16_t*>& samples = volume->samples;
  const std::vector<const std::uint8_t*>& masks = volume->masks;
  const bool anyMask = !volume->noMasks;
  const std::size_t plane = static_cast<std::size_t>(W);
  std::uint16_t* outSamples = work->GetData();
  Point pos = start + stepV * static_cast<float>(r);
  for (int c = 0; c < w; ++c) {
    if (!slabPlane.empty()) {
      // The in-plane interpolation of the slab's plane, where the footprint holds the pixel.
      std::uint32_t cx = 0, cy = 0, dx = 0, dy = 0;
      float fx = 0.0f, fy = 0.0f;
      const bool inside = Bracket(pos.x, W, cx, dx, fx) && Bracket(pos.y, H, cy, dy, fy);
      const int X = inside ? static_cast<int>(cx) - footX0 : 0, Y = inside ? static_cast<int>(cy) - footY0 : 0;
      if (!inside || (X >= 0 && X + 1 < footW && Y >= 0 && Y + 1 < footH)) {
        float value = 0.0f;
        if (inside) {
          const float* p0 = slabPlane.data() + static_cast<std::size_t>(Y) * footW + X;
          const float* p1 = p0 + footW;
          value = (p0[0] * (1 - fx) + p0[1] * fx) * (1 - fy) + (p1[0] * (1 - fx) + p1[1] * fx) * fy;
        }
        const std::size_t index = static_cast<std::size_t>(r) * w + c;
        outSamples[index] = static_cast<std::uint16_t>(value);
        pos += stepU;
        continue;
      }
    }
    const Vector& d = slabSteps[static_cast<std::size_t>(c)];
    Point q = pos - d * lead;
    float sum = 0.0f;
    int count = 0;
    bool masked = false;
    for (int s = 0; s < k; ++s) {
      std::uint32_t X = 0, Y = 0, Z = 0, dx = 0, dy = 0, dz = 0;
      float fx = 0.0f, fy = 0.0f, fz = 0.0f;
      if (!(Bracket(q.x, W, X, dx, fx) && Bracket(q.y, H, Y, dy, fy) && Bracket(q.z, N, Z, dz, fz))) {
        break;
      }
      const std::size_t i00 = Y * plane + X, i01 = i00 + dx, i10 = i00 + dy * plane, i11 = i10 + dx;
      const std::uint16_t* a = samples[Z];
      const std::uint16_t* b = samples[Z + dz];
      const float va = (a[i00] * (1 - fx) + a[i01] * fx) * (1 - fy) + (a[i10] * (1 - fx) + a[i11] * fx) * fy;
      const float vb = (b[i00] * (1 - fx) + b[i01] * fx) * (1 - fy) + (b[i10] * (1 - fx) + b[i11] * fx) * fy;
      sum += va * (1 - fz) + vb * fz;
      ++count;
      for (int layer = 0; anyMask && layer < 2 && !masked; ++layer) {
        const std::uint8_t* m = masks[Z + static_cast<std::uint32_t>(layer) * dz];
        if (m) {
          for (std::size_t i : {i00, i01, i10, i11}) {
            masked = masked || ((m[i / 8] >> (i % 8)) & 1);
          }
        }
      }
      q += d;
    }
    const std::size_t index = static_cast<std::size_t>(r) * w + c;
    outSamples[index] = count > 0 ? static_cast<std::uint16_t>(sum / static_cast<float>(count)) : 0;
    maskedPixels[index] = masked ? 1 : 0;
    pos += stepU;
  }
}

void SectionSampler::Finish(const LayerContainerParameters& p, int sharpen)
{
  LayerPool& pool = LayerPool::Instance();
  const std::uint32_t bits = volume->bits;
  const Tovo::Math::Color& tint = volume->tint;
  std::uint8_t* outMask = maskPicture.GetData();
  for (std::size_t index = 0; index < maskedPixels.size(); ++index) {
    if (maskedPixels[index]) {
      outMask[index / 8] = static_cast<std::uint8_t>(outMask[index / 8] | (1u << (index % 8)));
    }
  }

  Layer* shown = work;
  Layer* sharpened = nullptr;
  if (sharpen != 0) {
    sharpened = pool.Acquire(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), bits);
    if (sharpened) {
      LayerFilterRange range;
      range.AddRange(p.m_nImageRangeLow, p.m_nImageRangeHigh);
      range.SetMode(true);
      range.Apply(*work, *work);
      LayerFilterSharpen filter;
      filter.SetType(static_cast<std::int8_t>(sharpen));
      if (filter.Apply(*work, *sharpened)) {
        shown = sharpened;
      }
    }
  }
  out->CreateFromLayerWindow(*shown, p.m_nImageRangeLow, p.m_nImageRangeHigh, outMask, tint);
  if (sharpened) {
    pool.Release(sharpened);
  }
  pool.Release(work);
  work = nullptr;
}

} // namespace

void RenderSections(const LayerContainer& volume, const std::vector<SectionJob>& jobs)
{
  VolumeSamples v;
  if (jobs.empty() || !ReadVolume(volume, v)) {
    return;
  }
  std::vector<std::unique_ptr<SectionSampler>> samplers;
  std::vector<int> sharpen;
  int rows = 0;
  for (const SectionJob& job : jobs) {
    auto sampler = std::make_unique<SectionSampler>();
    if (job.out && sampler->Prepare(volume, v, job)) {
      rows = std::max(rows, sampler->Height());
      samplers.push_back(std::move(sampler));
      sharpen.push_back(job.sharpen);
    }
  }
  // Row r of every picture in turn: pictures side by side read the same layers together.
  Tovo::Utils::ParallelSlabs(static_cast<std::size_t>(rows), 16, [&](std::size_t firstRow, std::size_t endRow) {
    for (int r = static_cast<int>(firstRow); r < static_cast<int>(endRow); ++r) {
      for (const std::unique_ptr<SectionSampler>& sampler : samplers) {
        if (r < sampler->Height()) {
          sampler->SampleRow(r);
        }
      }
    }
  });
  for (std::size_t i = 0; i < samplers.size(); ++i) {
    samplers[i]->Finish(volume.GetParameters(), sharpen[i]);
  }
}

void LayerContainer::RenderSectionImage(Tovo::Images::ImageBuffer& out, const SectionFrame& frame, float scaleU,
                                        float scaleV, const float offsets[2], const Point& centre, int sharpen) const
{
  SectionJob job;
  job.out = &out;
  job.frame = frame;
  job.scaleU = scaleU;
  job.scaleV = scaleV;
  job.offsets[0] = offsets[0];
  job.offsets[1] = offsets[1];
  job.centre = centre;
  job.sharpen = sharpen;
  RenderSections(*this, {job});
}

void LayerContainer::RenderPlaneView(Tovo::Images::ImageBuffer& out, const Point& centre, const Vector& axisU,
                                     const Vector& axisV, float scale, const float offsets[2], int sharpen) const
{
  if (m_lstLayers.empty()) {
    return;
  }
  // The same slab at both edges, so the thickness does not change across the picture.
  const Vector slab = Math::Normalized(axisU.Cross(axisV)) * m_Parameters->m_fSliceThickness;
  RenderSectionImage(out, SectionFrame{axisU, axisV, slab, slab}, scale, scale, offsets, centre, sharpen);
}

void LayerContainer::RenderSectionView(Tovo::Images::ImageBuffer& out, const Vector& axisA, const Vector& axisB,
                                       float scale, const float offsets[2], int sharpen, bool useCurve) const
{
  if (m_lstLayers.empty()) {
    return;
  }
  Point centre;
  Vector frame[4];
  m_Parameters->GetSection(useCurve).GetViewFrame(centre, axisA, axisB, frame);
  RenderSectionImage(out, SectionFrame{frame[0], frame[1], frame[2], frame[2]}, scale, scale, offsets, centre,
                     sharpen);
}

} // namespace Tovo::Layers
