#include "tovo/layers/LayerContainerDICOMLoader.h"

#include "tovo/layers/DicomLoader.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>
#include <array>
#include <cmath>
#include <mutex>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovo::Layers {

namespace {

using Tovo::Math::Point;
using Tovo::Utils::WriteLog;

double Dot(const Point& a, const Point& b)
{
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

Point Cross(const Point& a, const Point& b)
{
  return Point(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Point Difference(const Point& a, const Point& b) { return Point(a.x - b.x, a.y - b.y, a.z - b.z); }

bool IsZero(const Point& p) { return std::fabs(p.x) < 1e-6f && std::fabs(p.y) < 1e-6f && std::fabs(p.z) < 1e-6f; }

Point FirstPosition(const DicomLoader& loader, unsigned index)
{
  return Point(loader.GetImagePositionX(index), loader.GetImagePositionY(index), loader.GetImagePositionZ(index));
}

// Two orientations are the same when both in-plane directions agree to about half a degree.
bool SameOrientation(const DicomLoader& loader, const Point& row, const Point& column)
{
  if (IsZero(loader.m_RowDirection) || IsZero(loader.m_ColumnDirection)) {
    return true;
  }
  return std::fabs(Dot(loader.m_RowDirection, row)) > 0.99995 &&
         std::fabs(Dot(loader.m_ColumnDirection, column)) > 0.99995;
}

// "YYYYMMDD" -> "YYYY.MM.DD" and "HHMMSS" -> "HH:MM:SS"; any other length gives an empty text.
std::string FormatDate(const std::string& text)
{
  return text.size() == 8 ? text.substr(0, 4) + "." + text.substr(4, 2) + "." + text.substr(6, 2) : std::string();
}

std::string FormatTime(const std::string& text)
{
  return text.size() == 6 ? text.substr(0, 2) + ":" + text.substr(2, 2) + ":" + text.substr(4, 2) : std::string();
}

// min(max(s ^ flip, low), high) + add: a saturating shift of the sample with its top bit as flip
// leaves it.
uint16_t ShiftSample(uint16_t s, uint16_t flip, uint16_t low, uint16_t high, uint16_t add)
{
  return static_cast<uint16_t>(std::min(std::max(static_cast<uint16_t>(s ^ flip), low), high) + add);
}

// out[c] = ShiftSample(in[c]) for one row. The layers are far larger than the caches and are not
// read again during loading, so whole 16-byte blocks are written with streaming stores that skip
// reading the destination lines into the cache first.
void ShiftRow(uint16_t* out, const uint16_t* in, int count, uint16_t flip, uint16_t low, uint16_t high, uint16_t add)
{
  const auto shift = [=](uint16_t s) { return ShiftSample(s, flip, low, high, add); };
  int c = 0;
#if defined(__SSE2__)
  for (; c < count && (reinterpret_cast<uintptr_t>(out + c) & 15) != 0; ++c) {
    out[c] = shift(in[c]);
  }
  // Unsigned 16-bit max(a, b) = a + sat(b - a) and min(a, b) = a - sat(a - b) (SSE2 has only
  // the saturating unsigned subtraction).
  const __m128i vFlip = _mm_set1_epi16(static_cast<short>(flip));
  const __m128i vLow = _mm_set1_epi16(static_cast<short>(low));
  const __m128i vHigh = _mm_set1_epi16(static_cast<short>(high));
  const __m128i vAdd = _mm_set1_epi16(static_cast<short>(add));
  for (; c + 8 <= count; c += 8) {
    __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c)), vFlip);
    v = _mm_add_epi16(v, _mm_subs_epu16(vLow, v));
    v = _mm_sub_epi16(v, _mm_subs_epu16(v, vHigh));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + c), _mm_add_epi16(v, vAdd));
  }
#endif
  for (; c < count; ++c) {
    out[c] = shift(in[c]);
  }
}

// Orders the streaming stores of ShiftRow before later stores of this thread.
void StoreFence()
{
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

} // namespace

