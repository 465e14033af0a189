// The volume chunks of the study file: layers, voxel sizes, display ranges, the parameter block
// (sections, panoramic curves with their tooth marks, slice-view values) and the source files.
#include "tovo/studies/Study.h"

#include "tovo/layers/Layer.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Platform.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <future>
#include <new>
#include <utility>
#include <vector>

// Samples go to and from the file as the layer holds them in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the study file stores little-endian samples");

namespace Tovo::Studies {

namespace {

constexpr std::uint32_t kDicomBitmap = 0x100;
constexpr std::uint32_t kVoxelSize = 0x200;
constexpr std::uint32_t kFilterRange2 = 0x210;
constexpr std::uint32_t kLayerContainerFiles = 0x1c10;
constexpr std::uint32_t kLayerContainerParameters = 0x1d00;

constexpr std::uint32_t kPointSize = 12;
constexpr std::uint32_t kMarkSize = 36;

// One layer compressed for its DICOMBITMAP chunk; failure names the log line when it failed.
struct PackedLayer {
    const Layers::Layer* layer = nullptr;
    std::vector<std::uint8_t> bytes;
    const char* failure = nullptr;
};

// Compresses a layer's samples (null layer: nothing to write).
PackedLayer PackLayer(const Layers::Layer* layer)
{
    PackedLayer packed;
    if (!layer)
        return packed;
    packed.layer = layer;
    const std::size_t raw = layer->GetSampleCount() * 2;
    try {
        packed.bytes.resize(Utils::CompressBound(raw));
    } catch (const std::bad_alloc&) {
        packed.failure = "Study::SaveLayerContainer Memory allocation error";
        return packed;
    }
    std::size_t packedSize = packed.bytes.size();
    if (!Utils::Compress(packed.bytes.data(), &packedSize, layer->GetData(), raw) || packedSize > UINT32_MAX - 12) {
        packed.failure = "Study::SaveLayerContainer compression error";
        return packed;
    }
    packed.bytes.resize(packedSize);
    return packed;
}

// Field reader of the three parameter chunks: a field is read only while bytes of the chunk
// remain (else it keeps its value, a count reads 0); list elements must be whole. A failure
// logs the chunk's name and the read number.
class ParameterReader {
public:
    ParameterReader(StudyChunkReader& chunk, const char* name) : m_Chunk(chunk), m_Name(name) {}

    bool Point(Math::Point& point, int number)
    {
        if (m_Chunk.Remaining() == 0)
            return true;
        return WholePoint(point, number);
    }
    bool WholePoint(Math::Point& point, int number)
    {
        return WholeF32(point.x, number) && WholeF32(point.y, number) && WholeF32(point.z, number);
    }
    bool F32(float& value, int number) { return m_Chunk.Remaining() == 0 || WholeF32(value, number); }
    bool I32(int& value, int number)
    {
        std::int32_t read = 0;
        if (m_Chunk.Remaining() == 0)
            return true;
        if (!m_Chunk.ReadI32(read))
            return Fail(number);
        value = read;
        return true;
    }
    // A list count; elementSize bounds it by the bytes left so that no count makes a big allocation.
    bool Count(std::uint32_t& count, std::uint32_t elementSize, int number)
    {
        count = 0;
        if (m_Chunk.Remaining() == 0)
            return true;
        if (!m_Chunk.ReadU32(count))
            return Fail(number);
        if (std::uint64_t{count} * elementSize > m_Chunk.Remaining())
            return Fail(number + 1);
        return true;
    }
    bool Mark(Layers::ImplantMark& mark, int firstNumber)
    {
        std::int32_t key = 0;
        if (!WholePoint(mark.m_Point, firstNumber) || !WholePoint(mark.m_Normal, firstNumber + 1))
            return false;
        if (!m_Chunk.ReadI32(key))
            return Fail(firstNumber + 2);
        mark.m_nKey = key;
        mark.m_bSelected = false;
        return WholeF32(mark.m_fHalfWidth, firstNumber + 3) && WholeF32(mark.m_fPosition, firstNumber + 4);
    }
    bool Fail(int number)
    {
        Utils::WriteLog("Study::LoadChunk%s read error(%d)", m_Name, number);
        return false;
    }
    StudyChunkReader& Chunk() { return m_Chunk; }

private:
    bool WholeF32(float& value, int number) { return m_Chunk.ReadF32(value) || Fail(number); }

