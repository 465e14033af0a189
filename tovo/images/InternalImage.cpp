/*
 * Stores a picture as encoded file bytes and derives everything else from them. The bytes in
 * m_Data are the master copy; the decoded picture and the thumbnail are caches, so code that
 * changes the bytes must call DropCaches. Loading puts a file's own bytes or a fresh JPEG into
 * m_Data, without undo steps or notifications. Crop, mirror, rotate and adjust build a new picture
 * from the decoded one and pass it through FinishEdit to ReplaceImage, which encodes it as PNG,
 * hands the old record to the history if asked, swaps the bytes and tells the observers.
 */
#include "tovo/images/InternalImage.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/images/HistoryCommandInternalImage.h"
#include "tovo/images/ImageAdjuster.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ImageDecoding.h"
#include "tovo/images/RotatedPicture.h"

#include <QBuffer>
#include <QFile>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Tovo::Images {

namespace {

// Resizes a byte vector without letting a failed allocation escape.
bool Resize(std::vector<std::uint8_t>& bytes, std::size_t size)
{
    try {
        // A new zeroed vector replaces the old one, so nothing of the former content survives. On
        // failure the vector ends up empty, not at its old size.
        std::vector<std::uint8_t>(size).swap(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        bytes = std::vector<std::uint8_t>();
        return false;
    } catch (const std::length_error&) {
        bytes = std::vector<std::uint8_t>();
        return false;
    }
}

// The size a picture is scaled down to so that it fits maxWidth x maxHeight (single-precision,
// truncated, as pictures were always reduced).
QSize ReducedSize(const QImage& picture, unsigned maxWidth, unsigned maxHeight)
{
    float width = static_cast<float>(picture.width());
    float height = static_cast<float>(picture.height());
    // Height is fitted first, then the width that results. 3000 x 1000 into 1000 x 800 becomes
    // 2400 x 800 here, then 1000 x 333 in the width step.
    if (height > static_cast<float>(maxHeight)) {
        const float s = static_cast<float>(maxHeight) / height;
        width = std::trunc(width * s);
        height = static_cast<float>(maxHeight);
    }
    if (width > static_cast<float>(maxWidth)) {
        height = std::trunc(static_cast<float>(maxWidth) / width * height);
        width = static_cast<float>(maxWidth);
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

bool Fits(const QImage& picture, unsigned maxWidth, unsigned maxHeight)
{
    return static_cast<unsigned>(picture.height()) <= maxHeight && static_cast<unsigned>(picture.width()) <= maxWidth;
}

QRect InclusiveRect(int x1, int y1, int x2, int y2)
{
    // The corners may come in either order, and the + 1 counts both ends: (10, 5) and (4, 9) give
    // a 7 x 5 rectangle at (4, 5).
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

} // namespace

InternalImage::InternalImage(Geometry::Geometry* owner, int id) : m_Owner(owner)
{
    m_Data.id = id;
}

// m_FloatingView is a QPointer and turns null when the window is destroyed elsewhere, so the
// window is not deleted twice. The companion is only remembered, not deleted.
InternalImage::~InternalImage()
{
    // The window showing the picture goes with it.
    delete m_FloatingView.data();
    delete m_Cephalometry;
}

void InternalImage::SetFloatingView(QObject* view, QObject* companion)
{
    m_FloatingView = view;
    m_FloatingCompanion = companion;
}

bool InternalImage::CreateData(std::uint32_t size, const std::wstring& name, const std::wstring& description)
{
    m_Data.name = name;
    m_Data.description = description;
    // Name and description are already replaced if this fails. The caches are not touched, so a
    // caller that fills the bytes has to call DropCaches afterwards.
    return Resize(m_Data.bytes, size);
}

void InternalImage::SetNameAndDescription(const std::wstring& name, const std::wstring& description)
{
    if (name == m_Data.name && description == m_Data.description)
        return;
    using History::Images::HistoryCommandInternalImage;
    // The command must be built before the fields change, while m_Data still holds the old name
    // and description.
    History::HistoryManager::GetInstance()->AddCommand(
        new HistoryCommandInternalImage(nullptr, HistoryCommandInternalImage::DataChanged, m_Owner, this, m_Data));
    m_Data.name = name;
    m_Data.description = description;
    NotifyStateModified();
    NotifyUpdateState();
    NotifyUpdatePictures();
}

void InternalImage::AddRegionNote(const Notes::RegionNote& note)
{
    m_Data.regionNotes.insert(m_Data.regionNotes.begin(), note);
}

void InternalImage::InsertRegionNote(const Notes::RegionNote& note, std::size_t place)
{
    // The clamp keeps the iterator within the list: place 10 among three notes inserts at 3, the
    // end.
    m_Data.regionNotes.insert(m_Data.regionNotes.begin() +
                                  static_cast<std::ptrdiff_t>(std::min(place, m_Data.regionNotes.size())),
                              note);
}

// Duplicates are kept, so an observer added twice is called twice. The pointers are not owned and
// must stay valid as long as they are in the list.
void InternalImage::AddObserver(InternalImageObserver* observer)
{
    if (observer)
        m_Observers.push_back(observer);
}

void InternalImage::NotifyStateModified()
{
    // This walks the live list, as the other Notify methods do, so a callback must not add or
    // remove observers: that would invalidate the loop's iterators.
    for (InternalImageObserver* observer : m_Observers)
        observer->StateModified();
}

void InternalImage::NotifyUpdateState()
{
    for (InternalImageObserver* observer : m_Observers)
        observer->UpdateState();
}

void InternalImage::NotifyUpdatePictures()
{
    for (InternalImageObserver* observer : m_Observers)
        observer->UpdatePictures();
}

void InternalImage::NotifyUpdateGeometry()
{
    for (InternalImageObserver* observer : m_Observers)
        observer->UpdateGeometry();
}

void InternalImage::SetListPlace(int modelIndex, int listIndex)
{
    m_ModelIndex = modelIndex;
    m_ListIndex = listIndex;
}

bool InternalImage::StoreEncoded(const QImage& picture, const char* format, int quality, const char* operation)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to a temporary buffer first, so a picture that cannot be encoded leaves the
    // stored bytes as they were.
    if (!picture.save(&buffer, format, quality)) {
        Utils::WriteLog("InternalImage::%s save to buffer error", operation);
        return false;
    }
    if (!CreateData(static_cast<std::uint32_t>(encoded.size()), m_Data.name, m_Data.description)) {
        Utils::WriteLog("InternalImage::%s Memory error", operation);
        return false;
    }
    std::memcpy(m_Data.bytes.data(), encoded.constData(), m_Data.bytes.size());
    DropCaches();
    return true;
}

bool InternalImage::LoadFromQImage(const QImage* picture, const std::wstring& name, const std::wstring& description,
                                   bool reduce, bool xRay)
{
    if (!picture || picture->isNull())
        return false;
    // Loading clears this flag, so SetCephalometryPicture has to come after the load, not before.
    m_CephalometryPicture = false;
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const unsigned maxWidth = settings.MaxPicturesWidth, maxHeight = settings.MaxPicturesHeight;
    // DoNotApplyForRTG counts only together with DoNotCropPictures: with both on, an oversized
    // X-ray stays at full size; with DoNotCropPictures alone it is still reduced.
    const bool fullSize = Fits(*picture, maxWidth, maxHeight) || !reduce ||
                          (settings.DoNotCropPictures && (!xRay || settings.DoNotApplyForRTG));
    // Set before StoreEncoded, which passes m_Data's own name and description on to CreateData.
    m_Data.name = name;
    m_Data.description = description;
    const bool stored =
        fullSize ? StoreEncoded(*picture, "JPG", 100, "LoadFromFile")
                 : StoreEncoded(picture->scaled(ReducedSize(*picture, maxWidth, maxHeight), Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation),
                                "JPG", -1, "LoadFromFile");
    if (stored)
        delete picture;
    return stored;
}

bool InternalImage::LoadFromFile(const std::wstring& path, const std::wstring& name, const std::wstring& description)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Utils::WriteLog("InternalImage::LoadFromFile File open error");
        return false;
    }
    if (!CreateData(static_cast<std::uint32_t>(std::min<qint64>(file.size(), UINT32_MAX)), name, description)) {
        Utils::WriteLog("InternalImage::LoadFromFile Memory error");
        return false;
    }
    const qint64 wanted = static_cast<qint64>(m_Data.bytes.size());
    if (file.read(reinterpret_cast<char*>(m_Data.bytes.data()), wanted) != wanted) {
        Utils::WriteLog("InternalImage::LoadFromFile File read error");
        return false;
    }
    // Dropped before decoding, so a file that turns out to be no picture does not leave the former
    // one in the cache.
    DropCaches();
    const QImage decoded = Utils::DecodeImage(m_Data.bytes.data(), m_Data.bytes.size());
    if (decoded.isNull()) {
        Utils::WriteLog("InternalImage::LoadFromFile load image error");
        return false;
    }
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // Keeping the file's own bytes avoids another lossy encoding. DoNotCropPictures is enough
    // here; there is no X-ray exception as in LoadFromQImage.
    if (Fits(decoded, settings.MaxPicturesWidth, settings.MaxPicturesHeight) || settings.DoNotCropPictures)
        return true;
    return StoreEncoded(decoded.scaled(ReducedSize(decoded, settings.MaxPicturesWidth, settings.MaxPicturesHeight),
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation),
                        "JPG", -1, "LoadFromFile");
}

void InternalImage::ReplaceImage(const QImage* picture, bool record, History::HistorySet* set,
                                 Geometry::Geometry* scene)
{
    if (!picture)
        return;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!picture->save(&buffer, "PNG")) {
        Utils::WriteLog("InternalImage::ReplaceImage save to buffer error");
        return;
    }
    // The new bytes are completed before the history or m_Data is touched, so a failed save or
    // allocation leaves both unchanged.
    std::vector<std::uint8_t> bytes;
    if (!Resize(bytes, static_cast<std::size_t>(encoded.size()))) {
        Utils::WriteLog("InternalImage::ReplaceImage memory error");
        return;
    }
    std::memcpy(bytes.data(), encoded.constData(), bytes.size());
    if (record) {
        using History::Images::HistoryCommandInternalImage;
        // Built while m_Data still holds the old bytes; after the swap it would be given the new
        // ones.
        auto* command = new HistoryCommandInternalImage(set, HistoryCommandInternalImage::DataReplaced, scene, this,
                                                        m_Data);
        if (set)
            set->AddCommand(command);
        else
            History::HistoryManager::GetInstance()->AddCommand(command);
    }
    // Swapping allocates nothing and cannot fail; the old bytes are freed with the local vector.
    m_Data.bytes.swap(bytes);
    DropCaches();
    NotifyStateModified();
    NotifyUpdateState();
    NotifyUpdatePictures();
}

