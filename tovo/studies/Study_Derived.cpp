// What the study derives from what it holds: projection pictures of the volume for cephalometry,
// the texts of the note cells, the cross-section frame through the current implant and the
// model-analysis XML export of the active scene.
#include "tovo/studies/Study.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobXmlExport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerFilterMIPAverage.h"
#include "tovo/layers/LayerFilterMIPMax.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/utils/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

namespace Tovo::Studies {

namespace {

// Projection pictures are scaled to this many pixels per millimetre.
constexpr float PixelsPerMillimetre = 4.0f;

} // namespace

// Renders the volume through the given projection filter into one calibrated picture: filter to
// layer, layer to BGRA buffer, buffer to QImage, then a rescale to a fixed number of pixels per
// millimetre. Returns null when any step fails; otherwise the caller owns the picture, which is
// not yet in any scene.
Images::InternalImage* Study::CreateProjectionPicture(Layers::LayerFilterMIP& filter)
{
    filter.SetSource(&m_Volume, 2);
    Layers::Layer layer;
    if (!filter.Apply(layer))
        return nullptr;
    // The window below spans the layer's whole value range, so minimum and maximum must be
    // computed before they are read.
    layer.UpdateMinMax();
    Images::ImageBuffer buffer(Images::ImageBuffer::FormatBGRA);
    if (!buffer.CreateFromLayerWindow(layer, layer.GetLayerMinValue(), layer.GetLayerMaxValue(), nullptr,
                                      Math::Color()))
        return nullptr;
    QImage rendered(static_cast<int>(buffer.GetWidth()), static_cast<int>(buffer.GetHeight()), QImage::Format_ARGB32);
    if (rendered.isNull() || !buffer.CopyToQImage(rendered))
        return nullptr;
    // The size follows the physical extent, so one scale holds in both directions even where the
    // two spacings differ; that is why the aspect ratio is ignored. With 200 columns spaced 0.5 mm
    // apart, 4 * 200 * 0.5 gives 400 pixels for 100 mm. Fractions are cut off, and a side that
    // comes out as 0 makes scaled() return a null image, which is caught below.
    const int width = static_cast<int>(PixelsPerMillimetre * rendered.width() * filter.GetSpacingX());
    const int height = static_cast<int>(PixelsPerMillimetre * rendered.height() * filter.GetSpacingY());
    const QImage scaled = rendered.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return nullptr;
    std::unique_ptr<Images::InternalImage> picture(new (std::nothrow) Images::InternalImage(GetActiveGeometry(), -1));
    if (!picture)
        return nullptr;
    // LoadFromQImage takes the copy it is given and deletes it on success.
    auto* copy = new (std::nothrow) QImage(scaled);
    if (!copy)
        return nullptr;
    if (!picture->LoadFromQImage(copy, L"Generated", L"Generated cephalometry picture", false, false)) {
        // A failed load leaves the copy with this method, so it has to be freed here; after a
        // successful one it must not be touched.
        delete copy;
        return nullptr;
    }
    // EnsureCephalometryPictures looks for this flag to decide whether a scene still needs
    // generated pictures.
    picture->SetCalibrated(true);
    return picture.release();
}

// Makes an averaged and a maximum projection picture and adds both to the active scene, or
// neither: until they are handed over, the two unique_ptrs free them on every early return. With
// history the scene adds them through a history set, without it they are put into the picture list
// directly.
void Study::GenerateCephalometryPictures(bool withHistory)
{
    Geometry::Geometry* scene = GetActiveGeometry();
    Layers::LayerFilterMIPAverage averageFilter;
    Layers::LayerFilterMIPMax maximumFilter;
    std::unique_ptr<Images::InternalImage> average(CreateProjectionPicture(averageFilter));
    std::unique_ptr<Images::InternalImage> maximum(CreateProjectionPicture(maximumFilter));
    if (!scene || !average || !maximum || !average->GetImage() || !maximum->GetImage())
        return;
    for (Images::InternalImage* picture : {average.get(), maximum.get()}) {
        picture->MirrorHorizontally(false);
        picture->SetCephalometryPicture(true);
    }
    if (withHistory) {
        // The set is created before either picture is released, so failing to get one leaves the
        // scene unchanged. Both additions go into the same set, which is pushed only after the
        // second.
        std::unique_ptr<History::HistorySet> set(new (std::nothrow) History::HistorySet());
        if (!set)
            return;
        scene->AddInternalImage(average.release(), set.get(), false);
        scene->AddInternalImage(maximum.release(), set.get(), true);
        History::HistoryManager::GetInstance()->PushSet(set.release());
    } else {
        // This path bypasses AddInternalImage, so the scene has to be registered as observer by
        // hand. From here on the scene's list holds the raw pointers.
        for (Images::InternalImage* picture : {average.release(), maximum.release()}) {
            picture->AddObserver(scene);
            scene->GetInternalImages().push_back(picture);
        }
    }
    UpdateGeometry();
    NotifyControls();
}

// Generates the pictures only for an active scene that has no calibrated picture yet. Any
// calibrated picture counts, not just a generated one, and repeated calls therefore add no
// duplicates. No history is recorded.
void Study::EnsureCephalometryPictures()
{
    const Geometry::Geometry* scene = GetActiveGeometry();
    if (!scene)
        return;
    std::vector<Images::InternalImage*>& pictures = const_cast<Geometry::Geometry*>(scene)->GetInternalImages();
    if (std::any_of(pictures.begin(), pictures.end(), [](const Images::InternalImage* p) { return p->IsCalibrated(); }))
        return;
    GenerateCephalometryPictures(false);
}

namespace {

// The text a note is sorted by: its date and time, then the first five lines of its text, each
// cut to 30 characters.
std::wstring NoteSortText(const Notes::RegionNote& note)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    note.GetDate(year, month, day);
    note.GetTime(hour, minute, second);
    wchar_t stamp[64];
    // The zero padding makes plain string comparison follow time order: "2024-04-09" sorts before
    // "2024-10-01", whereas an unpadded "2024-4-9" would sort after "2024-10-1".
    std::swprintf(stamp, 64, L"%04d-%02d-%02d %02d:%02d:%02d ", year, month, day, hour, minute, second);
    std::wstring entry = stamp;
    const std::wstring& text = note.GetText();
    std::size_t start = 0;
    // The condition is <= so that an empty text, or the empty line after a final newline, still
    // gets its turn; for "a\n" the second turn starts at 2, the size of the text, and takes an
    // empty piece.
    for (int line = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        // Reached only when a sixth line exists; it is replaced by the marker and the rest of the
        // text has no influence on the order.
        if (line == 5) {
            entry += L"\n[...]";
            break;
        }
        const std::wstring piece = text.substr(start, end - start);
        if (line > 0)
            entry += L'\n';
        entry += piece.size() > 29 ? piece.substr(0, 30) + L"..." : piece;
        if (end == text.size())
            break;
        start = end + 1;
    }
    return entry;
}

// The index into the first scene's note list of the first (earliest) or last entry by sort text.
int SortedNoteIndex(const Study& study, bool latest)
{
    const std::vector<Notes::RegionNote*> notes = Notes::GetRegionNotes(&study, false, true);
    // 0 is also returned when there are no notes at all, so a caller must check for an empty list
    // before using the result as an index.
    if (notes.empty())
        return 0;
    // Sorting moves the entries, so each carries its original position in the note list, which is
    // what gets returned.
    std::vector<std::pair<std::wstring, int>> entries;
    entries.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        entries.emplace_back(NoteSortText(*notes[i]), static_cast<int>(i));
    // Notes with equal sort text keep their list order: among equals the earliest is the first in
    // the list and the latest is the last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return latest ? entries.back().second : entries.front().second;
}

} // namespace

