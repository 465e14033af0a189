// The STLX scramble key in the settings file: default not stored, another key kept, bad text refused.
#include "tests/applicationsettings/SettingsFixture.h"

namespace Tovo::Test {
namespace {

using SettingsStlxKey = SettingsFixture;

TEST_F(SettingsStlxKey, DefaultIsNotStoredAndAnotherKeySurvivesSaveAndLoad)
{
    auto store = MakeStore();
    EXPECT_EQ(store->StlxScrambleKey, Settings::kDefaultStlxScrambleKey);
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(ReadFile().contains("StlxScrambleKey"));

    // Counts down from 0xF0 to 0xE1 over the 16 bytes, so each byte differs from its neighbours
    // and a wrong order would show in the 32 hex digits expected below.
    for (std::size_t i = 0; i < store->StlxScrambleKey.size(); ++i)
        store->StlxScrambleKey[i] = static_cast<std::uint8_t>(0xF0 - i);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(ReadFile().contains("<StlxScrambleKey Value=\"f0efeeedecebeae9e8e7e6e5e4e3e2e1\"/>"));
    auto reread = MakeStore();
    ASSERT_TRUE(reread->Load());
    EXPECT_EQ(reread->StlxScrambleKey, store->StlxScrambleKey);
}

TEST_F(SettingsStlxKey, MalformedKeyKeepsTheDefault)
{
    // One value is too short, one has the right 32 digits but starts with two that are not
    // hexadecimal, and one is a byte too long.
    for (const char* value : {"0011", "zz3c96e1278d4bf019c672ad3e85d46b", "5a3c96e1278d4bf019c672ad3e85d46b00"}) {
        SCOPED_TRACE(value);
        WriteSections(QByteArray("<General><StlxScrambleKey Value=\"") + value + "\"/></General>");
        auto store = MakeStore();
        // A bad key does not make the load fail; just that value is passed over.
        ASSERT_TRUE(store->Load());
        EXPECT_EQ(store->StlxScrambleKey, Settings::kDefaultStlxScrambleKey);
    }
}

} // namespace
} // namespace Tovo::Test
