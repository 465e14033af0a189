// The loading kinds: open by first bytes, study path kept, failures leave no scene.
#include "tests/studies/StudyTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"

namespace Tovo::Studies::Test {
namespace {

using StudyLoadKinds = StudyFileFixture;

// The two rows share the tag and differ in the version byte: 2 loads and 3 is refused, yet both
// count as study files. Recognising a file therefore does not promise that it will load.
TEST_F(StudyLoadKinds, OpenedStudyFileKeepsTheStudyPathWhateverTheOutcome)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        bool isStudy;
        bool loads;
    };
    // Each file is just the four header bytes, three tag characters and a version. The version 2
    // row has no chunks at all and still loads with one scene.
    const Case cases[] = {
        {"version 2", QByteArray("T3S\x02", 4), true, true},
        {"version 3", QByteArray("T3S\x03", 4), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Study study(false);
        // The path "A" differs from the path of the file opened next, so the check after the load
        // can tell a kept path from one taken over from the opened file.
        study.SetStudyToLoad(L"A", nullptr);
        study.SetFileToOpen(WriteFile("open.t3s", c.bytes), nullptr);
        EXPECT_EQ(study.IsStudyFile(), c.isStudy);
        EXPECT_EQ(study.Load(nullptr), c.loads);
        EXPECT_EQ(study.GetStudyPath(), L"A");
        EXPECT_EQ(study.GetGeometryCount(), c.loads ? 1u : 0u);
        EXPECT_EQ(study.IsLoaded(), c.loads);
        // The flag runs against the outcome: a loaded study counts as unmodified, a failed one as
        // modified.
        EXPECT_EQ(study.IsModified(), !c.loads);
    }
}

TEST_F(StudyLoadKinds, OpenedStudyWithoutPathTakesTheOpenedPath)
{
    Study study(false);
    const std::wstring path = WriteFile("new.t3s", QByteArray("T3S\x02", 4));
    study.SetFileToOpen(path, nullptr);
    ASSERT_TRUE(study.Load(nullptr));
    EXPECT_EQ(study.GetStudyPath(), path);
    EXPECT_TRUE(study.IsSaved());
}

// Loads run on worker threads while the settings store belongs to the GUI thread: a load
// never writes it (the window notes the folder and the recent studies once the load is over).
TEST_F(StudyLoadKinds, LoadLeavesTheSettingsStoreAlone)
{
    auto& settings = ApplicationSettings::Settings::Instance();
    // These marker values are set before either load, so a write to the store by a load would show
    // up as a difference from the copies taken below.
    settings.OpenPath = {false, L"/before"};
    settings.LastOpenedModels = {L"/a.t3s", L"", L"", L""};
    const auto openPath = settings.OpenPath.Path;
    const auto recent = settings.LastOpenedModels;
    const std::wstring path = WriteFile("recent.t3s", QByteArray("T3S\x02", 4));
    {
        Study study(false);
        study.SetFileToOpen(path, nullptr);
        ASSERT_TRUE(study.Load(nullptr));
    }
    {
        Study study(false);
        study.SetStudyToLoad(path, nullptr);
        // The result is left unchecked because this case is about the settings, which have to stay
        // the same whatever the load returns.
        study.Load(nullptr);
    }
    EXPECT_EQ(settings.OpenPath.Path, openPath);
    EXPECT_EQ(settings.LastOpenedModels, recent);
}

TEST_F(StudyLoadKinds, FailedDicomLoadLeavesNoScene)
{
    Study study(false);
    study.SetDicomFolderToLoad(PathOf("no-such-folder/slice.dcm"), nullptr);
    EXPECT_FALSE(study.Load(nullptr));
    // The text is compared literally, including the spelling "durring", so it has to change
    // together with the log message.
    EXPECT_TRUE(NewLog().contains("Error durring loading DICOMs"));
    EXPECT_EQ(study.GetGeometryCount(), 0u);
    EXPECT_EQ(study.GetCurrentGeometry(), nullptr);
    EXPECT_FALSE(study.IsLoaded());
}

TEST_F(StudyLoadKinds, ImportsWithoutActiveSceneFail)
{
    Study study(false);
    study.SetModelToImport(PathOf("missing.stl"), {}, L"name", nullptr);
    study.SetImportedObjectCode(5);
    EXPECT_FALSE(study.Load(nullptr));
    EXPECT_FALSE(study.IsImportDone());
    // The code went with the attempt: it does not name the next import.
    EXPECT_EQ(study.GetImportedObjectCode(), -1);
}

TEST_F(StudyLoadKinds, NotAStudyFileBelowFourBytesOrWithOtherTag)
{
    // The three inputs are a tag without its version byte, four bytes with a different tag, and an
    // empty file. The hex dump names the failing one in the trace.
    for (const QByteArray& bytes : {QByteArray("T3S", 3), QByteArray("T3M\x02", 4), QByteArray()}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        Study study(false);
        study.SetFileToOpen(WriteFile("other.bin", bytes), nullptr);
        EXPECT_FALSE(study.IsStudyFile());
    }
    // A path that does not exist is answered with false as well, without needing a file to read.
    Study study(false);
    study.SetFileToOpen(PathOf("missing.t3s"), nullptr);
    EXPECT_FALSE(study.IsStudyFile());
}

} // namespace
} // namespace Tovo::Studies::Test