int Study::GetEarliestRegionNoteIndex() const
{
    return SortedNoteIndex(*this, false);
}

int Study::GetLatestRegionNoteIndex() const
{
    return SortedNoteIndex(*this, true);
}

// Builds the text of a note cell as date, title and text separated by blank lines, for example
// "2024.3.7", then the title, then the text. Keys 255 and 254 stand for the earliest and the
// latest note; other keys are looked up in the scene given by sceneIndex. The result is empty when
// no note is found.
std::wstring Study::GetRegionNoteText(std::uint8_t key, int sceneIndex) const
{
    const Notes::RegionNote* note = nullptr;
    const std::vector<Notes::RegionNote*> firstNotes = Notes::GetRegionNotes(this, false, true);
    // The list is fetched with the same arguments as in SortedNoteIndex, so the index found there
    // fits it. sceneIndex plays no part here. When the list is empty, the two reserved keys fall
    // through to the ordinary lookup by key.
    if ((key == 255 || key == 254) && !firstNotes.empty()) {
        note = firstNotes[static_cast<std::size_t>(key == 255 ? GetEarliestRegionNoteIndex()
                                                                : GetLatestRegionNoteIndex())];
    } else {
        const Geometry::Geometry* scene = nullptr;
        // -1 means the active scene. Any other index outside the scene list leaves scene null and
        // ends in an empty text.
        if (sceneIndex == -1)
            scene = GetActiveGeometry();
        else if (sceneIndex >= 0 && static_cast<std::uint32_t>(sceneIndex) < GetGeometryCount())
            scene = GetGeometry(sceneIndex);
        note = scene ? scene->GetRegionNote(key) : nullptr;
    }
    if (!note)
        return std::wstring();
    int year = 0, month = 0, day = 0;
    note->GetDate(year, month, day);
    return std::to_wstring(year) + L"." + std::to_wstring(month) + L"." + std::to_wstring(day) + L"\n\n" +
           note->GetTitle() + L"\n\n" + note->GetText();
}

