// The model file reader on outside bytes: the input is written to a file and read into a fresh
// scene (header, chunk walk, mesh chunk, integrity pass).
#include "tovo/geometry/Geometry.h"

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
    const QString path = Tovo::Fuzz::WriteInput(QStringLiteral("input.t3m"), data, size);
    if (path.isEmpty())
        return 0;
    {
        Tovo::Geometry::Geometry scene;
        scene.LoadTOVOFile(path.toStdWString(), nullptr);
    }
    QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return 0;
}
