// The study file: header, chunk loop with its catalogue, and the save sequence.
#include "tovo/studies/Study.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/history/DumbCommandsSet.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/BufferedFileReader.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace Tovo::Studies {

// Each row gives the first and last id it covers, both included, then a name and the member that
// reads the chunk. Ranges must not overlap, because FindReader tests a single candidate row. The
// order of the rows is free, as the lookup works on a sorted copy. Several rows may share one
// reader, which gets the id as an argument and can tell the forms apart by it.
const std::vector<Study::ChunkReaderEntry>& Study::GetChunkCatalogue()
{
    // Every id not listed here is skipped by its length, so files of later editions still open.
    static const std::vector<ChunkReaderEntry> catalogue = {
        // ==== scene-start, zero-model and client-account chunks ====
        {0x1870, 0x1871, "FC_NEXTGEOMETRY", &Study::FC_NEXTGEOMETRY},
        {0x1890, 0x1890, "FC_ZEROMODEL", &Study::LoadChunkFC_ZEROMODEL},
        {0x1b70, 0x1b70, "ClientAccount", &Study::LoadChunkClientAccount},
        // ==== interview chunks ====
        {0x1b30, 0x1b30, "Interview", &Study::LoadInterview},
        {0x1b32, 0x1b32, "Interview", &Study::LoadInterview},
        {0x1b50, 0x1b50, "DoctorInterview", &Study::LoadDoctorInterview},
        // ==== Russian card chunk ====
        {0x1b10, 0x1b11, "RusianData", &Study::LoadRusianData},

        // ==== catalogue rows ====
        {0x202, 0x202, "COMPARISON", &Study::LoadChunkCOMPARISON},
        {0x203, 0x203, "FIRSTNAME", &Study::LoadChunkFIRSTNAME},
        {0x204, 0x204, "LASTNAME", &Study::LoadChunkLASTNAME},
        {0x205, 0x205, "BIRTHDATE", &Study::LoadChunkBIRTHDATE},
        {0x209, 0x209, "SCANDATA", &Study::LoadChunkSCANDATA},
        {0xb00, 0xb00, "CHECKSUM", &Study::LoadChunkCHECKSUM},
        {0xe00, 0xe00, "MODEL_INFO_TEXT", &Study::LoadChunkMODEL_INFO_TEXT},
        {0xe10, 0xe10, "IPA", &Study::LoadChunkIPA},
        {0x1880, 0x1882, "PersonalInformation", &Study::LoadChunkPersonalInformation},
        {0x300, 0x300, "GEOMETRYOBJECT_OLD", &Study::LoadChunkGEOMETRYOBJECT_OLD},
        {0x310, 0x312, "GEOMETRYOBJECT", &Study::LoadChunkGEOMETRYOBJECT},
        {0x1650, 0x1650, "GEOMETRYOBJECT", &Study::LoadChunkGEOMETRYOBJECT},
        {0x331, 0x331, "GEOMETRYOBJECT_SURGERY", &Study::LoadChunkGEOMETRYOBJECT_SURGERY},
        {0x340, 0x340, "GEOMETRYOBJECT_SURGERY_SCALE", &Study::LoadChunkGEOMETRYOBJECT_SURGERY_SCALE},
        {0x341, 0x341, "GEOMETRYOBJECT_RENDERWITHCOLOR", &Study::LoadChunkGEOMETRYOBJECT_RENDERWITHCOLOR},
        {0x350, 0x350, "GEOMETRYOBJECT_NAMEDMATRICES", &Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES},
        {0x360, 0x360, "GEOMETRYOBJECT_TEXTURES", &Study::LoadChunkGEOMETRYOBJECT_TEXTURES},
        {0x370, 0x370, "GEOMETRYOBJECT_VERTEXCOLOR", &Study::LoadChunkGEOMETRYOBJECT_VERTEXCOLOR},
        {0xe20, 0xe20, "GEOMETRYOBJECT_NERVEPOINT", &Study::LoadChunkGEOMETRYOBJECT_NERVEPOINT},
        {0xe30, 0xe31, "GEOMETRYOBJECT_BEFORETREATMENT", &Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT},
        {0x301, 0x301, "GEOMETRYGROUP_OLD", &Study::LoadChunkGEOMETRYGROUP_OLD},
        {0x320, 0x324, "GEOMETRYGROUP", &Study::LoadChunkGEOMETRYGROUP},
        {0x302, 0x303, "GEOMETRY", &Study::LoadChunkGEOMETRY},
        {0x4c1, 0x4c1, "GEOMETRY_PICTURES", &Study::LoadChunkGEOMETRY_PICTURES},
        {0x4d0, 0x4d0, "GEOMETRY_NAMEDMATRICES", &Study::LoadChunkGEOMETRY_NAMEDMATRICES},
        {0x1a00, 0x1a00, "GEOMETRY_INSERT_PARAMETERS", &Study::LoadChunkGEOMETRY_INSERT_PARAMETERS},
        {0x1b00, 0x1b00, "GEOMETRY_EDIT_LOCKS", &Study::LoadChunkGEOMETRY_EDIT_LOCKS},
        {0xa00, 0xa00, "GRID", &Study::LoadChunkGRID},
        {0xa10, 0xa10, "GEOMETRY_NOTES", &Study::LoadChunkGEOMETRY_NOTES},
        {0x960, 0x960, "MODEL_STATE", &Study::LoadChunkMODEL_STATE},
        {0x1600, 0x1600, "SEGMENTATION_STEP", &Study::LoadChunkSEGMENTATION_STEP},
        {0x1000, 0x1000, "ZEBRIS", &Study::LoadChunkZEBRIS},
        {0xf01, 0xf09, "IMPLANT", &Study::LoadChunkIMPLANT},

        // ==== pictures, attached files, region notes and notes-tab attachments ====
        {0x600, 0x603, "INTERNALIMAGE", &Study::LoadChunkINTERNALIMAGE},
        {0x604, 0x604, "INTERNALIMAGE_NOTE", &Study::LoadChunkINTERNALIMAGE_NOTE},
        {0x610, 0x610, "ATTACHEDFILES", &Study::LoadChunkATTACHEDFILES},
        {0x620, 0x623, "REGIONNOTES", &Study::LoadChunkREGIONNOTES},
        {0x1900, 0x1900, "GeometryAttachementFiles", &Study::LoadChunkGeometryAttachementFiles},
        {0x1010, 0x1011, "CUSTOM_VIEW_LAYOUT", &Study::LoadCustomViewLayout},
        // ==== tooth-contour, pivot-point and set-up chunks ====
        {0x900, 0x900, "TOOTH_CONTOUR", &Study::LoadChunkTOOTH_CONTOUR},
        {0x1700, 0x1700, "TOOTH_CONTOUR", &Study::LoadChunkTOOTH_CONTOUR},
        {0x1750, 0x1750, "TOOTH_CONTOUR", &Study::LoadChunkTOOTH_CONTOUR},
        {0x1850, 0x1850, "CONESIZE", &Study::LoadChunkCONESIZE},
        {0x1810, 0x1810, "BRACKETSONWIRE", &Study::LoadChunkBRACKETSONWIRE},
        {0x1860, 0x1860, "FC_PIVOTPOINTS", &Study::LoadChunkFC_PIVOTPOINTS},
        {0x1b40, 0x1b40, "BeforeSetupLengths", &Study::LoadBeforeSetupLengths},
        // ==== cephalometry chunks ====
        {0x1100, 0x1101, "CEPHALOMETRY", &Study::LoadChunkCEPHALOMETRY},
        {0x1200, 0x1201, "CEPHALOMETRY_POINT", &Study::LoadChunkCEPHALOMETRY_POINT},
        {0x1300, 0x1300, "CEPHALOMETRY_LINE", &Study::LoadChunkCEPHALOMETRY_LINE},
        {0x1400, 0x1400, "CEPHALOMETRY_FUNCTION", &Study::LoadChunkCEPHALOMETRY_FUNCTION},
        {0x1500, 0x1500, "CEPHALOMETRY_IMAGE", &Study::LoadChunkCEPHALOMETRY_IMAGE},
        {0x1550, 0x1551, "CEPHALOMETRY_SOFT_TISUE", &Study::LoadChunkCEPHALOMETRY_SOFT_TISUE},
        {0x1560, 0x1560, "CEPHALOMETRY_HELP_LINE", &Study::LoadChunkCEPHALOMETRY_HELP_LINE},
        // ==== measurement chunks ====
        {0x400, 0x400, "POINT_TO_POINT_MEASUREMENT_OLD", &Study::LoadChunkPOINT_TO_POINT_MEASUREMENT},
        {0x401, 0x401, "ANGLE_MEASUREMENT_OLD", &Study::LoadChunkANGLE_MEASUREMENT},
        {0x410, 0x410, "POINT_TO_POINT_MEASUREMENT", &Study::LoadChunkPOINT_TO_POINT_MEASUREMENT},
        {0x420, 0x420, "ANGLE_MEASUREMENT", &Study::LoadChunkANGLE_MEASUREMENT},
        {0x490, 0x490, "SEGMENT_MEASUREMENT", &Study::LoadChunkSEGMENT_MEASUREMENT},
        {0x4a0, 0x4a0, "SEGMENT_AREA_MEASUREMENT", &Study::LoadChunkSEGMENT_MEASUREMENT},
        {0x4b0, 0x4b0, "REFERENC_POINT_MEASUREMENT", &Study::LoadChunkREFERENC_POINT_MEASUREMENT},
        {0x4b1, 0x4b1, "AIRWAYS_MEASUREMENT", &Study::LoadChunkAIRWAYS_MEASUREMENT},
        {0x460, 0x460, "OVERJET_MEASUREMENT", &Study::LoadChunkOVERJET_MEASUREMENT},
        {0x470, 0x470, "OVERBITE_MEASUREMENT", &Study::LoadChunkOVERBITE_MEASUREMENT},
        {0x402, 0x402, "POINT_TO_PLANE_MEASUREMENT_OLD", &Study::LoadChunkPOINT_TO_PLANE_MEASUREMENT},
        {0x430, 0x430, "POINT_TO_PLANE_MEASUREMENT", &Study::LoadChunkPOINT_TO_PLANE_MEASUREMENT},
        {0x480, 0x480, "PLANE_TO_PLANE_MEASUREMENT", &Study::LoadChunkPLANE_TO_PLANE_MEASUREMENT},
        {0x440, 0x440, "TOOTH_MEASUREMENT", &Study::LoadChunkTOOTH_MEASUREMENT},
        {0x1b20, 0x1b20, "TOOTH_MEASUREMENT_POINT_TO_LINE", &Study::LoadChunkTOOTH_MEASUREMENT},
        {0x450, 0x450, "POINT_TO_PTP_TOOTH_MEASUREMENT", &Study::LoadChunkTOOTH_MEASUREMENT},
        {0x700, 0x700, "SYMETRY_AXIS_POINTS", &Study::LoadChunkSYMETRY_AXIS_POINTS},
        {0x710, 0x710, "SYMETRY_UPPERJAW_POINTS", &Study::LoadChunkSYMETRY_UPPERJAW_POINTS},
        {0x720, 0x720, "SYMETRY_LOWERJAW_POINTS", &Study::LoadChunkSYMETRY_LOWERJAW_POINTS},
        {0x500, 0x500, "CUSTOM_PLANE_OLD", &Study::LoadChunkCUSTOM_PLANE_OLD},
        {0x510, 0x511, "CUSTOM_PLANE", &Study::LoadChunkCUSTOM_PLANE},
        {0xa20, 0xa20, "GUIDELINE", &Study::LoadChunkGUIDELINE},
        {0xa30, 0xa30, "GUIDELINE2D_OLD", &Study::LoadChunkGUIDELINE2D_OLD},
        {0xa31, 0xa31, "GUIDELINE2D", &Study::LoadChunkGUIDELINE2D},
        {0x800, 0x800, "PARINDEX", &Study::LoadChunkPARINDEX},
        // ==== arch and bracket chunks ====
        {0x630, 0x630, "MAXILLAARCH", &Study::LoadChunkMAXILLAARCH},
        {0x640, 0x640, "MANDIBLEARCH", &Study::LoadChunkMANDIBLEARCH},
        {0xd00, 0xd00, "FIORELLIARCH_UPPER", &Study::LoadChunkFIORELLIARCH_UPPER},
        {0xd10, 0xd10, "FIORELLIARCH_LOWER", &Study::LoadChunkFIORELLIARCH_LOWER},
        {0xd20, 0xd20, "FIORELLIARCH_POINTS", &Study::LoadChunkFIORELLIARCH_POINTS},
        {0xd30, 0xd30, "FIORELLIARCH_TOOTH_PARAMETERS", &Study::LoadChunkFIORELLIARCH_TOOTH_PARAMETERS},
        {0x2000, 0x2000, "ARCH_CURVE_UPPER", &Study::LoadChunkARCH_CURVE},
        {0x2100, 0x2100, "ARCH_CURVE_LOWER", &Study::LoadChunkARCH_CURVE},
        {0x958, 0x95a, "LAB_BRACKET", &Study::LoadChunkLAB_BRACKET},
        {0x1020, 0x1021, "LAB_BRACKET", &Study::LoadChunkLAB_BRACKET},
        {0x1800, 0x1800, "BRACKET_PLACEMENT", &Study::LoadChunkBracketPlacement},
        {0xc00, 0xc00, "MACROPROGRAM", &Study::LoadChunkMACROPROGRAM},

        // ==== catalogue rows ====
        {0x100, 0x100, "DICOMBITMAP", &Study::LoadChunkDICOMBITMAP},
        {0x200, 0x200, "VOXELSIZE", &Study::LoadChunkVOXELSIZE},
        {0x201, 0x201, "FILTERRANGE", &Study::LoadChunkFILTERRANGE},
        {0x210, 0x210, "FILTERRANGE2", &Study::LoadChunkFILTERRANGE2},
        {0x1c00, 0x1c00, "LAYER_CONTAINER_PARAMETERS_OLD", &Study::LoadChunkLAYER_CONTAINER_PARAMETERS_OLD},
        {0x1c10, 0x1c10, "LAYER_CONTAINER_FILES", &Study::LoadChunkLAYER_CONTAINER_FILES},
        {0x1d00, 0x1d00, "LAYER_CONTAINER_PARAMETERS", &Study::LoadChunkLAYER_CONTAINER_PARAMETERS},
        {0x1d10, 0x1d10, "LAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD",
         &Study::LoadChunkLAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD},
    };
    // The table is built on the first call and not changed afterwards, so SortedCatalogue can keep
    // pointers to its rows.
    return catalogue;
}