// One accepted file of the series: its header (kept until the copy) and where it lies.
struct LayerContainerDICOMLoader::Slice {
  std::wstring path;
  std::unique_ptr<DicomLoader> header;
  size_t listed = 0;   ///< position in the folder listing (earlier files win over duplicates)
  double along = 0.0;  ///< position along the slice normal
};

LayerContainerDICOMLoader::LayerContainerDICOMLoader() = default;

LayerContainerDICOMLoader::~LayerContainerDICOMLoader() = default;

void LayerContainerDICOMLoader::SetFolder(const std::wstring& path, Tovo::Utils::Progress* progress)
{
  m_strPath = path;
  m_pProgress = progress;
  m_bSingleFile = false;
}

void LayerContainerDICOMLoader::SetFile(const std::wstring& path, Tovo::Utils::Progress* progress)
{
  m_strPath = path;
  m_pProgress = progress;
  m_bSingleFile = true;
}

bool LayerContainerDICOMLoader::GetStudyInformation()
{
  bool result = true;
  m_strSeriesID.clear();
  m_fPixelSpacingX = m_fPixelSpacingY = m_fSliceThickness = m_fSpacingBetweenSlices = 0.0f;
  m_RowDirection = Point(1, 0, 0);
  m_ColumnDirection = Point(0, 1, 0);
  m_Normal = Point(0, 0, 1);
  m_nColumns = m_nRows = 0;
  m_nMode = 0;

  std::unique_ptr<DicomLoader> loader(new (std::nothrow) DicomLoader);
  if (!loader) {
    WriteLog("LayerContainerDICOMLoader::GetStudyInformation memory error");
    return false;
  }
  if (loader->LoadFile(m_strPath, true)) {
    m_nMode = 1;
    m_strSeriesID = loader->GetSeriesInstanceUID();
    // Pixel Spacing holds the spacing of adjacent rows first, then that of adjacent columns:
    // the second value is the pixel width along a row.
    m_fPixelSpacingX = loader->m_fPixelSpacing[1];
    m_fPixelSpacingY = loader->m_fPixelSpacing[0];
    m_fSliceThickness = loader->m_fSliceThickness;
    m_fSpacingBetweenSlices = loader->m_fSpacingBetweenSlices;
    m_nColumns = loader->m_nColumns;
    m_nRows = loader->m_nRows;
    m_ColumnDirection = loader->m_ColumnDirection;
    m_RowDirection = loader->m_RowDirection;
    m_Normal = Cross(m_RowDirection, m_ColumnDirection);
    if (m_fPixelSpacingX < 1e-6f || m_fPixelSpacingY < 1e-6f || IsZero(m_ColumnDirection) || IsZero(m_RowDirection)) {
      WriteLog("LayerContainerDICOMLoader::GetStudyInformation no voxel resolution");
      result = false;
    }
  }
  loader.reset();
  // The bitmap study is switched off in this edition (Settings::IsBitmapStudyEnabled), so a
  // file that is not DICOM ends here.
  if (m_nMode == 0) {
    WriteLog("LayerContainerDICOMLoader::GetStudyInformation upsopported DICOM type");
    result = false;
  }
  return result;
}

void LayerContainerDICOMLoader::CopyHeaderTexts(LayerContainer* container, const DicomLoader& slice)
{
  const std::array<std::string, 8> texts = {slice.GetPatientLastName(),
                                            slice.GetPatientFirstName(),
                                            FormatDate(slice.GetPatientBirthDate()),
                                            FormatTime(slice.GetStudyTime()),
                                            FormatDate(slice.GetStudyDate()),
                                            slice.GetDoseAreaProduct(),
                                            slice.GetKVP(),
                                            slice.GetTubeCurrent()};
  for (int i = 0; i < LayerContainer::InfoCount; ++i) {
    const auto index = static_cast<LayerContainer::DicomInfo>(i);
    if (container->GetDicomInfo(index).empty()) {
      container->SetDicomInfo(index, texts[static_cast<size_t>(i)]);
    }
  }
}

