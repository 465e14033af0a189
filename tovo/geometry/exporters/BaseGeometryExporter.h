#pragma once
// The common upload flow of the STLX exporters: a subclass says what to export and under which
// default name; the base builds the bytes, asks about duplicates and drops the file into the
// upload folder for the uploader program.

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QWidget;

namespace Tovo::Geometry::Exporters {

/// One exporter lives for one action on its caller's stack: optionally SetFileName and
/// SetSilent, one entry point of the subclass, then GetLastResult when the caller must tell a
/// declined file from a failed one.
class BaseGeometryExporter : public QObject
{
    Q_OBJECT
public:
    /// Outcome of the last action.
    enum Result { Done = 0, Failed = 1, Declined = 2 };

    BaseGeometryExporter();
    ~BaseGeometryExporter() override;

    /// The file name part of the next upload; an empty name selects the default name.
    void SetFileName(const std::wstring& name);
    /// Silent: no confirmation, no success or error box of the exporter's own (the question
    /// about a file already exported is still asked).
    void SetSilent(bool silent) { m_Silent = silent; }
    bool IsSilent() const { return m_Silent; }
    /// Done, Failed or Declined; Failed before the first action.
    int GetLastResult() const { return m_LastResult; }

    /// The upload flow: the file lands in the upload folder under the identification text, the
    /// date and time and the name, and its digest goes into the upload history. True when the
    /// file was written.
    bool UploadFile();

protected:
    /// Fills the default file name.
    virtual void SetDefaultFileName() = 0;
    /// Builds the STLX bytes into the export buffer and size; true on success.
    virtual bool CreateExportBuffer() = 0;
    /// Forgets the inputs of the export; the base frees the buffer and forgets the parent.
    virtual void ResetExportData();

    /// Frees the buffer of an earlier export.
    void FreeBuffer();

    unsigned char* m_ExportBuffer = nullptr;
    uint32_t m_ExportSize = 0;
    std::wstring m_DefaultFileName;
    QWidget* m_Parent = nullptr;
    int m_LastResult = Failed;

private:
    // The name the next file carries: the caller's or the default one.
    std::wstring FileName() const;
    // A free path in the upload folder for the file name: every character that could lead out
    // of the folder becomes "_", and a name already taken gets "_2", "_3", ... before ".stlx".
    static QString BuildUploadPath(const std::wstring& name);
    // Writes the buffer under a temporary name and renames it into place, so that the uploader
    // never picks up a half-written file; false when nothing (or nothing complete) was written.
    bool WriteBufferToFile(const QString& path) const;
    // A question with "Confirm" and "Cancel"; true unless cancelled.
    bool ConfirmDialog(const QString& title, const QString& text) const;
    void ShowError(const QString& title, const QString& text) const;
    void ShowInformation(const QString& title, const QString& text) const;

    std::wstring m_FileName;
    bool m_UseDefaultName = true;
    bool m_Silent = false;
};

} // namespace Tovo::Geometry::Exporters