// SaveStudyFile calls these members in list order on one stream, so moving an entry moves its
// chunks in the file. A writer that returns false ends the save, and the entries after it do not
// run.
const std::vector<Study::ChunkWriter>& Study::GetSaveSequence()
{
    // File order: volume and patient chunks, COMPARISON, one run per scene, the client account.
    static const std::vector<ChunkWriter> sequence = {
        // ==== save sequence (volume and patient chunks) ====
        &Study::SaveLayerContainer,

        // ==== save sequence (COMPARISON, then the scenes' runs) ====
        &Study::SaveComparison,
        &Study::SaveZeroModel,
        &Study::SavePersonalInformation,
        &Study::SaveGeometry,

        &Study::SaveClientAccount,
        &Study::SaveInterviews,
    };
    return sequence;
}

namespace {

// The DICOMBITMAP chunk id: skipped unread while the study skips its volume.
constexpr std::uint32_t DicomBitmapChunk = 0x100;

// The catalogue's entries by their first id, for a binary search (a damaged file may hold
// hundreds of millions of chunk headers).
const std::vector<const Study::ChunkReaderEntry*>& SortedCatalogue()
{
    // The lambda runs once, on the first lookup. The vector holds pointers to the rows of the
    // static catalogue and not copies, so it depends on that table staying where it is.
    static const std::vector<const Study::ChunkReaderEntry*> sorted = [] {
        std::vector<const Study::ChunkReaderEntry*> entries;
        for (const Study::ChunkReaderEntry& entry : Study::GetChunkCatalogue())
            entries.push_back(&entry);
        // Sorting by the first id is what upper_bound in FindReader relies on; with unsorted rows
        // it would miss ids.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto* a, const auto* b) { return a->first < b->first; });
        return entries;
    }();
    return sorted;
}

// The first catalogue entry whose range holds id (the ranges do not overlap).
const Study::ChunkReaderEntry* FindReader(std::uint32_t id)
{
    const auto& sorted = SortedCatalogue();
    // Finds the first row that starts after id, so the row before it is the one candidate. For
    // 0x311 the search stops at the row starting at 0x320, and the row before covers 0x310 to
    // 0x312.
    auto next = std::upper_bound(sorted.begin(), sorted.end(), id,
                                 [](std::uint32_t value, const auto* entry) { return value < entry->first; });
    // No row starts at or below id, as for ids under 0x100; stepping back from begin() would be
    // undefined.
    if (next == sorted.begin())
        return nullptr;
    const Study::ChunkReaderEntry* entry = *(next - 1);
    // The candidate starts at or below id, so its last id decides. 0x313 gets the same candidate
    // as 0x311 but lies past 0x312, and the answer is null.
    return id <= entry->last ? entry : nullptr;
}

// Expects the tag alone, without the version byte; the caller masks that off before the call.
bool IsKnownTag(std::uint32_t tag)
{
    for (const auto& type : ApplicationSettings::Settings::Instance().GetStudyFileTypes())
        if (type.Tag == tag)
            return true;
    return false;
}

// Reads up to n bytes; the number read.
std::size_t ReadUpTo(std::istream& in, void* data, std::size_t n)
{
    // A short read also sets the stream's end and fail bits, so callers go by the returned number:
    // 0 at a clean end, something smaller than n when the data is cut.
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount());
}

