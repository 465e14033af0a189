// The buffered file reader: the same bytes and positions as a plain stream over any mix of
// reads, seeks and skips; 64-bit positions past 4 GiB; folders and missing files refused.
#include "tovo/utils/BufferedFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace Tovo::Utils {
namespace {

TEST(BufferedFileReader, ReadsSeeksAndSkipsLikeAPlainStream)
{
    // Random operations over a file of several buffers, checked step by step against a stream
    // over the same bytes in memory: small and large reads, reads across the end, forward and
    // backward seeks from every origin, inside and outside the bytes buffered.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bytes"));
    std::mt19937 random(7);
    std::string bytes(300000, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    BufferedFileReader reader(path.toStdWString());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Size(), std::int64_t(bytes.size()));
    std::istringstream expected(bytes);
    std::string got, want;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const int kind = int(random() % 5);
        if (kind <= 1) {
            const std::size_t n = kind == 0 ? random() % 16 : random() % 200000;
            got.assign(n, '\0');
            want.assign(n, '\0');
            reader.read(got.data(), std::streamsize(n));
            expected.read(want.data(), std::streamsize(n));
            ASSERT_EQ(reader.gcount(), expected.gcount());
            ASSERT_EQ(got, want);
        } else {
            const std::ios::seekdir origin = kind == 2 ? std::ios::beg : kind == 3 ? std::ios::cur : std::ios::end;
            const std::streamoff base = origin == std::ios::beg ? 0
                                        : origin == std::ios::cur ? std::streamoff(expected.tellg())
                                                                  : std::streamoff(bytes.size());
            const std::streamoff offset = std::streamoff(random() % (bytes.size() + 1)) - base;
            reader.clear();
            expected.clear();
            reader.seekg(offset, origin);
            expected.seekg(offset, origin);
        }
        ASSERT_EQ(bool(reader), bool(expected));
        reader.clear();
        expected.clear();
        ASSERT_EQ(std::streamoff(reader.tellg()), std::streamoff(expected.tellg()));
    }
}

TEST(BufferedFileReader, PositionsPastFourGibibytes)
{
    // A sparse file of 5 GiB with a mark at 4.5 GiB: size, seek and read there in 64 bits.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sparse"));
    const std::int64_t size = std::int64_t(5) << 30;
    const std::int64_t mark = std::int64_t(9) << 29;
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const bool written = ::ftruncate(fd, off_t(size)) == 0 && ::pwrite(fd, "mark", 4, off_t(mark)) == 4;
        ::close(fd);
        if (!written)
            GTEST_SKIP() << "this file system holds no sparse file of 5 GiB";
    }
    BufferedFileReader reader(path.toStdWString());
    EXPECT_EQ(reader.Size(), size);
    reader.seekg(mark);
    char text[5] = {};
    ASSERT_TRUE(reader.read(text, 4));
    EXPECT_STREQ(text, "mark");
    EXPECT_EQ(std::int64_t(reader.tellg()), mark + 4);
    reader.seekg(-4, std::ios::end);
    ASSERT_TRUE(reader.read(text, 4));
    EXPECT_EQ(std::string(text, 4), std::string(4, '\0'));
    EXPECT_EQ(reader.get(), EOF);
}

// A run of empty chunks (zeros) is passed over block by block: the walk stops exactly at the
// first other chunk wherever the run ends, within a block, at its edge or past the bytes read
// ahead, and the chunk of another id is then read whole.
TEST(BufferedFileReader, RunsOfEmptyChunksEndExactlyAtTheNextChunk)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chunks"));
    for (const std::size_t run : {1u, 511u, 512u, 513u, 1023u, 40000u, 131071u, 131072u, 300001u}) {
        SCOPED_TRACE(run);
        std::string bytes(run * 8, '\0');
        bytes += std::string("\x07\0\0\0\x04\0\0\0abcd", 12);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes.data(), qint64(bytes.size()));
        }
        BufferedFileReader reader(path.toStdWString());
        std::size_t walked = 0;
        for (std::size_t step; (step = reader.SkipChunksAhead([](std::uint32_t id) { return id == 0; })) != 0;)
            walked += step;
        EXPECT_EQ(walked, run * 8);
        EXPECT_EQ(std::uint64_t(reader.tellg()), run * 8);
        char chunk[12] = {};
        ASSERT_TRUE(reader.read(chunk, 12));
        EXPECT_EQ(std::string(chunk, 12), bytes.substr(run * 8));
    }
    // Records of five bytes, as the archive's: the repeats counted are all zeros and whole
    // records, and fewer than a block of them is left over.
    for (const std::size_t zeros : {5u, 4099u, 4100u, 8195u, 100000u}) {
        SCOPED_TRACE(zeros);
        const std::string ahead = std::string(zeros, '\0') + "x";
        const std::size_t repeated = BufferedFileReader::RepeatedRecords(ahead, 0, 5);
        EXPECT_EQ(repeated % 5, 0u);
        ASSERT_LE(5 + repeated, zeros);
        EXPECT_LT(zeros - 5 - repeated, 4096u);
    }
}

TEST(BufferedFileReader, MissingFilesAndFoldersAreNotOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"missing", "sub"}) {
        SCOPED_TRACE(name);
        BufferedFileReader reader;
        EXPECT_FALSE(reader.Open(folder.filePath(QString::fromLatin1(name)).toStdWString()));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_TRUE(reader.fail());
        EXPECT_EQ(reader.get(), EOF);
    }
}

// The system copies file pages into a block that starts on a page several times faster than
// into one a few bytes past it, as the allocator gives: the reader's block starts on a page,
// and so does its view of the bytes ahead at each block it reads.
TEST(BufferedFileReader, BlocksStartOnAPage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blocks"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(std::int64_t(3) << 20));
    }
    const auto pageOffset = [](const char* data) {
        return reinterpret_cast<std::uintptr_t>(data) % std::uintptr_t(sysconf(_SC_PAGESIZE));
    };
    BufferedFileReader reader(path.toStdWString());
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        const std::string_view ahead = reader.Ahead();
        ASSERT_EQ(ahead.size(), std::size_t(1) << 20);
        EXPECT_EQ(pageOffset(ahead.data()), 0u);
        reader.Consume(ahead.size());
    }
    EXPECT_TRUE(reader.Ahead().empty());
}

} // namespace
} // namespace Tovo::Utils