    StudyChunkReader& m_Chunk;
    const char* m_Name;
};

// Section record: the four points in the order the parameter block keeps them.
bool ReadSection(ParameterReader& reader, Layers::SectionParameters& section, int firstNumber)
{
    return reader.Point(section.m_Thickness, firstNumber) && reader.Point(section.m_Center, firstNumber + 1) &&
           reader.Point(section.m_Angles, firstNumber + 2) && reader.Point(section.m_ViewAngles, firstNumber + 3);
}

// Slice-view values 1-9, then the slices mode.
bool ReadSliceValues(ParameterReader& reader, Layers::LayerContainerParameters& p, int firstNumber)
{
    return reader.F32(p.m_fSliceStep, firstNumber) && reader.F32(p.m_fPanoramicThickness, firstNumber + 1) &&
           reader.F32(p.m_fSliceThickness, firstNumber + 2) && reader.F32(p.m_fSliceSize, firstNumber + 3) &&
           reader.I32(p.m_nCurrentSlice, firstNumber + 4) && reader.I32(p.m_nSlicesRotation, firstNumber + 5) &&
           reader.I32(p.m_nSlicesColumns, firstNumber + 6) && reader.I32(p.m_nSlicesRows, firstNumber + 7) &&
           reader.I32(p.m_nImplantSlicePosition, firstNumber + 8) && reader.I32(p.m_nSlicesMode, firstNumber + 9);
}

// The two directions of the view in which the curve's points were placed.
bool ReadCurveAxes(ParameterReader& reader, Layers::PanoramicCurves& curves, int c, int firstNumber)
{
    Math::Vector u, v;
    curves.GetStoredAxes(c, u, v);
    if (!reader.Point(u, firstNumber) || !reader.Point(v, firstNumber + 1))
        return false;
    curves.SetStoredAxes(c, u, v);
    return true;
}

// Appends the listed points to the active curve and rebuilds it with an empty mark list (when
// any were listed). A list cut short appends nothing.
bool ReadCurvePoints(ParameterReader& reader, Layers::PanoramicCurves& curves, int countNumber, int pointNumber)
{
    std::uint32_t count = 0;
    if (!reader.Count(count, kPointSize, countNumber))
        return false;
    std::vector<Math::Point> points(count);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!reader.WholePoint(points[i], pointNumber + 100 * static_cast<int>(i)))
            return false;
    curves.AppendStoredPoints(points);
    return true;
}

// Replaces the active curve's marks by the listed ones, selection cleared; a list cut short
// leaves none.
bool ReadCurveMarks(ParameterReader& reader, Layers::PanoramicCurves& curves, int countNumber, int fieldNumber)
{
    curves.GetActiveMarks().clear();
    std::uint32_t count = 0;
    if (!reader.Count(count, kMarkSize, countNumber))
        return false;
    std::vector<Layers::ImplantMark> marks(count);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!reader.Mark(marks[i], fieldNumber + 100 * static_cast<int>(i)))
            return false;
    curves.SetStoredMarks(std::move(marks));
    return true;
}

bool WriteVector(StudyChunkWriter& out, float x, float y, float z)
{
    return out.WriteF32(x) && out.WriteF32(y) && out.WriteF32(z);
}

bool WritePointValue(StudyChunkWriter& out, const Math::Point& p)
{
    return WriteVector(out, p.x, p.y, p.z);
}

bool WriteSection(StudyChunkWriter& out, const Layers::SectionParameters& s)
{
    return WritePointValue(out, s.m_Thickness) && WritePointValue(out, s.m_Center) &&
           WritePointValue(out, s.m_Angles) && WritePointValue(out, s.m_ViewAngles);
}

