// A study larger than 2 GiB saves and opens again equal. The volume's samples are random 14-bit
// values, which compress to about 7/8, so the compressed layers keep the file above 2 GiB; the
// test is skipped, with a message, when the disk or the memory cannot hold it.
#include "tests/studies/StudyTestSupport.h"

#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QFile>
#include <QStorageInfo>

#include <cstring>

namespace Tovo::Studies::Test {
namespace {

constexpr std::uint32_t kSide = 1024;
constexpr std::uint32_t kLayers = 1250; // 1024 x 1024 x 2 bytes each: 2.4 GiB of samples

// The memory the system can still give, from /proc/meminfo (0 when unknown).
qint64 AvailableMemory()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').front().toLongLong() * 1024;
    return 0;
}

using LargeStudyFile = StudyFileFixture;

TEST_F(LargeStudyFile, StudyPastTwoGibibytesSavesAndOpensAgainEqual)
{
    const qint64 volumeBytes = qint64(kSide) * kSide * 2 * kLayers;
    const qint64 freeDisk = QStorageInfo(m_Folder.path()).bytesAvailable();
    if (freeDisk < volumeBytes + (qint64(1) << 30))
        GTEST_SKIP() << "needs " << ((volumeBytes >> 30) + 1) << " GiB of free disk in " << m_Folder.path().toStdString()
                     << ", has " << (freeDisk >> 20) << " MiB";
    const qint64 freeMemory = AvailableMemory();
    if (freeMemory < 2 * volumeBytes + (qint64(2) << 30))
        GTEST_SKIP() << "needs " << ((2 * volumeBytes >> 30) + 2) << " GiB of free memory, has " << (freeMemory >> 20)
                     << " MiB";

    Study saved(true);
    Layers::LayerContainer& volume = saved.GetLayerContainer();
    volume.SetVoxelSizes(0.2f, 0.2f, 0.2f);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer && layer->Allocate(kSide, kSide, 16, false));
        auto* words = reinterpret_cast<std::uint64_t*>(layer->GetData());
        for (std::size_t i = 0; i < layer->GetSampleCount() / 4; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state & 0x3FFF3FFF3FFF3FFFull;
        }
        layer->UpdateMinMax();
    }
    saved.SetSavePath(PathOf("large"), nullptr, true);
    ASSERT_TRUE(saved.SaveStudyFile()) << NewLog().toStdString();
    const std::wstring path = PathOf("large") + L".t3s";
    ASSERT_GT(Utils::GetFileSize(path), std::int64_t(INT32_MAX));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, path)) << NewLog().toStdString();
    const Layers::LayerContainer& reopened = loaded.GetLayerContainer();
    ASSERT_EQ(reopened.GetLayerCount(), kLayers);
    for (std::uint32_t l = 0; l < kLayers; ++l) {
        const Layers::Layer* a = volume.GetLayer(l);
        const Layers::Layer* b = reopened.GetLayer(l);
        ASSERT_EQ(b->GetWidth(), kSide);
        ASSERT_EQ(b->GetHeight(), kSide);
        ASSERT_EQ(std::memcmp(a->GetData(), b->GetData(), a->GetSampleCount() * 2), 0) << "layer " << l;
    }
}

} // namespace
} // namespace Tovo::Studies::Test
