// The store's operations in memory: last opened models, lookups, setters, skins, defaults,
// help file and edition constants.
#include "SettingsFixture.h"

#include <QCoreApplication>

#include <functional>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::SettingsFixture;

class SettingsStore : public SettingsFixture
{
};

// ---- Last opened models ----

struct LastOpenedCase
{
    const char* name;
    std::array<std::wstring, 4> before;
    std::wstring path;
    std::array<std::wstring, 4> after;
};

// Adding a path removes its last occurrence, or the last slot if there is none, moves the slots
// before that one down by one and puts the path in front. For "/c" in slot 2, "/a" and "/b" move
// down and "/d" stays where it is.
TEST_F(SettingsStore, LastOpenedModelsMoveToFrontOrInsert)
{
    const std::array<std::wstring, 4> full = {L"/a", L"/b", L"/c", L"/d"};
    // In the duplicates case the "/x" in slot 3 is taken out, so the earlier "/x" survives and
    // moves from slot 1 to slot 2. "/C" does not match "/c", so it counts as a new path and "/d"
    // falls out.
    const LastOpenedCase cases[] = {
        {"in slot 2", full, L"/c", {L"/c", L"/a", L"/b", L"/d"}},
        {"in slot 3", full, L"/d", {L"/d", L"/a", L"/b", L"/c"}},
        {"in slot 0", full, L"/a", full},
        {"fifth path drops the oldest", full, L"/e", {L"/e", L"/a", L"/b", L"/c"}},
        {"letter case differs", full, L"/C", {L"/C", L"/a", L"/b", L"/c"}},
        {"into an empty list", {}, L"/a", {L"/a", L"", L"", L""}},
        {"duplicates: the last counts", {L"/a", L"/x", L"/b", L"/x"}, L"/x",
         {L"/x", L"/a", L"/x", L"/b"}},
    };
    auto store = MakeStore();
    for (const LastOpenedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is set anew for each case, so one store serves them all without one result
        // feeding the next.
        store->LastOpenedModels = c.before;
        store->AddLastOpenedModel(c.path);
        EXPECT_EQ(store->LastOpenedModels, c.after);
    }
    EXPECT_FALSE(QFile::exists(FilePath())) << "adding a model does not save";
}

TEST_F(SettingsStore, LastOpenedModelSlotIsLimitedToThree)
{
    auto store = MakeStore();
    store->LastOpenedModels = {L"/a", L"/b", L"/c", L"/d"};
    // A slot outside 0 to 3 gives the last slot, also when it is negative: -1 reads "/d" and not
    // "/a".
    const std::pair<int, std::wstring> cases[] = {{0, L"/a"}, {2, L"/c"}, {3, L"/d"},
                                                  {7, L"/d"}, {-1, L"/d"}};
    for (const auto& [slot, path] : cases) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(store->GetLastOpenedModel(slot), path);
    }
}

// ---- Lookups ----