bool WriteCurve(StudyChunkWriter& out, const Layers::PanoramicCurves& curves, int c)
{
    Math::Vector u, v;
    curves.GetStoredAxes(c, u, v);
    if (!WriteVector(out, u.x, u.y, u.z) || !WriteVector(out, v.x, v.y, v.z) ||
        !out.WriteU32(static_cast<std::uint32_t>(curves.m_vecPoints[c].size())))
        return false;
    for (const Math::Point& point : curves.GetStoredPoints(c))
        if (!WritePointValue(out, point))
            return false;
    if (!out.WriteU32(static_cast<std::uint32_t>(curves.m_vecToothMarks[c].size())))
        return false;
    for (const Layers::ImplantMark& mark : curves.GetStoredMarks(c))
        if (!WritePointValue(out, mark.m_Point) || !WriteVector(out, mark.m_Normal.x, mark.m_Normal.y, mark.m_Normal.z) ||
            !out.WriteI32(mark.m_nKey) || !out.WriteF32(mark.m_fHalfWidth) || !out.WriteF32(mark.m_fPosition))
            return false;
    return true;
}

bool WriteParameters(StudyChunkWriter& out, const Layers::LayerContainerParameters& p)
{
    const Layers::PanoramicCurves& curves = p.m_Curves;
    const std::uint64_t length =
        248 + std::uint64_t{kPointSize} * (curves.m_vecPoints[0].size() + curves.m_vecPoints[1].size()) +
        std::uint64_t{kMarkSize} * (curves.m_vecToothMarks[0].size() + curves.m_vecToothMarks[1].size());
    if (length > UINT32_MAX)
        return false;
    return out.WriteChunkHeader(kLayerContainerParameters, static_cast<std::uint32_t>(length)) &&
           WriteSection(out, p.m_Sections[2]) && out.WriteF32(p.m_fSliceStep) &&
           out.WriteF32(p.m_fPanoramicThickness) && out.WriteF32(p.m_fSliceThickness) &&
           out.WriteF32(p.m_fSliceSize) && out.WriteI32(p.m_nCurrentSlice) && out.WriteI32(p.m_nSlicesRotation) &&
           out.WriteI32(p.m_nSlicesColumns) && out.WriteI32(p.m_nSlicesRows) &&
           out.WriteI32(p.m_nImplantSlicePosition) && out.WriteI32(p.m_nSlicesMode) && WriteCurve(out, curves, 0) &&
           WriteCurve(out, curves, 1) && WriteSection(out, p.m_Sections[0]) && WriteSection(out, p.m_Sections[1]);
}

} // namespace

bool Study::LoadChunkDICOMBITMAP(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::uint32_t width = 0, height = 0, bits = 0;
    if (!chunk.ReadU32(width)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP read error(1)");
        return false;
    }
    if (!chunk.ReadU32(height)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP read error(2)");
        return false;
    }
    if (!chunk.ReadU32(bits)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP read error(3)");
        return false;
    }
    int bitsStored = 0;
    if (!Layers::Layer::IsValidBitsStored(bits, bitsStored)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Unknown bits format (%d)", static_cast<int>(bits));
        return false;
    }
    // Every layer of a volume has the first layer's size; the views index all layers alike.
    if (const Layers::Layer* first = m_Volume.GetLayerCount() > 0 ? m_Volume.GetLayer(0) : nullptr;
        first && (first->GetWidth() != width || first->GetHeight() != height)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP layer size %ux%u differs from the volume's %ux%u", width,
                        height, first->GetWidth(), first->GetHeight());
        return false;
    }
    const std::uint64_t compressedSize = chunk.Remaining();
    const std::uint64_t samples = std::uint64_t{width} * height;
    // The stream cannot hold more than kMaxInflateRatio times its size, and the layer's
    // memory is sized in 32 bits.
    if (samples > INT_MAX || samples * 2 > compressedSize * Utils::kMaxInflateRatio) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Memory error (2)");
        return false;
    }
    std::vector<std::uint8_t> compressed;
    try {
        compressed.resize(compressedSize);
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Memory error");
        return false;
    }
    if (!chunk.ReadBytes(compressed.data(), compressedSize)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP read error(4)");
        return false;
    }
    Layers::Layer* layer = m_Volume.AddLayer();
    if (!layer) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Layer memory error");
        return false;
    }
    // Every sample is written by the inflation (or the load fails and drops the layer).
    if (!layer->Allocate(width, height, static_cast<std::uint32_t>(bitsStored), false)) {
        Utils::WriteLog("Study::LoadChunkDICOMBITMAP Memory error in layer creation");
        return false;
    }
    // Inflated on another thread while the file is read on; the study file's load waits for
    // it and fails when it failed.
    return m_LayerInflater.Add(*layer, std::move(compressed));
}