std::uint32_t LittleEndian(const std::uint8_t* b)
{
    // Built from single bytes, so host byte order and the alignment of b do not matter. The bytes
    // 70 18 00 00 give 0x1870.
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

// A study keeps no fourth argument of an analysis's functions: each analysis read takes them
// from its definition file in the cephalometry folder.
void RestoreCephalometryArguments(const std::vector<Geometry::Geometry*>& scenes)
{
    const std::wstring folder = ApplicationSettings::Settings::Instance().GetCephalometryFolder();
    for (Geometry::Geometry* scene : scenes) {
        for (const Images::InternalImage* picture : scene->GetInternalImages()) {
            // Picture entries may be null, and a picture may have no analysis; both are passed
            // over.
            Cephalometry::Cephalometry* analysis = picture ? picture->GetCephalometry() : nullptr;
            if (!analysis)
                continue;
            bool unknown = false;
            for (int i = 0; i < analysis->GetFunctionCount(); ++i)
                unknown = unknown || !analysis->GetFunction(i)->arg4Known;
            // One function with an unknown argument is enough to restore the analysis, and an
            // analysis that lacks none is left alone.
            if (unknown)
                analysis->RestoreFourthArguments(folder);
        }
    }
}

} // namespace

// Checks the four-byte header, lets LoadChunks run the chunk readers, then waits for the layer
// inflater before it judges the result. The finishing steps run only after both have succeeded,
// since they work on the scenes and the volume the chunks filled. On failure the layers added by
// this call are removed again.
bool Study::LoadStudyFile()
{
    History::DumbCommandsSet noHistory;
    if (m_StudyPath.empty()) {
        Utils::WriteLog("Study name not set");
        return false;
    }
    const std::int64_t size = Utils::GetFileSize(m_StudyPath);
    Utils::WriteLog("File size '%lld'", static_cast<long long>(size));
    // Progress values are ints: a study past 2 GiB counts in units of 2, 4, ... bytes.
    int progressShift = 0;
    // A file of 5 GiB needs a shift of 2: halved once it is 2684354560, still above INT_MAX, and
    // halved twice it is 1342177280, so one step stands for 4 bytes.
    while ((size >> progressShift) > INT_MAX)
        ++progressShift;
    const int progressEnd = static_cast<int>(size >> progressShift);
    Utils::ProgressScope progressScope(m_Progress, progressEnd);
    if (m_Progress && size != 0)
        m_Progress->SetRange(0, progressEnd);

    Utils::BufferedFileReader in(m_StudyPath);
    // The bar is brought to its end on this failure too. With a size of 0 no range was set above,
    // so 0 to 100 is set first and the value becomes 100.
    if (!in) {
        Utils::WriteLog("Can not open file '%ls' for reading", m_StudyPath.c_str());
        if (m_Progress) {
            if (size == 0)
                m_Progress->SetRange(0, 100);
            m_Progress->SetValue(size == 0 ? 100 : progressEnd);
        }
        return false;
    }
    Utils::WriteLog("Loading study from '%ls'", m_StudyPath.c_str());
    // Taken before any chunk is read, so a failed load can remove its own layers and keep those
    // the volume already had.
    const std::uint32_t layersBefore = m_Volume.GetLayerCount();
    std::uint8_t header[4];
    const bool headerRead = ReadUpTo(in, header, 4) == 4;
    // The low three bytes hold the study type's tag and the top byte the format version, as
    // SaveStudyFile packs them. 0x02112233 would be tag 0x112233 in version 2.
    const std::uint32_t value = headerRead ? LittleEndian(header) : 0;
    bool ok = false;
    if (!headerRead || !IsKnownTag(value & 0xFFFFFF))
        Utils::WriteLog("Unknown study file");
    else if ((value >> 24) != FileVersion)
        Utils::WriteLog("Unsupported study file");
    else
        ok = LoadChunks(in, static_cast<std::uint64_t>(in.Size()), progressShift);
    in.Close();
    // The layers inflate while the file is read; waited for even after a failure, as they
    // write into the volume. A failed load keeps none of the layers it added.
    const bool inflated = m_LayerInflater.Finish();
    // A false result from the inflater fails the load even when LoadChunks read the whole file.
    ok = ok && inflated;
    if (!ok) {
        m_Volume.RemoveLayersFrom(layersBefore);
        if (m_Progress)
            m_Progress->SetValue(progressEnd);
        return false;
    }
    // Works on a copy of the list, so adding a current scene that is not listed leaves m_Scenes as
    // it is.
    std::vector<Geometry::Geometry*> scenes = m_Scenes;
    if (m_CurrentScene && m_CurrentSceneNotListed)
        scenes.push_back(m_CurrentScene);
    RestoreCephalometryArguments(scenes);
    FinishLoad();
    Utils::WriteLog("Study loaded");
    // LoadChunks reports in steps, so its last value may fall short of the end; this sets the bar
    // to its full value.
    if (m_Progress)
        m_Progress->SetValue(progressEnd);
    UpdateGeometry();
    return true;
}