TEST_F(SettingsStore, MissingIndicesGiveFallbacksWithoutAddingRows)
{
    auto store = MakeStore();
    // Taken before the lookups, because reading a std::map with operator[] would add the missing
    // row and so change what is saved or listed later.
    const size_t colors = store->Colors.size();
    // 29 is the first index after the default rows, which end at 28.
    const Tovo::Math::Color grey = store->GetColor(29);
    EXPECT_FLOAT_EQ(grey.r, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(grey.g, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(grey.b, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);
    // The fallback's red is 127 / 255, about 0.498, which is just above the 0.49 limit and so
    // gives black.
    EXPECT_EQ(store->GetContrastColor(29).r, 0.0f) << "black over the fallback grey";
    EXPECT_EQ(store->Colors.size(), colors);
    EXPECT_EQ(store->Colors.count(29), 0u);

    // The checks that follow pair a missing index with a present one, so a getter that always
    // returned its fallback would fail: thickness row 7 is missing and gives 2, row 3 exists and
    // gives 3.
    EXPECT_EQ(store->GetThickness(7), 2);
    EXPECT_EQ(store->GetThickness(3), 3);
    EXPECT_EQ(store->GetPlaneSize(3), 2);
    EXPECT_EQ(store->GetPlaneSize(4), 1);
    EXPECT_DOUBLE_EQ(store->GetPivotMeasurement(7), 1.8);
    EXPECT_DOUBLE_EQ(store->GetPivotMeasurement(6), 1.89);
    EXPECT_DOUBLE_EQ(store->GetPivotMeasurement(30), 2.14);
    // A missing arch form counts as disabled, so callers need not ask first whether the row
    // exists.
    EXPECT_FALSE(store->IsArchEnabled(11));
    EXPECT_TRUE(store->IsArchEnabled(12));
    EXPECT_EQ(store->GetShortcut(0), QStringLiteral("Ctrl+O"));
    // An empty sequence is the answer for an index without a row, such as 60 or 135, just as for a
    // command that has no keys.
    EXPECT_EQ(store->GetShortcut(13), QString());
    EXPECT_EQ(store->GetShortcut(60), QString());
    EXPECT_EQ(store->GetShortcut(135), QString());
    // None of the lookups above may have left a row behind in its table.
    EXPECT_EQ(store->Thickness.count(7), 0u);
    EXPECT_EQ(store->PlanesSize.count(4), 0u);
    EXPECT_EQ(store->PivotMeasurements.count(7), 0u);
    EXPECT_EQ(store->Arches.count(11), 0u);
    EXPECT_EQ(store->Shortcuts.count(60), 0u);
}

TEST_F(SettingsStore, ContrastColorSwitchesAboveRed049)
{
    auto store = MakeStore();
    // The two values beside the limit: 125 / 255 is about 0.4902 and gives black, 124 / 255 is
    // about 0.4863 and gives white.
    const std::pair<int, float> cases[] = {{125, 0.0f}, {124, 1.0f}, {255, 0.0f}, {0, 1.0f}};
    for (const auto& [red, expected] : cases) {
        SCOPED_TRACE(red);
        // Green and blue stay at zero, so red alone moves the result across the limit.
        store->Colors[0].SetRGB255(red, 0, 0);
        const Tovo::Math::Color contrast = store->GetContrastColor(0);
        EXPECT_EQ(contrast.r, expected);
        EXPECT_EQ(contrast.g, expected);
        EXPECT_EQ(contrast.b, expected);
        EXPECT_EQ(contrast.a, 1.0f);
    }
}

// ---- Setters ----

TEST_F(SettingsStore, LayoutReplacesSkinsNotOfferedByMoon)
{
    struct Case
    {
        int given;
        int stored;
        std::wstring path;
    };
    // 0, 1 and 4 are replaced by 3, while 2, 3 and 5 are kept. Numbers that stand for no skin, 9
    // and -1, are stored as given, and the path then comes back without a skin folder.
    const Case cases[] = {{0, 3, L":/layout_moon/a.png"},  {1, 3, L":/layout_moon/a.png"},
                          {2, 2, L":/layout_beige/a.png"}, {3, 3, L":/layout_moon/a.png"},
                          {4, 3, L":/layout_moon/a.png"},  {5, 5, L":/layout_kurna/a.png"},
                          {9, 9, L"a.png"},                {-1, -1, L"a.png"}};
    auto store = MakeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        store->SetLayout(c.given);
        EXPECT_EQ(store->Layout, c.stored);
        EXPECT_EQ(store->GetLayoutPath(L"a.png"), c.path);
    }
    // Layouts outside this edition's skins still pick their own folder when stored directly.
    store->Layout = 0;
    // The replacement happens in SetLayout, not in GetLayoutPath, so a value written straight to
    // the field is used as it is.
    EXPECT_EQ(store->GetLayoutPath(L"x.png"), L":/layout_dark/x.png");
    store->Layout = 4;
    EXPECT_EQ(store->GetLayoutPath(L"x.png"), L":/layout_grey/x.png");
}

TEST_F(SettingsStore, ApplyLayoutRecoloursOnlyPresentSkinEntriesKeepingAlpha)
{
    auto store = MakeStore();
    // Three preparations, one for each rule: entry 27 gets an alpha that must survive, entry 1 is
    // removed and must not return, and entry 6 gets a colour that no skin may touch.
    store->Colors[27].a = 0.5f;
    store->Colors.erase(1);
    store->Colors[6].SetRGB255(1, 2, 3);
    // ApplyLayout stores the number as given, without the replacement SetLayout makes. An unknown
    // number such as 9 gets the light grey set of colours that layouts 1 and 6 also have.
    store->ApplyLayout(9);
    EXPECT_EQ(store->Layout, 9);
    EXPECT_EQ(store->Colors.count(1), 0u) << "an absent entry is not added";
    // ToRGB packs red into the lowest byte, then green, then blue, so the sums here read as red +
    // green * 256 + blue * 65536.
    EXPECT_EQ(store->Colors[0].ToRGB(), 127u + 127u * 256u + 127u * 65536u);
    EXPECT_EQ(store->Colors[27].ToRGB(), 226u + 220u * 256u + 188u * 65536u);
    EXPECT_FLOAT_EQ(store->Colors[27].a, 0.5f);
    EXPECT_EQ(store->Colors[6].ToRGB(), 1u + 2u * 256u + 3u * 65536u) << "other entries stay";

    // Skin 2 turns entry 0 black and entry 27 into 255, 204, 0; its blue part is zero and is left
    // out of the sum.
    store->ApplyLayout(2);
    EXPECT_EQ(store->Colors[0].ToRGB(), 0u);
    EXPECT_EQ(store->Colors[27].ToRGB(), 255u + 204u * 256u);

    // 9 is chosen because its colours differ from the present ones: recolouring would turn entry 0
    // from black back to grey.
    store->SetLayout(9);
    EXPECT_EQ(store->Colors[0].ToRGB(), 0u) << "SetLayout does not recolour";
}

TEST_F(SettingsStore, SharpenFactorIsLimitedToZeroToFive)
{
    auto store = MakeStore();
    // Values outside the range move to the nearer end, -2 to 0 and 8 to 5, and both ends
    // themselves are allowed.
    const std::pair<int, int> cases[] = {{-2, 0}, {0, 0}, {3, 3}, {5, 5}, {8, 5}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        store->SetSharpenFactor(given);
        EXPECT_EQ(store->SharpenFactor, stored);
    }
}

TEST_F(SettingsStore, ArchEnabledFollowsLinksOneStepInTheirDirection)
{
    struct Case
    {
        int form;
        std::vector<int> cleared;
    };
    // The links run 36 to 5 and 5 to 38. Clearing 36 clears 5 but leaves 38 alone, as links are
    // not followed further, and clearing 38 does not reach back to 5. 11 and 90 change nothing.
    const Case cases[] = {{5, {5, 38}}, {38, {38}}, {36, {36, 5}}, {71, {71, 72}},
                          {72, {72}},   {11, {}},   {90, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // A new store for each case, since a form cleared in one case would spoil the expected
        // table of the next.
        auto store = MakeStore();
        // Whole tables are compared, so a row added for a form without one is caught as well as a
        // wrong flag.
        std::map<int, bool> expected = store->Arches;
        for (const int form : c.cleared)
            expected[form] = false;
        store->SetArchEnabled(c.form, false);
        EXPECT_EQ(store->Arches, expected);
    }
}

TEST_F(SettingsStore, OnlyFiveSettersSaveTheFile)
{
    struct Case
    {
        const char* name;
        bool saves;
        std::function<void(Settings&)> call;
    };
    // SetOpenPath saves here because the path differs from the empty folder a new store starts
    // with; given the same folder again it would not save.
    const Case cases[] = {
        {"SetOpenPath", true, [](Settings& s) { s.SetOpenPath(L"/data/x"); }},
        {"SetAirwayGradient", true, [](Settings& s) { s.SetAirwayGradient({}); }},
        {"SetAppendNameInPictureDialog", true, [](Settings& s) { s.SetAppendNameInPictureDialog(true); }},
        {"SetFilterAdjustmentsColapse", true, [](Settings& s) { s.SetFilterAdjustmentsColapse(true); }},
        {"SetLanguage", true, [](Settings& s) { s.SetLanguage(2); }},
        {"SetImagePath", false, [](Settings& s) { s.SetImagePath(L"/i"); }},
        {"SetAccountPassword", false, [](Settings& s) { s.SetAccountPassword(L"p"); }},
        {"SetAllowEditTabs", false, [](Settings& s) { s.SetAllowEditTabs(true); }},
        {"SetArchEnabled", false, [](Settings& s) { s.SetArchEnabled(5, false); }},
        {"SetConeSize", false, [](Settings& s) { s.SetConeSize(-7); }},
        {"SetDisplayRanges", false, [](Settings& s) { s.SetDisplayRanges(1, 2, 3, 4); }},
        {"SetOffsetStep", false, [](Settings& s) { s.SetOffsetStep(2.0f); }},
        {"SetSharpenFactor", false, [](Settings& s) { s.SetSharpenFactor(1); }},
        {"SetShowInfoAboutNewVersion", false, [](Settings& s) { s.SetShowInfoAboutNewVersion(false); }},
        {"SetToothDescriptionFormat", false, [](Settings& s) { s.SetToothDescriptionFormat(2); }},
        {"SetLayout", false, [](Settings& s) { s.SetLayout(2); }},
        {"ApplyLayout", false, [](Settings& s) { s.ApplyLayout(2); }},
        {"SetDefaults", false, [](Settings& s) { s.SetDefaults(); }},
        {"ResetShortcuts", false, [](Settings& s) { s.ResetShortcuts(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file left by the previous case has to go before the new store is made, so that a
        // file found afterwards can only come from the call under test.
        QFile::remove(FilePath());
        auto store = MakeStore();
        c.call(*store);
        EXPECT_EQ(QFile::exists(FilePath()), c.saves);
    }
}

TEST_F(SettingsStore, ValueSettersStoreWhatTheyAreGiven)
{
    auto store = MakeStore();
    store->SetConeSize(-7);
    // The arguments are the start and end of the image range, then the start and end of the volume
    // range. Four different numbers make any swap visible.
    store->SetDisplayRanges(-1000, 2000, 300, 4000);
    store->SetOffsetStep(0.25f);
    store->SetToothDescriptionFormat(2);
    store->SetImagePath(L"/pictures");
    store->SetAllowEditTabs(true);
    store->SetShowInfoAboutNewVersion(false);
    EXPECT_EQ(store->ConeSize, -7) << "the cone size is not limited";
    EXPECT_EQ(store->imageRangeStart, -1000);
    EXPECT_EQ(store->imageRangeEnd, 2000);
    EXPECT_EQ(store->volumeRangeStart, 300);
    EXPECT_EQ(store->volumeRangeEnd, 4000);
    // 0.25 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(store->GetOffsetStep(), 0.25f);
    EXPECT_EQ(store->GetToothDescriptionFormat(), 2);
    EXPECT_EQ(store->ImagePath, L"/pictures");
    EXPECT_TRUE(store->GetAllowEditTabs());
    EXPECT_FALSE(store->GetShowInfoAboutNewVersion());
}

TEST_F(SettingsStore, OpenPathSavesOnlyWhenTheFolderDiffers)
{
    auto store = MakeStore();
    store->SetOpenPath(L"");
    EXPECT_FALSE(QFile::exists(FilePath())) << "the same (empty) folder changes nothing";

    store->SetOpenPath(L"/data/Models");
    EXPECT_EQ(store->WorkingDirectory, L"/data/Models");
    ASSERT_TRUE(QFile::exists(FilePath()));
    // Removing the file turns its existence into a signal again: it comes back only if the next
    // call saves.
    QFile::remove(FilePath());

    store->SetOpenPath(L"/data/Models");
    EXPECT_FALSE(QFile::exists(FilePath()));

    store->SetOpenPath(L"/data/models");
    EXPECT_EQ(store->WorkingDirectory, L"/data/models") << "letter case counts";
    EXPECT_TRUE(QFile::exists(FilePath()));

    EXPECT_EQ(store->GetOpenPath(), L"/data/models");
    // With the fixed path enabled, GetOpenPath returns that path and leaves the working directory
    // out of account.
    store->OpenPath = {true, L"/fixed"};
    EXPECT_EQ(store->GetOpenPath(), L"/fixed");
}

// ---- Defaults ----

TEST_F(SettingsStore, DefaultsRestoreOnlyResettableValues)
{
    // Values are moved away from their defaults first, so that each check below can tell a value
    // that was reset from one that was left alone.
    auto store = MakeStore();
    store->XPosGrid = 5.0f;
    store->YPosGrid = 5.0f;
    store->ZPosGrid = 5.0f;
    store->ImagePath = L"/img";
    store->WorkingDirectory = L"/work";
    store->rememberedLogin = L"ann";
    store->Language = 7;
    store->Layout = 2;
    store->ShowRuler = false;
    store->AccountEmail = L"a@b";
    store->SetAccountPassword(L"secret");
    store->ToothDescriptionFormat = 0;
    store->Tabs = {1, 2};
    // One row is taken out of a table and one is added to another: a reset has to undo both, which
    // filling in missing rows alone would not do.
    store->Colors.erase(5);
    store->Thickness[7] = 9;
    store->Shortcuts[0].Sequence = QStringLiteral("Ctrl+K");
    store->OpenPath = {true, L"/open"};
    store->SetDefaults();

    // The grid shows that the reset goes value by value: X returns to zero while Y and Z stay as
    // the user set them.
    EXPECT_EQ(store->XPosGrid, 0.0f);
    EXPECT_EQ(store->YPosGrid, 5.0f);
    EXPECT_EQ(store->ZPosGrid, 5.0f);
    EXPECT_EQ(store->ImagePath, L"/img");
    EXPECT_EQ(store->WorkingDirectory, L"");
    // The remembered login and the language survive a reset, whereas the account's address and
    // password do not.
    EXPECT_EQ(store->rememberedLogin, L"ann");
    EXPECT_EQ(store->Language, 7);
    EXPECT_EQ(store->Layout, 2);
    EXPECT_TRUE(store->ShowRuler);
    EXPECT_EQ(store->AccountEmail, L"");
    EXPECT_EQ(store->GetAccountPassword(), L"");
    EXPECT_EQ(store->ToothDescriptionFormat, 1);
    // The tabs are outside the reset, unlike the tables checked next.
    EXPECT_EQ(store->Tabs, (std::vector<int>{1, 2}));
    EXPECT_EQ(store->Colors.count(5), 1u);
    EXPECT_EQ(store->Thickness.count(7), 0u);
    EXPECT_EQ(store->GetShortcut(0), QStringLiteral("Ctrl+K")) << "shortcuts have their own reset";
    // The switch is reset but the path behind it stays, so turning the switch on again brings back
    // the former folder.
    EXPECT_FALSE(store->OpenPath.Enabled);
    EXPECT_EQ(store->OpenPath.Path, L"/open");
    EXPECT_EQ(store->DicomReportLocation, store->GetDicomPrintFolder());

    // The changed key sequence came through SetDefaults and goes away only here.
    store->ResetShortcuts();
    EXPECT_EQ(store->GetShortcut(0), QStringLiteral("Ctrl+O"));
}

TEST_F(SettingsStore, SkinDecidesTheBackgroundColours)
{
    struct Case
    {
        int layout;
        // The expected colours of entries 0, 1 and 27, the ones whose defaults depend on the skin,
        // packed the way ToRGB returns them.
        unsigned int color0, color1, color27;
    };
    const auto rgb = [](unsigned r, unsigned g, unsigned b) { return r + g * 256u + b * 65536u; };
    // Layouts 1 and 6 share one set, with grey in entry 0 and black in entry 1. The others have
    // these two the other way round, and layout 0 has an entry 27 of its own.
    const Case cases[] = {
        {0, rgb(0, 0, 0), rgb(127, 127, 127), rgb(202, 50, 129)},
        {1, rgb(127, 127, 127), rgb(0, 0, 0), rgb(226, 220, 188)},
        {2, rgb(0, 0, 0), rgb(127, 127, 127), rgb(255, 204, 0)},
        {3, rgb(0, 0, 0), rgb(127, 127, 127), rgb(255, 204, 0)},
        {5, rgb(0, 0, 0), rgb(127, 127, 127), rgb(255, 204, 0)},
        {6, rgb(127, 127, 127), rgb(0, 0, 0), rgb(226, 220, 188)},
    };
    auto store = MakeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Set directly, because SetLayout would replace 0 and 1. SetDefaults keeps the layout and
        // chooses the colours by it, so the order of these two lines matters.
        store->Layout = c.layout;
        store->SetDefaults();
        EXPECT_EQ(store->Colors.at(0).ToRGB(), c.color0);
        EXPECT_EQ(store->Colors.at(1).ToRGB(), c.color1);
        EXPECT_EQ(store->Colors.at(27).ToRGB(), c.color27);
        EXPECT_EQ(store->Colors.at(27).a, 1.0f);
    }
}

TEST_F(SettingsStore, DefaultTablesHaveTheirRows)
{
    auto store = MakeStore();
    EXPECT_EQ(store->Colors.size(), 29u);
    // 29 rows with 0 as the first key and 28 as the last leave no room for a gap between them.
    EXPECT_EQ(store->Colors.begin()->first, 0);
    EXPECT_EQ(store->Colors.rbegin()->first, 28);
    EXPECT_EQ(store->Colors.at(8).ToRGB(), 255u + 1u * 256u + 3u * 65536u);
    EXPECT_EQ(store->Colors.at(22).ToRGB(), 20u + 152u * 256u + 69u * 65536u);
    EXPECT_EQ(store->Thickness.size(), 17u);
    EXPECT_EQ(store->PlanesSize, (std::map<int, int>{{3, 2}, {5, 2}}));
    EXPECT_EQ(store->Arches.size(), 96u);
    EXPECT_EQ(store->ArchLinks.size(), 66u);
    // Form 72 is where the link from 71 ends; it has no link of its own, so switching it off
    // affects no other form.
    EXPECT_EQ(store->ArchLinks.count(72), 0u);
    EXPECT_EQ(store->ArchLinks.at(36), 5);
    // 32 positions less the four tested next, which have no row and get the fallback of 1.8 from
    // the getter.
    EXPECT_EQ(store->PivotMeasurements.size(), 28u);
    for (const int tooth : {7, 15, 23, 31})
        EXPECT_EQ(store->PivotMeasurements.count(tooth), 0u) << tooth;
    // tooth ^ 8 flips one bit and pairs 0 with 8, 6 with 14 and 16 with 24. The missing positions
    // pair up among themselves, 7 with 15 and 23 with 31, so the fallback is equal on both sides.
    for (int tooth = 0; tooth < 32; ++tooth) {
        SCOPED_TRACE(tooth);
        EXPECT_EQ(store->GetPivotMeasurement(tooth), store->GetPivotMeasurement(tooth ^ 8))
            << "upper and lower halves of each jaw share their values";
    }
}

TEST_F(SettingsStore, DefaultShortcutTableMatchesItsCounts)
{
    auto store = MakeStore();
    int listed = 0;
    int withSequence = 0;
    for (const auto& [index, row] : store->Shortcuts) {
        // A comparison adds 0 or 1 here, so listed counts the rows whose Membership is not 1 and
        // withSequence those that have keys.
        listed += row.Membership != 1;
        withSequence += !row.Sequence.isEmpty();
    }
    // 96 rows of commands, then the 16 keyboard movements of objects and implants (119-134).
    EXPECT_EQ(store->Shortcuts.size(), 112u);
    // 92 of 112 rows are listed, so 20 have Membership 1; row 36, tested at the end, is one of
    // them.
    EXPECT_EQ(listed, 92);
    EXPECT_EQ(withSequence, 67);
    EXPECT_EQ(store->GetShortcut(119), QStringLiteral("Ctrl+Right"));
    EXPECT_EQ(store->GetShortcut(134), QStringLiteral("Alt+Shift+Left"));
    // The numbering has gaps: there are 112 rows although the highest index is 134. Code that
    // walks the table must go by its keys and not count up to its size.
    for (const int missing : {51, 60, 68, 85, 86, 113, 114, 118, 135})
        EXPECT_EQ(store->Shortcuts.count(missing), 0u) << missing;
    EXPECT_EQ(store->GetShortcut(95), QStringLiteral("Ctrl+H"));
    EXPECT_EQ(store->Shortcuts.at(36).Membership, 1);
}

TEST_F(SettingsStore, FreshStoreHasInitialValues)
{
    auto store = MakeStore();
    EXPECT_EQ(store->Layout, 3) << "this edition starts with moon";
    EXPECT_EQ(store->Language, 1);
    EXPECT_EQ(store->AirwayMinFilterValue, 31568);
    EXPECT_EQ(store->AirwayMaxFilterValue, 32118);
    // The size is asserted before the elements are read, since an index past the end of a vector
    // is undefined.
    ASSERT_EQ(store->AirwayGradient.size(), 2u);
    EXPECT_EQ(store->AirwayGradient[0].Position, 100);
    // In the byte order of ToRGB, with red lowest and alpha on top, these two values are opaque
    // red and opaque green.
    EXPECT_EQ(store->AirwayGradient[0].Color.ToRGBA(), 0xFF0000FFu);
    EXPECT_EQ(store->AirwayGradient[1].Position, 400);
    EXPECT_EQ(store->AirwayGradient[1].Color.ToRGBA(), 0xFF00FF00u);
    EXPECT_EQ(store->cardFilledColor, QColor(0, 128, 0));
    EXPECT_EQ(store->cardNotFilledColor, QColor(255, 0, 0));
    EXPECT_EQ(store->cardPartlyFilledColor, QColor(255, 165, 0));
    EXPECT_EQ(store->cardNotApplicableColor, QColor(0, 255, 255));
    EXPECT_EQ(store->UserPictureTag1, L"Set_Me_In_Settings");
    EXPECT_EQ(store->TextCodec, "Windows-1252");
    // Both translators exist from the start, so they can be used before a language has been
    // chosen.
    ASSERT_NE(store->Translator, nullptr);
    ASSERT_NE(store->QtTranslator, nullptr);
    EXPECT_EQ(QString::asprintf("%d.%d.%d_%d", store->VersionMajor, store->VersionMinor,
                                store->VersionRevision, store->VersionBuild),
              QStringLiteral("2.4.0_2020"));
}

// ---- Folders ----

TEST_F(SettingsStore, DataFoldersLieInTheApplicationFolder)
{
    // The first root ends in a slash and the second does not, yet both give paths with a single
    // slash before the application's name.
    const Settings store(L"/docs/", L"/home/ann/Documents");
    using Getter = std::wstring (Settings::*)() const;
    // Apart from the settings file, each path ends in a slash, so callers can append a file name
    // directly. Everything but the user's application folder lies under the first root.
    const std::pair<Getter, std::wstring> cases[] = {
        {&Settings::GetApplicationFolder, L"/docs/Velistra3D/"},
        {&Settings::GetUserApplicationFolder, L"/home/ann/Documents/Velistra3D/"},
        {&Settings::GetImagesFolder, L"/docs/Velistra3D/images/"},
        {&Settings::GetLogsFolder, L"/docs/Velistra3D/logs/"},
        {&Settings::GetStudiesFolder, L"/docs/Velistra3D/studies/"},
        {&Settings::GetDbModelsFolder, L"/docs/Velistra3D/dbmodels/"},
        {&Settings::GetTemporaryFolder, L"/docs/Velistra3D/temporary/"},
        {&Settings::GetMeasurementsFolder, L"/docs/Velistra3D/measurements/"},
        {&Settings::GetInterviewFolder, L"/docs/Velistra3D/interview/"},
        {&Settings::GetUploadFolder, L"/docs/Velistra3D/upload/"},
        {&Settings::GetCephalometryFolder, L"/docs/Velistra3D/cephalometry/"},
        {&Settings::GetDicomPrintFolder, L"/docs/Velistra3D/dicomprint/"},
        {&Settings::GetSettingsFilePath, L"/docs/Velistra3D/Velistra3DSettings.xml"},
    };
    for (const auto& [getter, expected] : cases)
        EXPECT_EQ((store.*getter)(), expected);
    // The report location starts out as the print folder, so it follows the root the store was
    // built with.
    EXPECT_EQ(store.DicomReportLocation, L"/docs/Velistra3D/dicomprint/");
}

// ---- Help ----

// The opener picks the manual by the code the table gives the current language: the Polish
// manual for "pol", the common one for any other code and for a language the table lacks.
TEST_F(SettingsStore, HelpFileFollowsTheLanguageCodeBesideTheProgram)
{
    auto store = MakeStore();
    const std::wstring folder =
        (QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdWString();
    // The table leads from code to number, so the opener has to search it backwards for the code
    // that belongs to the current language.
    const Settings::HelpLanguageCodes codes = {{L"manual", 0}, {L"en", 1}, {L"pol", 2}, {L"ita", 3}};
    // The last two rows show that the code decides and not the number: language 2 without a "pol"
    // row gets the common manual, and language 5 listed as "pol" gets the Polish one.
    const struct {
        int language;
        Settings::HelpLanguageCodes table;
        const wchar_t* name;
    } cases[] = {
        {0, codes, L"help.chm"},
        {1, codes, L"help.chm"},
        {2, codes, L"help_pl.chm"},
        {3, codes, L"help.chm"},
        {2, {{L"en", 1}}, L"help.chm"},
        {5, {{L"pol", 5}}, L"help_pl.chm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        store->Language = c.language;
        // The folder is the one the program runs from, whatever the current folder is at the time.
        EXPECT_EQ(store->GetHelpFilePath(c.table), folder + c.name);
    }
}

TEST_F(SettingsStore, MissingHelpFileIsReported)
{
    auto store = MakeStore();
    const Settings::HelpLanguageCodes codes = {{L"en", 1}};
    // A precondition: with a manual beside the test program, ShowHelp would have a file to open
    // and there would be nothing to report.
    ASSERT_FALSE(QFile::exists(QString::fromStdWString(store->GetHelpFilePath(codes))));
    // A help file in the current folder is not the program's and must not be picked up.
    const QString current = QDir::currentPath();
    // The planted file has the very name looked for, since a new store has language 1 and the
    // table gives that the code "en". A lookup by bare file name would therefore find it.
    QDir::setCurrent(Root());
    QFile planted(Root() + QStringLiteral("/help.chm"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();

    EXPECT_FALSE(store->ShowHelp(codes));
    // The current folder belongs to the whole process, and the temporary root is deleted with the
    // fixture, so the old folder is put back before the log is checked.
    QDir::setCurrent(current);
    const QStringList lines = LogLines();
    // Exactly one line: the failure is logged once, and LogLines has already dropped the lines of
    // other components.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Settings::OpenHelpFile missing help file")))
        << lines[0].toStdString();
}

// ---- Edition ----

TEST_F(SettingsStore, StudyTypeTagIsT3sInFileOrder)
{
    auto store = MakeStore();
    // The tag holds the three letters in file order, the first in the lowest byte.
    const QByteArray letters("T3S");
    // 'T' is 0x54, '3' is 0x33 and 'S' is 0x53, which gives 0x533354. Building the number by
    // shifts keeps it independent of the byte order of the machine.
    const std::uint32_t fromLetters = std::uint8_t(letters[0]) | std::uint8_t(letters[1]) << 8 |
                                      std::uint8_t(letters[2]) << 16;
    EXPECT_EQ(store->GetStudyTypeTag(), fromLetters);
    const auto types = store->GetStudyFileTypes();
    // The size is asserted first because the entry is read by index below.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].Extension, QStringLiteral("t3s"));
    EXPECT_EQ(types[0].Tag, fromLetters);
    // The same byte order applies here: 0x5A is 'Z', 0x59 is 'Y', and the third byte is the plain
    // number 5 instead of a letter.
    EXPECT_EQ(store->StudyTypes.at("zyq"), 0x05595Au);
    EXPECT_EQ(store->StudyTypes.at("vosk"), std::uint32_t('V' | 'S' << 8 | 'K' << 16));

    // Changing the table after the tag has been read once shows that no copy of the tag is kept.
    store->StudyTypes["t3s"] = 7;
    EXPECT_EQ(store->GetStudyTypeTag(), 7u) << "the table is asked each time";
}

TEST_F(SettingsStore, EditionOffersOnlyBeigeAndMoon)
{
    EXPECT_FALSE(Settings::IsDarkSkinEnabled());
    EXPECT_FALSE(Settings::IsLightSkinEnabled());
    EXPECT_TRUE(Settings::IsBeigeSkinEnabled());
    EXPECT_TRUE(Settings::IsMoonSkinEnabled());
    EXPECT_FALSE(Settings::IsGreySkinEnabled());
    // 3 is the moon layout, one of the two skins on offer, so the starting layout is one that
    // SetLayout accepts unchanged.
    EXPECT_EQ(Settings::GetDefaultLayout(), 3);
    EXPECT_EQ(Settings::GetProductName(), L"Velistra 3D");
    EXPECT_EQ(Settings::GetApplicationName(), L"Velistra3D");
    // QColor takes red, green, blue and alpha in this order, so the first marker is a light green,
    // the second a light red, and both are opaque.
    EXPECT_EQ(Settings::GetMarkerColor1(), QColor(120, 255, 120, 255));
    EXPECT_EQ(Settings::GetMarkerColor2(), QColor(255, 120, 120, 255));
}

} // namespace