bool Study::LoadChunkVOXELSIZE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    float size[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        if (!chunk.ReadF32(size[i])) {
            Utils::WriteLog("Study::LoadChunkVOXELSIZE read error(%d)", i + 1);
            return false;
        }
    }
    m_Volume.SetVoxelSizes(size[0], size[1], size[2]);
    Utils::WriteLog("Voxel sizes %.4f x %.4f x %.4f", double(size[0]), double(size[1]), double(size[2]));
    return true;
}

// Reads count u16 range values into the study's four (image low, image high, volume low, volume high).
static bool ReadRangeValues(StudyChunkReader& chunk, std::uint16_t* values, int count, const char* name)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t b[2];
        if (!chunk.ReadBytes(b, 2)) {
            Utils::WriteLog("Study::LoadChunk%s read error(%d)", name, i + 1);
            return false;
        }
        values[i] = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    return true;
}

bool Study::LoadChunkFILTERRANGE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!ReadRangeValues(chunk, m_FilterRanges, 2, "FILTERRANGE"))
        return false;
    m_FilterRanges[2] = m_FilterRanges[0];
    m_FilterRanges[3] = m_FilterRanges[1];
    return true;
}

bool Study::LoadChunkFILTERRANGE2(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadRangeValues(chunk, m_FilterRanges, 4, "FILTERRANGE2");
}

bool Study::LoadChunkLAYER_CONTAINER_PARAMETERS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    ParameterReader reader(chunk, "LAYER_CONTAINER_PARAMETERS");
    Layers::LayerContainerParameters& p = m_Volume.GetParameters();
    Layers::PanoramicCurves& curves = p.m_Curves;
    if (!ReadSection(reader, p.m_Sections[2], 1) || !ReadSliceValues(reader, p, 5))
        return false;
    for (int c = 0; c < 2; ++c) {
        const int base = 10 * c;
        curves.m_nActiveCurve = c;
        if (!ReadCurveAxes(reader, curves, c, 15 + base) || !ReadCurvePoints(reader, curves, 17 + base, 18 + base) ||
            !ReadCurveMarks(reader, curves, 19 + base, 20 + base)) {
            curves.m_nActiveCurve = 0;
            return false;
        }
    }
    curves.m_nActiveCurve = 0;
    return ReadSection(reader, p.m_Sections[0], 35) && ReadSection(reader, p.m_Sections[1], 39) &&
           chunk.SkipRest();
}

bool Study::LoadChunkLAYER_CONTAINER_PARAMETERS_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    ParameterReader reader(chunk, "LAYER_CONTAINER_PARAMETERS_OLD");
    Layers::LayerContainerParameters& p = m_Volume.GetParameters();
    Layers::PanoramicCurves& curves = p.m_Curves;
    if (!ReadSection(reader, p.m_Sections[2], 1))
        return false;
    curves.m_nActiveCurve = 0;
    std::uint32_t count = 0;
    if (!reader.Count(count, kPointSize, 5))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        Math::Point point;
        if (!reader.WholePoint(point, 6 + 10 * static_cast<int>(i)))
            return false;
        curves.AppendStoredPointToBothCurves(point);
    }
    if (!ReadCurveAxes(reader, curves, 0, 7))
        return false;
    curves.Update();
    curves.m_StartAxisU[1] = curves.m_AxisU[1] = curves.m_StartAxisU[0];
    curves.m_StartAxisV[1] = curves.m_AxisV[1] = curves.m_StartAxisV[0];
    curves.m_nActiveCurve = 1;
    curves.Update();
    curves.m_nActiveCurve = 0;
    return ReadSliceValues(reader, p, 9) && chunk.SkipRest();
}

