#pragma once
// One open study: the patient's volume, models and planning, saved as one chunked file.
//
// The class is a hub; its parts live in partial sources:
//   Study.cpp               construction, scene list, accessors
//   Study_Notify.cpp        observer relay (volume and scenes -> StudyObserver)
//   Study_Load.cpp          loading kinds
//   StudyFile.cpp           the study file: header, chunk loop, save sequence, chunk catalogue
//   StudyFile_Study.cpp     scene-start, zero-model and client-account chunks
//   Study_Display.cpp       display switches broadcast to every scene
//   Study_Pictures.cpp      picture ids across the scenes
//   Study_LoadKinds.cpp     model replacement, jaw motion, study folders, wax-up teeth
//   Study_Derived.cpp       projection pictures, note-cell texts, the implant slice frame
// and the chunk readers and writers of the other areas in their own StudyFile_<Area>.cpp.

#include "tovo/components/CustomViewLayout.h"
#include "tovo/geometry/GeometryObserver.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/interviews/DoctorInterview.h"
#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/layers/LayerContainerObserver.h"
#include "tovo/math/Color.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/studies/StudyLayerInflater.h"
#include "tovo/studies/StudySaveFile.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace Tovo::Arches {
class Arch;
class ArchCurve;
}

namespace Tovo::Cephalometry {
class Cephalometry;
}
namespace Tovo::Geometry {
class Geometry;
class GeometryGroup;
class GeometryObject;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Images {
class InternalImage;
}
namespace Tovo::Layers {
class LayerFilterMIP;
class LayerMaskContainer;
}
namespace Tovo::Measurements {
class AirwaysMeasurement;
}
namespace Tovo::Zebris {
class Zebris;
}
namespace Tovo::Utils {
class BufferedFileReader;
class Progress;
}

namespace Tovo::Studies {

class ClientAccount;
class PersonalInformation;
class StudyChunkReader;
class StudyChunkWriter;
class StudyObserver;

/// An open study: one volume, its scenes (one per model, one of them active), the patient's
/// records. It observes its volume and its scenes and relays their notifications to its own
/// observers; notifications raised on another thread (a load or save worker) are queued to the
/// thread that built the study.
class Study : public Layers::LayerContainerObserver, public Geometry::GeometryObserver {
public:
    /// The header's version byte (the only one read).
    static constexpr std::uint32_t FileVersion = 2;