void InternalImage::DropCaches()
{
    // Pointers handed out earlier by GetImage and GetSmallImageVersion dangle from here on and
    // must be fetched again.
    m_Image.reset();
    m_Thumbnail.reset();
}

QImage* InternalImage::GetImage()
{
    if (m_Image)
        return m_Image.get();
    auto decoded = std::make_unique<QImage>(Utils::DecodeImage(m_Data.bytes.data(), m_Data.bytes.size()));
    // The failure is not remembered, so each further call decodes and logs again until the bytes
    // change.
    if (decoded->isNull()) {
        Utils::WriteLog("InternalImage::GetImage load image error");
        return nullptr;
    }
    m_Image = std::move(decoded);
    return m_Image.get();
}

QImage* InternalImage::GetSmallImageVersion()
{
    if (m_Thumbnail)
        return m_Thumbnail.get();
    // Decodes for itself instead of calling GetImage, so making a thumbnail does not leave the
    // full-size picture in m_Image.
    const QImage decoded = Utils::DecodeImage(m_Data.bytes.data(), m_Data.bytes.size());
    if (decoded.isNull()) {
        Utils::WriteLog("InternalImage::GetSmallImageVersion load image error");
        return nullptr;
    }
    // The width follows the aspect ratio: 600 x 400 becomes 225 x 150. Pictures lower than 150
    // pixels are enlarged.
    const int width = static_cast<int>(static_cast<double>(ThumbnailHeight) / decoded.height() * decoded.width());
    m_Thumbnail = std::make_unique<QImage>(
        decoded.scaled(width, ThumbnailHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return m_Thumbnail.get();
}

QImage InternalImage::GetCroppedImage(int x1, int y1, int x2, int y2)
{
    const QImage* picture = GetImage();
    // The corners are not clipped to the picture; QImage::copy fills the area outside it with zero
    // pixels.
    return picture ? picture->copy(InclusiveRect(x1, y1, x2, y2)) : QImage();
}

std::unique_ptr<QImage> InternalImage::GetAdjustedImage(int brightness, int contrast, int gamma)
{
    const QImage* picture = GetImage();
    if (!picture)
        return nullptr;
    // Each stage works on the result of the one before, so the order affects the outcome. The
    // cached picture stays unchanged.
    return std::make_unique<QImage>(ImageAdjuster::Gamma(
        ImageAdjuster::Contrast(ImageAdjuster::Brightness(*picture, brightness), contrast), gamma));
}

bool InternalImage::SaveToFile(const std::wstring& path) const
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        Utils::WriteLog("InternalImage::SaveToFile File open error");
        return false;
    }
    const qint64 size = static_cast<qint64>(m_Data.bytes.size());
    // QFile buffers its writes, so an error such as a full disk may show only in the flush.
    if (file.write(reinterpret_cast<const char*>(m_Data.bytes.data()), size) != size || !file.flush()) {
        Utils::WriteLog("InternalImage::SaveToFile File write error");
        return false;
    }
    return true;
}

