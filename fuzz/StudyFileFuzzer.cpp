// The study loader on outside bytes: the input is written to a file and loaded into a fresh
// study (header, chunk walk, every chunk reader of the catalogue, closing steps); then the tube
// of every drawn nerve is rebuilt from its stored points and diameter, as its first edit does.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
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
    for (int index = 0; Tovo::Geometry::Geometry* scene = study.GetGeometry(index); ++index) {
        for (Tovo::Geometry::GeometryObject* object : scene->GetObjectList()) {
            if (object->IsUserCreated())
                object->BuildNerveTube();
        }
    }
    return 0;
}
