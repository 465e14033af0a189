/*
 * Holds picture files with their XML sidecars, edits them on disk with undo, and lists the
 * pictures of a folder. GetImage decodes a file on first use; edits change that decoded picture
 * and save it to the same path. Larger edits go through EditKeptByBackup, which moves the old file
 * to the temporary folder, while single mirrorings and quarter turns go through Transform, which
 * records just their kind. Remove and Rename also put files aside when the picture has an
 * observer. ExternalImageList reads the sidecars to choose its pictures and passes its observer on
 * to them.
 */
#include "tovo/images/ExternalImage.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/images/HistoryCommandExternalImage.h"
#include "tovo/images/ExternalImageObserver.h"
#include "tovo/images/ImageAdjuster.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/images/RotatedPicture.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cstdlib>

namespace Tovo::Images {

namespace {

using History::Images::HistoryCommandExternalImage;

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The temporary folder's path for a file put aside now, with an optional mark before its name.
std::wstring AsidePath(const std::wstring& path, const wchar_t* mark)
{
    // The folder is joined to the stamp without a separator, so the setting has to end in one.
    const std::wstring folder = ApplicationSettings::Settings::Instance().GetTemporaryFolder();
    QDir().mkpath(Q(folder));
    const std::wstring stamp = Utils::GetTimeStamp();
    const std::wstring name = mark + QFileInfo(Q(path)).fileName().toStdWString();
    // Two edits within one second must not share a backup.
    std::wstring aside = folder + stamp + name;
    // With stamp S, mark "_p_" and file a.xml the first candidate is "S_p_a.xml"; if that exists,
    // "S1__p_a.xml" is tried, then "S2__p_a.xml". The name is only chosen here, no file is
    // created.
    for (int n = 1; QFile::exists(Q(aside)); ++n)
        aside = folder + stamp + std::to_wstring(n) + L"_" + name;
    return aside;
}

// A name that stays a file of the folder it is given in.
bool IsPlainFileName(const QString& name)
{
    // Separators of both kinds are refused on every platform, so "a/b" and "..\b" cannot lead out
    // of the folder, while a name with inner dots such as "a.b" passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

ExternalImage::ExternalImage(const std::wstring& path, const std::wstring& name, const std::wstring& description,
                             const std::wstring& model)
    : m_Name(name), m_Description(description), m_Path(path), m_Model(model)
{
}

ExternalImage::~ExternalImage() = default;

// The observer added first is the one handed to the history commands. An observer added twice is
// notified twice.
void ExternalImage::AddObserver(ExternalImageObserver* observer)
{
    if (observer)
        m_Observers.push_back(observer);
}

void ExternalImage::SetFloatingView(QWidget* view, QWidget* companion)
{
    m_FloatingView = view;
    m_FloatingCompanion = companion;
}

// Two passes: every observer has updated its state before the first one updates its pictures.
void ExternalImage::NotifyObservers()
{
    for (ExternalImageObserver* observer : m_Observers)
        observer->UpdateState();
    for (ExternalImageObserver* observer : m_Observers)
        observer->UpdatePictures();
}

// Only the last suffix is replaced: "a.b.jpg" leads to "a.b.xml" in the same folder.
std::wstring ExternalImage::SidecarOf(const std::wstring& path)
{
    const QFileInfo info(Q(path));
    return (info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml")).toStdWString();
}

// The suffix is compared in lower case, so "scan.PNG" is saved as PNG; any other suffix gives
// JPEG.
const char* ExternalImage::OwnFormat() const
{
    return QFileInfo(Q(m_Path)).suffix().toLower() == QLatin1String("png") ? "PNG" : "JPEG";
}

// The picture stays owned by this object. After a failed load nothing is cached, so the caller
// gets null and the next call tries the file again.
QImage* ExternalImage::GetImage()
{
    if (m_Image)
        return m_Image.get();
    auto picture = std::make_unique<QImage>();
    const bool png = QFileInfo(Q(m_Path)).suffix().toLower() == QLatin1String("png");
    // A null format lets Qt recognise the type from the file's contents.
    if (!picture->load(Q(m_Path), png ? "PNG" : nullptr)) {
        Utils::WriteLog("InternalImage::GetImage load image error");
        return nullptr;
    }
    m_Image = std::move(picture);
    return m_Image.get();
}

QImage* ExternalImage::GetSmallImageVersion()
{
    if (m_Thumbnail)
        return m_Thumbnail.get();
    const QImage* picture = GetImage();
    if (!picture)
        return nullptr;
    // The width keeps the proportions: a picture 2048 wide and 1024 high gives twice
    // ThumbnailHeight. The cast to double comes first, as an integer division would round the
    // factor, down to 0 for pictures higher than the thumbnail.
    const int width = static_cast<int>(static_cast<double>(ThumbnailHeight) / picture->height() * picture->width());
    m_Thumbnail = std::make_unique<QImage>(
        picture->scaled(width, ThumbnailHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return m_Thumbnail.get();
}

// The corners may come in any order and both belong to the crop: (30, 40) and (10, 20) give the
// rectangle at (10, 20) with 21 by 21 pixels. Without a loadable picture the result is a null
// image.
QImage ExternalImage::GetCroppedImage(int x1, int y1, int x2, int y2)
{
    const QImage* picture = GetImage();
    return picture ? picture->copy(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1)
                   : QImage();
}

// Copies the file on disk, not the decoded picture. Canonical paths are compared, so the same file
// reached through a link or a relative path is recognised too.
bool ExternalImage::CopyTo(const std::wstring& targetPath) const
{
    const QString target = Q(targetPath);
    // Exporting a picture onto its own file leaves it as it is.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == QFileInfo(Q(m_Path)).canonicalFilePath())
        return true;
    // The copy is made beside the target first, so a failed copy leaves the old target whole.
    const QString part = target + QStringLiteral(".part");
    // A leftover of an earlier attempt has to go, because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(part);
    if (!QFile::copy(Q(m_Path), part)) {
        Utils::WriteLog("ExternalImage::CopyTo cannot copy '%ls' to '%ls'", m_Path.c_str(), targetPath.c_str());
        return false;
    }
    // QFile::rename does not replace an existing file either, so the old target is removed once
    // the new copy is complete.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        Utils::WriteLog("ExternalImage::CopyTo cannot replace '%ls'", targetPath.c_str());
        QFile::remove(part);
        return false;
    }
    return true;
}

bool ExternalImage::WriteInfo() const
{
    QDomDocument document(QStringLiteral("ImageInfo"));
    QDomElement root = document.createElement(QStringLiteral("ImageInfo"));
    root.setAttribute(QStringLiteral("Model"), Q(m_Model));
    root.setAttribute(QStringLiteral("Description"), Q(m_Description));
    document.appendChild(root);
    const QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toByteArray(1);
    // The name comes from m_Name, whereas SidecarOf works from m_Path. Both lead to the same file
    // as long as m_Name is the path's base name, which ListFolder and Rename see to. QSaveFile
    // puts the new text in place only on commit, so a failed write leaves an existing sidecar as
    // it was.
    QSaveFile file(QFileInfo(Q(m_Path)).path() + QLatin1Char('/') + Q(m_Name) + QStringLiteral(".xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        Utils::WriteLog("ExternalImage::WriteInfo cannot write the sidecar of '%ls'", m_Path.c_str());
        return false;
    }
    return true;
}

// Writes at the highest quality setting, 100. False also when no picture has been decoded; it does
// not load one.
bool ExternalImage::SaveDecoded(const char* format)
{
    return m_Image && m_Image->save(Q(m_Path), format, 100);
}

// The picture must already be decoded, as m_Image is dereferenced without a check; callers make
// sure by calling GetImage first. The file is moved aside, the edited picture is saved under the
// old path, and only then is the undo step built, so a failed edit leaves none behind.
void ExternalImage::EditKeptByBackup(const QImage& edited, const char* format)
{
    ExternalImageObserver* observer = m_Observers.empty() ? nullptr : m_Observers.front();
    const std::wstring backup = AsidePath(m_Path, L"");
    // Without its backup the edit could not be undone: then the file stays as it is.
    if (!QFile::rename(Q(m_Path), Q(backup))) {
        Utils::WriteLog("ExternalImage: cannot put '%ls' aside; the edit is not made", m_Path.c_str());
        return;
    }
    // QImage shares its pixels between copies, so keeping the original costs little. The
    // assignment that follows changes the same QImage object, so pointers obtained from GetImage
    // still lead to the current picture.
    const QImage original = *m_Image;
    *m_Image = edited;
    if (!SaveDecoded(format)) {
        // The original comes back from aside, so a failed save leaves the picture as it was.
        *m_Image = original;
        // A partly written file would block the rename that brings the backup home.
        QFile::remove(Q(m_Path));
        QFile::rename(Q(backup), Q(m_Path));
        Utils::WriteLog("ExternalImage: cannot save '%ls'; the picture stays as it was", m_Path.c_str());
        return;
    }
    // Picture and sidecar share one set, so a single undo step covers both files.
    auto* set = new History::HistorySet();
    set->AddCommand(
        new HistoryCommandExternalImage(set, HistoryCommandExternalImage::Exchanged, observer, backup, m_Path, nullptr));
    // The sidecar stays where it is (a copy goes aside), so the picture keeps its model meanwhile.
    const std::wstring sidecar = SidecarOf(m_Path);
    if (QFile::exists(Q(sidecar))) {
        const std::wstring sidecarBackup = AsidePath(sidecar, L"");
        QFile::copy(Q(sidecar), Q(sidecarBackup));
        set->AddCommand(new HistoryCommandExternalImage(set, HistoryCommandExternalImage::Exchanged, observer,
                                                        sidecarBackup, sidecar, nullptr));
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    NotifyObservers();
}

void ExternalImage::Crop(int x1, int y1, int x2, int y2)
{
    if (GetImage())
        EditKeptByBackup(GetCroppedImage(x1, y1, x2, y2), "JPEG");
}

// Mirroring comes before the rotation, and the order matters: a horizontal mirroring followed by a
// quarter turn equals the quarter turn followed by a vertical mirroring, not by a horizontal one.
void ExternalImage::RotateAndMirror(int angle, bool horizontal, bool vertical)
{
    if (const QImage* picture = GetImage())
        EditKeptByBackup(RotatedPicture(picture->mirrored(horizontal, vertical), angle), OwnFormat());
}

// Brightness is applied first, contrast to its result and gamma last; another order would
// generally give other pixels.
void ExternalImage::Adjust(int brightness, int contrast, int gamma)
{
    if (const QImage* picture = GetImage())
        EditKeptByBackup(ImageAdjuster::Gamma(
                             ImageAdjuster::Contrast(ImageAdjuster::Brightness(*picture, brightness), contrast), gamma),
                         OwnFormat());
}

// The current picture must load even though it is replaced, because EditKeptByBackup keeps it for
// a failed save. A null picture changes nothing.
void ExternalImage::ReplaceImage(const QImage* picture)
{
    if (picture && GetImage())
        EditKeptByBackup(*picture, OwnFormat());
}

// The picture must be decoded, as for EditKeptByBackup. No backup file is made: the history
// command receives the kind of the transformation and the path. The kind travels as an int and has
// to be a TransformKind value. With record false the edit leaves no undo step, but observers are
// notified all the same.
void ExternalImage::Transform(const QImage& edited, int kind, bool record)
{
    *m_Image = edited;
    if (!SaveDecoded(OwnFormat()))
        Utils::WriteLog("ExternalImage: cannot save '%ls'", m_Path.c_str());
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandExternalImage(
            nullptr, static_cast<HistoryCommandExternalImage::TransformKind>(kind),
            m_Observers.empty() ? nullptr : m_Observers.front(), m_Path));
    NotifyObservers();
}

void ExternalImage::MirrorHorizontally(bool record)
{
    if (const QImage* picture = GetImage())
        Transform(picture->mirrored(true, false), HistoryCommandExternalImage::MirroredHorizontally, record);
}

void ExternalImage::MirrorVertically(bool record)
{
    if (const QImage* picture = GetImage())
        Transform(picture->mirrored(false, true), HistoryCommandExternalImage::FlippedVertically, record);
}

// Negative angles turn left: -90 here against 90 in RotateRight, the same convention that
// RotateAndMirror passes through.
void ExternalImage::RotateLeft(bool record)
{
    if (const QImage* picture = GetImage())
        Transform(RotatedPicture(*picture, -90), HistoryCommandExternalImage::RotatedLeft, record);
}

void ExternalImage::RotateRight(bool record)
{
    if (const QImage* picture = GetImage())
        Transform(RotatedPicture(*picture, 90), HistoryCommandExternalImage::RotatedRight, record);
}

// Without an observer the picture and its sidecar are deleted for good. With one, both are moved
// to the temporary folder and the two commands form one undo step.
void ExternalImage::Remove()
{
    const std::wstring sidecar = SidecarOf(m_Path);
    if (m_Observers.empty()) {
        QFile::remove(Q(m_Path));
        QFile::remove(Q(sidecar));
    } else {
        auto* set = new History::HistorySet();
        for (const std::wstring& path : {m_Path, sidecar}) {
            const std::wstring aside = AsidePath(path, L"");
            QFile::rename(Q(path), Q(aside));
            set->AddCommand(new HistoryCommandExternalImage(set, HistoryCommandExternalImage::Deleted,
                                                            m_Observers.front(), aside, path, nullptr));
        }
        History::HistoryManager::GetInstance()->PushSet(set);
    }
    NotifyObservers();
}

// Renames the file, replaces the sidecar and records both as one undo step when there is an
// observer. A refused name, a taken name or a failed file rename returns false before any member
// changes.
bool ExternalImage::Rename(const std::wstring& name, const std::wstring& description)
{
    if (name == m_Name && description == m_Description)
        return true;
    // The new name comes from the user: it may name a file of this folder only.
    if (!IsPlainFileName(Q(name))) {
        Utils::WriteLog("ExternalImage::Rename refused name '%ls'", name.c_str());
        return false;
    }
    const QFileInfo info(Q(m_Path));
    const QString newFile = Q(name) + QStringLiteral(".jpg");
    const std::wstring newPath = (info.path() + QLatin1Char('/') + newFile).toStdWString();
    const bool observed = !m_Observers.empty();
    ExternalImageObserver* observer = observed ? m_Observers.front() : nullptr;
    // Held by a unique_ptr so that the early return below frees it; release hands it over at
    // PushSet.
    std::unique_ptr<History::HistorySet> set(observed ? new History::HistorySet() : nullptr);
    // Skipped when only the description changes: for "a.jpg" kept as "a" just the sidecar is
    // written again.
    if (newFile != info.fileName()) {
        // A name that differs only in letter case is the same picture: on a file system that
        // tells cases apart the file takes the new case too, so that the path stays valid.
        const bool sameFile = newFile.compare(info.fileName(), Qt::CaseInsensitive) == 0;
        // For "Photo.jpg" renamed to "photo.jpg" the existence test is left out, since a file
        // system that ignores case would find the picture itself and refuse the name.
        if ((!sameFile && QFile::exists(Q(newPath))) || !QFile::rename(Q(m_Path), Q(newPath)))
            return false;
        if (set)
            set->AddCommand(new HistoryCommandExternalImage(set.get(), HistoryCommandExternalImage::Renamed, observer,
                                                            newPath, m_Path, nullptr));
    }
    // Taken before m_Path changes, as SidecarOf would otherwise give the new sidecar's path.
    const std::wstring oldSidecar = SidecarOf(m_Path);
    m_Name = name;
    m_Description = description;
    m_Path = newPath;
    if (set) {
        // The old sidecar goes aside before WriteInfo runs: when the name is unchanged, both have
        // the same path and the old text would be overwritten. A picture without a sidecar fails
        // this rename and adds no command.
        const std::wstring aside = AsidePath(oldSidecar, L"_p_");
        if (QFile::rename(Q(oldSidecar), Q(aside)))
            set->AddCommand(new HistoryCommandExternalImage(set.get(), HistoryCommandExternalImage::Deleted, observer,
                                                            aside, oldSidecar, nullptr));
    } else {
        QFile::remove(Q(oldSidecar));
    }
    // Needs the new m_Name, m_Description and m_Path, so it follows their assignment.
    WriteInfo();
    if (set) {
        const std::wstring sidecar = SidecarOf(m_Path);
        // The file's present place comes first, as in the Renamed and Deleted commands; the second
        // path is only a name set apart for it in the temporary folder.
        set->AddCommand(new HistoryCommandExternalImage(set.get(), HistoryCommandExternalImage::Created, observer,
                                                        sidecar, AsidePath(sidecar, L"_c_"), nullptr));
        History::HistoryManager::GetInstance()->PushSet(set.release());
    }
    NotifyObservers();
    return true;
}

// ----------------------------------------------------------------------------------------------
ExternalImageList::~ExternalImageList() = default;

void ExternalImageList::Clear()
{
    m_Images.clear();
}

// Replaces the whole list, so pointers to earlier pictures become invalid. The images folder is
// filtered by model unless showAll is set, while the model folder is listed in full. The list's
// observer has to be set beforehand, because pictures receive it while being listed.
void ExternalImageList::Fill(bool showAll, bool includeModelFolder, const std::wstring& modelFolder,
                             const std::wstring& modelName, const std::wstring& imagesFolder)
{
    m_Images.clear();
    ListFolder(imagesFolder, showAll, modelName);
    if (includeModelFolder)
        ListFolder(modelFolder, true, modelName);
}

void ExternalImageList::ListFolder(const std::wstring& folder, bool all, const std::wstring& modelName)
{
    // An unsaved study has no folder: an empty name would list the working folder instead.
    if (folder.empty())
        return;
    const QDir dir(Q(folder));
    // QDir matches these patterns without regard to case, so "A.JPG" is found as well. The order
    // is whatever the file system gives.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files, QDir::NoSort);
    for (const QFileInfo& file : files) {
        QString model, description;
        // With all false, a picture gets in only through a readable sidecar whose Model equals
        // modelName, ignoring case; one without a sidecar is left out.
        bool listed = all;
        QFile sidecar(file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".xml"));
        if (sidecar.open(QIODevice::ReadOnly)) {
            QDomDocument document;
            if (document.setContent(&sidecar)) {
                const QDomElement root = document.documentElement();
                model = root.attribute(QStringLiteral("Model"));
                description = root.attribute(QStringLiteral("Description"));
                listed = listed || model.compare(Q(modelName), Qt::CaseInsensitive) == 0;
            } else {
                // Read as no sidecar: the picture names no model and has no description.
                Utils::WriteLog("ExternalImageList: sidecar '%ls' does not parse",
                                sidecar.fileName().toStdWString().c_str());
            }
        }
        if (!listed)
            continue;
        auto picture = std::make_unique<ExternalImage>(file.absoluteFilePath().toStdWString(),
                                                       file.completeBaseName().toStdWString(),
                                                       description.toStdWString(), model.toStdWString());
        // AddObserver ignores null, so pictures of a list without an observer have none, and their
        // Remove deletes the files outright.
        picture->AddObserver(m_Observer);
        m_Images.push_back(std::move(picture));
    }
}

} // namespace Tovo::Images