bool LayerContainerDICOMLoader::ScanFiles(const std::wstring& folder, const std::vector<std::wstring>& names,
                                          std::vector<Slice>& slices, bool& multiFrame)
{
  // Headers are read in parallel; the files are then judged in listing order on this thread.
  std::vector<std::unique_ptr<DicomLoader>> headers(names.size());
  std::vector<char> read(names.size(), 0);
  std::vector<QFuture<void>> jobs;
  jobs.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    jobs.push_back(QtConcurrent::run([&, i] {
      headers[i].reset(new (std::nothrow) DicomLoader);
      read[i] = headers[i] && headers[i]->LoadFile(folder + names[i], true);
    }));
  }
  bool result = true;
  for (size_t i = 0; i < names.size(); ++i) {
    jobs[i].waitForFinished();
    if (!result || multiFrame) {
      continue;
    }
    const std::wstring path = folder + names[i];
    if (!headers[i]) {
      WriteLog("LayerContainerDICOMLoader::Execute Memory error in DicomLoader creation");
      result = false;
      continue;
    }
    if (m_pProgress) {
      m_pProgress->Step();
    }
    if (!read[i]) {
      WriteLog("LayerContainerDICOMLoader::Execute Error during loading %ls file", path.c_str());
      headers[i].reset();
      continue;
    }
    DicomLoader& header = *headers[i];
    // Rows and columns must match even without a series UID: the copy relies on them.
    if ((!m_strSeriesID.empty() && header.GetSeriesInstanceUID() != m_strSeriesID) ||
        header.m_nColumns != m_nColumns || header.m_nRows != m_nRows) {
      WriteLog("Can not add dicom [%ls]", path.c_str());
      WriteLog("Required ID %s and it is: %s", m_strSeriesID.c_str(), header.GetSeriesInstanceUID().c_str());
      WriteLog("Required columns %d and it is: %d", m_nColumns, header.m_nColumns);
      WriteLog("Required rows %d and it is: %d", m_nRows, header.m_nRows);
      headers[i].reset();
      continue;
    }
    // A localizer (scout) of the same series lies in another plane: it drops only itself.
    if (!SameOrientation(header, m_RowDirection, m_ColumnDirection)) {
      WriteLog("LayerContainerDICOMLoader::Execute Removed image of another orientation [%ls]", path.c_str());
      headers[i].reset();
      continue;
    }
    Slice slice;
    slice.path = path;
    slice.listed = i;
    slice.along = Dot(FirstPosition(header, 0), m_Normal);
    slice.header = std::move(headers[i]);
    if (slice.header->m_nNumberOfFrames != 1) {
      slices.clear();
      multiFrame = true;
    }
    slices.push_back(std::move(slice));
  }
  return result;
}

void LayerContainerDICOMLoader::OrderSlices(std::vector<Slice>& slices) const
{
  if (slices.size() < 2) {
    return;
  }
  // With positions the slices are stacked along the normal; without them by instance number
  // (as unsigned, so a missing number sorts last). Ties keep the listing order.
  const bool positioned = std::all_of(slices.begin(), slices.end(),
                                      [](const Slice& s) { return s.header->GetImagePositionCount() > 0; });
  std::stable_sort(slices.begin(), slices.end(), [positioned](const Slice& a, const Slice& b) {
    if (positioned) {
      return a.along < b.along;
    }
    return static_cast<uint32_t>(a.header->m_nInstanceNumber) < static_cast<uint32_t>(b.header->m_nInstanceNumber);
  });
  // A duplicate (same place, or same instance number without positions) drops only itself;
  // the file listed first stays.
  for (size_t i = 1; i < slices.size();) {
    const bool duplicate = positioned ? std::fabs(slices[i].along - slices[i - 1].along) < 1e-3
                                      : slices[i].header->m_nInstanceNumber == slices[i - 1].header->m_nInstanceNumber;
    if (!duplicate) {
      ++i;
      continue;
    }
    const size_t later = slices[i].listed > slices[i - 1].listed ? i : i - 1;
    WriteLog("LayerContainerDICOMLoader::Execute Removed duplicate image [%ls]", slices[later].path.c_str());
    slices.erase(slices.begin() + static_cast<std::ptrdiff_t>(later));
  }
  if (!positioned) {
    return;
  }
  // A stray slice at either end whose gap differs from the common gap drops only itself.
  auto commonGap = [&slices] {
    std::vector<double> gaps;
    for (size_t i = 1; i < slices.size(); ++i) {
      gaps.push_back(slices[i].along - slices[i - 1].along);
    }
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
  };
  auto stray = [](double gap, double common) { return std::fabs(gap - common) > 0.01 + 0.1 * common; };
  while (slices.size() > 2) {
    const double common = commonGap();
    if (stray(slices[1].along - slices[0].along, common)) {
      slices.erase(slices.begin());
    } else if (stray(slices.back().along - slices[slices.size() - 2].along, common)) {
      slices.pop_back();
    } else {
      break;
    }
    WriteLog("LayerContainerDICOMLoader::Execute Removed images due to inconsistent image positions.");
  }
}

