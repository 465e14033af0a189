// The volume chunks of the study file: layers, voxel sizes, ranges, parameter block and files,
// checked by round trips and against an independent Python reader and writer.
#include "tests/layers/VolumePhantom.h"
#include "tests/studies/StudyTestSupport.h"
#include "tests/support/TestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/Layer.h"
#include "tovo/studies/Study.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace Tovo::Studies::Test {
namespace {

using Layers::ImplantMark;
using Layers::LayerContainer;
using Layers::LayerContainerParameters;

// The chunks of a study file with the given ids, in file order (id, payload).
std::vector<std::pair<std::uint32_t, QByteArray>> ChunksOf(const QByteArray& file, const std::set<std::uint32_t>& ids)
{
    std::vector<std::pair<std::uint32_t, QByteArray>> chunks;
    // The first 4 bytes are the file's header. Each chunk then has an 8-byte head, id and payload
    // length, and the length does not count the head itself.
    int pos = 4;
    while (pos + 8 <= file.size()) {
        std::uint32_t head[2];
        // Copied out because payloads have arbitrary lengths, so a head may start at an offset
        // unfit for a 32-bit read.
        std::memcpy(head, file.constData() + pos, 8);
        if (ids.count(head[0]))
            chunks.emplace_back(head[0], file.mid(pos + 8, static_cast<int>(head[1])));
        // Chunks that were not asked for are stepped over too, or the next head would be read from
        // the middle of a payload.
        pos += 8 + static_cast<int>(head[1]);
    }
    return chunks;
}

const std::set<std::uint32_t> kVolumeChunkIds = {0x100, 0x200, 0x210, 0x1d00, 0x1c10};

class VolumeChunks : public StudyFileFixture {
protected:
    // Saves the study as name.t3s; the file's path.
    std::wstring Save(Study& study, const char* name)
    {
        // The save path is given without an extension, while the written file is found under the
        // same name with .t3s added. Callers must use the returned path for reading.
        study.SetSavePath(PathOf(name), nullptr, true);
        EXPECT_TRUE(study.SaveStudyFile());
        return PathOf(name) + L".t3s";
    }

    // What the independent reader makes of the file's volume chunks.
    static QJsonObject Dump(const std::wstring& path, bool phantom)
    {
        // A failed run is only an EXPECT, so the test goes on with whatever was printed; output
        // that is not JSON gives an empty object, and the checks on its fields then fail as well.
        QByteArray out;
        QStringList arguments = {QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/volume_chunks.py"),
                                 QStringLiteral("dump"), QString::fromStdWString(path)};
        if (phantom)
            arguments << QStringLiteral("phantom");
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), arguments, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object();
    }

    // A study file written by the independent writer from chunk descriptions.
    std::wstring WriteChunks(const char* name, const QJsonArray& chunks) const
    {
        // The header is the study type tag from the settings combined with 2 in the bits from 24
        // upwards. It goes to the script as decimal text, and the chunk list as one compact JSON
        // argument.
        const std::uint32_t header = ApplicationSettings::Settings::Instance().GetStudyTypeTag() | (2u << 24);
        const std::wstring path = PathOf(name);
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                         {QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/volume_chunks.py"),
                                          QStringLiteral("write"), QString::fromStdWString(path),
                                          QString::number(header),
                                          QString::fromUtf8(QJsonDocument(chunks).toJson(QJsonDocument::Compact))}),
                  0);
        return path;
    }
};

