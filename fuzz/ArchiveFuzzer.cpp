// The library archive on outside bytes: the input is written to a file, indexed, and every entry
// read (unscrambled and decompressed) by writing a copy, which is then opened in turn.
#include "tovo/studies/ArchiveFile.h"

#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

// Runs the slow first use before inputs are timed (libFuzzer calls this; the replay does not).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovo::Fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = Tovo::Fuzz::WriteInput(QStringLiteral("input.il"), data, size);
    if (path.isEmpty())
        return 0;
    const QString copyPath = Tovo::Fuzz::PrepareProcess()->filePath(QStringLiteral("copy.il"));
    QFile::remove(copyPath);
    {
        Tovo::Studies::ArchiveFile archive;
        archive.IsArchiveFile(path.toStdWString());
        if (archive.OpenForRead(path.toStdWString())) {
            std::uint32_t length = 0;
            Tovo::Studies::ArchiveFile::FreeBuffer(archive.GetFileBuffer(L"a", length));
            if (archive.SaveCopyAs(copyPath.toStdWString())) {
                Tovo::Studies::ArchiveFile copy;
                copy.OpenForRead(copyPath.toStdWString());
            }
        }
    }
    QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return 0;
}
