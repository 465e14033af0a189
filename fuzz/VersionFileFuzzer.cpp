// Feeds arbitrary bytes to the reading of the version file that the version check downloads.
#include "tovo/utils/Updater.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const Tovo::Utils::Updater::Version version = Tovo::Utils::Updater::ParseVersionFile(contents);
    (void)Tovo::Utils::Updater::IsNewer(version, 3, 2, 5);
    return 0;
}