// JSON numbers are doubles and the arrays are compared exactly. A float that binary cannot hold
// exactly must therefore be widened by the caller: double(0.3f) is about 0.300000012 and differs
// from 0.3.
QJsonArray Floats(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// The type name tells the writer how to store the values, for example u32 or f32. With zlib16 the
// samples go in as a compressed stream, as a layer chunk needs them.
QJsonArray Field(const char* type, const QJsonArray& values)
{
    return QJsonArray{QString::fromLatin1(type), values};
}

// Bytes given as hex, written as they are.
QJsonArray Raw(const char* hex)
{
    return QJsonArray{QStringLiteral("raw"), QString::fromLatin1(hex)};
}

// A chunk of the given fields (a vector: a braced single QJsonArray would be copied, not wrapped).
QJsonObject Chunk(int id, const std::vector<QJsonArray>& fields)
{
    QJsonArray list;
    for (const QJsonArray& field : fields)
        list.append(field);
    return QJsonObject{{"id", id}, {"fields", list}};
}

// A parameter block with a value in every stored field and tooth marks that are selected.
void FillParameters(LayerContainer& volume)
{
    // Values differ by section, axis and field, so a swapped pair shows up in the comparison.
    // Section 2, with b = 20, gets the centre (50.25, 16, 27). Most numbers are exact in binary,
    // which lets the tests compare them with plain decimals.
    LayerContainerParameters& p = volume.GetParameters();
    for (int s = 0; s < 3; ++s) {
        const float b = 10.0f * static_cast<float>(s);
        p.m_Sections[s].m_Thickness = Math::Point(b + 0.5f, b + 1.5f, b + 2.5f);
        p.m_Sections[s].m_Center = Math::Point(b + 30.25f, b - 4.0f, b + 7.0f);
        p.m_Sections[s].m_Angles = Math::Point(b + 11.0f, b - 12.0f, b + 13.0f);
        p.m_Sections[s].m_ViewAngles = Math::Point(b + 21.0f, b + 22.0f, b - 23.0f);
    }
    p.m_fSliceStep = 1.25f;
    p.m_fPanoramicThickness = 3.5f;
    p.m_fSliceThickness = 0.75f;
    p.m_fSliceSize = 40.0f;
    p.m_nCurrentSlice = 17;
    p.m_nSlicesRotation = -30;
    p.m_nSlicesColumns = 3;
    p.m_nSlicesRows = 2;
    p.m_nImplantSlicePosition = 5;
    p.m_nSlicesMode = 2;
    Layers::PanoramicCurves& curves = p.m_Curves;
    for (int c = 0; c < 2; ++c) {
        curves.m_StartAxisU[c] = Math::Vector(1.0f, 0.0f, 0.1f * static_cast<float>(c));
        curves.m_StartAxisV[c] = Math::Vector(0.0f, 1.0f, -0.2f);
        // Curve 0 gets 3 points and 2 marks, curve 1 gets 4 points and 3 marks. The unequal counts
        // reveal curves that are mixed up, and the expected block length is built from them.
        for (int i = 0; i < 3 + c; ++i)
            curves.m_vecPoints[c].emplace_back(10.0f * static_cast<float>(i), 5.0f + static_cast<float>(c), -1.0f);
        for (int k = 0; k < 2 + c; ++k) {
            ImplantMark mark;
            mark.m_Point = Math::Point(static_cast<float>(k), 2.0f, 3.0f + static_cast<float>(c));
            mark.m_Normal = Math::Vector(0.0f, 0.0f, 1.0f);
            // Keys run 11, 12 on curve 0 and 31, 32, 33 on curve 1.
            mark.m_nKey = (c == 0 ? 11 : 31) + k;
            mark.m_fHalfWidth = 3.5f + static_cast<float>(k);
            mark.m_fPosition = 7.25f * static_cast<float>(k);
            mark.m_bSelected = true;
            curves.m_vecToothMarks[c].push_back(mark);
        }
    }
    // Not the value a load leaves behind, so the test can see that the active curve goes back to
    // 0.
    curves.m_nActiveCurve = 1;
}

// Exact comparison without tolerance: the values are stored as 32-bit floats, and negating x and z
// on the way out and back loses nothing.
void ExpectSamePoint(const Math::Point& a, const Math::Point& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

TEST_F(VolumeChunks, LargeVolumeLoadsBackEqualAndSavesAgainByteExact)
{
    Study saved(true);
    Tovo::Test::MakePhantom(saved.GetLayerContainer(), 512, 512, 400);
    const std::wstring first = Save(saved, "large");

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, first));
    const LayerContainer& a = saved.GetLayerContainer();
    const LayerContainer& b = loaded.GetLayerContainer();
    // The count and the sizes are asserted, not just expected, because the loop takes layers by
    // index and memcmp reads as many bytes as the saved layer has.
    ASSERT_EQ(b.GetLayerCount(), 400u);
    for (std::uint32_t i = 0; i < a.GetLayerCount(); ++i) {
        const Layers::Layer* x = a.GetLayer(i);
        const Layers::Layer* y = b.GetLayer(i);
        ASSERT_EQ(y->GetWidth(), 512u);
        ASSERT_EQ(y->GetHeight(), 512u);
        ASSERT_EQ(y->GetBitsStored(), x->GetBitsStored());
        // Two bytes per sample, so one layer compares 512 * 512 * 2 = 524288 bytes.
        ASSERT_EQ(std::memcmp(x->GetData(), y->GetData(), x->GetSampleCount() * 2), 0) << "layer " << i;
        EXPECT_EQ(y->GetLayerMinValue(), x->GetLayerMinValue());
        EXPECT_EQ(y->GetLayerMaxValue(), x->GetLayerMaxValue());
    }
    float v[3];
    b.GetVoxelSizes(0, v[0], v[1], v[2]);
    // The phantom was made without naming voxel sizes, so these are its defaults. Being three
    // different numbers, they also show an exchange of axes.
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[1], 0.25f);
    EXPECT_EQ(v[2], 1.0f);

    const std::wstring second = Save(loaded, "again");
    const auto before = ChunksOf(ReadFile(first), kVolumeChunkIds);
    const auto after = ChunksOf(ReadFile(second), kVolumeChunkIds);
    // 400 layer chunks and one chunk for each of the other four ids. Without this count, two empty
    // lists would also compare equal.
    ASSERT_EQ(before.size(), 404u);
    EXPECT_TRUE(before == after);
}

