// The panoramic picture and the cross-sections along the active panoramic curve.
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/SectionJob.h"

#include <cmath>
#include <deque>
#include <functional>

namespace Tovo::Layers {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Where the walk along the curve ended: the remaining arc decides the panoramic's last strip.
struct CurveWalk {
  float arc = 0.0f;      ///< total arc length of the samples
  float next = 0.0f;     ///< arc length of the boundary that was not reached
  Point lastSample;
  Point lastBoundary;    ///< K after the last boundary
};

// Walks the active curve, its control points projected onto the plane through the origin with
// normal n, and calls boundary(B, K) every `step` millimetres of arc (K: the previous boundary,
// first the curve's start). The walk stops when boundary returns false.
CurveWalk WalkCurve(PanoramicCurves curves, const Vector& n, float step,
                    const std::function<bool(const Point& b, const Point& k)>& boundary)
{
  CurveWalk walk;
  for (Point& p : curves.GetActivePoints()) {
    const Vector v(p.x, p.y, p.z);
    p = v - n * v.Dot(n);
  }
  walk.lastBoundary = curves.GetActivePoints().front();
  walk.next = step;
  bool going = step > 0.0f;
  curves.ForEachCurvePoint([&](int index, const Point* samples) {
    walk.lastSample = samples[0];
    if (index == 0 || !going) {
      return;
    }
    const Point& current = samples[0];
    const Point& previous = samples[1];
    const float s = previous.Distance(current);
    const Vector direction = Math::Normalized(current - previous);
    while (going && walk.arc + s > walk.next) {
      const Point b = previous + direction * (walk.next - walk.arc);
      walk.next += step;
      going = boundary(b, walk.lastBoundary);
      walk.lastBoundary = b;
    }
    walk.arc += s;
  });
  return walk;
}

} // namespace

void LayerContainer::CreatePanoramicImage(Tovo::Images::ImageBuffer& out, float scale, const float offsets[2],
                                          std::vector<SectionPlacement>& placements) const
{
  placements.clear();
  const LayerContainerParameters& p = *m_Parameters;
  const PanoramicCurves& curves = p.m_Curves;
  if (curves.GetActivePoints().size() < 2 || scale <= 0.0f) {
    return;
  }
  const int curve = curves.GetActiveIndex();
  const Vector U = curves.m_StartAxisU[curve];
  const Vector n = curves.GetPlaneNormal();
  // Rows run from the head down, whichever way the axes of the view the curve was drawn in ran.
  const Vector down = n * -1.0f;
  const float step = p.m_fSliceStep;
  const int narrow = static_cast<int>(step / scale);
  const int height = static_cast<int>(out.GetHeight());
  const int xStart = static_cast<int>((static_cast<int>(out.GetWidth()) / 2 + offsets[0]) -
                                      (curves.GetLength() * 0.5f) / scale);
  const int yOffset = static_cast<int>(offsets[1]);
  float exact = 0.0f;
  int placed = 0;
  Vector g = U;
  const CurveWalk walk = WalkCurve(curves, n, step, [&](const Point& b, const Point& k) {
    g = Math::Normalized(b - k);
    SectionPlacement strip;
    strip.axisU = g;
    strip.axisV = down;
    strip.centre = k + (b - k) * 0.5f;
    strip.offset = Point(0, static_cast<float>(yOffset), 0);
    strip.x = xStart + placed;
    strip.height = height;
    strip.width = step / scale + exact - static_cast<float>(placed) - static_cast<float>(narrow) >= 1.0f ? narrow + 1
                                                                                                         : narrow;
    if (strip.x + strip.width != 0) {
      placements.push_back(strip);
    }
    placed += strip.width;
    exact += step / scale;
    return true;
  });
  const float remaining = walk.arc - (walk.next - step);
  if (remaining >= 1.0f) {
    SectionPlacement last;
    last.axisU = g;
    last.axisV = down;
    last.centre = walk.lastBoundary + (walk.lastSample - walk.lastBoundary) * 0.5f;
    last.offset = Point(0, static_cast<float>(yOffset), 0);
    last.x = xStart + placed;
    last.width = static_cast<int>(remaining / scale);
    last.height = height;
    placements.push_back(last);
  }

  // Every strip that has pixels is rendered at its own width in one pass over the rows of all.
  const float stripOffsets[2] = {0.0f, static_cast<float>(yOffset)};
  std::deque<Tovo::Images::ImageBuffer> pictures;
  std::vector<SectionJob> jobs;
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const SectionPlacement& s = placements[i];
    const bool regular = s.width == narrow || s.width == narrow + 1;
    if (s.width <= 0 || (!regular && i + 1 != placements.size())) {
      continue;
    }
    // The slab of a strip leans towards its neighbours' so that the strips meet without gaps.
    const Vector r = Math::Normalized(s.axisU.Cross(s.axisV));
    const Vector from = i == 0 ? r : Math::Normalized(Math::Normalized(placements[i - 1].axisU.Cross(placements[i - 1].axisV)) + r);
    const Vector to = i + 1 < placements.size() ? Math::Normalized(r + Math::Normalized(placements[i + 1].axisU.Cross(placements[i + 1].axisV))) : r;
    pictures.emplace_back();
    if (!pictures.back().Create(static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(height))) {
      pictures.pop_back();
      continue;
    }
    SectionJob job;
    job.out = &pictures.back();
    job.frame = SectionFrame{s.axisU, s.axisV, from * p.m_fPanoramicThickness, to * p.m_fPanoramicThickness};
    job.scaleU = scale;
    job.scaleV = scale;
    job.offsets[0] = stripOffsets[0];
    job.offsets[1] = stripOffsets[1];
    job.centre = s.centre;
    jobs.push_back(job);
    drawn.push_back(i);
  }
  RenderSections(*this, jobs);
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    out.Blit(placements[drawn[j]].x, 0, *jobs[j].out);
  }
}

