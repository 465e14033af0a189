/*
 * Feeds the image decoder real, oversized and meaningless input, from memory and from a file. The
 * oversized pictures are tiny JPEGs whose header is patched to claim other dimensions, so a
 * refusal has to come from the declared size. Failure is reported as a null image.
 */
#include "tovo/utils/ImageDecoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Tovo::Utils::DecodeImage;
using Tovo::Utils::DecodeImageFile;

// A small baseline JPEG whose frame header is rewritten to declare width x height.
QByteArray JpegDeclaring(int width, int height)
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPG"));
    // Finds the baseline frame marker. After its two bytes come a two-byte length and one byte of
    // precision, so height starts at offset 5 and width at 7, high byte first: 18771 is stored as
    // 0x49 0x53.
    const int frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    EXPECT_GT(frame, 0);
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xff);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xff);
    return bytes;
}

TEST(DecodeImage, DecodesPicturesOfOrdinarySize)
{
    // Declares the true size, which shows that a patched header still decodes and that the
    // refusals below are not caused by the patching.
    const QByteArray bytes = JpegDeclaring(12, 8);
    const QImage image = DecodeImage(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(12, 8));
}

// A few hundred bytes declaring hundreds of millions of pixels are refused before the decoder
// allocates anything (a damaged or hostile study would otherwise cost gigabytes).
TEST(DecodeImage, RefusesHeadersDeclaringMoreThanTheBound)
{
    const struct {
        int width;
        int height;
    } cases[] = {{18771, 19269}, {65535, 65535}, {10001, 10000}, {65535, 1526}};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QByteArray bytes = JpegDeclaring(c.width, c.height);
        EXPECT_TRUE(DecodeImage(bytes.constData(), static_cast<std::size_t>(bytes.size())).isNull());
        const QString path = folder.filePath("huge.jpg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed first so that the decoder finds the full content on disk.
        file.close();
        EXPECT_TRUE(DecodeImageFile(path).isNull());
    }
}

TEST(DecodeImage, NoBytesOrNoPictureGiveANullImage)
{
    const QByteArray text("not a picture");
    EXPECT_TRUE(DecodeImage(nullptr, 0).isNull());
    // Here the pointer is valid, and the zero length alone must give the null image.
    EXPECT_TRUE(DecodeImage(text.constData(), 0).isNull());
    EXPECT_TRUE(DecodeImage(text.constData(), static_cast<std::size_t>(text.size())).isNull());
    EXPECT_TRUE(DecodeImageFile("/nonexistent/picture.png").isNull());
}

} // namespace