TEST_F(VolumeChunks, IndependentReaderSeesEveryFieldInTheStoredLayout)
{
    Study study(true);
    LayerContainer& volume = study.GetLayerContainer();
    // Width, height and layer count all differ, so that exchanged dimensions cannot pass.
    Tovo::Test::MakePhantom(volume, 7, 5, 3, 0.3f, 0.3f, 0.4f);
    FillParameters(volume);
    volume.AddFileName(L"/dicom/IM0001.dcm");
    // The name has a letter outside ASCII, a space and a character beyond 16 bits, which takes two
    // units in UTF-16. A conversion that handles units one by one would break it.
    volume.AddFileName(L"/dicom/\u00c5se \U0001F9B7/IM0002.dcm");
    const std::wstring path = Save(study, "fields");

    const QJsonObject dump = Dump(path, true);
    const QJsonArray layers = dump["layers"].toArray();
    ASSERT_EQ(layers.size(), 3);
    for (const QJsonValue& layer : layers) {
        EXPECT_EQ(layer.toObject()["width"].toInt(), 7);
        EXPECT_EQ(layer.toObject()["height"].toInt(), 5);
        EXPECT_EQ(layer.toObject()["bits"].toInt(), 16);
        EXPECT_TRUE(layer.toObject()["phantom"].toBool());
    }
    // The volume's chunks come first, the patient texts between the parameters and the files.
    const QJsonArray order = dump["order"].toArray();
    const std::vector<int> expectedOrder = {0x100, 0x100, 0x100, 0x200, 0x210, 0x1d00, 0x203, 0x204, 0x205, 0x209, 0x1c10};
    // At least this many: only the beginning of the order is fixed here, and other chunks may
    // follow.
    ASSERT_GE(order.size(), static_cast<int>(expectedOrder.size()));
    for (std::size_t i = 0; i < expectedOrder.size(); ++i)
        EXPECT_EQ(order[static_cast<int>(i)].toInt(), expectedOrder[i]) << "chunk " << i;
    EXPECT_EQ(dump["voxel"].toArray(), Floats({double(0.3f), double(0.3f), double(0.4f)}));
    const LayerContainerParameters& p = volume.GetParameters();
    EXPECT_EQ(dump["ranges"].toArray(), (QJsonArray{p.m_nImageRangeLow, p.m_nImageRangeHigh, p.m_nVolumeRangeLow,
                                                    p.m_nVolumeRangeHigh}));
    // The fixed 248 bytes are 3 sections of 48, 16 for the slice floats, 24 for the slice integers
    // and, for each of the 2 curves, 24 for its axes and 8 for its two counts. A point adds 12
    // bytes and a mark 36 (point, normal, key, half width, position), so this block has 248 + 84 +
    // 180 = 512.
    EXPECT_EQ(dump["parameters_length"].toInt(), 248 + 12 * (3 + 4) + 36 * (2 + 3));
    const QJsonObject params = dump["parameters"].toObject();
    EXPECT_EQ(params["slice_floats"].toArray(), Floats({1.25, 3.5, 0.75, 40.0}));
    EXPECT_EQ(params["slice_ints"].toArray(), (QJsonArray{17, -30, 3, 2, 5, 2}));
    const QJsonArray sections = params["sections"].toArray();
    EXPECT_EQ(sections[2].toArray()[1].toArray(), Floats({50.25, 16.0, 27.0}));
    EXPECT_EQ(sections[0].toArray()[3].toArray(), Floats({21.0, 22.0, -23.0}));
    const QJsonObject curve1 = params["curves"].toArray()[1].toObject();
    EXPECT_EQ(curve1["points"].toArray().size(), 4);
    // Mark 2 of curve 1 has the key 31 + 2 = 33 and the position 7.25 * 2 = 14.5.
    EXPECT_EQ(curve1["marks"].toArray()[2].toObject()["key"].toInt(), 33);
    EXPECT_EQ(curve1["marks"].toArray()[2].toObject()["position"].toDouble(), 14.5);
    // The file keeps the curves' direction vectors, points, mark points and normals with x and z
    // negated against the volume's frame the program holds them in.
    EXPECT_EQ(curve1["axes"].toArray()[0].toArray(), Floats({-1.0, 0.0, -double(0.1f)}));
    EXPECT_EQ(curve1["axes"].toArray()[1].toArray(), Floats({-0.0, 1.0, double(0.2f)}));
    // Point 2 of curve 1 is (20, 6, -1) in the program, so the file must hold (-20, 6, 1). Whoever
    // changes the frame on one side only breaks this check or the read back below.
    EXPECT_EQ(curve1["points"].toArray()[2].toArray(), Floats({-20.0, 6.0, 1.0}));
    EXPECT_EQ(curve1["marks"].toArray()[1].toObject()["point"].toArray(), Floats({-1.0, 2.0, -4.0}));
    EXPECT_EQ(curve1["marks"].toArray()[1].toObject()["normal"].toArray(), Floats({-0.0, 0.0, -1.0}));
    const QJsonArray files = dump["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].toString().toStdWString(), L"/dicom/\u00c5se \U0001F9B7/IM0002.dcm");

    // And the program reads it back: every field, selection flags cleared, curve 0 active.
    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, path));
    const LayerContainerParameters& q = loaded.GetLayerContainer().GetParameters();
    for (int s = 0; s < 3; ++s) {
        ExpectSamePoint(q.m_Sections[s].m_Thickness, p.m_Sections[s].m_Thickness);
        ExpectSamePoint(q.m_Sections[s].m_Center, p.m_Sections[s].m_Center);
        ExpectSamePoint(q.m_Sections[s].m_Angles, p.m_Sections[s].m_Angles);
        ExpectSamePoint(q.m_Sections[s].m_ViewAngles, p.m_Sections[s].m_ViewAngles);
    }
    EXPECT_EQ(q.m_fSliceStep, 1.25f);
    EXPECT_EQ(q.m_nSlicesRotation, -30);
    EXPECT_EQ(q.m_nSlicesMode, 2);
    // Curve 1 was active when the study was saved; the choice does not survive the load.
    EXPECT_EQ(q.m_Curves.m_nActiveCurve, 0);
    for (int c = 0; c < 2; ++c) {
        // Sizes are asserted first, as the loaded lists are indexed by the counts of the saved
        // ones.
        ASSERT_EQ(q.m_Curves.m_vecPoints[c].size(), p.m_Curves.m_vecPoints[c].size());
        for (std::size_t i = 0; i < p.m_Curves.m_vecPoints[c].size(); ++i)
            ExpectSamePoint(q.m_Curves.m_vecPoints[c][i], p.m_Curves.m_vecPoints[c][i]);
        ExpectSamePoint(q.m_Curves.m_StartAxisU[c], p.m_Curves.m_StartAxisU[c]);
        ExpectSamePoint(q.m_Curves.m_StartAxisV[c], p.m_Curves.m_StartAxisV[c]);
        ASSERT_EQ(q.m_Curves.m_vecToothMarks[c].size(), p.m_Curves.m_vecToothMarks[c].size());
        for (std::size_t k = 0; k < p.m_Curves.m_vecToothMarks[c].size(); ++k) {
            const ImplantMark& x = p.m_Curves.m_vecToothMarks[c][k];
            const ImplantMark& y = q.m_Curves.m_vecToothMarks[c][k];
            ExpectSamePoint(y.m_Point, x.m_Point);
            ExpectSamePoint(y.m_Normal, x.m_Normal);
            EXPECT_EQ(y.m_nKey, x.m_nKey);
            EXPECT_EQ(y.m_fHalfWidth, x.m_fHalfWidth);
            EXPECT_EQ(y.m_fPosition, x.m_fPosition);
            EXPECT_FALSE(y.m_bSelected);
        }
    }
    EXPECT_EQ(loaded.GetLayerContainer().GetFileNames(), volume.GetFileNames());

    // Saved again, the volume's chunks are the same bytes (the selection flags were not stored).
    const auto before = ChunksOf(ReadFile(path), kVolumeChunkIds);
    // The first save had its marks selected and the second had none selected, so equal bytes prove
    // that the flag has no place in the file.
    const auto after = ChunksOf(ReadFile(Save(loaded, "fields-again")), kVolumeChunkIds);
    EXPECT_TRUE(before == after);
}