bool LayerContainerDICOMLoader::FindSliceDirection(const std::vector<Slice>& slices, bool multiFrame, bool& stepC,
                                                   bool& stepR, bool& stepN)
{
  Point p1, p2;
  bool valid = true;
  if (multiFrame) {
    const DicomLoader& file = *slices.front().header;
    if (file.GetImagePositionCount() >= 2) {
      p1 = FirstPosition(file, 0);
      p2 = FirstPosition(file, 1);
    } else {
      p2 = Point(0, 0, -0.1f);
      valid = false;
      WriteLog("No image position information - reversing layers");
    }
  } else if (slices.size() >= 2) {
    p1 = FirstPosition(*slices[0].header, 0);
    p2 = FirstPosition(*slices[1].header, 0);
  }
  // The slices must follow each other along one of the image axes; the spacing is the
  // projection of their offset on the normal.
  const Point v = Difference(p2, p1);
  const double onColumn = Dot(v, m_ColumnDirection), onRow = Dot(v, m_RowDirection), onNormal = Dot(v, m_Normal);
  const int axes = (std::fabs(onColumn) > 1e-5) + (std::fabs(onRow) > 1e-5) + (std::fabs(onNormal) > 1e-5);
  if (axes > 1) {
    WriteLog("LayerContainerDICOMLoader::Execute DICOM slice positions differ on more than one axis");
    return false;
  }
  m_fCalculatedDistance = static_cast<float>(std::fabs(onNormal));
  stepC = onColumn > -1e-5;
  stepR = onRow > -1e-5;
  stepN = onNormal > -1e-5;

  if (valid && m_fCalculatedDistance > 1e-5f) {
    WriteLog("Used calculated distanse between slices");
    m_fSliceSpacing = m_fCalculatedDistance;
  } else if (m_fSpacingBetweenSlices > 1e-5f) {
    WriteLog("Used space between slices");
    m_fSliceSpacing = m_fSpacingBetweenSlices;
  } else if (m_fSliceThickness > 1e-5f) {
    WriteLog("Used slice thickness");
    m_fSliceSpacing = m_fSliceThickness;
  }
  return true;
}