void InternalImage::FinishEdit(const QImage& edited, bool record)
{
    // No set is passed, so a recorded edit becomes an undo step of its own.
    ReplaceImage(&edited, record, nullptr, nullptr);
    NotifyUpdateState();
    NotifyUpdatePictures();
}

void InternalImage::Crop(int x1, int y1, int x2, int y2, bool record)
{
    // The copy is finished before FinishEdit runs; that matters because ReplaceImage destroys the
    // cached picture this pointer refers to. The other edits follow the same order.
    if (const QImage* picture = GetImage())
        FinishEdit(picture->copy(InclusiveRect(x1, y1, x2, y2)), record);
}

void InternalImage::MirrorHorizontally(bool record)
{
    if (const QImage* picture = GetImage())
        FinishEdit(picture->mirrored(true, false), record);
}

void InternalImage::MirrorVertically(bool record)
{
    if (const QImage* picture = GetImage())
        FinishEdit(picture->mirrored(false, true), record);
}

void InternalImage::RotateAndMirror(int angle, bool record, bool horizontal, bool vertical)
{
    // Mirroring comes first and the order matters: a left-right mirror followed by 90 degrees
    // differs from the reverse. Both flags together equal a half turn.
    if (const QImage* picture = GetImage())
        FinishEdit(RotatedPicture(picture->mirrored(horizontal, vertical), angle), record);
}

void InternalImage::RotateLeft()
{
    if (const QImage* picture = GetImage())
        FinishEdit(RotatedPicture(*picture, -90), true);
}

void InternalImage::RotateRight()
{
    if (const QImage* picture = GetImage())
        FinishEdit(RotatedPicture(*picture, 90), true);
}

void InternalImage::Adjust(int brightness, int contrast, int gamma, bool record)
{
    // The result replaces the stored picture, so a second Adjust builds on the already adjusted
    // pixels.
    if (std::unique_ptr<QImage> adjusted = GetAdjustedImage(brightness, contrast, gamma))
        FinishEdit(*adjusted, record);
}

} // namespace Tovo::Images