TEST_F(VolumeChunks, StudyWithoutLayersStillWritesTheVolumeRecords)
{
    Study study(true);
    const QJsonObject dump = Dump(Save(study, "empty"), false);
    EXPECT_TRUE(dump["layers"].toArray().isEmpty());
    EXPECT_EQ(dump["voxel"].toArray(), Floats({double(0.3f), double(0.3f), double(0.4f)}));
    // Only the fixed part remains: the counts of points and marks are stored as 0 and nothing
    // follows them.
    EXPECT_EQ(dump["parameters_length"].toInt(), 248);
    EXPECT_TRUE(dump["files"].toArray().isEmpty());
    // With no layer chunk in front, the chunk that normally follows the layers opens the file.
    EXPECT_EQ(dump["order"].toArray()[0].toInt(), 0x200);
}

TEST_F(VolumeChunks, RangeChunksLaterOverridesEarlierAndUnsetPairsComeFromSettings)
{
    const auto& settings = ApplicationSettings::Settings::Instance();
    struct Row {
        const char* name;
        QJsonArray chunks;
        std::uint16_t image[2];
        std::uint16_t volume[2];
    };
    // The settings hold signed values while the parameters hold unsigned 16-bit ones, shifted by
    // 32768: a setting of -1000 is expected as 31768.
    const auto fromSettings = [&](int value) { return static_cast<std::uint16_t>(value + 32768); };
    // 0x201 carries one pair, which serves image and volume display alike. 0x210 carries both
    // pairs, image first, and 0xFFFF twice marks a pair as unset. In the first row the later 0x210
    // must replace everything 0x201 had set, leaving 1, 2 and 3, 4.
    const Row rows[] = {
        {"range then range2",
         {Chunk(0x201, {Field("u16", {100, 200})}), Chunk(0x210, {Field("u16", {1, 2, 3, 4})})},
         {1, 2},
         {3, 4}},
        {"range alone gives both displays", {Chunk(0x201, {Field("u16", {500, 2500})})}, {500, 2500}, {500, 2500}},
        {"unset volume pair",
         {Chunk(0x210, {Field("u16", {10, 20, 0xFFFF, 0xFFFF})})},
         {10, 20},
         {fromSettings(settings.volumeRangeStart), fromSettings(settings.volumeRangeEnd)}},
        {"no range chunk",
         {},
         {fromSettings(settings.imageRangeStart), fromSettings(settings.imageRangeEnd)},
         {fromSettings(settings.volumeRangeStart), fromSettings(settings.volumeRangeEnd)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Study study(false);
        // The same file name is written anew for each row. The last row has an empty chunk list,
        // and such a file must still load.
        ASSERT_TRUE(LoadInto(study, WriteChunks("ranges.t3s", row.chunks)));
        const LayerContainerParameters& p = study.GetLayerContainer().GetParameters();
        EXPECT_EQ(p.m_nImageRangeLow, row.image[0]);
        EXPECT_EQ(p.m_nImageRangeHigh, row.image[1]);
        EXPECT_EQ(p.m_nVolumeRangeLow, row.volume[0]);
        EXPECT_EQ(p.m_nVolumeRangeHigh, row.volume[1]);
    }
}

TEST_F(VolumeChunks, BrokenLayersStopTheLoadWithTheirLogLine)
{
    // Samples 1000 to 1011 fill a layer of 4 by 3 exactly. The shortened list gives 11 * 2 = 22
    // bytes where 4 * 3 * 2 = 24 are needed, the two numbers its log line must show.
    QJsonArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(1000 + i);
    QJsonArray eleven = twelve;
    eleven.removeLast();
    struct Row {
        const char* name;
        QJsonArray chunks;
        const char* log;
    };
    // The fields are width, height and bits, then the samples. With the width alone, the second
    // read fails, hence read error(2). A size of 60000 by 60000 would need 7.2 billion bytes,
    // which twelve samples cannot supply. In the last row 3 by 4 has as many samples as 4 by 3, so
    // the sample count cannot give it away and the dimensions themselves must be compared.
    const Row rows[] = {
        {"bits 7", {Chunk(0x100, {Field("u32", {4, 3, 7}), Field("zlib16", twelve)})}, "Unknown bits format (7)"},
        {"bits 17", {Chunk(0x100, {Field("u32", {4, 3, 17}), Field("zlib16", twelve)})}, "Unknown bits format (17)"},
        {"too few samples",
         {Chunk(0x100, {Field("u32", {4, 3, 12}), Field("zlib16", eleven)})},
         "Expected size = 24 but get 22"},
        {"no zlib stream", {Chunk(0x100, {Field("u32", {4, 3, 12}), Raw("0011223344")})}, "Uncompress error"},
        {"missing height", {Chunk(0x100, {Field("u32", {4})})}, "read error(2)"},
        {"size no stream can reach",
         {Chunk(0x100, {Field("u32", {60000, 60000, 12}), Field("zlib16", twelve)})},
         "Memory error (2)"},
        {"second layer of another size",
         {Chunk(0x100, {Field("u32", {4, 3, 12}), Field("zlib16", twelve)}),
          Chunk(0x100, {Field("u32", {3, 4, 12}), Field("zlib16", twelve)})},
         "differs from the volume's"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Called again to move the log mark to the current end. Otherwise a line logged by an
        // earlier row could satisfy this one.
        SetUp();
        Study study(false);
        EXPECT_FALSE(LoadInto(study, WriteChunks("layers.t3s", row.chunks)));
        EXPECT_TRUE(NewLog().contains(row.log)) << NewLog().constData();
        // Holds for the last row too, where the first layer was good: a failed load leaves no part
        // of the volume behind.
        EXPECT_EQ(study.GetLayerContainer().GetLayerCount(), 0u);
    }
    // The same samples with proper fields load, so the rows above fail for their own defect and
    // not for the way the file is written.
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteChunks("good.t3s", {Chunk(0x100, {Field("u32", {4, 3, 12}), Field("zlib16", twelve)})})));
    ASSERT_EQ(study.GetLayerContainer().GetLayerCount(), 1u);
    const Layers::Layer* layer = study.GetLayerContainer().GetLayer(0);
    EXPECT_EQ(layer->GetBitsStored(), 12u);
    // Row 2, column 3 at a width of 4 is index 11, the last sample: 1000 + 11.
    EXPECT_EQ(layer->GetData()[4 * 2 + 3], 1011);
    EXPECT_EQ(layer->GetLayerMaxValue(), 1011);
}

// Layers inflate several at a time while the file is read on: a damaged layer early, late or
// last (met only when the load waits for the last layers) fails the load with its own log line
// once, and the volume keeps none of the layers read before or after it.
TEST_F(VolumeChunks, DamagedLayerAmongManyFailsTheLoadAndKeepsNoLayer)
{
    Study saved(true);
    Tovo::Test::MakePhantom(saved.GetLayerContainer(), 64, 48, 40);
    const QByteArray file = ReadFile(Save(saved, "many"));
    // Offsets of the layer chunks' zlib streams (after the three u32 fields) and their lengths.
    std::vector<std::pair<int, int>> streams;
    // The same walk as in ChunksOf, but it keeps offsets instead of copies, since the bytes are to
    // be changed in place.
    for (int pos = 4; pos + 8 <= file.size();) {
        std::uint32_t head[2];
        std::memcpy(head, file.constData() + pos, 8);
        // The stream starts behind the 8-byte head and the 12 bytes of the three fields, and the
        // chunk's length includes those 12.
        if (head[0] == 0x100)
            streams.emplace_back(pos + 8 + 12, static_cast<int>(head[1]) - 12);
        pos += 8 + static_cast<int>(head[1]);
    }
    ASSERT_EQ(streams.size(), 40u);
    const struct {
        const char* name;
        // Indices count from 0, so 2 is the third layer and 39 the last of the 40.
        std::vector<int> damaged;
    } rows[] = {{"third", {2}}, {"third and twentieth", {2, 19}}, {"last", {39}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        // The copy separates from the original at the first write, so each row starts from
        // undamaged bytes and the last load below still gets the whole file.
        QByteArray broken = file;
        for (int layer : row.damaged) {
            // The middle of the deflate data: the stream no longer inflates to its checksum.
            const auto [offset, length] = streams[static_cast<std::size_t>(layer)];
            // Eight bytes are flipped. XOR with a value other than zero changes each of them for
            // certain, and the chunk keeps its length, so the walk from chunk to chunk still
            // works.
            for (int i = length / 2; i < length / 2 + 8; ++i)
                broken[offset + i] = static_cast<char>(broken[offset + i] ^ 0x5a);
        }
        Study study(false);
        EXPECT_FALSE(LoadInto(study, WriteFile("broken.t3s", broken)));
        // One line even when two layers are damaged: the second failure must not be logged again.
        EXPECT_EQ(NewLog().count("Study::LoadChunkDICOMBITMAP Uncompress error"), 1) << NewLog().constData();
        EXPECT_EQ(study.GetLayerContainer().GetLayerCount(), 0u);
    }
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteFile("whole.t3s", file)));
    ASSERT_EQ(study.GetLayerContainer().GetLayerCount(), 40u);
    for (std::uint32_t i = 0; i < 40; ++i) {
        const Layers::Layer* x = saved.GetLayerContainer().GetLayer(i);
        const Layers::Layer* y = study.GetLayerContainer().GetLayer(i);
        ASSERT_EQ(std::memcmp(x->GetData(), y->GetData(), x->GetSampleCount() * 2), 0) << "layer " << i;
        EXPECT_EQ(y->GetLayerMaxValue(), x->GetLayerMaxValue());
    }
}