void LayerContainer::CreatePanoramicSlices(Tovo::Images::ImageBuffer* out, float scale, const float offsets[2],
                                           std::vector<SectionPlacement>& placements, int sharpen,
                                           bool useCurve) const
{
  placements.clear();
  const LayerContainerParameters& p = *m_Parameters;
  const PanoramicCurves& curves = p.m_Curves;
  if (curves.GetActivePoints().size() < 2) {
    return;
  }
  const Vector n = curves.GetPlaneNormal();
  const Vector depth = n * n.Dot(Vector(p.GetSection(useCurve).m_Center));

  int cellWidth = 0, cellHeight = 0, column = 0, row = 0, skip = 0;
  if (out) {
    cellWidth = p.m_nSlicesColumns > 0 ? static_cast<int>(out->GetWidth()) / p.m_nSlicesColumns : 0;
    cellHeight = p.m_nSlicesRows > 0 ? static_cast<int>(out->GetHeight()) / p.m_nSlicesRows : 0;
    skip = p.m_nCurrentSlice;
  }
  // The page's cells, rendered together once they are placed.
  std::deque<Tovo::Images::ImageBuffer> cells;
  std::vector<SectionJob> jobs;
  // 3.1415 as pi: stored cross-section directions depend on it.
  const float angle = static_cast<float>(p.m_nSlicesRotation) * 3.1415f / 180.0f;
  WalkCurve(curves, n, p.m_fSliceStep, [&](const Point& b, const Point& k) {
    Vector across = Math::Normalized(Math::Normalized(b - k).Cross(n));
    const Vector up = n;
    const Vector t = across.Cross(up);
    across = across * std::cos(angle) - t * std::sin(angle);
    if (skip > 0) {
      --skip;
      return true;
    }
    SectionPlacement placement;
    placement.axisU = across;
    // Rows run from the head down.
    placement.axisV = up * -1.0f;
    placement.centre = k + (b - k) * 0.5f + depth;
    if (out) {
      placement.offset = Point(offsets[0], offsets[1], 0);
      placement.x = cellWidth * column;
      placement.y = cellHeight * row;
      placement.width = cellWidth;
      placement.height = cellHeight;
    }
    placements.push_back(placement);
    if (!out) {
      return true;
    }
    const Vector slab = Math::Normalized(across.Cross(up)) * p.m_fSliceThickness;
    cells.emplace_back();
    cells.back().Create(static_cast<std::uint32_t>(cellWidth), static_cast<std::uint32_t>(cellHeight));
    SectionJob job;
    job.out = &cells.back();
    job.frame = SectionFrame{across, placement.axisV, slab, slab};
    job.scaleU = scale;
    job.scaleV = scale;
    job.offsets[0] = offsets[0];
    job.offsets[1] = offsets[1];
    job.centre = placement.centre;
    job.sharpen = sharpen;
    jobs.push_back(job);
    if (++column >= p.m_nSlicesColumns) {
      column = 0;
      ++row;
    }
    return row < p.m_nSlicesRows;
  });
  if (!out) {
    return;
  }
  RenderSections(*this, jobs);
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    out->Blit(placements[j].x, placements[j].y, *jobs[j].out);
  }
}

} // namespace Tovo::Layers
