#pragma once
// A picture file of the pictures folder (or of the model file's folder) with its XML sidecar.

#include <QImage>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Tovo::Images {

class ExternalImageObserver;

/// A JPEG or PNG file on disk shown beside the pictures of the study. Its model and description
/// live in the sidecar "<name>.xml" beside it. Every edit rewrites the file in place and records
/// an undo step that puts the old file back.
class ExternalImage {
public:
    /// Side of the thumbnail in pixels (its height).
    static constexpr int ThumbnailHeight = 150;

    /// The picture at path with its name (the file name without extension), description and model.
    ExternalImage(const std::wstring& path, const std::wstring& name, const std::wstring& description,
                  const std::wstring& model);
    ~ExternalImage();

    ExternalImage(const ExternalImage&) = delete;
    ExternalImage& operator=(const ExternalImage&) = delete;

    /// The name shown (the file name without its extension).
    const std::wstring& GetName() const { return m_Name; }
    /// The sidecar's Description.
    const std::wstring& GetDescription() const { return m_Description; }
    /// The full path of the picture file.
    const std::wstring& GetPath() const { return m_Path; }
    /// The sidecar's Model: the file name of the model the picture belongs to.
    const std::wstring& GetModel() const { return m_Model; }

    /// Appends an observer; null is ignored.
    void AddObserver(ExternalImageObserver* observer);

    /// The floating window showing this picture and the viewer in it (both null: none). The
    /// pictures tab owns the window; it links the picture found anew by each refresh again, and
    /// unlinks it when the window goes.
    void SetFloatingView(QWidget* view, QWidget* companion);
    QWidget* GetFloatingView() const { return m_FloatingView; }
    QWidget* GetFloatingCompanion() const { return m_FloatingCompanion; }

    /// The decoded file (owned, made on first use; as PNG for a ".png" path, else the format the
    /// content shows); null with one log line when the file is no picture.
    QImage* GetImage();
    /// The thumbnail, 150 pixels high (owned, made once).
    QImage* GetSmallImageVersion();
    /// The rectangle between the two corners, both included; empty when the file is no picture.
    QImage GetCroppedImage(int x1, int y1, int x2, int y2);
    /// Replaces the target file by a copy of the picture file (nothing for the picture's own
    /// file); false, with the old target kept, when the copy cannot be made.
    bool CopyTo(const std::wstring& targetPath) const;
    /// Writes the sidecar (folder, name, ".xml") atomically: the old one stays whole when the
    /// new one cannot be written (one log line).
    bool WriteInfo() const;

    /// Keeps the rectangle between the two corners; saved as JPEG (undone by backup).
    void Crop(int x1, int y1, int x2, int y2);
    /// Mirror with the two flags, then rotation by angle degrees (undone by backup).
    void RotateAndMirror(int angle, bool horizontal, bool vertical);
    /// Brightness, Contrast and Gamma, in that order (undone by backup).
    void Adjust(int brightness, int contrast, int gamma);
    /// The file becomes a copy of the picture (undone by backup).
    void ReplaceImage(const QImage* picture);
    /// Left-right mirror (undone by the same mirror).
    void MirrorHorizontally(bool record);
    /// Top-bottom mirror (undone by the same mirror).
    void MirrorVertically(bool record);
    /// Rotation by -90 degrees (undone by the opposite rotation).
    void RotateLeft(bool record);
    /// Rotation by +90 degrees (undone by the opposite rotation).
    void RotateRight(bool record);

    /// Takes the file and its sidecar out of the folder: put aside for undo when observed,
    /// deleted otherwise.
    void Remove();
    /// New name and description: the file moves to "<name>.jpg" in its folder and the sidecar is
    /// written anew. False (nothing changed) when the name is no plain file name, a file of that
    /// name exists or the move fails; true without change for the same texts.
    bool Rename(const std::wstring& name, const std::wstring& description);

private:
    // The sidecar path of a picture path.
    static std::wstring SidecarOf(const std::wstring& path);
    // Moves the picture file aside (the sidecar is copied: it stays in place) into one undo step
    // that exchanges them back; then applies the edited picture and saves it.
    void EditKeptByBackup(const QImage& edited, const char* format);
    // Saves the decoded picture to the path at quality 100 in the given format.
    bool SaveDecoded(const char* format);
    // The format a rewrite keeps: PNG for a ".png" path, else JPEG.
    const char* OwnFormat() const;
    // Applies a transform, saves, records it (when asked) and tells the observers.
    void Transform(const QImage& edited, int kind, bool record);
    // UpdateState, then UpdatePictures, to every observer.
    void NotifyObservers();

    std::wstring m_Name;
    std::wstring m_Description;
    std::wstring m_Path;
    std::wstring m_Model;
    std::unique_ptr<QImage> m_Image;
    std::unique_ptr<QImage> m_Thumbnail;
    std::vector<ExternalImageObserver*> m_Observers;
    QWidget* m_FloatingView = nullptr;
    QWidget* m_FloatingCompanion = nullptr;
};

/// The external pictures found in the pictures folder and the model file's folder.
class ExternalImageList {
public:
    /// An empty list whose pictures will report to observer (not owned).
    explicit ExternalImageList(ExternalImageObserver* observer) : m_Observer(observer) {}
    ~ExternalImageList();

    ExternalImageList(const ExternalImageList&) = delete;
    ExternalImageList& operator=(const ExternalImageList&) = delete;

    /// Forgets (and frees) the pictures.
    void Clear();
    /// Lists the "*.jpg" and "*.png" files of the images folder that belong to the model (the
    /// sidecar's Model equals modelName in any case), or all with showAll; then, with
    /// includeModelFolder, every picture of the model folder. A sidecar that does not parse is
    /// reported with one log line and its picture listed by its file name.
    void Fill(bool showAll, bool includeModelFolder, const std::wstring& modelFolder, const std::wstring& modelName,
              const std::wstring& imagesFolder);
    /// The pictures in the order found.
    const std::vector<std::unique_ptr<ExternalImage>>& GetImages() const { return m_Images; }

private:
    // Appends the folder's pictures; every one when all is set, else those of the model.
    void ListFolder(const std::wstring& folder, bool all, const std::wstring& modelName);

    ExternalImageObserver* m_Observer;
    std::vector<std::unique_ptr<ExternalImage>> m_Images;
};

} // namespace Tovo::Images
