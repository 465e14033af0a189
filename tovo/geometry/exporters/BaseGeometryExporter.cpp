#include "tovo/geometry/exporters/BaseGeometryExporter.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SharedValues.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

namespace Tovo::Geometry::Exporters {

using ApplicationSettings::Settings;
using ApplicationSettings::UploadHistory;

BaseGeometryExporter::~BaseGeometryExporter()
{
    FreeBuffer();
}

void BaseGeometryExporter::FreeBuffer()
{
    delete[] exportBuffer;
    exportBuffer = nullptr;
    exportSize = 0;
}

void BaseGeometryExporter::SetFileName(const std::wstring& name)
{
    fileName = name;
    useDefaultName = name.empty();
}

std::wstring BaseGeometryExporter::Name() const
{
    return useDefaultName ? defaultFileName : fileName;
}

QString BaseGeometryExporter::ChooseSavePath(const std::wstring& name)
{
    Settings& settings = Settings::Instance();
    // A folder kept without its separator (an older settings file) still takes the name inside it.
    const QString start = QString::fromStdWString(Utils::WithTrailingSeparator(settings.GetOpenPath()) + name) + ".stlx";
    const QString path = QFileDialog::getSaveFileName(parentWidget, tr("Export object"), start, "STLX (*.stlx)");
    if (!path.isEmpty())
        settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    return path;
}

bool BaseGeometryExporter::SaveToFile()
{
    SetDefaultFileName();
    const QString path = ChooseSavePath(Name());
    if (path.isEmpty()) {
        ResetExportData();
        return false;
    }
    const bool written = CreateExportBuffer() && WriteBufferToFile(path);
    ResetExportData();
    if (!written) {
        ShowError(tr("Export error"), tr("Error during file export"));
        lastResult = Failed;
        return false;
    }
    ShowInformation(tr("Export success"), tr("File exported successfully"));
    lastResult = Done;
    return true;
}

QString BaseGeometryExporter::BuildUploadPath(const std::wstring& name, const QDateTime& moment)
{
    // Every part but the folder is made safe: a typed name or the identification text never
    // leads out of the upload folder.
    const QString folder = QString::fromStdWString(Settings::Instance().GetUploadFolder());
    const std::wstring prefix = QString::fromLocal8Bit(Utils::IdentificationText().c_str()).toStdWString();
    const QString stem = QString::fromStdWString(Utils::ToSafeFileName(prefix)) +
                         moment.toString("_yyyyMMdd_HHmmss_") + QString::fromStdWString(Utils::ToSafeFileName(name));
    QString path = folder + stem + ".stlx";
    for (int copy = 2; QFile::exists(path); ++copy)
        path = folder + stem + '_' + QString::number(copy) + ".stlx";
    return path;
}

bool BaseGeometryExporter::UploadFile()
{
    SetDefaultFileName();
    const std::wstring name = Name();
    const QString shownName = QString::fromStdWString(name);
    if (!silent &&
        !ConfirmDialog(tr("Confirm upload"), tr("Please confirm that you would like to upload \"%1\"").arg(shownName))) {
        lastResult = Declined;
        return false;
    }
    if (!CreateExportBuffer()) {
        ResetExportData();
        ShowError(tr("Export error"), tr("Error during file export"));
        lastResult = Failed;
        return false;
    }
    const QByteArray digest = UploadHistory::Identifier(
        QByteArray::fromRawData(reinterpret_cast<const char*>(exportBuffer), static_cast<int>(exportSize)));
    UploadHistory* history = UploadHistory::Instance();
    if (history->Contains(digest)) {
        const QString text =
            UploadHistory::IsWaitingForUpload(digest)
                ? tr("File \"%1\" is already exported and it is waiting for uploading. Please check internet "
                     "connection.\nDo you want to upload it again?")
                : tr("File \"%1\" was already uploaded. Please check your mailbox. In case of problems contact "
                     "support.\nDo you want to upload it again?");
        if (!ConfirmDialog(tr("Confirm upload"), text.arg(shownName))) {
            ResetExportData();
            lastResult = Declined;
            return false;
        }
    }
    const bool written = WriteBufferToFile(BuildUploadPath(name, QDateTime::currentDateTime()));
    if (written && !history->Add(digest))
        Utils::WriteLog("BaseGeometryExporter::UploadFile the upload history could not be saved");
    if (written) {
        ShowInformation(tr("Export success"), tr("Object exported. Do not turn off computer before next message "
                                                 "will appear.\nPlease check you mailbox in next 1 hour"));
        lastResult = Done;
    } else {
        ShowError(tr("Export error"), tr("Error during file export"));
        lastResult = Failed;
    }
    ResetExportData();
    return written;
}

bool BaseGeometryExporter::WriteBufferToFile(const QString& path) const
{
    if (!exportBuffer || exportSize == 0)
        return false;
    // Written beside the target and renamed over it once every byte is on disk: neither the
    // uploader nor the user ever sees a part of the file, and a full disk keeps an older file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(exportBuffer), exportSize) != static_cast<qint64>(exportSize) ||
        !file.commit()) {
        Utils::WriteLog("BaseGeometryExporter::WriteBufferToFile cannot write %s: %s", qUtf8Printable(path),
                        qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

bool BaseGeometryExporter::ConfirmDialog(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parentWidget);
    QPushButton* confirm = box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    // A box closed without an answer declines as Cancel does.
    return box.clickedButton() == confirm;
}

void BaseGeometryExporter::ShowError(const QString& title, const QString& text)
{
    if (!silent)
        QMessageBox::critical(parentWidget, title, text, QMessageBox::Ok);
}

void BaseGeometryExporter::ShowInformation(const QString& title, const QString& text)
{
    if (!silent)
        QMessageBox::information(parentWidget, title, text, QMessageBox::Ok);
}

} // namespace Tovo::Geometry::Exporters
