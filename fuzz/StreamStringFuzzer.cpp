// The stream-string readers on arbitrary bytes: the strings inside study and model files.
// Every string that reads back must survive a write and a second read unchanged.
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace Tovo::Utils::StringUtils;

void CheckWideRoundTrip(const std::wstring& text)
{
    std::ostringstream out;
    WriteWStringToStream(out, text);
    std::istringstream in(out.str());
    std::wstring back;
    if (!ReadWStringFromStream(in, back) || back != text)
        std::abort();
}

void CheckBytesRoundTrip(const std::string& text)
{
    std::ostringstream out;
    WriteStringToStream(out, text);
    if (out.str().size() != StringStreamSize(text))
        std::abort();
    std::istringstream in(out.str());
    std::string back;
    if (!ReadBytesStringFromStream(in, back) || back != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers log their failures; keep those lines out of the current folder.
    static const bool quiet = (Tovo::Utils::SetLogPrefix(L"/proc/self/no-log-here/"), true);
    (void)quiet;
    if (size == 0)
        return 0;
    // The first byte picks the order in which the readers take turns.
    const unsigned order = data[0];
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    for (unsigned turn = order; in.good(); ++turn)
    {
        switch (turn % 3)
        {
        case 0: {
            std::wstring text;
            if (ReadWStringFromStream(in, text))
                CheckWideRoundTrip(text);
            break;
        }
        case 1: {
            std::string text;
            if (ReadBytesStringFromStream(in, text))
                CheckBytesRoundTrip(text);
            break;
        }
        default: {
            std::wstring text;
            ReadCountedStringFromStream(in, text, (order & 0x80) ? "ISO-8859-2" : kDefault8BitCodec);
            break;
        }
        }
    }
    return 0;
}