bool Study::LoadChunkLAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    ParameterReader reader(chunk, "LAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD");
    Layers::PanoramicCurves& curves = m_Volume.GetParameters().m_Curves;
    curves.m_nActiveCurve = 1;
    curves.m_vecPoints[1].clear();
    const bool ok = ReadCurvePoints(reader, curves, 1, 2) && ReadCurveAxes(reader, curves, 1, 3) &&
                    ReadCurveMarks(reader, curves, 5, 6) && chunk.SkipRest();
    curves.m_nActiveCurve = 0;
    return ok;
}

bool Study::LoadChunkLAYER_CONTAINER_FILES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::uint32_t count = 0;
    if (!chunk.ReadU32(count)) {
        Utils::WriteLog("Study::LoadChunkLAYER_CONTAINER_FILES read error(1)");
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::wstring path;
        if (!chunk.ReadStudyString(path)) {
            Utils::WriteLog("Study::LoadChunkLAYER_CONTAINER_FILES read error(2)");
            return false;
        }
        m_Volume.AddFileName(path);
    }
    return true;
}

bool Study::SaveLayerContainer(StudyChunkWriter& out)
{
    // Each layer is compressed on its own, so several layers are compressed at once while the
    // finished ones are written in layer order: the bytes are those of one layer after another.
    const std::uint32_t layerCount = m_Volume.GetLayerCount();
    const std::size_t window = Utils::Platform::WorkerThreads();
    std::deque<std::future<PackedLayer>> pending;
    // Deferred when no thread can be started: the layer is then compressed on this thread.
    std::uint32_t next = 0;
    bool ok = true;
    while (ok && (next < layerCount || !pending.empty())) {
        while (next < layerCount && pending.size() < window) {
            const Layers::Layer* layer = m_Volume.GetLayer(next++);
            pending.push_back(std::async(std::launch::async | std::launch::deferred, PackLayer, layer));
        }
        PackedLayer packed = pending.front().get();
        pending.pop_front();
        if (packed.failure) {
            Utils::WriteLog(packed.failure);
            ok = false;
            break;
        }
        if (!packed.layer)
            continue;
        ok = out.WriteChunkHeader(kDicomBitmap, static_cast<std::uint32_t>(12 + packed.bytes.size())) &&
             out.WriteU32(packed.layer->GetWidth()) && out.WriteU32(packed.layer->GetHeight()) &&
             out.WriteU32(packed.layer->GetBitsStored()) && out.WriteBytes(packed.bytes.data(), packed.bytes.size());
        if (m_Progress)
            m_Progress->Step();
    }
    // Layers still being compressed are waited for (and dropped) when the futures go.
    if (!ok)
        return false;

    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    m_Volume.GetVoxelSizes(0, vx, vy, vz);
    if (!out.WriteChunkHeader(kVoxelSize, 12) || !WriteVector(out, vx, vy, vz))
        return false;

    const Layers::LayerContainerParameters& p = m_Volume.GetParameters();
    const std::uint16_t ranges[4] = {p.m_nImageRangeLow, p.m_nImageRangeHigh, p.m_nVolumeRangeLow,
                                     p.m_nVolumeRangeHigh};
    std::uint8_t rangeBytes[8];
    for (int i = 0; i < 4; ++i) {
        rangeBytes[2 * i] = static_cast<std::uint8_t>(ranges[i]);
        rangeBytes[2 * i + 1] = static_cast<std::uint8_t>(ranges[i] >> 8);
    }
    if (!out.WriteChunkHeader(kFilterRange2, 8) || !out.WriteBytes(rangeBytes, 8))
        return false;

    if (!WriteParameters(out, p) || !SavePatientTexts(out))
        return false;

    const std::vector<std::wstring>& files = m_Volume.GetFileNames();
    std::uint64_t length = 4;
    for (const std::wstring& path : files)
        length += StudyChunkWriter::StudyStringSize(path);
    if (length > UINT32_MAX || !out.WriteChunkHeader(kLayerContainerFiles, static_cast<std::uint32_t>(length)) ||
        !out.WriteU32(static_cast<std::uint32_t>(files.size())))
        return false;
    for (const std::wstring& path : files)
        if (!out.WriteStudyString(path))
            return false;
    return out.Good();
}

} // namespace Tovo::Studies
