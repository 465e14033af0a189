#include "tovo/layers/DicomStream.h"
#include "tovo/utils/BufferedFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Tovo::Layers::Test {

namespace {

// Runs of zeros of every length around the eight-byte and 64-byte steps and across read
// blocks, each followed by a non-zero byte: the stream moves past the whole units of zeros,
// never past the first non-zero byte, and stops there.
TEST(DicomStreamSkipZeros, MovesPastWholeUnitsUpToTheFirstNonZeroByte)
{
    QTemporaryDir dir;
    const struct {
        std::size_t zeros;
        std::uint64_t unit;
    } cases[] = {{0, 8},  {1, 8},  {7, 8},   {8, 8},   {9, 8},   {63, 8},  {64, 8}, {65, 8},
                 {71, 8}, {72, 8}, {127, 8}, {128, 8}, {200, 2}, {201, 2}, {63, 1}, {3 * (1 << 20) + 13, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.zeros) + " zeros, unit " + std::to_string(c.unit));
        const QString path = dir.filePath("run.bin");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(int(c.zeros), '\0') + QByteArray("\x01tail", 5));
        file.close();
        Utils::BufferedFileReader reader(path.toStdWString());
        DicomStream stream(reader);
        const std::uint64_t whole = c.zeros - c.zeros % c.unit;
        EXPECT_EQ(stream.SkipZeros(c.unit), whole);
        EXPECT_EQ(stream.Consumed(), whole);
        EXPECT_EQ(stream.BytesLeft(), c.zeros % c.unit + 5);
    }
}

// A file that is zeros to its end is passed over to its last whole unit; a stream that is no
// file reader has no bytes read ahead to look at and moves nowhere.
TEST(DicomStreamSkipZeros, StopsAtTheEndAndLeavesOtherStreams)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zeros.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, '\0'));
    file.close();
    Utils::BufferedFileReader reader(path.toStdWString());
    DicomStream stream(reader);
    EXPECT_EQ(stream.SkipZeros(8), 1000u);
    EXPECT_EQ(stream.BytesLeft(), 0u);

    std::istringstream text(std::string(64, '\0'));
    DicomStream plain(text);
    EXPECT_EQ(plain.SkipZeros(8), 0u);
    EXPECT_EQ(plain.Consumed(), 0u);
}

} // namespace

} // namespace Tovo::Layers::Test