TEST_F(VolumeChunks, OlderParameterChunksAndShortOrLongerBlocksLoad)
{
    // The numbers count up, so an expected value names its place. The twelve floats are four
    // triples, thickness, centre, angles and view angles; the fifth is the centre's y and the
    // twelfth the view angles' z.
    const QJsonArray mainSection = Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const QJsonArray threePoints = Floats({0, 0, 0, 10, 5, 0, 20, 0, 0});
    const QJsonArray axes = Floats({1, 0, 0, 0, 1, 0});
    const QJsonArray sliceFloats = Floats({2.0, 1.5, 0.5, 30.0});

    // An old block alone: both jaws get its curve and the default marks.
    {
        // The older layout puts the one curve between the section and the slice values: point
        // count, points, axes. The section lands in m_Sections[2].
        Study study(false);
        ASSERT_TRUE(LoadInto(study, WriteChunks("old.t3s", {Chunk(0x1c00, {Field("f32", mainSection), Field("u32", {3}),
                                                                             Field("f32", threePoints), Field("f32", axes),
                                                                             Field("f32", sliceFloats),
                                                                             Field("i32", {4, 15, 2, 2, 1, 1})})})));
        const LayerContainerParameters& p = study.GetLayerContainer().GetParameters();
        EXPECT_EQ(p.m_Sections[2].m_ViewAngles.z, 12.0f);
        EXPECT_EQ(p.m_fSliceSize, 30.0f);
        // The mode is the last of the six integers, as the slice size is the last of the four
        // floats.
        EXPECT_EQ(p.m_nSlicesMode, 1);
        EXPECT_EQ(p.m_Curves.m_nActiveCurve, 0);
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            ASSERT_EQ(p.m_Curves.m_vecPoints[c].size(), 3u);
            // The file keeps the curves' x and z negated against the volume's frame.
            EXPECT_EQ(p.m_Curves.m_vecPoints[c][1].x, -10.0f);
            // The chunk holds no marks, so whatever is found here was supplied by the program.
            EXPECT_FALSE(p.m_Curves.m_vecToothMarks[c].empty());
            // The file's axes of the axial slice, (1, 0, 0) and (0, 1, 0), are those of the
            // program's axial slice: x to the patient's left.
            EXPECT_EQ(p.m_Curves.m_StartAxisU[c].x, -1.0f);
            EXPECT_EQ(p.m_Curves.m_AxisU[c].x, -1.0f);
            EXPECT_EQ(p.m_Curves.m_StartAxisV[c].y, 1.0f);
        }
    }
    // The mandible's old chunk replaces curve 1 alone.
    {
        Study study(false);
        // Point (1, 2, 3) followed by normal (0, 0, 1). The key, the half width 4 and the position
        // 12.5 come after them in the chunk.
        const QJsonArray mark = Floats({1, 2, 3, 0, 0, 1});
        ASSERT_TRUE(LoadInto(study, WriteChunks("mandible.t3s",
                                                {Chunk(0x1d10, {Field("u32", {2}), Field("f32", Floats({0, 0, 0, 9, 9, 9})),
                                                                Field("f32", axes), Field("u32", {1}), Field("f32", mark),
                                                                Field("i32", {36}), Field("f32", Floats({4.0, 12.5}))})})));
        const Layers::PanoramicCurves& curves = study.GetLayerContainer().GetParameters().m_Curves;
        EXPECT_EQ(curves.m_nActiveCurve, 0);
        // Curve 0 gets nothing from this chunk, and the active curve stays 0 although only curve 1
        // has points.
        EXPECT_TRUE(curves.m_vecPoints[0].empty());
        ASSERT_EQ(curves.m_vecPoints[1].size(), 2u);
        ASSERT_EQ(curves.m_vecToothMarks[1].size(), 1u);
        EXPECT_EQ(curves.m_vecToothMarks[1][0].m_nKey, 36);
        EXPECT_EQ(curves.m_vecToothMarks[1][0].m_fPosition, 12.5f);
    }
    // A block of only the main section changes it alone; a longer block loads, its tail skipped.
    struct Row {
        const char* name;
        std::vector<QJsonArray> fields;
        float sliceStep;
    };
    // Fields in the order of the current block: main section, slice floats, slice integers, both
    // curves, then the other two sections. With both counts 0 no points or marks follow them,
    // which makes 248 bytes; the longer variant adds six bytes the loader has no field for.
    std::vector<QJsonArray> full = {Field("f32", mainSection), Field("f32", sliceFloats), Field("i32", {0, 0, 1, 1, 0, 0})};
    for (int c = 0; c < 2; ++c) {
        full.push_back(Field("f32", axes));
        full.push_back(Field("u32", {0}));
        full.push_back(Field("u32", {0}));
    }
    full.push_back(Field("f32", mainSection));
    full.push_back(Field("f32", mainSection));
    std::vector<QJsonArray> longer = full;
    longer.push_back(Raw("deadbeefcafe"));
    const Row rows[] = {
        {"main section only", {Field("f32", mainSection)}, 1.0f},
        {"with later fields", longer, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Study study(false);
        // Marks are put in beforehand to show that loading empties both lists, even when the block
        // ends before it reaches the curves.
        study.GetLayerContainer().GetParameters().m_Curves.m_vecToothMarks[0].resize(2);
        study.GetLayerContainer().GetParameters().m_Curves.m_vecToothMarks[1].resize(3);
        ASSERT_TRUE(LoadInto(study, WriteChunks("short.t3s", {Chunk(0x1d00, row.fields)})));
        const LayerContainerParameters& p = study.GetLayerContainer().GetParameters();
        EXPECT_EQ(p.m_Sections[2].m_Center.y, 5.0f);
        EXPECT_EQ(p.m_fSliceStep, row.sliceStep);
        EXPECT_TRUE(p.m_Curves.m_vecToothMarks[0].empty());
        EXPECT_TRUE(p.m_Curves.m_vecToothMarks[1].empty());
        EXPECT_EQ(p.m_Curves.m_nActiveCurve, 0);
    }
    // A point list cut short fails with the read number of the points.
    SetUp();
    Study study(false);
    // Five points are announced, 60 bytes, but three are there, 36 bytes. With a triple counted as
    // one read, 4 for the section, 4 slice floats, 6 integers, 2 axes and the count make 17, so
    // the points are read 18. Adding a read before them changes the number expected in the log.
    EXPECT_FALSE(LoadInto(study, WriteChunks("cut.t3s", {Chunk(0x1d00, {Field("f32", mainSection), Field("f32", sliceFloats),
                                                                         Field("i32", {0, 0, 1, 1, 0, 0}), Field("f32", axes),
                                                                         Field("u32", {5}), Field("f32", threePoints)})})));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkLAYER_CONTAINER_PARAMETERS read error(18)")) << NewLog().constData();
}

} // namespace
} // namespace Tovo::Studies::Test