// Two cases share the skip but count differently in LoadChunks: an id without a reader gives the
// study nothing, while a volume chunk left out on request still proves that the file holds usable
// data.
bool Study::IsSkippedChunk(std::uint32_t id) const
{
    return FindReader(id) == nullptr || (id == DicomBitmapChunk && m_SkipVolumeOnLoad);
}

// Walks the file chunk by chunk, each being an 8-byte header and its payload. Chunks to be skipped
// are stepped over, the others go to their catalogue reader through a StudyChunkReader limited to
// the payload. The next position always comes from the stored length and not from what a reader
// consumed, so a reader that stops early does not shift the chunks after it. Once the loop runs,
// each exit goes through finish, which may turn a success into a failure.
bool Study::LoadChunks(Utils::BufferedFileReader& in, std::uint64_t size, int progressShift)
{
    // LoadStudyFile has already read the 4 header bytes. At the top of the loop, offset is the
    // file position of the next chunk header.
    std::uint64_t offset = 4;
    // The progress is told about every 1/1000 of the file, not for every chunk.
    const std::uint64_t progressStep = std::max<std::uint64_t>(size / 1000, 1);
    // The next offset worth reporting; 0 lets the first call through. In a file of 5000000 bytes
    // the step is 5000, so after a report at 12000 the next comes at 17000 or later.
    std::uint64_t progressAt = 0;
    const auto tellProgress = [&] {
        if (m_Progress && offset >= progressAt) {
            // Uses the same shift as the range set in LoadStudyFile, which keeps the value within
            // that range and within an int.
            m_Progress->SetValue(static_cast<int>(offset >> progressShift));
            progressAt = offset + progressStep;
        }
    };
    // Chunks of unknown ids are skipped with one log line. A file whose chunks are all unknown,
    // or of which no known one holds more than a run of zeros its reader passed over (damaged
    // disks and preallocated files give such runs), gave the study nothing: that load fails. A
    // file of the header alone is an empty study.
    bool anyChunk = false;
    // Becomes true once a known chunk has shown usable content. From then on the zero test on
    // payloads is no longer needed.
    bool carried = false;
    bool unknownSeen = false;
    std::uint32_t firstUnknown = 0;
    const auto skipped = [&](std::uint32_t id) {
        anyChunk = true;
        // A skipped chunk that has a reader can only be the volume chunk left out by
        // m_SkipVolumeOnLoad. It counts as content, so a file with nothing but a volume still
        // loads.
        if (FindReader(id) != nullptr) {
            carried = true;
        } else if (!unknownSeen) {
            unknownSeen = true;
            firstUnknown = id;
        }
    };
    // Common exit of the loop. It logs the unknown ids once, whatever the outcome, and a failure
    // passed in stays a failure.
    const auto finish = [&](bool ok) {
        if (unknownSeen)
            Utils::WriteLog("Study::LoadStudyFile skipped chunks of unknown ids, the first %x", firstUnknown);
        if (ok && anyChunk && !carried) {
            Utils::WriteLog("Study::LoadStudyFile nothing usable read: no known chunk holds more than a run of zeros");
            return false;
        }
        return ok;
    };
    for (;;) {
        // Skipped chunks that lie wholly in the bytes read ahead are walked there, without a
        // stream call for each.
        if (const std::size_t walked = in.SkipChunksAhead([&](std::uint32_t id) {
                // Returning false stops the walk at a chunk that has to be read, so the stream
                // code below takes over from that header.
                if (!IsSkippedChunk(id))
                    return false;
                skipped(id);
                return true;
            })) {
            // The walked count covers whole chunks, headers included, so offset lands on a chunk
            // header again. A count of 0 falls through to the ordinary read.
            offset += walked;
            tellProgress();
            continue;
        }

        std::uint8_t head[8];
        const std::size_t got = ReadUpTo(in, head, 8);
        // No byte at a chunk boundary is the regular end of the file.
        if (got == 0)
            return finish(true);
        if (got < 8) {
            // A file cut inside a chunk header lost data: that is a failed load, not a short success.
            Utils::WriteLog("Study::LoadStudyFile chunk header cut at offset %llu", static_cast<unsigned long long>(offset));
            return finish(false);
        }
        const std::uint32_t id = LittleEndian(head);
        const std::uint32_t length = LittleEndian(head + 4);
        const std::uint64_t start = offset + 8;
        // The bytes left are found by subtraction, with size capped by min, so the unsigned result
        // cannot wrap. With size 100 and start 90, 10 bytes are left and a length of 11 is
        // refused. Passing this check also means that end cannot exceed size.
        if (length > size - std::min(size, start)) {
            Utils::WriteLog("Study::LoadStudyFile chunk %x length %u runs past the end of the file", id, length);
            return finish(false);
        }
        const std::uint64_t end = start + length;
        if (IsSkippedChunk(id)) {
            skipped(id);
            in.seekg(static_cast<std::streamoff>(end));
        } else {
            anyChunk = true;
            bool zeros = false;
            bool wholeSeen = false;
            // Has to happen before the reader runs, as reading moves the stream on past these
            // bytes.
            if (!carried) {
                const std::string_view ahead = in.Ahead();
                // The view may hold less than the payload or reach into following chunks, so the
                // smaller of the two lengths counts. An empty payload passes the zero test and
                // counts as seen whole, so a chunk of length 0 does not carry the load.
                const std::string_view payload = ahead.substr(0, std::min<std::uint64_t>(length, ahead.size()));
                zeros = std::all_of(payload.begin(), payload.end(), [](char byte) { return byte == 0; });
                // False when the payload goes on beyond the bytes read ahead. In that case zeros
                // speaks for the front part only, and the test after the read also looks at how
                // far the reader got.
                wholeSeen = payload.size() == length;
            }
            StudyChunkReader chunk(in, length);
            // Reset for each chunk, so a request left over from an earlier one cannot make this
            // chunk be kept.
            m_RecordUnread = false;
            // FindReader cannot return null here, because IsSkippedChunk has already sent ids
            // without a reader to the other branch. A reader that returns false ends the whole
            // load, not just its own chunk.
            if (!(this->*(FindReader(id)->reader))(chunk, id))
                return finish(false);
            if (m_RecordUnread && !KeepChunkAsStored(in, id, start, length))
                return finish(false);
            // A chunk of zeros holds nothing, however far its reader read: every field it gave
            // is an empty text, a zero count or a default. A chunk longer than the bytes read
            // ahead of it carries the load once its reader took it to its end.
            carried = carried || !zeros || (!wholeSeen && chunk.Skipped() == 0 && chunk.Remaining() == 0);
            // Whatever the reader consumed, the next chunk starts where this one's length says.
            const std::uint64_t position = start + (length - chunk.Remaining());
            // A mismatch is logged and not treated as an error. With start 1008 and length 40, a
            // reader that leaves 12 bytes gives position 1036 against end 1048, a difference of
            // 12.
            if (position != end)
                Utils::WriteLog("Chunk %x length %u [offset calc %llu, real %llu, diff %lld]", id, length,
                                static_cast<unsigned long long>(end), static_cast<unsigned long long>(position),
                                static_cast<long long>(end - position));
            // A reader may leave the stream with its fail bit set, and seekg does nothing on such
            // a stream, so the state is cleared first. The seek is absolute and does not depend on
            // where the reader or KeepChunkAsStored left the stream.
            in.clear();
            in.seekg(static_cast<std::streamoff>(end));
        }
        // Covers both branches: a failed seek would make the next header come from the wrong
        // place.
        if (!in)
            return finish(false);
        offset = end;
        tellProgress();
    }
}