    /// Reads one chunk's payload (bounded by the chunk) into the study; id is the chunk's id.
    using ChunkReader = bool (Study::*)(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one top-level part of the study file.
    using ChunkWriter = bool (Study::*)(StudyChunkWriter& out);

    /// One line of the chunk catalogue: the ids first..last are read by reader.
    struct ChunkReaderEntry {
        std::uint32_t first;
        std::uint32_t last;
        const char* name;
        ChunkReader reader;
    };

    // ==== Construction, scene list and accessors (Study.cpp) ====

    /// An empty study; with createScene one listed, current scene.
    explicit Study(bool createScene = false);
    /// Deletes the scenes, the volume and every record of the study.
    ~Study() override;

    Study(const Study&) = delete;
    Study& operator=(const Study&) = delete;

    /// The scene at index (-1: the active one); null past the end.
    Geometry::Geometry* GetGeometry(int index) const;
    /// The scene at the active index; null past the end.
    Geometry::Geometry* GetActiveGeometry() const;
    /// The active index.
    std::uint32_t GetActiveGeometryIndex() const { return m_ActiveIndex; }
    /// Stores the index, relays ViewsChanged, StudyChanged, PicturesChanged and ViewHook, then
    /// refreshes the scene when the index is valid.
    void SetActiveGeometry(std::uint32_t index);
    /// Appends a scene (which has the study as observer already); it becomes current when there is none.
    void AddGeometry(Geometry::Geometry* scene);
    /// Deletes the scene at index and removes it from the list (the active index becomes 0 when it
    /// was active, and follows its scene when one in front of it goes).
    void RemoveGeometry(std::uint32_t index);
    /// Swaps two list entries.
    void SwapGeometries(std::uint32_t a, std::uint32_t b);
    /// The number of listed scenes.
    std::uint32_t GetGeometryCount() const { return static_cast<std::uint32_t>(m_Scenes.size()); }
    /// The scene loading and the chunk readers write into (may be unlisted or null).
    Geometry::Geometry* GetCurrentGeometry() const { return m_CurrentScene; }

    /// Appends an observer (null is ignored; never removed).
    void AddObserver(StudyObserver* observer);
    /// The path of the study file (empty while the study was never saved or loaded).
    const std::wstring& GetStudyPath() const { return m_StudyPath; }
    /// The target path of the next save.
    const std::wstring& GetSavePath() const { return m_SavePath; }
    /// The study's custom view layout (six cells of models, pictures and notes).
    Components::CustomViewLayout& GetCustomViewLayout() { return m_CustomViewLayout; }
    /// The patient's personal-information record of the study.
    PersonalInformation* GetPersonalInformation() const { return m_PersonalInformation; }
    /// The client-account record; null when the study has none.
    ClientAccount* GetClientAccount() const { return m_ClientAccount.get(); }
    /// Copies the record into the study's own (created on first use).
    void SetClientAccount(const ClientAccount& account);
    /// Save path = basePath + "." + the study extension; stores the progress and whether a
    /// successful save makes the save path the study path.
    void SetSavePath(const std::wstring& basePath, Utils::Progress* progress, bool takeAsStudyPath);
    /// The object id the next model import (load kind 7) gives its object.
    void SetImportedObjectCode(int code) { m_ImportedObjectCode = code; }
    /// The object id of the next model import; -1 when none.
    int GetImportedObjectCode() const { return m_ImportedObjectCode; }
    /// The study file reader skips the volume's layer chunks.
    void SetSkipVolumeOnLoad() { m_SkipVolumeOnLoad = true; }
    /// The old object chunk reader does not prepare the objects.
    void SetSkipObjectPreparationOnLoad() { m_SkipObjectPreparationOnLoad = true; }
    /// Whether the old object chunk reader skips object preparation.
    bool GetSkipObjectPreparationOnLoad() const { return m_SkipObjectPreparationOnLoad; }
    /// Calls CreateInitialAndFinalPositions of every scene's named matrices, in list order.
    void CreateInitialAndFinalPositions();

    /// The study's volume.
    Layers::LayerContainer& GetLayerContainer() { return m_Volume; }
    /// The study's volume.
    const Layers::LayerContainer& GetLayerContainer() const { return m_Volume; }
    /// Whether a DICOM series, study or model file was loaded.
    bool IsLoaded() const { return m_Loaded; }
    /// Whether the study has unsaved changes.
    bool IsModified() const { return m_Modified; }
    /// Whether the study corresponds to a file on disk.
    bool IsSaved() const { return m_Saved; }
    /// Whether the study is a new, empty model (set for a new model or by the file).
    bool IsZeroModel() const { return m_ZeroModel; }
    /// Marks the study as a new, empty model (or not).
    void SetZeroModel(bool zeroModel) { m_ZeroModel = zeroModel; }
    /// Whether the study is a comparison or superimposition study.
    bool IsComparison() const { return m_Comparison; }
    /// Marks the study as a comparison study (or not).
    void SetComparison(bool comparison) { m_Comparison = comparison; }
    /// Whether the study was made as a superimposition.
    bool IsSuperimposition() const { return m_Superimposition; }
    /// The four loaded filter ranges: image low, image high, volume low, volume high (0xFFFF: none).
    const std::uint16_t* GetFilterRanges() const { return m_FilterRanges; }
    /// The scan description (the fourth text of the scan data chunk).
    const std::string& GetScanDescription() const { return m_ScanDescription; }
    /// Replaces the scan description; the volume's tube-voltage and tube-current texts follow it.
    void SetScanDescription(const std::string& text);
    /// The DICOM files of the last DICOM load whose pixels could not be read; their slices are empty.
    int GetBrokenFileCount() const { return m_DicomLoader.m_nBrokenFiles; }
    /// The load kind Load runs next.
    int GetLoadKind() const { return m_LoadKind; }

    /// Lets a caller watch or refuse the bytes a save writes (tests cut a save half-way with it).
    void SetSaveWriteHook(StudySaveFile::WriteHook hook) { m_SaveWriteHook = std::move(hook); }

    // ==== Volume notifications (Study_Notify.cpp) ====

    /// Relays StudyChanged.
    void NotifyControls() override;
    /// Relays VolumeImagesChanged.
    void NotifyVolumeImages() override;
    /// Relays SliceImagesChanged.
    void NotifySliceImages() override;
    /// Relays View3DChanged.
    void Notify3DView() override;
    /// Marks the study modified.
    void NotifyModified() override;
    /// Rebuilds the active scene's render data.
    void NotifyGeometry() override;
    /// Relays ViewHook.
    void NotifyViewHook() override;
    /// Relays ViewHookValue.
    void NotifyViewHookValue(int value) override;

    // ==== Scene notifications (Study_Notify.cpp) ====

    /// Relays SceneChanged.
    void UpdateDrawing() override;
    /// Relays ViewsChanged.
    void UpdateGeometry() override;
    /// Relays StudyChanged.
    void UpdateState() override;
    /// Relays VolumeImagesChanged.
    void UpdateViews() override;
    /// Relays PicturesChanged then ViewHook to each observer in turn.
    void UpdatePictures() override;
    /// Relays SetViewCameraFit.
    void SetViewCameraFit(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set) override;
    /// Relays SetViewCamera.
    void SetViewCamera(Math::Point centre, Math::Point rotation, float zoom, History::HistorySet* set) override;
    /// Relays SetViewCameraOfView.
    void SetViewCameraOfView(Math::Point centre, Math::Point rotation, float zoom, int viewIndex,
                             History::HistorySet* set) override;
    /// Relays SetViewJawsOfView.
    void SetViewJawsOfView(bool maxilla, bool mandible, int viewIndex, History::HistorySet* set) override;
    /// Relays SetViewJaws.
    void SetViewJaws(bool maxilla, bool mandible, History::HistorySet* set) override;
    /// Relays GetViewCamera (directly: the caller needs the answer).
    void GetViewCamera(Math::Point* centre, Math::Point* rotation, float* zoom) override;
    /// Relays DrawTextNormalized.
    void DrawTextNormalized(float x, float y, const QString& text, int color) override;
    /// Relays DrawText.
    void DrawText(int x, int y, const QString& text, int color) override;
    /// The first observer's answer; 0 without observers.
    int GetTextWidth(const QString& text) override;
    /// Marks the study modified.
    void StateModified() override;
    /// Relays TabsChanged.
    void NotifyTabWidgets() override;
    /// Relays ShowCephalometryHelp.
    void ShowCephalometryHelp(int pointIndex) override;
    /// Relays UpdateCurrentImplant.
    void UpdateCurrentImplant(int index) override;
    /// Relays ShowInformation.
    void ShowInformation(const QString& title, const QString& text) override;

    // ==== Loading kinds (Study_Load.cpp) ====

    /// Load kind 0 with the DICOM loader in folder mode.
    void SetDicomFolderToLoad(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 0 with the DICOM loader in single-file mode.
    void SetDicomFilesToLoad(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 1: the study file at path (also the save path).
    void SetStudyToLoad(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 3: a study or model file, chosen by its first bytes.
    void SetFileToOpen(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 4: a mesh file as maxilla objects of the active scene.
    void SetMaxillaMeshToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                                Utils::Progress* progress);
    /// Load kind 5: a mesh file as mandible objects of the active scene.
    void SetMandibleMeshToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                                 Utils::Progress* progress);
    /// Load kind 7: a model file imported into the active scene under name.
    void SetModelToImport(const std::wstring& path, const Geometry::Importers::ImportParameters& settings,
                          const std::wstring& name, Utils::Progress* progress);
    /// Runs the prepared load kind; set is used by the model import only.
    bool Load(History::HistorySet* set);
    /// Whether the file at the open path starts with the study type tag.
    bool IsStudyFile() const;
    /// The model-file branch of load kind 3.
    bool LoadModelFile();
    /// Load kind 4.
    bool ImportMaxillaMesh();
    /// Load kind 5.
    bool ImportMandibleMesh();
    /// Load kind 7.
    bool ImportModel(History::HistorySet* set);
    /// Whether the last model-file load succeeded.
    bool IsModelFileLoaded() const { return m_ModelFileLoaded; }
    /// Whether the last import succeeded.
    bool IsImportDone() const { return m_ImportDone; }

    // ==== Study file (StudyFile.cpp) ====

    /// Reads the study file at the study path into the study; false when the file is not a
    /// study file of this edition, ends inside a chunk or a chunk reader fails.
    bool LoadStudyFile();
    /// Writes the study through "<save path>.save" and replaces the target only when every byte
    /// is on disk; false (the target untouched) on any failure.
    bool SaveStudyFile();
    /// The known chunk ids and their readers.
    static const std::vector<ChunkReaderEntry>& GetChunkCatalogue();
    /// The top-level writers of a save, in file order.
    static const std::vector<ChunkWriter>& GetSaveSequence();

    // ==== Scene-start, zero-model and client-account chunks (StudyFile_Study.cpp) ====

    /// Reads FC_NEXTGEOMETRY (0x1870 name, 0x1871 name and note): opens a new listed scene.
    bool FC_NEXTGEOMETRY(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads FC_ZEROMODEL: the zero-model flag.
    bool LoadChunkFC_ZEROMODEL(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads the client-account chunk (fields optional from the end).
    bool LoadChunkClientAccount(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the 0x1871 chunk that opens a scene's run (its name and note).
    static bool SaveSceneStart(StudyChunkWriter& out, const Geometry::Geometry& scene);
    /// Writes the client-account chunk when the study has a record; true otherwise.
    bool SaveClientAccount(StudyChunkWriter& out);
    /// Writes FC_ZEROMODEL while the study is a zero-model study, so that the flag an opened file
    /// brought survives its next save; true without writing otherwise.
    bool SaveZeroModel(StudyChunkWriter& out);

    // ==== patient and study-level chunks ====
    /// Reads COMPARISON: the comparison flag (and marks the current scene as a comparison scene).
    bool LoadChunkCOMPARISON(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads FIRSTNAME: the volume's patient-name text before the first comma.
    bool LoadChunkFIRSTNAME(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads LASTNAME: the volume's patient-name text after the first comma.
    bool LoadChunkLASTNAME(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads BIRTHDATE: the volume's patient birth-date text.
    bool LoadChunkBIRTHDATE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads SCANDATA: study date, time, dose-area product and the scan description.
    bool LoadChunkSCANDATA(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CHECKSUM: the current scene's modification counter and reference digest.
    bool LoadChunkCHECKSUM(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads MODEL_INFO_TEXT: the current scene's model text.
    bool LoadChunkMODEL_INFO_TEXT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads IPA: the current scene's IPA value.
    bool LoadChunkIPA(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads PersonalInformation (0x1880-0x1882; the id is the version) into the study's record.
    bool LoadChunkPersonalInformation(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes COMPARISON (u32 1 or 0).
    bool SaveComparison(StudyChunkWriter& out);
    /// Writes FIRSTNAME, LASTNAME, BIRTHDATE and SCANDATA of the volume, in this order.
    bool SavePatientTexts(StudyChunkWriter& out);
    /// Writes the personal-information record back (0x1882) when it holds patient data, so that a
    /// save never drops what an older file brought; true without writing otherwise.
    bool SavePersonalInformation(StudyChunkWriter& out);
    /// Raises the current scene's modification counter and writes CHECKSUM; nothing without a scene.
    bool SaveChecksum(StudyChunkWriter& out);
    /// Writes MODEL_INFO_TEXT of the current scene; nothing without a scene.
    bool SaveModelInfoText(StudyChunkWriter& out);
    /// Writes IPA of the current scene; nothing without a scene.
    bool SaveIPA(StudyChunkWriter& out);
    /// Fills the kV and mA texts from a scan description such as "... (90kV 8mA)"; a text whose
    /// pattern does not match is left as it was. True when both matched.
    static bool ParseTubeValues(std::string& kv, std::string& ma, const std::string& description);

    // ==== mesh object and group chunks ====
    /// Reads GEOMETRYOBJECT_OLD (0x300): an object with a legacy name and short faces.
    bool LoadChunkGEOMETRYOBJECT_OLD(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT 0x310-0x312 and the segmentation-source form 0x1650.
    bool LoadChunkGEOMETRYOBJECT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_SURGERY (0x331), the current object form.
    bool LoadChunkGEOMETRYOBJECT_SURGERY(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_SURGERY_SCALE: wax-up, placement matrix, locked.
    bool LoadChunkGEOMETRYOBJECT_SURGERY_SCALE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_RENDERWITHCOLOR: the render-with-vertex-colours flag.
    bool LoadChunkGEOMETRYOBJECT_RENDERWITHCOLOR(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_NAMEDMATRICES: the object's transform per named-matrix id.
    bool LoadChunkGEOMETRYOBJECT_NAMEDMATRICES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_TEXTURES: texture coordinates and the texture picture.
    bool LoadChunkGEOMETRYOBJECT_TEXTURES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_VERTEXCOLOR: one colour per vertex.
    bool LoadChunkGEOMETRYOBJECT_VERTEXCOLOR(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_NERVEPOINT: drawn-nerve flag, diameter and points (appended).
    bool LoadChunkGEOMETRYOBJECT_NERVEPOINT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYOBJECT_BEFORETREATMENT 0xe30/0xe31: the treatment flags.
    bool LoadChunkGEOMETRYOBJECT_BEFORETREATMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYGROUP_OLD (0x301).
    bool LoadChunkGEOMETRYGROUP_OLD(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRYGROUP 0x320-0x324.
    bool LoadChunkGEOMETRYGROUP(StudyChunkReader& chunk, std::uint32_t id);

    // ==== scene chunks and the scene writer ====
    /// Writes every scene of the study, one run of chunks each; true when there are none.
    bool SaveGeometry(StudyChunkWriter& out);
    /// Writes MODEL_STATE of the current scene.
    bool SaveModelState(StudyChunkWriter& out);
    /// Writes GRID of the current scene when it has a grid.
    bool SaveGrid(StudyChunkWriter& out);
    /// Writes GEOMETRY_NOTES of the current scene.
    bool SaveGeometryNotes(StudyChunkWriter& out);
    /// Writes SEGMENTATION_STEP, then each segmentation-source object (0x1650, 0xe20).
    bool SaveSegmentationData(StudyChunkWriter& out);

    // ==== jaw-motion recording chunk (StudyFile_JawMotion.cpp) ====
    /// Reads the jaw-motion chunk into a new recording; none without a current scene or when a
    /// header text cannot be read. Values past the chunk's end stay zero.
    std::unique_ptr<Zebris::Zebris> LoadZerbisData(StudyChunkReader& chunk);
    /// Reads the jaw-motion chunk and gives the recording to the current scene (replacing its
    /// recording, playback frame and record back to 0); an unreadable recording is skipped.
    bool LoadChunkZEBRIS(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the jaw-motion chunk of the current scene when it holds a recording.
    bool SaveZebrisData(StudyChunkWriter& out);
    // ==== end of jaw-motion recording chunk ====
    /// Reads GEOMETRY 0x302/0x303: the scene's parameter block.
    bool LoadChunkGEOMETRY(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRY_PICTURES: the five picture planes.
    bool LoadChunkGEOMETRY_PICTURES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRY_NAMEDMATRICES: the named-matrix names and the two role ids.
    bool LoadChunkGEOMETRY_NAMEDMATRICES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRY_INSERT_PARAMETERS: drill-guide insert diameter and height to stopper.
    bool LoadChunkGEOMETRY_INSERT_PARAMETERS(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GEOMETRY_EDIT_LOCKS: the six stored lock digests.
    bool LoadChunkGEOMETRY_EDIT_LOCKS(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GRID into the current scene's grid.
    bool LoadChunkGRID(StudyChunkReader& chunk, std::uint32_t id);
    // ==== implant chunks (StudyFile_Implants.cpp) ====
    /// Reads IMPLANT versions 1 to 9 (0xf01-0xf09) into a new implant of the current scene;
    /// version 9 reads every field only while the chunk has bytes left and skips the rest.
    bool LoadChunkIMPLANT(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one IMPLANT chunk (0xf09) per implant of the current scene, in list order.
    bool SaveImplant(StudyChunkWriter& out);
    // ==== end of implant chunks ====
    /// Reads GEOMETRY_NOTES: the current scene's notes text.
    bool LoadChunkGEOMETRY_NOTES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads MODEL_STATE: the segmentation stage.
    bool LoadChunkMODEL_STATE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads SEGMENTATION_STEP: set-up step and teeth-segmented flag.
    bool LoadChunkSEGMENTATION_STEP(StudyChunkReader& chunk, std::uint32_t id);


    // ==== picture, attached-file, region-note and attachment chunks (StudyFile_Pictures.cpp) ====
    /// Reads INTERNALIMAGE 0x600-0x603 (the id is the version): a picture of the current scene;
    /// its bytes are kept as stored, also when they do not decode (reported). A record cut by the
    /// chunk's end is dropped with one log line, kept as stored, and the load goes on.
    bool LoadChunkINTERNALIMAGE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads INTERNALIMAGE_NOTE: a note put at its stored place in a picture's note list; a note
    /// of a picture the scene does not have is dropped with one log line and kept as stored.
    bool LoadChunkINTERNALIMAGE_NOTE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads ATTACHEDFILES: a file attached to the model (stored inverted, kept plain); a record
    /// longer than its chunk is dropped with one log line and kept as stored.
    bool LoadChunkATTACHEDFILES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads REGIONNOTES 0x620-0x623 (the id is the version) into the scene's region-note map; a
    /// later note under the same key replaces the earlier one.
    bool LoadChunkREGIONNOTES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads GeometryAttachementFiles: an attachment of the notes tab.
    bool LoadChunkGeometryAttachementFiles(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one INTERNALIMAGE (0x603) per picture of the current scene, then every picture's
    /// notes (INTERNALIMAGE_NOTE), both in list order.
    bool SaveGeometryImages(StudyChunkWriter& out);
    /// Writes one ATTACHEDFILES per attached file of the current scene.
    bool SaveGeometryAttachedFiles(StudyChunkWriter& out);

    // ==== records that could not be read (StudyFile_UnreadRecords.cpp) ====
    // A picture, picture note, attached file or cephalometry record that its reader cannot take in
    // is kept by its scene as stored; the save writes it back unchanged, and the user is told once.
    /// Called by a reader that drops its record: the load loop keeps the chunk's bytes in the
    /// current scene. Always true (the load goes on).
    bool KeepUnreadRecord();
    /// Writes the current scene's unread records back, each as its stored chunk, in file order.
    bool SaveUnreadRecords(StudyChunkWriter& out);
    /// When the last load kept records it could not read and the user was not told yet, relays
    /// one ShowInformation naming them (the observers are the ones registered now).
    void TellUnreadRecords();

    // ==== interview chunks (StudyFile_Interviews.cpp) ====
    /// The filled interviews, in the order they were added.
    const std::vector<std::unique_ptr<Interviews::InterviewTemplate>>& GetInterviews() const { return m_Interviews; }
    /// Appends a filled interview (owned by the study from now on); the study is modified.
    void AddInterview(std::unique_ptr<Interviews::InterviewTemplate> interview);
    /// The doctor interviews, in the order they were added.
    const std::vector<std::unique_ptr<Interviews::DoctorInterview>>& GetDoctorInterviews() const
    {
        return m_DoctorInterviews;
    }
    /// Appends a doctor interview (owned by the study from now on); the study is modified.
    void AddDoctorInterview(std::unique_ptr<Interviews::DoctorInterview> interview);
    /// Reads Interview (0x1b30, 0x1b32: one layout): a filled interview appended to the list; a
    /// cut record is dropped and fails the load.
    bool LoadInterview(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads DoctorInterview (0x1b50): a doctor interview appended to the list; a cut record is
    /// dropped and fails the load.
    bool LoadDoctorInterview(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one Interview (0x1b32) per filled interview, then one DoctorInterview per doctor
    /// interview, each in list order.
    bool SaveInterviews(StudyChunkWriter& out);
    // ==== end of interview chunks ====

    // ==== Russian card chunk (StudyFile_RusianCard.cpp) ====
    /// Reads RusianData (0x1b10, 0x1b11: the second adds six values after item 21.2.7) into a new
    /// card record that replaces the current scene's before the first value is read; a cut chunk
    /// leaves the new record with the values read before the cut and fails the load. False
    /// without a current scene.
    bool LoadRusianData(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the current scene's card record as RusianData 0x1b11; nothing without a record.
    bool SaveRusianData(StudyChunkWriter& out);
    // ==== end of Russian card chunk ====

    // ==== cephalometry chunks (StudyFile_Cephalometry.cpp) ====
    // An analysis is a run of chunks: CEPHALOMETRY opens it on a picture of the current scene, the
    // chunks after it fill it. A record cut by its chunk's end, or one with no analysis open, is
    // dropped with one log line, kept as stored (KeepUnreadRecord) and the load goes on.
    /// Reads CEPHALOMETRY 0x1100-0x1101: a new analysis on a picture (replacing the one it had).
    bool LoadChunkCEPHALOMETRY(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_POINT 0x1200-0x1201: a landmark appended to the open analysis.
    bool LoadChunkCEPHALOMETRY_POINT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_LINE: a line (blue, through its two points) appended to the open analysis.
    bool LoadChunkCEPHALOMETRY_LINE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_FUNCTION: a function appended to the open analysis.
    bool LoadChunkCEPHALOMETRY_FUNCTION(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_IMAGE: a help picture (its bytes kept for the next save); bytes that do
    /// not decode give an empty picture.
    bool LoadChunkCEPHALOMETRY_IMAGE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_SOFT_TISUE 0x1550-0x1551: a soft-tissue contour.
    bool LoadChunkCEPHALOMETRY_SOFT_TISUE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CEPHALOMETRY_HELP_LINE: a help line with its stored name.
    bool LoadChunkCEPHALOMETRY_HELP_LINE(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the run of every picture of the current scene that carries an analysis, in list
    /// order: CEPHALOMETRY (0x1101), then its points (0x1201), lines, functions, help pictures,
    /// contours (0x1551) and help lines.
    bool SaveCephalometries(StudyChunkWriter& out);
    /// The analysis the last CEPHALOMETRY chunk of the current scene opened; null when none.
    Cephalometry::Cephalometry* LoadingCephalometry() const;
    /// Writes one REGIONNOTES (0x623) per region note of the current scene, ascending keys.
    bool SaveRegionNotes(StudyChunkWriter& out);
    /// Writes one GeometryAttachementFiles per attachment of the current scene.
    bool SaveGeometryAttachementFiles(StudyChunkWriter& out);
    /// Reads CUSTOM_VIEW_LAYOUT 0x1010 (no model indices: they stay 0) or 0x1011 over the
    /// study's custom view layout, values stored unchanged; the last copy read stands.
    bool LoadCustomViewLayout(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the study's custom view layout as one CUSTOM_VIEW_LAYOUT 0x1011 (in every scene's run).
    bool SaveCustomViewLayout(StudyChunkWriter& out);

    // ==== tooth-contour, pivot-point and set-up chunks (StudyFile_Contours.cpp) ====
    /// Reads TOOTH_CONTOUR into the current scene's list of the id: 0x900 the segmentation's
    /// contours, 0x1700 and 0x1750 the saved copies 0 and 1. A tooth index already in the list
    /// keeps its first contour.
    bool LoadChunkTOOTH_CONTOUR(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads CONESIZE: the current scene's root-cone size.
    bool LoadChunkCONESIZE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads FC_PIVOTPOINTS: 25 bytes per object of the current scene, in list order.
    bool LoadChunkFC_PIVOTPOINTS(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads BeforeSetupLengths (skipped without a current scene).
    bool LoadBeforeSetupLengths(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads BRACKETSONWIRE: the current scene's pending collision check and teeth-on-wires flag.
    bool LoadChunkBRACKETSONWIRE(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one TOOTH_CONTOUR 0x900 per contour of the current scene's segmentation, key order.
    bool SaveToothContours(StudyChunkWriter& out);
    /// Writes the two saved contour lists (0x1700, 0x1750) and CONESIZE: the tail of the
    /// segmentation data.
    bool SaveSavedToothContours(StudyChunkWriter& out);
    /// Writes BRACKETSONWIRE of the current scene; false without a scene.
    bool SaveBracketsOnWire(StudyChunkWriter& out);
    /// Writes FC_PIVOTPOINTS for the objects of the current scene.
    bool SavePivotPoints(StudyChunkWriter& out);
    /// Writes BeforeSetupLengths of the current scene.
    bool SaveBeforeSetupLengths(StudyChunkWriter& out);

    // ==== Measurement chunks (StudyFile_Measurements.cpp) ====
    /// Reads POINT_TO_POINT_MEASUREMENT (0x410) and its older form (0x400) into the measurements.
    bool LoadChunkPOINT_TO_POINT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads ANGLE_MEASUREMENT (0x420) and its older form (0x401) into the measurements.
    bool LoadChunkANGLE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads OVERJET_MEASUREMENT (0x460) into the measurements.
    bool LoadChunkOVERJET_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads OVERBITE_MEASUREMENT (0x470) into the measurements.
    bool LoadChunkOVERBITE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads REFERENC_POINT_MEASUREMENT (0x4b0) into the measurements.
    bool LoadChunkREFERENC_POINT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads SEGMENT_MEASUREMENT (0x490) and SEGMENT_AREA_MEASUREMENT (0x4a0) into the measurements.
    bool LoadChunkSEGMENT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads POINT_TO_PLANE_MEASUREMENT (0x430) and its older form (0x402) into the measurements;
    /// the plane index is looked up in the planes read so far.
    bool LoadChunkPOINT_TO_PLANE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads PLANE_TO_PLANE_MEASUREMENT (0x480) into the measurements.
    bool LoadChunkPLANE_TO_PLANE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads TOOTH_MEASUREMENT (0x440, point to point) and TOOTH_MEASUREMENT_POINT_TO_LINE
    /// (0x1b20) into the tooth-measurement map under their kind.
    bool LoadChunkTOOTH_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads AIRWAYS_MEASUREMENT (0x4b1) into the airway measurements; the path is rebuilt.
    bool LoadChunkAIRWAYS_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one chunk per free measurement of a kind the file stores, in list order.
    bool SaveMeasurements(StudyChunkWriter& out);
    /// Writes one AIRWAYS_MEASUREMENT per airway measurement.
    bool SaveAirwaysMeasurements(StudyChunkWriter& out);
    /// Writes one chunk per tooth measurement in ascending kind order: 0x440 for a point-to-point
    /// entry, 0x1b20 for a point-to-line entry.
    bool SaveToothMeasurements(StudyChunkWriter& out);
    /// Read SYMETRY_AXIS_POINTS (0x700), SYMETRY_UPPERJAW_POINTS (0x710) and
    /// SYMETRY_LOWERJAW_POINTS (0x720): 20-byte points appended to the symmetry analysis's axis,
    /// maxilla or mandible list; a length that is not a multiple of 20 fails.
    bool LoadChunkSYMETRY_AXIS_POINTS(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkSYMETRY_UPPERJAW_POINTS(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkSYMETRY_LOWERJAW_POINTS(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes the three symmetry point chunks (0x700, 0x710, 0x720), an empty list as length 0.
    bool SaveSymmetryPoints(StudyChunkWriter& out);
    /// MAXILLAARCH (0x630) and MANDIBLEARCH (0x640): form, lock, clipping, placement, layout
    /// and tooth offsets of the jaw's arch, read into its parameters without history.
    bool LoadChunkMAXILLAARCH(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkMANDIBLEARCH(StudyChunkReader& chunk, std::uint32_t id);
    /// FIORELLIARCH_UPPER (0xd00) and FIORELLIARCH_LOWER (0xd10): points appended to the
    /// Fiorelli curve of the jaw.
    bool LoadChunkFIORELLIARCH_UPPER(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkFIORELLIARCH_LOWER(StudyChunkReader& chunk, std::uint32_t id);
    /// FIORELLIARCH_POINTS (0xd20): tagged points appended to tooth-point lists 0-3; a list
    /// number above 3 is read and dropped.
    bool LoadChunkFIORELLIARCH_POINTS(StudyChunkReader& chunk, std::uint32_t id);
    /// FIORELLIARCH_TOOTH_PARAMETERS (0xd30): the four spacing blocks, values past a shorter
    /// chunk's end kept.
    bool LoadChunkFIORELLIARCH_TOOTH_PARAMETERS(StudyChunkReader& chunk, std::uint32_t id);
    /// The arch curve chunks: 0x2000 the upper curve, 0x2100 the lower one (LoadArchCurve).
    bool LoadChunkARCH_CURVE(StudyChunkReader& chunk, std::uint32_t id);
    /// Appends count points to curve (zero coordinates past a shorter chunk's end) and reads
    /// its two spacing sets as far as the chunk holds them.
    bool LoadArchCurve(StudyChunkReader& chunk, Arches::ArchCurve& curve);
    /// Writes 0x630, 0x640, 0xd00, 0xd10, 0xd20 and 0xd30 of the current scene.
    bool SaveArches(StudyChunkWriter& out);
    /// Writes one arch curve chunk.
    bool SaveArchCurve(std::uint32_t id, const Arches::ArchCurve& curve, StudyChunkWriter& out);
    /// Writes the lower (0x2100) and then the upper (0x2000) arch curve of the current scene.
    bool SaveArchCurves(StudyChunkWriter& out);
    /// LAB_BRACKET (0x958-0x95a, 0x1020, 0x1021; the id is the version): one bracket tooth of
    /// the current scene; a tooth index already held keeps its first tooth.
    bool LoadChunkLAB_BRACKET(StudyChunkReader& chunk, std::uint32_t id);
    /// The bracket placement chunk (0x1800): two placement values of a stored bracket tooth.
    bool LoadChunkBracketPlacement(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one LAB_BRACKET (0x1021) and one bracket placement chunk per bracket tooth of the
    /// current scene, in tooth order.
    bool SaveLabBrackets(StudyChunkWriter& out);
    /// CUSTOM_PLANE_OLD (0x500), CUSTOM_PLANE (0x510, 0x511: id 1 adds the projection choices):
    /// a reference plane appended to the current scene's plane list.
    bool LoadChunkCUSTOM_PLANE_OLD(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkCUSTOM_PLANE(StudyChunkReader& chunk, std::uint32_t id);
    /// GUIDELINE (0xa20): a 3D guide line appended to the current scene's list.
    bool LoadChunkGUIDELINE(StudyChunkReader& chunk, std::uint32_t id);
    /// GUIDELINE2D_OLD (0xa30, the first one read becomes the symmetry line) and GUIDELINE2D
    /// (0xa31): a 2D guide line appended to the current scene's list.
    bool LoadChunkGUIDELINE2D_OLD(StudyChunkReader& chunk, std::uint32_t id);
    bool LoadChunkGUIDELINE2D(StudyChunkReader& chunk, std::uint32_t id);
    /// One CUSTOM_PLANE (0x511) per plane of the current scene, in list order.
    bool SaveCustomPlanes(StudyChunkWriter& out);
    /// One GUIDELINE (0xa20) per 3D guide line of the current scene.
    bool SaveGuideLines(StudyChunkWriter& out);
    /// One GUIDELINE2D (0xa31) per 2D guide line of the current scene.
    bool SaveGuideLines2D(StudyChunkWriter& out);

    // ==== PAR index and measurement-program chunks (StudyFile_MacroPrograms.cpp) ====
    /// Reads PARINDEX (0x800): the thirteen PAR entries into the scene's first PAR index analysis;
    /// skipped when the scene has none.
    bool LoadChunkPARINDEX(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads MACROPROGRAM (0xc00): one measurement program with its items (each a nested
    /// measurement chunk and its view) appended to the scene's program list.
    bool LoadChunkMACROPROGRAM(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes PARINDEX from the scene's first PAR index analysis; nothing without one.
    bool SaveParIndex(StudyChunkWriter& out);
    /// Writes one MACROPROGRAM per measurement program.
    bool SaveMacroPrograms(StudyChunkWriter& out);

    // ==== volume chunks ====
    /// Reads DICOMBITMAP: one layer's samples (zlib), appended to the volume.
    bool LoadChunkDICOMBITMAP(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads VOXELSIZE: the volume's voxel sizes.
    bool LoadChunkVOXELSIZE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads FILTERRANGE: one value range for the image and the volume display alike.
    bool LoadChunkFILTERRANGE(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads FILTERRANGE2: image range and volume range.
    bool LoadChunkFILTERRANGE2(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads LAYER_CONTAINER_PARAMETERS_OLD: the parameter block with one curve for both jaws.
    bool LoadChunkLAYER_CONTAINER_PARAMETERS_OLD(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads LAYER_CONTAINER_FILES: the paths the volume was read from, appended.
    bool LoadChunkLAYER_CONTAINER_FILES(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads LAYER_CONTAINER_PARAMETERS: sections, both curves with their marks, slice values.
    bool LoadChunkLAYER_CONTAINER_PARAMETERS(StudyChunkReader& chunk, std::uint32_t id);
    /// Reads LAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD: the mandible's curve alone.
    bool LoadChunkLAYER_CONTAINER_PARAMETERS_MANDIBLE_OLD(StudyChunkReader& chunk, std::uint32_t id);
    /// Writes one DICOMBITMAP per layer, VOXELSIZE, FILTERRANGE2, LAYER_CONTAINER_PARAMETERS,
    /// the patient texts and LAYER_CONTAINER_FILES, in this order.
    bool SaveLayerContainer(StudyChunkWriter& out);


    // ==== Display switches, pictures and the remaining loading kinds (Study_Display.cpp,
    //      Study_Pictures.cpp, Study_LoadKinds.cpp) ====

    /// Every scene: section display on or off, sectioned objects put back and sections cleared
    /// (no history); then relays SceneChanged.
    void SetSectionDisplay(bool on);
    /// Every scene: the analysis-tab flag.
    void SetAnalysisTabActive(bool active);
    /// Every scene: the arches-tab flag, and show brackets when the setting ShowBracketsInArchTab
    /// is on and the tab is shown.
    void SetArchesTabActive(bool active);
    /// Every scene: sectioned objects put back and sections cleared (no history), then the
    /// brackets-tab flag.
    void SetBracketsTabActive(bool active);
    /// Every scene: both jaws hidden when the tab is shown over a picture with a cephalometry,
    /// else both shown; then the cephalometry-tab flag.
    void SetCephalometryTabActive(bool active);
    /// Every scene: contour flags; a hidden tab remembers step and shows the final set-up (step
    /// not 0), a shown tab shows the remembered step (no history).
    void SetContourTabActive(bool active, int setupStep);
    /// Every scene: the implant-display switch.
    void SetImplantDisplay(bool on);
    /// Every scene: the measurements-tab and measurement-programs flags.
    void SetMeasurementsTabActive(bool measurements, bool programs);
    /// Every scene: the notes-tab flag.
    void SetNotesTabActive(bool active);
    /// Every scene: the articulator flag.
    void SetArticulatorTabActive(bool active);

    /// The largest picture id of all scenes; -1 when there is no picture.
    int GetHighestPictureId() const;
    /// The first picture of all scenes with this id; null when none.
    Images::InternalImage* FindPicture(int id) const;
    /// Gives every picture without an id (-1) the next ids after the highest, in list order.
    void NumberPictures();

    /// What Load runs next (GetLoadKind).
    enum LoadKind {
        DicomKind = 0,
        StudyFileKind = 1,
        ReplaceModelKind = 2,
        OpenFileKind = 3,
        MaxillaKind = 4,
        MandibleKind = 5,
        JawMotionKind = 6,
        ModelKind = 7,
        StudyFolderKind = 8
    };

    /// Load kind 2: the model file at path replaces the model objects of the current scene.
    void SetModelFileToReplace(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 6: the jaw-motion recording at path into the current scene.
    void SetJawMotionToImport(const std::wstring& path, Utils::Progress* progress);
    /// Load kind 8: every "*.zyq" study file of the folder of path, read one after the other
    /// into scratch scenes that are dropped again (the load reports false).
    void SetStudyFolderToLoad(const std::wstring& path);
    /// Load kind 2: reads the model file into a temporary scene and hands its objects to the
    /// current scene in place of the model objects; false when the file does not read.
    bool ReplaceTOVOFile();
    /// Load kind 6.
    bool ImportJawMotion();
    /// Whether the last jaw-motion import succeeded.
    bool IsJawMotionDone() const { return m_JawMotionDone; }
    /// Puts the library tooth (FDI number text "11".."48") into the active scene as one undo
    /// step: wax-up, shown or hidden, named after the tooth, placed by placement lifted to height.
    void AddWaxUpTooth(const std::wstring& tooth, const Math::Matrix& placement, float height, bool visible);

    // ==== End of display switches, pictures and the remaining loading kinds ====

    // ==== What the study derives: projection pictures, note texts, the implant slice frame
    //      (Study_Derived.cpp) ====

    /// A projection of the volume along orientation 2 through the filter, rendered grey between
    /// its minimum and maximum and scaled to four pixels per millimetre: a new calibrated picture
    /// (id -1, "Generated"); null when the volume gives none or it cannot be stored.
    Images::InternalImage* CreateProjectionPicture(Layers::LayerFilterMIP& filter);
    /// Average- and maximum-intensity projection pictures, mirrored left to right and marked as
    /// cephalometry pictures, into the active scene (one undo step with history); nothing when
    /// either cannot be made.
    void GenerateCephalometryPictures(bool withHistory);
    /// GenerateCephalometryPictures without history unless the active scene has a calibrated
    /// picture.
    void EnsureCephalometryPictures();
    /// Index into the first scene's note list of its earliest note (by date, time and text); 0
    /// when it has none.
    int GetEarliestRegionNoteIndex() const;
    /// As GetEarliestRegionNoteIndex, of the latest note.
    int GetLatestRegionNoteIndex() const;
    /// The text of a note cell: date "y.m.d", title and text. Key 255 (254): the first scene's
    /// earliest (latest) note when it has notes; else the note with the key of the scene at
    /// sceneIndex (-1: the active one); empty when there is none.
    std::wstring GetRegionNoteText(std::uint8_t key, int sceneIndex) const;
    /// The cross-section frame through the current implant, in the volume's axes: centre and two
    /// points (along the implant axis and across it in the section's rotation) lowered by half
    /// the implant body's height, and that height; false without a current implant.
    bool GetImplantSliceFrame(Math::Point& centre, Math::Point& first, Math::Point& second, float& height) const;
    /// Asks the user where to save: dialog title, file filter and proposed path in, the chosen path
    /// out (empty when the user cancels). The window layer supplies it with its file dialog.
    using SaveFileChooser =
        std::function<std::wstring(const QString& title, const QString& filter, const std::wstring& proposed)>;
    /// Writes the active scene's measurements and model analyses as XML to a file the chooser
    /// gives (proposed: the study file's name with ".xml" in the settings' open folder), through
    /// progress with "Generating XML..."; the chosen folder becomes the open folder. False, with
    /// nothing asked, without an active scene; false, with nothing written or changed, when the
    /// user cancels; false when the file cannot be written.
    bool ExportModelAnalysisXml(const SaveFileChooser& choose, Utils::Progress* progress);
    /// On a study without scenes: one comparison scene holding the visible meshes of a's and
    /// b's active scenes merged into "First study" (0x20001) and "Second study" (0x20201),
    /// each where it stood in its study; the study becomes a comparison. False when a mesh
    /// cannot be added or filled (the scene built so far stays current, unlisted).
    bool CreateComparison(const Study& a, const Study& b);
    /// Marks the current scene as a comparison scene and makes it the only listed, active scene
    /// of a superimposition study. A study without a scene first gets one built from the two
    /// scenes as a comparison is (either may be null); false when both are null or it cannot.
    bool CreateSuperimposition(Geometry::Geometry* first, Geometry::Geometry* second);
    /// Merges the volume's surface of the 3D display window (quality handed to the volume) as a
    /// new mesh named name into the current scene; true without a current scene, false when the
    /// volume builds none.
    bool CreateVolumeObject(const std::wstring& name, int quality);
    /// The same with the surface of a mask set coloured by the airway measurement; then shows the
    /// active scene's distance map with kind 0.
    bool CreateAirwaysObject(const std::wstring& name, Layers::LayerMaskContainer* maskSet,
                             Measurements::AirwaysMeasurement* airways);
    /// The square of the current cross-section (half its size each side of its centre) as two
    /// triangles in volume coordinates: through the current implant in an implant-positioning
    /// mode, else the current panoramic cross-section; false when there is none.
    bool GetCrossSectionSquare(std::vector<Math::Triangle>& triangles) const;
    /// Draws the main section's outline and the current cross-section's outline (yellow) where
    /// they cut the volume box, in the current GL context.
    void DrawSliceOutlines(bool mainSection, bool crossSection);

    // ==== End of what the study derives ====

private:
    // Calls deliver for each observer, on the thread that built the study (queued when raised elsewhere).
    void Relay(std::function<void(StudyObserver*)> deliver);
    // Makes a new scene observed by the study (progress handed over) the current scene.
    Geometry::Geometry* StartCurrentScene();
    // Deletes the current scene when it is not listed.
    void DropUnlistedCurrentScene();
    // Lists the unlisted current scene and makes it active.
    void ListCurrentScene();
    // Deletes every listed scene and the unlisted current one.
    void DeleteAllScenes();
    // Reads the chunks after the header; false on a cut or failed chunk, and when the file held
    // chunks but none of the loader's own with more than zeros.
    bool LoadChunks(Utils::BufferedFileReader& in, std::uint64_t size, int progressShift);
    // Whether the chunk of this id is skipped by its length (no reader, or a volume skipped).
    bool IsSkippedChunk(std::uint32_t id) const;
    // Keeps the chunk [start, start + length) of this id in the current scene as stored; false
    // when its bytes cannot be read again.
    bool KeepChunkAsStored(Utils::BufferedFileReader& in, std::uint32_t id, std::uint64_t start,
                           std::uint32_t length);
    // The closing steps after a successful chunk loop, on the current scene.
    void FinishLoad();
    // The study-file branch of kinds 1 and 3 after the scratch scene was made.
    bool LoadStudyFileIntoScratch();
    // Makes the active scene (null past the end) the current scene, dropping an unlisted one.
    void MakeActiveSceneCurrent();
    // Marks a successful file load: loaded, saved, not modified, recent studies.
    void MarkFileLoaded();

    Utils::Progress* m_Progress = nullptr;
    std::wstring m_StudyPath;
    bool m_ZeroModel = false;
    std::wstring m_OpenPath;
    std::wstring m_SavePath;
    std::wstring m_ImportPath;
    std::wstring m_ImportName;
    Geometry::Importers::ImportParameters m_ImportSettings;
    bool m_TakeSavePathAsStudyPath = false;
    std::uint16_t m_FilterRanges[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::string m_ScanDescription;
    int m_LoadKind = 1;
    std::uint32_t m_StudyTypeTag = 0;
    Layers::LayerContainer m_Volume;
    // Declared after the volume, so that it goes first: its layers may still be inflating.
    StudyLayerInflater m_LayerInflater;
    Layers::LayerContainerDICOMLoader m_DicomLoader;
    std::vector<Geometry::Geometry*> m_Scenes;
    Geometry::Geometry* m_CurrentScene = nullptr;
    /// The picture whose analysis the cephalometry chunks being read fill.
    Images::InternalImage* m_CephalometryPicture = nullptr;
    /// Set by KeepUnreadRecord while a chunk is read: the loop keeps that chunk as stored.
    bool m_RecordUnread = false;
    /// The last load kept unread records that the user was not told about yet.
    bool m_UnreadRecordsToTell = false;
    std::uint32_t m_ActiveIndex = 0;
    bool m_Loaded = false;
    bool m_Modified = true;
    bool m_Saved = false;
    bool m_ModelFileLoaded = false;
    bool m_ImportDone = false;
    std::vector<StudyObserver*> m_Observers;
    bool m_Comparison = false;
    bool m_SkipVolumeOnLoad = false;
    bool m_SkipObjectPreparationOnLoad = false;
    std::unique_ptr<ClientAccount> m_ClientAccount;
    bool m_CurrentSceneNotListed = true;
    bool m_Superimposition = false;
    PersonalInformation* m_PersonalInformation = nullptr;
    std::vector<std::unique_ptr<Interviews::InterviewTemplate>> m_Interviews;
    std::vector<std::unique_ptr<Interviews::DoctorInterview>> m_DoctorInterviews;
    Components::CustomViewLayout m_CustomViewLayout;
    int m_ImportedObjectCode = -1;
    StudySaveFile::WriteHook m_SaveWriteHook;
    // Lives on the thread that built the study; queued notifications are posted to it.
    std::unique_ptr<QObject> m_NotifyContext;

    // ---- Display switches, pictures and the remaining loading kinds ----
    // Load kind 8: reads every study file of the open path's folder; always false.
    bool LoadStudyFolder();
    // Closing step of a load: the first visible ungrouped object, else the first visible group,
    // becomes the scene's current item; nothing changes when there is neither.
    static void SelectFirstVisibleItem(Geometry::Geometry& scene);

    std::wstring m_JawMotionPath;
    bool m_JawMotionDone = false;
    // ---- End of display switches, pictures and the remaining loading kinds ----

    // ==== private members ====
    // How one of the object chunk forms lays out its fields.
    struct ObjectChunkForm;
    // Reads the main chunk of one mesh object in the given form into a new object.
    bool ReadGeometryObjectChunk(StudyChunkReader& chunk, const ObjectChunkForm& form);
    // Writes the main object chunk (0x331, or 0x1650 for a segmentation-source object).
    bool SaveGeometryObject(StudyChunkWriter& out, const Geometry::GeometryObject& object, bool segmentationSource);
    // Writes the follow-up chunks of an object, in file order.
    bool SaveGeometryObjectFollowUps(StudyChunkWriter& out, const Geometry::GeometryObject& object);
    // Writes GEOMETRYOBJECT_NERVEPOINT for a drawn object.
    static bool SaveNervePoints(StudyChunkWriter& out, const Geometry::GeometryObject& object);
    // Writes GEOMETRYGROUP (0x324).
    static bool SaveGeometryGroup(StudyChunkWriter& out, const Geometry::GeometryGroup& group);
    // Writes GEOMETRY, GEOMETRY_PICTURES, GEOMETRY_INSERT_PARAMETERS, GEOMETRY_EDIT_LOCKS and
    // GEOMETRY_NAMEDMATRICES of the current scene.
    bool SaveSceneParameters(StudyChunkWriter& out);
    // One arch chunk into arch (none: false); a failed read logs the reader's name with the
    // read number held in number.
    bool LoadArch(StudyChunkReader& chunk, Arches::Arch* arch, const char* name);
    static bool ReadArch(StudyChunkReader& chunk, Arches::Arch& arch, int& number);
    static void WriteArch(StudyChunkWriter& out, std::uint32_t id, const Arches::Arch& arch);
    // Writes one scene's whole run of chunks (the scene is the current scene).
    bool SaveSceneRun(StudyChunkWriter& out);
    // Reads a Matrix (sixteen f64) / Point (three f32) / colour (u32 0xAABBGGRR).
    static bool ReadMatrix(StudyChunkReader& chunk, Math::Matrix& matrix);
    static bool ReadPoint(StudyChunkReader& chunk, Math::Point& point);
    static bool ReadColor(StudyChunkReader& chunk, Math::Color& color);
    static bool WriteMatrix(StudyChunkWriter& out, const Math::Matrix& matrix);
    static bool WritePoint(StudyChunkWriter& out, const Math::Point& point);

    // Buffers the scene writer keeps for a whole save and grows only when an object needs more.
    std::vector<std::uint8_t> m_SaveSource;
    std::vector<std::uint8_t> m_SaveCompressed;
    // The stored bytes of each texture read or written, by the image's cache key: a texture that
    // did not change is written back with the same bytes instead of being encoded again.
    std::map<qint64, QByteArray> m_TextureBytes;
    // The segmentation-source object read last and its scene: a drawn-nerve chunk that follows it
    // belongs to it, not to the object of the same id in the scene's object list.
    Geometry::GeometryObject* m_LastSegmentationSource = nullptr;
    Geometry::Geometry* m_LastSegmentationSourceScene = nullptr;

};

} // namespace Tovo::Studies
