// The study loader on outside bytes: the input is written to a file and loaded into a fresh
// study (header, chunk walk, every chunk reader of the catalogue, closing steps).
#include "tovo/studies/Study.h"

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
    const QString path = Tovo::Fuzz::WriteInput(QStringLiteral("input.t3s"), data, size);
    if (path.isEmpty())
        return 0;
    Tovo::Studies::Study study(false);
    study.SetStudyToLoad(path.toStdWString(), nullptr);
    study.Load(nullptr);
    return 0;
}
