#include "tovo/geometry/exporters/BaseGeometryExporter.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SharedValues.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTime>

namespace Tovo::Geometry::Exporters {

BaseGeometryExporter::BaseGeometryExporter() = default;

BaseGeometryExporter::~BaseGeometryExporter() { FreeBuffer(); }

void BaseGeometryExporter::SetFileName(const std::wstring& name)
{
    m_FileName = name;
    m_UseDefaultName = name.empty();
}

void BaseGeometryExporter::FreeBuffer()
{
    delete[] m_ExportBuffer;
    m_ExportBuffer = nullptr;
    m_ExportSize = 0;
}

void BaseGeometryExporter::ResetExportData()
{
    FreeBuffer();
    m_Parent = nullptr;
}

std::wstring BaseGeometryExporter::FileName() const { return m_UseDefaultName ? m_DefaultFileName : m_FileName; }

bool BaseGeometryExporter::UploadFile()
{
    SetDefaultFileName();
    const std::wstring name = FileName();
    const QString shownName = QString::fromStdWString(name);
    if (!m_Silent && !ConfirmDialog(tr("Confirm upload"), tr("Please confirm that you would like to upload \"%1\"").arg(shownName))) {
        m_LastResult = Declined;
        return false;
    }
    FreeBuffer();
    if (!CreateExportBuffer() || !m_ExportBuffer || m_ExportSize == 0) {
        Utils::WriteLog("Upload of \"%s\": the STLX data could not be built", shownName.toUtf8().constData());
        ShowError(tr("Export error"), tr("Error during file export"));
        m_LastResult = Failed;
        ResetExportData();
        return false;
    }
    const QByteArray digest = ApplicationSettings::UploadHistory::Identifier(
        QByteArray::fromRawData(reinterpret_cast<const char*>(m_ExportBuffer), static_cast<int>(m_ExportSize)));
    ApplicationSettings::UploadHistory* history = ApplicationSettings::UploadHistory::Instance();
    if (history->Contains(digest)) {
        const QString text = ApplicationSettings::UploadHistory::IsWaitingForUpload(digest)
            ? tr("File \"%1\" is already exported and it is waiting for uploading. Please check internet "
                 "connection.\nDo you want to upload it again?")
            : tr("File \"%1\" was already uploaded. Please check your mailbox. In case of problems contact "
                 "support.\nDo you want to upload it again?");
        if (!ConfirmDialog(tr("Confirm upload"), text.arg(shownName))) {
            ResetExportData();
            m_LastResult = Declined;
            return false;
        }
    }
    const QString path = BuildUploadPath(name);
    const bool written = WriteBufferToFile(path);
    if (written) {
        history->Add(digest);
        ShowInformation(tr("Export success"), tr("Object exported. Do not turn off computer before next message will "
                                                 "appear.\nPlease check you mailbox in next 1 hour"));
        m_LastResult = Done;
    } else {
        Utils::WriteLog("Upload of \"%s\": %s could not be written", shownName.toUtf8().constData(),
                        path.toUtf8().constData());
        ShowError(tr("Export error"), tr("Error during file export"));
        m_LastResult = Failed;
    }
    ResetExportData();
    return written;
}

QString BaseGeometryExporter::BuildUploadPath(const std::wstring& name)
{
    QString fileName = QString::fromLocal8Bit(Utils::IdentificationText().c_str()) +
        QDate::currentDate().toString(QStringLiteral("_yyyyMMdd")) +
        QTime::currentTime().toString(QStringLiteral("_HHmmss_")) + QString::fromStdWString(name);
    for (QChar& c : fileName) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    const QString folder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder());
    const QString extension = QString::fromStdWString(Utils::GetUploadFileExtension());
    QString path = folder + fileName + extension;
    for (int k = 2; QFileInfo::exists(path); ++k)
        path = folder + fileName + QLatin1Char('_') + QString::number(k) + extension;
    return path;
}

bool BaseGeometryExporter::WriteBufferToFile(const QString& path) const
{
    if (!m_ExportBuffer || m_ExportSize == 0)
        return false;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(reinterpret_cast<const char*>(m_ExportBuffer), m_ExportSize) == qint64(m_ExportSize) &&
        file.commit();
}

bool BaseGeometryExporter::ConfirmDialog(const QString& title, const QString& text) const
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_Parent);
    box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() != cancel;
}

void BaseGeometryExporter::ShowError(const QString& title, const QString& text) const
{
    if (!m_Silent)
        QMessageBox::critical(m_Parent, title, text, QMessageBox::Ok);
}

void BaseGeometryExporter::ShowInformation(const QString& title, const QString& text) const
{
    if (!m_Silent)
        QMessageBox::information(m_Parent, title, text, QMessageBox::Ok);
}

} // namespace Tovo::Geometry::Exporters
