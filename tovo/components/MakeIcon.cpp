#include "tovo/components/MakeIcon.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace Tovo::Components {

namespace {

/// The picture of the file and its grey copy, decoded now.
QIcon DecodeIcon(const QString& filePath)
{
    const QPixmap pixmap(filePath);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = line[x];
            const unsigned gray = (11u * qRed(v) + 16u * qGreen(v) + 5u * qBlue(v)) >> 7;
            line[x] = (static_cast<unsigned>(qAlpha(v)) / 3u) << 24 | gray << 16 | gray << 8 | gray;
        }
    }
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Disabled, QIcon::Off);
    return icon;
}

/// An icon whose file is decoded when it is first drawn or measured: a window builds many
/// more actions than it shows at once.
class DecodedOnFirstUse final : public QIconEngine
{
public:
    explicit DecodedOnFirstUse(QString filePath) : filePath(std::move(filePath)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Decoded().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Decoded().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return const_cast<DecodedOnFirstUse*>(this)->Decoded().availableSizes(mode, state);
    }

    QIconEngine* clone() const override { return new DecodedOnFirstUse(*this); }

    void virtual_hook(int id, void* data) override
    {
        // A file that does not decode gives a null icon, as one decoded at once would be.
        if (id == QIconEngine::IsNullHook) {
            *static_cast<bool*>(data) = Decoded().isNull();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    const QIcon& Decoded()
    {
        if (!decoded) {
            icon = DecodeIcon(filePath);
            decoded = true;
        }
        return icon;
    }

    QString filePath;
    bool decoded = false;
    QIcon icon;
};

} // namespace

QIcon MakeIcon(const QString& filePath)
{
    if (!QFileInfo::exists(filePath))
        return QIcon();
    return QIcon(new DecodedOnFirstUse(filePath));
}

} // namespace Tovo::Components
