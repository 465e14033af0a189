#pragma once
// A picture stored with a scene: its encoded file bytes, decoded on demand.

#include "tovo/images/InternalImageObserver.h"
#include "tovo/notes/RegionNote.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Cephalometry {
class Cephalometry;
}
namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Images {

/// What the study stores of a picture; undo steps copy and exchange it as a whole.
struct InternalImageData {
    /// The encoded picture file (JPEG from a picture, PNG after an edit, or a file's own bytes).
    std::vector<std::uint8_t> bytes;
    /// Picture number within the study; -1 until the study numbers it.
    int id = -1;
    std::wstring name;
    std::wstring description;
    bool calibrated = false;
    /// The notes pinned on the picture, newest first.
    std::vector<Notes::RegionNote> regionNotes;
};

/// A picture of a scene (photograph, X-ray, scanned document); the scene owns it. Every edit
/// re-encodes the picture as PNG, may record an undo step and tells the observers.
class InternalImage {
public:
    /// Side of the thumbnail in pixels (its height).
    static constexpr int ThumbnailHeight = 150;

    /// An empty picture of the owning scene (may be null) with its id (-1: not numbered yet).
    explicit InternalImage(Geometry::Geometry* owner, int id = -1);
    virtual ~InternalImage();

    InternalImage(const InternalImage&) = delete;
    InternalImage& operator=(const InternalImage&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }

    /// Takes the floating viewer window of this picture (null: none) and the widget that goes
    /// with it; the window is deleted with the picture unless it has gone before.
    void SetFloatingView(QObject* view, QObject* companion);
    /// The floating viewer window (null when none is open).
    QObject* GetFloatingView() const { return m_FloatingView.data(); }
    /// The widget remembered with the floating viewer window.
    QObject* GetFloatingCompanion() const { return m_FloatingCompanion.data(); }

    /// The stored record.
    const InternalImageData& GetData() const { return m_Data; }
    /// The stored record, for the undo steps that exchange it.
    InternalImageData& GetMutableData() { return m_Data; }
    /// Sets name and description and replaces the bytes by size zeroed bytes; false (no bytes)
    /// when the memory cannot be had.
    bool CreateData(std::uint32_t size, const std::wstring& name, const std::wstring& description);
    /// The encoded bytes (null when there are none).
    std::uint8_t* GetBytes() { return m_Data.bytes.empty() ? nullptr : m_Data.bytes.data(); }
    /// The number of encoded bytes.
    std::uint32_t GetByteCount() const { return static_cast<std::uint32_t>(m_Data.bytes.size()); }

    /// The picture id (-1 until the study numbers it).
    int GetId() const { return m_Data.id; }
    /// Sets the picture id.
    void SetId(int id) { m_Data.id = id; }
    /// The picture name.
    const std::wstring& GetName() const { return m_Data.name; }
    /// Sets the picture name (no history, no notification).
    void SetName(const std::wstring& name) { m_Data.name = name; }
    /// The description.
    const std::wstring& GetDescription() const { return m_Data.description; }
    /// Whether the picture was calibrated to millimetres.
    bool IsCalibrated() const { return m_Data.calibrated; }
    /// Sets the calibrated flag.
    void SetCalibrated(bool calibrated) { m_Data.calibrated = calibrated; }
    /// Whether the picture is meant as the cephalometry picture.
    bool IsCephalometryPicture() const { return m_CephalometryPicture; }
    /// Sets the cephalometry-picture flag.
    void SetCephalometryPicture(bool on) { m_CephalometryPicture = on; }
    /// When name or description differ: one undo step (data change), both set, then
    /// StateModified, UpdateState and UpdatePictures.
    void SetNameAndDescription(const std::wstring& name, const std::wstring& description);

    /// The notes pinned on the picture, newest first.
    const std::vector<Notes::RegionNote>& GetRegionNotes() const { return m_Data.regionNotes; }
    /// Puts a copy of the note at the front of the list.
    void AddRegionNote(const Notes::RegionNote& note);
    /// Puts a copy of the note at a place of the list (the end when the place is past it), as a
    /// study file lists the notes.
    void InsertRegionNote(const Notes::RegionNote& note, std::size_t place);

    /// Appends an observer; null is ignored.
    void AddObserver(InternalImageObserver* observer);
    /// Empties the observer list.
    void RemoveAllObservers() { m_Observers.clear(); }
    /// The observers in the order they were added.
    const std::vector<InternalImageObserver*>& GetObservers() const { return m_Observers; }
    /// StateModified to every observer.
    void NotifyStateModified();
    /// UpdateState to every observer.
    void NotifyUpdateState();
    /// UpdatePictures to every observer.
    void NotifyUpdatePictures();
    /// UpdateGeometry to every observer.
    void NotifyUpdateGeometry();

    /// Stores a picture (taken over and deleted on success; the caller's on failure): at full
    /// size as JPEG quality 100 when it fits the settings' maximum size, reduce is off, or
    /// DoNotCropPictures is on for a non-X-ray (or DoNotApplyForRTG is on); else scaled down into
    /// the maximum and JPEG at the default quality.
    bool LoadFromQImage(const QImage* picture, const std::wstring& name, const std::wstring& description, bool reduce,
                        bool xRay);
    /// Takes a picture file: its own bytes when it fits the maximum size or DoNotCropPictures is
    /// on, else scaled down as LoadFromQImage. False when the file cannot be read or decoded.
    bool LoadFromFile(const std::wstring& path, const std::wstring& name, const std::wstring& description);
    /// Re-encodes the picture (not taken over) as PNG and makes it the picture's bytes; with
    /// record the old bytes go into an undo step (into set, or one step of its own). Then
    /// StateModified, UpdateState, UpdatePictures. Nothing for a null picture.
    void ReplaceImage(const QImage* picture, bool record, History::HistorySet* set, Geometry::Geometry* scene);
    /// Drops the decoded picture and the thumbnail (the bytes changed).
    void DropCaches();

    /// The decoded picture (owned, made on first use); null with one log line when the bytes are
    /// no picture (the bytes stay).
    QImage* GetImage();
    /// The thumbnail, 150 pixels high (owned, made on first use); null when the bytes are no picture.
    QImage* GetSmallImageVersion();
    /// The rectangle between the two corners, both included.
    QImage GetCroppedImage(int x1, int y1, int x2, int y2);
    /// A copy after Brightness, Contrast and Gamma, in that order (the caller owns it); null when
    /// the bytes are no picture.
    std::unique_ptr<QImage> GetAdjustedImage(int brightness, int contrast, int gamma);
    /// Writes the encoded bytes unchanged to a file.
    bool SaveToFile(const std::wstring& path) const;

    /// Keeps the rectangle between the two corners.
    void Crop(int x1, int y1, int x2, int y2, bool record);
    /// Left-right mirror.
    void MirrorHorizontally(bool record);
    /// Top-bottom mirror.
    void MirrorVertically(bool record);
    /// Mirror with the two flags, then rotation by angle degrees (smooth).
    void RotateAndMirror(int angle, bool record, bool horizontal, bool vertical);
    /// Rotation by -90 degrees (recorded).
    void RotateLeft();
    /// Rotation by +90 degrees (recorded).
    void RotateRight();
    /// Brightness, Contrast and Gamma, in that order.
    void Adjust(int brightness, int contrast, int gamma, bool record);

    /// Index of the picture's scene in the study, as the picture list builder wrote it.
    int GetModelIndex() const { return m_ModelIndex; }
    /// Position in its scene's picture list, as the picture list builder wrote it.
    int GetListIndex() const { return m_ListIndex; }
    /// Stores both list places.
    void SetListPlace(int modelIndex, int listIndex);

    /// The cephalometry attached to the picture (owned: destroyed with the picture; null when none).
    Cephalometry::Cephalometry* GetCephalometry() const { return m_Cephalometry; }
    /// Attaches a cephalometry to the picture, which owns it from then on (null detaches it);
    /// the one it replaces is left to the caller.
    void SetCephalometry(Cephalometry::Cephalometry* cephalometry) { m_Cephalometry = cephalometry; }

private:
    // Stores encoded bytes through CreateData; the log names the operation on failure.
    bool StoreEncoded(const QImage& picture, const char* format, int quality, const char* operation);
    // ReplaceImage with the edited picture, then UpdateState and UpdatePictures.
    void FinishEdit(const QImage& edited, bool record);

    Geometry::Geometry* m_Owner;
    InternalImageData m_Data;
    bool m_CephalometryPicture = false;
    std::unique_ptr<QImage> m_Image;
    std::unique_ptr<QImage> m_Thumbnail;
    std::vector<InternalImageObserver*> m_Observers;
    int m_ModelIndex = 0;
    int m_ListIndex = 0;
    Cephalometry::Cephalometry* m_Cephalometry = nullptr;
    QPointer<QObject> m_FloatingView;
    QPointer<QObject> m_FloatingCompanion;
};

} // namespace Tovo::Images