// Runs after a successful read. The display ranges are set even for a study without a current
// scene; the remaining steps need one and are left out when it is null.
void Study::FinishLoad()
{
    Geometry::Geometry* scene = m_CurrentScene;
    m_Volume.InitDisplayRanges(m_FilterRanges[0], m_FilterRanges[1], m_FilterRanges[2], m_FilterRanges[3], false);
    if (scene == nullptr)
        return;
    {
        // This set lives for the block only, so whatever the calculation puts into it is dropped
        // with it.
        History::HistorySet scratch;
        scene->CalculateParIndexSegments(&scratch);
    }
    scene->CheckCurrentItem(nullptr);
    scene->SaveObjectsVisibility();
    if (scene->IsSegmentationFinished()) {
        History::HistorySet scratch;
        scene->InitToothMeasurementObjects(&scratch);
    }
    // Every mesh offers its manipulator at the centre of its box.
    scene->UpdateObjectsManipulatorAxes();
    SelectFirstVisibleItem(*scene);
}

// Free objects are tried before groups, each in list order, and the first visible one wins. When
// nothing is visible, the selection stays as it was.
void Study::SelectFirstVisibleItem(Geometry::Geometry& scene)
{
    Geometry::GeometryParameters& parameters = scene.GetParameters();
    for (Geometry::GeometryObject* object : scene.GetObjects()) {
        // A group id of -1 marks an object outside any group. Grouped objects are passed over
        // here, and their group is considered as a whole below.
        if (object && object->GetGroupId() == -1 && object->IsVisible()) {
            parameters.currentObjectId = object->GetObjectId();
            // Tells which of the two current ids is the valid one; the other id keeps its old
            // value.
            parameters.currentItemIsObject = true;
            return;
        }
    }
    for (Geometry::GeometryGroup* group : scene.GetGroups()) {
        if (group && group->IsVisible()) {
            parameters.currentGroupId = group->GetId();
            parameters.currentItemIsObject = false;
            return;
        }
    }
}