void LayerContainerDICOMLoader::LayOutAxes(int sliceCount, bool stepC, bool stepR, bool stepN)
{
  const Point world[3] = {Point(0, 1, 0), Point(1, 0, 0), Point(0, 0, 1)};  // Y, X, Z
  const Point source[3] = {m_ColumnDirection, m_RowDirection, m_Normal};     // C, R, N
  // Each world axis takes its own image axis: of the six pairings the one best aligned wins,
  // which for a series along the world axes is the best-aligned image axis of each world axis.
  // Ties keep the order C, R, N per world axis.
  static const int pairings[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  int best = 0;
  double bestScore = -1.0;
  for (int p = 0; p < 6; ++p) {
    double score = 0.0;
    for (int w = 0; w < 3; ++w) {
      score += std::fabs(Dot(world[w], source[pairings[p][w]]));
    }
    if (score > bestScore + 1e-6) {
      bestScore = score;
      best = p;
    }
  }
  if (bestScore < 3.0 - 1e-4) {
    WriteLog("LayerContainerDICOMLoader::Execute Oblique slice orientation - nearest axes used");
  }
  const int sizes[3] = {m_nRows, m_nColumns, sliceCount};
  const float voxels[3] = {m_fPixelSpacingY, m_fPixelSpacingX, m_fSliceSpacing};
  const int codes[3] = {1, 0, 2};
  const bool steps[3] = {stepC, stepR, stepN};
  int32_t* sizeFields[3] = {&m_nSizeY, &m_nSizeX, &m_nSizeZ};
  float* voxelFields[3] = {&m_fVoxelY, &m_fVoxelX, &m_fVoxelZ};
  int32_t* codeFields[3] = {&m_nSourceAxisY, &m_nSourceAxisX, &m_nSourceAxisZ};
  bool* flagFields[3] = {&m_bAxisFlagY, &m_bAxisFlagX, &m_bAxisFlagZ};
  for (int w = 0; w < 3; ++w) {
    const int s = pairings[best][w];
    const double d = Dot(world[w], source[s]);
    *sizeFields[w] = sizes[s];
    *voxelFields[w] = voxels[s];
    *codeFields[w] = codes[s];
    *flagFields[w] = (d < 0) != !steps[s];
  }
}

bool LayerContainerDICOMLoader::CopySlice(const DicomLoader* slice, const std::vector<FrameSamples>& samples,
                                          int frames, const std::vector<uint16_t*>& layers, const std::wstring& path,
                                          int index) const
{
  double slope = slice ? slice->m_fRescaleSlope : 1.0;
  if (std::fabs(slope) < 1e-4) {
    slope = 1.0;
  }
  const double intercept = slice ? slice->m_fRescaleIntercept : 0.0;
  // The frames hold (sample + 32768) mod 65536. A signed sample is that minus 32768; an unsigned
  // one (of 32768 and more too) is that with its top bit turned back, 0 .. 65535.
  const bool isUnsigned = slice && slice->m_nPixelRepresentation != 1;
  const uint16_t flip = isUnsigned ? 0x8000 : 0;
  const double offset = isUnsigned ? 32768.0 : 0.0;
  // Rescaled values saturate at the ends of the 16-bit range instead of wrapping (a bright
  // metal voxel must not turn dark). The usual slope 1 with a whole intercept is a saturating
  // 16-bit add or subtract; any other rescale maps every stored sample through one table.
  const bool shiftOnly = slope == 1.0 && intercept == std::trunc(intercept) && std::fabs(intercept + offset) < 65536.0;
  const int shift = shiftOnly ? static_cast<int>(intercept + offset) : 0;
  std::unique_ptr<uint16_t[]> table;
  if (!shiftOnly) {
    table.reset(new (std::nothrow) uint16_t[65536]);
    if (!table) {
      return false;
    }
    for (int s = 0; s < 65536; ++s) {
      const double sample = isUnsigned ? (s ^ flip) : s - 32768;
      const double value = std::trunc(sample * slope + intercept + 32768.0);
      table[static_cast<size_t>(s)] = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
    }
  }
  const uint16_t* lut = table.get();
  // On the sample with its top bit as above, shift >= 0: min(s, 65535 - shift) + shift;
  // shift < 0: max(s, -shift) + shift. Both stay in 16 bits, so the row loop below vectorizes.
  const uint16_t low = static_cast<uint16_t>(shift < 0 ? -shift : 0);
  const uint16_t high = static_cast<uint16_t>(shift > 0 ? 65535 - shift : 65535);
  const uint16_t add = static_cast<uint16_t>(shift);
  auto rescale = [lut, low, high, add, flip](uint16_t s) {
    return lut ? lut[s] : ShiftSample(s, flip, low, high, add);
  };

  // Where one step along each image axis goes: the layers it crosses and the sample offset
  // inside a layer. Image axis codes: 0 columns, 1 rows, 2 frames.
  struct Step {
    int64_t layer = 0;
    int64_t offset = 0;
  };
  Step axis[3];
  int64_t baseLayer = 0, baseOffset = 0;
  const bool reverseZ = !m_bAxisFlagZ;
  baseLayer += reverseZ ? m_nSizeZ - 1 : 0;
  axis[m_nSourceAxisZ].layer += reverseZ ? -1 : 1;
  baseOffset += m_bAxisFlagY ? static_cast<int64_t>(m_nSizeY - 1) * m_nSizeX : 0;
  axis[m_nSourceAxisY].offset += m_bAxisFlagY ? -m_nSizeX : m_nSizeX;
  baseOffset += m_bAxisFlagX ? m_nSizeX - 1 : 0;
  axis[m_nSourceAxisX].offset += m_bAxisFlagX ? -1 : 1;
  const int frameAxisSize = m_nSourceAxisZ == 2 ? m_nSizeZ : m_nSourceAxisY == 2 ? m_nSizeY : m_nSizeX;

  // Writes frame a from src, or zeros without src: the layers are allocated without clearing,
  // so every place of a frame that cannot be copied is cleared here instead.
  const int rows = m_nRows, columns = m_nColumns;
  auto writeFrame = [&](const uint16_t* src, int a) {
    const int64_t frameLayer = baseLayer + axis[2].layer * a;
    const int64_t frameOffset = baseOffset + axis[2].offset * a;
    for (int r = 0; r < rows; ++r) {
      const int64_t rowLayer = frameLayer + axis[1].layer * r;
      const int64_t rowOffset = frameOffset + axis[1].offset * r;
      const uint16_t* in = src ? src + static_cast<size_t>(r) * columns : nullptr;
      if (axis[0].layer == 0) {
        uint16_t* out = layers[static_cast<size_t>(rowLayer)] + rowOffset;
        const int64_t step = axis[0].offset;
        if (!in) {
          for (int c = 0; c < columns; ++c) {
            out[c * step] = 0;
          }
        } else if (step == 1 && !lut) {
          ShiftRow(out, in, columns, flip, low, high, add);
        } else {
          for (int c = 0; c < columns; ++c) {
            out[c * step] = rescale(in[c]);
          }
        }
      } else {
        for (int c = 0; c < columns; ++c) {
          layers[static_cast<size_t>(rowLayer + axis[0].layer * c)][rowOffset + axis[0].offset * c] =
              in ? rescale(in[c]) : 0;
        }
      }
    }
  };

  // Publishes the rows written with streaming stores before the caller's thread reads them.
  struct Fence {
    ~Fence() { StoreFence(); }
  } fence;
  if (!slice) {
    for (int a = index; a < index + frames; ++a) {
      if (a >= 0 && a < frameAxisSize) {
        writeFrame(nullptr, a);
      }
    }
    return false;
  }
  bool copied = false;
  int a = index;
  for (const FrameSamples& frame : samples) {
    const bool inside = a >= 0 && a < frameAxisSize;
    int bits = 0;
    if (!Layer::IsValidBitsStored(slice->m_nBitsStored, bits)) {
      WriteLog("LayerContainerDICOMLoader::Execute Unknown bits format (%d) in %ls", slice->m_nBitsStored, path.c_str());
    } else if (slice->m_nColumns != columns || slice->m_nRows != rows ||
               frame.count != static_cast<uint32_t>(rows) * static_cast<uint32_t>(columns) || !inside) {
      // The frame is indexed with the file's own size, which must be the series' size.
      WriteLog("LayerContainerDICOMLoader::Execute Error inside file %ls", path.c_str());
    } else {
      writeFrame(frame.samples, a);
      copied = true;
      ++a;
      continue;
    }
    if (inside) {
      writeFrame(nullptr, a);
    }
    ++a;
  }
  // Frames the layout expects but the file did not hold.
  for (; a < index + frames; ++a) {
    if (a >= 0 && a < frameAxisSize) {
      writeFrame(nullptr, a);
    }
  }
  return copied;
}

bool LayerContainerDICOMLoader::Execute(LayerContainer* container)
{
  m_nBrokenFiles = 0;
  if (m_strPath.empty() || !container) {
    return false;
  }
  const std::wstring folder = Tovo::Utils::GetFolder(m_strPath);
  std::vector<std::wstring> names;
  if (m_bSingleFile) {
    names.push_back(Tovo::Utils::GetFileName(m_strPath));
    WriteLog("Loading DICOM file: %ls", m_strPath.c_str());
  } else {
    Tovo::Utils::ListFolderFiles(names, m_strPath);
    WriteLog("Loading DICOM files from path: %ls [files: %d]", folder.c_str(), static_cast<int>(names.size()));
  }
  const int finalValue = static_cast<int>(names.size()) * 2;
  if (m_pProgress) {
    m_pProgress->SetRange(0, finalValue);
  }
  Tovo::Utils::ProgressScope scope(m_pProgress, finalValue);
  container->Clear();
  m_fCalculatedDistance = m_fSliceSpacing = 0.0f;
  if (!GetStudyInformation()) {
    return false;
  }

  std::vector<Slice> slices;
  bool multiFrame = false;
  if (!ScanFiles(folder, names, slices, multiFrame) || slices.empty()) {
    return false;
  }
  OrderSlices(slices);

  bool stepC = true, stepR = true, stepN = true;
  if (!FindSliceDirection(slices, multiFrame, stepC, stepR, stepN)) {
    return false;
  }
  const int sliceCount = multiFrame ? slices.front().header->m_nNumberOfFrames : static_cast<int>(slices.size());
  m_nSizeX = m_nSizeY = m_nSizeZ = 0;
  m_fVoxelX = m_fVoxelY = m_fVoxelZ = 0.0f;
  m_bAxisFlagX = m_bAxisFlagY = m_bAxisFlagZ = false;
  m_nSourceAxisY = 1;
  m_nSourceAxisX = 0;
  m_nSourceAxisZ = 2;
  LayOutAxes(sliceCount, stepC, stepR, stepN);
  // A header without rows, columns or frames describes no image: there is nothing to load.
  if (m_nSizeX <= 0 || m_nSizeY <= 0 || m_nSizeZ <= 0) {
    WriteLog("LayerContainerDICOMLoader::Execute empty image (%d x %d x %d)", m_nSizeX, m_nSizeY, m_nSizeZ);
    return false;
  }
  container->SetVoxelSizes(m_fVoxelX, m_fVoxelY, m_fVoxelZ);
  WriteLog("Orientation X %.2f %.2f %.2f", m_RowDirection.x, m_RowDirection.y, m_RowDirection.z);
  WriteLog("Orientation Y %.2f %.2f %.2f", m_ColumnDirection.x, m_ColumnDirection.y, m_ColumnDirection.z);
  WriteLog("Orientation Z %.2f %.2f %.2f", m_Normal.x, m_Normal.y, m_Normal.z);
  WriteLog("Slice thickness: %.2f, distanse between: %.2f, distance calculated %.2f", m_fSliceThickness,
           m_fSpacingBetweenSlices, m_fCalculatedDistance);
  WriteLog("Voxel size %.2f x %.2f x %.2f", m_fVoxelX, m_fVoxelY, m_fVoxelZ);

  std::vector<uint16_t*> layers;
  layers.reserve(static_cast<size_t>(m_nSizeZ));
  for (int i = 0; i < m_nSizeZ; ++i) {
    Layer* layer = container->AddLayer();
    // Every sample is written by the copy below (zeros where a frame is missing), so the layers
    // are not cleared first.
    if (!layer || !layer->Allocate(static_cast<uint32_t>(m_nSizeX), static_cast<uint32_t>(m_nSizeY), 16, false)) {
      WriteLog("LayerContainerDICOMLoader::Execute Create layer data error");
      // The layers made so far were not cleared; a failed load leaves them zero as before.
      for (uint16_t* data : layers) {
        std::fill_n(data, static_cast<size_t>(m_nSizeX) * static_cast<size_t>(m_nSizeY), uint16_t(0));
      }
      return false;
    }
    layers.push_back(layer->GetData());
  }

  CopyHeaderTexts(container, *slices.front().header);
  // The slices are copied in parallel, each into its own samples of the layers. A plain
  // uncompressed frame is read from its place in the file, found by the header pass, into a
  // buffer that the jobs pass on to each other (no second header parse, no allocation per
  // file); any other file is read in full and its decoded frames are freed once copied.
  const size_t frameSamples = static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns);
  std::mutex buffersLock;
  std::vector<std::unique_ptr<uint16_t[]>> buffers;
  auto takeBuffer = [&]() -> std::unique_ptr<uint16_t[]> {
    {
      std::lock_guard<std::mutex> lock(buffersLock);
      if (!buffers.empty()) {
        std::unique_ptr<uint16_t[]> buffer = std::move(buffers.back());
        buffers.pop_back();
        return buffer;
      }
    }
    return std::unique_ptr<uint16_t[]>(new (std::nothrow) uint16_t[frameSamples]);
  };
  auto giveBuffer = [&](std::unique_ptr<uint16_t[]> buffer) {
    std::lock_guard<std::mutex> lock(buffersLock);
    buffers.push_back(std::move(buffer));
  };
  std::vector<char> copied(slices.size(), 0);
  std::vector<char> loaded(slices.size(), 0);
  std::vector<QFuture<void>> jobs;
  jobs.reserve(slices.size());
  for (size_t i = 0; i < slices.size(); ++i) {
    jobs.push_back(QtConcurrent::run([&, i] {
      const Slice& slice = slices[i];
      const int frames = slice.header->m_nNumberOfFrames;
      const int index = static_cast<int>(i);
      if (!multiFrame && slice.header->IsPlainNativeFrame()) {
        std::unique_ptr<uint16_t[]> buffer = takeBuffer();
        loaded[i] = buffer && slice.header->ReadNativeFrame(slice.path, buffer.get());
        const std::vector<FrameSamples> samples{{buffer.get(), static_cast<uint32_t>(frameSamples)}};
        copied[i] = CopySlice(loaded[i] ? slice.header.get() : nullptr, samples, frames, layers, slice.path, index);
        if (buffer) {
          giveBuffer(std::move(buffer));
        }
        return;
      }
      std::unique_ptr<DicomLoader> loader(new (std::nothrow) DicomLoader);
      loaded[i] = loader && loader->LoadFile(slice.path, false);
      std::vector<FrameSamples> samples;
      if (loaded[i]) {
        for (const DicomFrame& frame : loader->m_vecFrames) {
          samples.push_back({frame.pSamples.get(), frame.nSampleCount});
        }
      }
      copied[i] = CopySlice(loaded[i] ? loader.get() : nullptr, samples, frames, layers, slice.path, index);
    }));
  }
  // A file whose header was read but whose pixels cannot be (cut short, damaged) is replaced by
  // empty slices, and counted; the volume is kept when at least one file gave its pixels.
  for (size_t i = 0; i < slices.size(); ++i) {
    jobs[i].waitForFinished();
    if (!loaded[i] || !copied[i]) {
      WriteLog("LayerContainerDICOMLoader::Execute Error during loading %ls file (2)", slices[i].path.c_str());
      ++m_nBrokenFiles;
      continue;
    }
    container->AddFileName(slices[i].path);
    if (m_pProgress) {
      m_pProgress->Step();
    }
  }
  if (static_cast<size_t>(m_nBrokenFiles) == slices.size()) {
    return false;
  }
  WriteLog("Loading DICOM(s) finished");
  return true;
}

} // namespace Tovo::Layers
