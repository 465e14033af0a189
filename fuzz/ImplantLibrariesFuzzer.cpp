// The implants and scan-body libraries on outside files. The first input byte chooses the
// library (bit 2: scan bodies), whether the rest is the library file found at start-up (bit 3)
// or a file imported into a new library, and the import mode (bits 0-1); every record is then
// handed out with its meshes and the list written back.
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/implants/ScanBodiesLibrary.h"

#include "fuzz/FuzzSupport.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovo::Fuzz::PrepareProcess();
    return 0;
}

namespace {

template <typename Library>
void Exercise(Library& library, const std::wstring& input, bool atStartUp, int mode);

template <>
void Exercise(Tovo::Implants::ImplantsLibrary& library, const std::wstring& input, bool atStartUp, int mode)
{
    if (!atStartUp)
        library.ImportLibrary(input, mode, true);
    for (int i = 0; i < library.GetCount(); ++i)
        library.GetImplant(i);
    QByteArray xml;
    library.SaveToXml(xml, {});
}

template <>
void Exercise(Tovo::Implants::ScanBodiesLibrary& library, const std::wstring& input, bool atStartUp, int mode)
{
    if (!atStartUp)
        library.ImportLibrary(input, mode, true);
    for (const Tovo::Implants::ScanBody& entry : library.GetScanBodies())
        library.GetFile(entry.fileName);
}

template <typename Library>
void Run(const QTemporaryDir& folder, const uint8_t* data, size_t size, const QString& libraryName,
         bool atStartUp, int mode)
{
    QFile file(folder.filePath(atStartUp ? libraryName : QStringLiteral("input")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    Library library((folder.path() + QStringLiteral("/")).toStdWString());
    Exercise(library, file.fileName().toStdWString(), atStartUp, mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QTemporaryDir* process = Tovo::Fuzz::PrepareProcess();
    if (!process || size == 0)
        return 0;
    const int mode = data[0] & 3;
    const bool scanBodies = (data[0] & 4) != 0;
    const bool atStartUp = (data[0] & 8) != 0;
    {
        QTemporaryDir folder(process->filePath(QStringLiteral("library-XXXXXX")));
        if (!folder.isValid())
            return 0;
        if (scanBodies)
            Run<Tovo::Implants::ScanBodiesLibrary>(folder, data + 1, size - 1,
                                                   QStringLiteral("Velistra3DScanBodies.sb"), atStartUp, mode);
        else
            Run<Tovo::Implants::ImplantsLibrary>(folder, data + 1, size - 1, QStringLiteral("Velistra3DImplants.il"),
                                                 atStartUp, mode);
    }
    QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return 0;
}