// Writes the header and then runs the save sequence on a StudySaveFile, committing it once all
// writers have succeeded. The study's path and its modified and saved flags change after the
// commit, so a failed save does not mark the study as stored.
bool Study::SaveStudyFile()
{
    // Cleared first, so each early return below leaves the study reported as not saved.
    m_Saved = false;
    // One step per layer, one per object and one for the final Step after the commit. With 300
    // layers and two scenes of 12 and 8 objects the total is 321.
    int total = static_cast<int>(m_Volume.GetLayerCount()) + 1;
    for (const Geometry::Geometry* scene : m_Scenes)
        if (scene)
            total += static_cast<int>(scene->GetObjects().size());
    Utils::ProgressScope progressScope(m_Progress, total);
    if (m_Progress) {
        m_Progress->SetRange(0, total);
        m_Progress->SetValue(0);
    }
    if (m_SavePath.empty()) {
        Utils::WriteLog("Study name not set");
        return false;
    }
    // The chunks go to the file's temporary path. The returns on errors below leave this function
    // without calling Commit.
    StudySaveFile file(m_SavePath, m_SaveWriteHook);
    if (!file.Open()) {
        Utils::WriteLog("Can not open file '%ls' for writting", file.GetTemporaryPath().c_str());
        return false;
    }
    StudyChunkWriter out(file.Stream());
    // The version fills the top byte, so the tag has to fit in the low 24 bits that LoadStudyFile
    // masks out. The result is not tested here, because a failed stream stays failed and the first
    // Good() in the loop reports it.
    out.WriteU32(m_StudyTypeTag | (FileVersion << 24));
    for (ChunkWriter writer : GetSaveSequence()) {
        // Both tests are needed: a writer can refuse for a reason of its own while the stream is
        // still good, and the stream can have failed although the writer returned true.
        if (!(this->*writer)(out) || !out.Good()) {
            Utils::WriteLog("Study::SaveStudyFile write error '%ls'", file.GetTemporaryPath().c_str());
            return false;
        }
    }
    if (!file.Commit())
        return false;
    Utils::WriteLog("Study saved to '%ls'", m_SavePath.c_str());
    // Taken over after the commit, so a save to a new place that fails leaves the study tied to
    // its old path.
    if (m_TakeSavePathAsStudyPath)
        m_StudyPath = m_SavePath;
    m_Modified = false;
    m_Saved = true;
    if (m_Progress)
        m_Progress->Step();
    return true;
}

} // namespace Tovo::Studies
