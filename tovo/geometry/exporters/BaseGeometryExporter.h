#pragma once
// The two flows every STLX exporter offers: save the file where the user chooses, or drop it
// into the upload folder for the uploader program, with its digest in the upload history. The
// subclasses only say what to export and under which default name.
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QDateTime;
class QWidget;

namespace Tovo::Geometry::Exporters {

class BaseGeometryExporter : public QObject
{
    Q_OBJECT
public:
    /// The outcome of the last flow.
    enum Result : std::int32_t { Done = 0, Failed = 1, Declined = 2 };

    BaseGeometryExporter() = default;
    ~BaseGeometryExporter() override;
    BaseGeometryExporter(const BaseGeometryExporter&) = delete;
    BaseGeometryExporter& operator=(const BaseGeometryExporter&) = delete;

    /// The name the file gets; an empty one selects the exporter's default name.
    void SetFileName(const std::wstring& name);
    /// No boxes of the exporter's own except the duplicate-upload question.
    void SetSilent(bool on) { silent = on; }
    bool IsSilent() const { return silent; }
    /// Done, Failed or Declined (Failed before any flow ran).
    std::int32_t GetLastResult() const { return lastResult; }

    /// Asks for the target in a save dialog and writes the file there; false when cancelled or
    /// not written (the failure is shown).
    bool SaveToFile();
    /// Writes the file into the upload folder under a dated name that stays inside it and does
    /// not replace a file there, and records its digest; false when declined or not written.
    bool UploadFile();

    /// The upload path for the name at the given moment: the upload folder, identification
    /// text 2, "_yyyyMMdd_HHmmss_", the name made safe and ".stlx"; a free path is taken by
    /// appending "_2", "_3", ... to the name when that file already exists.
    static QString BuildUploadPath(const std::wstring& name, const QDateTime& moment);

protected:
    /// Fills defaultFileName.
    virtual void SetDefaultFileName() = 0;
    /// Builds the STLX bytes into exportBuffer and exportSize; true on success.
    virtual bool CreateExportBuffer() = 0;
    /// Forgets the inputs of the export, once it is over or refused. The buffer stays until the
    /// next export replaces it or the exporter goes, and the parent stays, so that the message
    /// that closes the export opens over it.
    virtual void ResetExportData() = 0;

    /// Frees the buffer of the last export.
    void FreeBuffer();
    /// Records the outcome of a flow a subclass ends before the base's own steps.
    void SetLastResult(std::int32_t result) { lastResult = result; }

    unsigned char* exportBuffer = nullptr;
    unsigned exportSize = 0;
    std::wstring defaultFileName;
    QWidget* parentWidget = nullptr;

private:
    /// The caller's name, or the default one when the caller set none.
    std::wstring Name() const;
    QString ChooseSavePath(const std::wstring& name);
    /// Writes the whole buffer to path in one go; false, with path as it was, when any byte
    /// could not be written (a full disk) or the buffer is empty.
    bool WriteBufferToFile(const QString& path) const;
    /// True only when the user pressed "Confirm".
    bool ConfirmDialog(const QString& title, const QString& text);
    void ShowError(const QString& title, const QString& text);
    void ShowInformation(const QString& title, const QString& text);

    std::wstring fileName;
    bool useDefaultName = true;
    bool silent = false;
    std::int32_t lastResult = Failed;
};

} // namespace Tovo::Geometry::Exporters