// Computes three points, not directions: the centre of the slice and the tips of two unit axes
// from it, all carried into the scene by the implant's matrix. A caller that wants an axis has to
// subtract centre from first or second. Without a current implant it returns false and leaves the
// outputs unwritten.
bool Study::GetImplantSliceFrame(Math::Point& centre, Math::Point& first, Math::Point& second, float& height) const
{
    const Geometry::Geometry* scene = GetActiveGeometry();
    Implants::Implant* implant = scene ? scene->GetCurrentImplant() : nullptr;
    if (!implant)
        return false;
    const Layers::LayerContainerParameters& volume = m_Volume.GetParameters();
    const float theta = static_cast<float>(volume.m_nSlicesRotation * 3.1415 / 180.0);
    const float s = std::sin(theta), c = std::cos(theta);
    centre = Math::Point(0.0f, 0.0f, 0.0f);
    // The rotation, given in degrees, turns the second axis within the implant's xy plane, while
    // the first stays on its z axis. The other mode negates both axes: at rotation 0 the second is
    // (0, 1, 0) in mode 1 and (0, -1, 0) otherwise.
    if (volume.m_nSlicesMode == 1) {
        first = Math::Point(0.0f, 0.0f, 1.0f);
        second = Math::Point(-s, c, 0.0f);
    } else {
        first = Math::Point(0.0f, 0.0f, -1.0f);
        second = Math::Point(s, -c, 0.0f);
    }
    const Implants::ImplantSettings* definition = implant->GetDefinition();
    const Implants::ImplantLayer* body = definition ? definition->GetLayer(0) : nullptr;
    // An implant without a definition or first layer gets height 0; the frame is still valid and
    // lies at the implant's origin.
    height = body ? static_cast<float>(body->GetHeight()) : 0.0f;
    const Math::Matrix world = scene->GetItemMatrix(implant);
    // The shift runs along the implant's own z axis, so it must come before the transform. All
    // three points move together, which keeps the axes intact: for height 10 in mode 1, centre
    // becomes (0, 0, -5) and first (0, 0, -4) before the matrix is applied.
    for (Math::Point* p : {&centre, &first, &second}) {
        p->z -= height / 2.0f;
        *p = p->Transform(world);
    }
    return true;
}

bool Study::ExportModelAnalysisXml(const SaveFileChooser& choose, Utils::Progress* progress)
{
    Geometry::Geometry* scene = GetActiveGeometry();
    if (!scene || !choose)
        return false;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // The proposal is the study's file name with the extension .xml, placed in the folder last
    // used for opening rather than next to the study.
    const QString name = QString::fromStdWString(Utils::GetFileName(Utils::ChangeFileExtension(m_StudyPath, L".xml")));
    const std::wstring proposed = QDir(QString::fromStdWString(settings.GetOpenPath())).filePath(name).toStdWString();
    const std::wstring path = choose(QCoreApplication::translate("Study", "Save XML as"),
                                     QCoreApplication::translate("Study", "XML files (*.xml)"), proposed);
    // A cancelled choice must not run the job: it would still compute occlusion and add tooth
    // measurements to the scene.
    if (path.empty())
        return false;
    // The folder is remembered before the job runs, so it stays the next proposal even if the
    // export fails.
    settings.SetOpenPath(Utils::GetFolder(path));
    Geometry::GeometryJobXmlExport job(scene);
    job.SetFilePath(path);
    // Two separate outcomes must both be good: that the job ran, and the result it reports
    // afterwards.
    return job.Run(progress, QCoreApplication::translate("Study", "Generating XML...").toStdWString()) &&
           job.GetResult();
}

} // namespace Tovo::Studies
