// The upload history: its file, its limit of 100, its exact matching and the upload folder
// scan, and a failed write that leaves the previous file.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::ApplicationSettings::UploadHistory;

// A file that cannot be opened reads as empty, the same as an empty one, so a missing file shows
// up as a failed text comparison in the caller.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed open ends only this helper, and the calling test runs on;
// the file is closed on return, so the content can be read straight away.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(UploadHistory, KeepsTheHundredNewestInItsFileAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Uploads.xml");
    UploadHistory history(path);
    for (int i = 0; i <= 100; ++i)
        ASSERT_TRUE(history.Add(QByteArray::number(i)));
    // The second 42 does not replace the first: 101 adds leave 100 down to 1, and this one goes in
    // front and pushes out 1. The list is then 42, 100, 99 and so on to 2, with 42 in it twice.
    ASSERT_TRUE(history.Add("42")); // listed again
    UploadHistory reread(path);
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.Identifiers().size(), 100u);
    EXPECT_EQ(reread.Identifiers().front(), "42");
    EXPECT_EQ(*std::next(reread.Identifiers().begin()), "100");
    EXPECT_EQ(reread.Identifiers().back(), "2") << "the oldest two, 0 and 1, went";
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UploadHistory>\n <Uploads>\n  <File ID=\"42\"/>\n"))
        << text.left(200).constData();
}

TEST(UploadHistory, DropsFilesWithoutAnIdentifierAndMatchesExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Uploads.xml");
    // The root element's name does not matter to the reader, but the entry's does: Note is passed
    // over although it has an ID.
    WriteFile(path, "<?xml version=\"1.0\"?><Other><Uploads><File ID=\"ABC\"/><File/><File ID=\"\"/>"
                    "<Note ID=\"XYZ\"/><File ID=\"DEF\"/></Uploads></Other>");
    UploadHistory history(path);
    ASSERT_TRUE(history.Load());
    EXPECT_EQ(history.Identifiers(), (std::list<QByteArray>{"ABC", "DEF"}));
    EXPECT_TRUE(history.Contains("ABC"));
    EXPECT_FALSE(history.Contains("abc"));
    EXPECT_FALSE(history.Contains("AB"));

    WriteFile(path, "not xml at all");
    // A failed load also empties the list, so ABC and DEF from the load before must be gone.
    EXPECT_FALSE(history.Load());
    EXPECT_TRUE(history.Identifiers().empty());
}

TEST(UploadHistory, AnAddThatCannotBeWrittenIsAFailure)
{
    // No file can be made there, not even by root.
    UploadHistory history(QStringLiteral("/proc/self/Uploads.xml"));
    EXPECT_FALSE(history.Add("FIRST"));
    EXPECT_TRUE(history.Contains("FIRST")) << "the list in memory stays";
}

TEST(UploadHistory, AFileWaitsWhileAnStlxFileWithItsContentIsInTheUploadFolder)
{
    const QString folder = QString::fromStdWString(Settings::Instance().GetUploadFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray content("scrambled mesh bytes");
    const QByteArray identifier = UploadHistory::Identifier(content);
    EXPECT_EQ(identifier, identifier.toUpper());
    EXPECT_EQ(identifier.size(), 32);
    const struct
    {
        const char* name;
        bool waits;
    } cases[] = {{"case.STLX", false}, {"case.stlx.part", false}, {"case.stl", false}, {"case.stlx", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is appended without a separator, so the folder has to end in one.
        const QString path = folder + c.name;
        WriteFile(path, content);
        EXPECT_EQ(UploadHistory::IsWaitingForUpload(identifier), c.waits);
        // Removed before the next case, so that each answer depends on one file name alone.
        QFile::remove(path);
    }
    // The last case was waiting; with its file gone the answer turns false again.
    EXPECT_FALSE(UploadHistory::IsWaitingForUpload(identifier));
}

} // namespace
