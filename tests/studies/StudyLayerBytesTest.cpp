// The volume layers of a saved study, compressed several at a time, land in layer order and each
// is exactly what zlib at level 1 makes of that layer alone (checked with Python's zlib).
#include "tests/studies/StudyTestSupport.h"

#include "tests/layers/VolumePhantom.h"
#include "tests/support/TestSupport.h"

#include "tovo/layers/Layer.h"

#include <QProcess>

namespace Tovo::Studies::Test {
namespace {

using VolumeLayerBytes = StudyFileFixture;

// For each DICOMBITMAP chunk: its first sample and whether its compressed bytes equal
// zlib.compress(samples, 1); one line per layer.
const char* const kCheckLayers = R"(
import struct, sys, zlib
blob = open(sys.argv[1], "rb").read()
pos = 4
while pos < len(blob):
    cid, length = struct.unpack_from("<II", blob, pos)
    data = blob[pos + 8:pos + 8 + length]
    pos += 8 + length
    if cid == 0x100:
        samples = zlib.decompress(data[12:])
        print(struct.unpack_from("<H", samples, 0)[0], zlib.compress(samples, 1) == data[12:])
)";

TEST_F(VolumeLayerBytes, LayersAreWrittenInOrderAsZlibLevelOneOfEachLayer)
{
    // More layers than compressions run at once, of a size that is not a power of two.
    constexpr std::uint32_t kLayers = 21;
    Study study(true);
    Tovo::Test::MakePhantom(study.GetLayerContainer(), 70, 33, kLayers);
    study.SetSavePath(PathOf("layers"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());

    QProcess python;
    python.start(Tovo::Test::SystemPython(),
                 {QStringLiteral("-c"), QString::fromUtf8(kCheckLayers), QString::fromStdWString(PathOf("layers.t3s"))});
    ASSERT_TRUE(python.waitForFinished(300000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), int(kLayers));
    for (std::uint32_t layer = 0; layer < kLayers; ++layer) {
        SCOPED_TRACE(layer);
        const QByteArray expected =
            QByteArray::number(Tovo::Test::PhantomValue(0, 0, layer)) + " True";
        EXPECT_EQ(lines[int(layer)].trimmed(), expected);
    }
}

TEST_F(VolumeLayerBytes, FailedWriteBetweenLayersKeepsTheOldFile)
{
    // Noise does not compress: each layer is about half a megabyte, so the writes reach the disk
    // while later layers are still being compressed.
    Study study(true);
    Layers::LayerContainer& volume = study.GetLayerContainer();
    std::uint32_t state = 2463534242u;
    for (int l = 0; l < 24; ++l) {
        Layers::Layer* layer = volume.AddLayer();
        layer->Allocate(512, 512, 16);
        std::uint16_t* data = layer->GetData();
        for (std::size_t i = 0; i < layer->GetSampleCount(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            data[i] = static_cast<std::uint16_t>(state);
        }
    }
    study.SetSavePath(PathOf("kept"), nullptr, false);
    const std::wstring target = WriteFile("kept.t3s", QByteArray("old study"));
    std::uint64_t refusedAt = 0;
    study.SetSaveWriteHook([&refusedAt](std::uint64_t offset, std::uint64_t) {
        if (offset < 3 << 20)
            return true;
        refusedAt = offset;
        return false;
    });
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_GE(refusedAt, std::uint64_t(3) << 20);
    EXPECT_LT(refusedAt, std::uint64_t(10) << 20);
    EXPECT_EQ(ReadFile(target), QByteArray("old study"));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(target + L".save")));
}

} // namespace
} // namespace Tovo::Studies::Test
