// The library archive table in the settings file: default not stored, another table kept, bad text refused.
#include "tests/applicationsettings/SettingsFixture.h"

namespace Tovo::Test {
namespace {

using SettingsArchiveKey = SettingsFixture;

// The table is written as hexadecimal text, and only when it differs from the default.
TEST_F(SettingsArchiveKey, OtherTableSurvivesSaveAndLoadWhileDefaultAndBadTextAreNotStored)
{
    auto store = MakeStore();
    EXPECT_EQ(store->ArchiveScrambleKey, Settings::kDefaultArchiveScrambleKey);
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(ReadFile().contains("ArchiveScrambleKey"));

    // Byte i becomes 16 * i + 1, from 01 for the first to f1 for the sixteenth, so a swapped or
    // lost byte would show in the text.
    for (std::size_t i = 0; i < store->ArchiveScrambleKey.size(); ++i)
        store->ArchiveScrambleKey[i] = static_cast<std::uint8_t>(0x10 * i + 1);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(ReadFile().contains("<ArchiveScrambleKey Value=\"01112131415161718191a1b1c1d1e1f1\"/>"));
    auto reread = MakeStore();
    ASSERT_TRUE(reread->Load());
    EXPECT_EQ(reread->ArchiveScrambleKey, store->ArchiveScrambleKey);

    // Too short, a letter that is no hexadecimal digit, and one byte too many. Load still
    // succeeds, since a refused value does not make the file unreadable.
    for (const char* value : {"0111", "g1112131415161718191a1b1c1d1e1f1", "01112131415161718191a1b1c1d1e1f100"}) {
        SCOPED_TRACE(value);
        WriteSections(QByteArray("<General><ArchiveScrambleKey Value=\"") + value + "\"/></General>");
        auto bad = MakeStore();
        ASSERT_TRUE(bad->Load());
        EXPECT_EQ(bad->ArchiveScrambleKey, Settings::kDefaultArchiveScrambleKey);
    }
}

} // namespace
} // namespace Tovo::Test
