// The jaw-motion recording reader on outside bytes: header, calibration and data rows, then the
// transform. A stored frame needs a whole row of 28 tokens, so the frame count is bounded by
// the input size.
#include "tovo/zebris/Zebris.h"

#include "fuzz/FuzzSupport.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The transform writes its reference distances to the debug output: kept quiet here.
void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovo::Fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(DropMessage), true);
    (void)quiet;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    Tovo::Zebris::Zebris zebris;
    zebris.Read(stream, "Windows-1252");
    size_t frames = 0;
    for (const auto& record : zebris.GetRecordings())
        frames += record.size();
    // 28 tokens of one byte each and 27 blanks between them.
    if (frames > size / 55)
        std::abort();
    zebris.TranslateSpace();
    return 0;
}
