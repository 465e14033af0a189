// Picture files of the pictures folder: the list and its sidecars (written atomically, checked
// with xmllint; damaged ones reported), renaming within the folder only, and the edits with their
// undo steps (file bytes compared before and after).

#include "tests/images/DebianPictureTools.h"
#include "tests/support/TestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/images/HistoryCommandExternalImage.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/ExternalImageObserver.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tovo::Images::Test {
namespace {

struct CountingObserver : ExternalImageObserver {
    int states = 0, pictures = 0;
    void UpdateState() override { ++states; }
    void UpdatePictures() override { ++pictures; }
};

// Gives each test its own temporary folder and an empty history. TearDown drops the steps while
// the folder and the observer they refer to still exist, since members are destroyed after it.
class ExternalImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    QString PathOf(const QString& name) const { return m_Folder.filePath(name); }
    std::wstring Folder() const { return m_Folder.path().toStdWString(); }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The size of the picture a file holds, whatever its extension says.
    static QSize SizeOf(const QString& path)
    {
        QImageReader reader(path);
        // Needed because a crop writes JPEG data into a file still named .png, where the reader
        // would otherwise start from the extension.
        reader.setDecideFormatFromContent(true);
        return reader.size();
    }
    static QByteArray Read(const QString& path)
    {
        // A file that is missing or cannot be opened reads as empty, so a comparison with known
        // non-empty bytes also proves that the file is there.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A picture file made by ImageMagick.
    void Make(const QString& name, const char* size = "6x4")
    {
        ASSERT_TRUE(Tovo::Test::RunConvert({"-size", size, "gradient:red-blue", "-depth", "8", PathOf(name)}));
    }
    static QByteArray Sidecar(const QString& model, const QString& description)
    {
        // Both values go in as they are, without XML escaping, so callers must pass text free of
        // quotes, & and <. The two-argument arg fills both places in one pass, so a %2 inside the
        // model is left alone.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImageInfo Model=\"%1\" Description=\"%2\"/>\n")
            .arg(model, description)
            .toUtf8();
    }
    std::vector<std::wstring> Names(const ExternalImageList& list) const
    {
        std::vector<std::wstring> names;
        for (const auto& picture : list.GetImages())
            names.push_back(picture->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir m_Folder;
    CountingObserver m_Observer;
};

TEST_F(ExternalImageTest, ListTakesThePicturesOfTheModelAndReportsADamagedSidecar)
{
    Make("mine.jpg");
    // The sidecar says JAW.t3m while the list is asked for jaw.t3m, so model names have to match
    // regardless of case; GetModel still returns the sidecar's spelling.
    Write("mine.xml", Sidecar("JAW.t3m", "front photo"));
    Make("other.png");
    Write("other.xml", Sidecar("else.t3m", ""));
    Make("bare.jpg");
    Make("broken.jpg");
    Write("broken.xml", "<ImageInfo Model=\"jaw.t3m\"");
    Write("notes.txt", "not a picture");

    // The log may already hold lines from earlier, so only what is written after this size is
    // searched.
    const qint64 logStart = QFile(QString::fromStdWString(Utils::GetLogFileName())).size();
    ExternalImageList list(&m_Observer);
    list.Fill(false, false, L"", L"jaw.t3m", Folder());
    // A sidecar that does not parse names no model: its picture is listed only with all pictures.
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"mine"}));
    for (const auto& picture : list.GetImages())
        if (picture->GetName() == L"mine") {
            EXPECT_EQ(picture->GetDescription(), L"front photo");
            EXPECT_EQ(picture->GetModel(), L"JAW.t3m");
        }
    QFile log(QString::fromStdWString(Utils::GetLogFileName()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logStart);
    EXPECT_EQ(log.readAll().count("broken.xml' does not parse"), 1);

    // With the first argument true the folder's pictures are listed whatever their model;
    // notes.txt and the sidecars still stay out.
    list.Fill(true, false, L"", L"jaw.t3m", Folder());
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"bare", L"broken", L"mine", L"other"}));

    // The model folder adds every picture it holds, whatever its sidecar says.
    QTemporaryDir modelFolder;
    ASSERT_TRUE(Tovo::Test::RunConvert({"-size", "2x2", "xc:red", modelFolder.filePath("beside.png")}));
    // nothing.t3m matches no sidecar in the pictures folder, so beside can come only from the
    // model folder.
    list.Fill(false, true, modelFolder.path().toStdWString(), L"nothing.t3m", Folder());
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"beside"}));

    // A study not saved yet has no folder: nothing is listed for it, not the working folder.
    const QString working = QDir::currentPath();
    // The working folder now holds beside.png, so an empty model folder path resolved against it
    // would list that picture. It is put back straight after Fill because it applies to the whole
    // process and modelFolder is deleted at the end of the test.
    ASSERT_TRUE(QDir::setCurrent(modelFolder.path()));
    list.Fill(false, true, L"", L"", Folder());
    QDir::setCurrent(working);
    EXPECT_EQ(Names(list), std::vector<std::wstring>{});
}

TEST_F(ExternalImageTest, RenameStaysInTheFolderAndWritesAWellFormedSidecar)
{
    Make("IMG1.jpg");
    Make("taken.jpg");
    ExternalImage picture(PathOf("IMG1.jpg").toStdWString(), L"IMG1", L"d", L"jaw.t3m");
    picture.AddObserver(&m_Observer);
    EXPECT_TRUE(picture.Rename(L"IMG1", L"d"));
    EXPECT_EQ(m_Observer.states, 0);

    // One name already in use, then names that would leave the folder, go into a subfolder, are
    // empty or mean the parent folder. Each refusal has to leave the name as it was.
    for (const wchar_t* refused : {L"taken", L"../escape", L"sub/name", L"", L".."}) {
        EXPECT_FALSE(picture.Rename(refused, L"x")) << QString::fromWCharArray(refused).toStdString();
        EXPECT_EQ(picture.GetName(), L"IMG1");
    }
    EXPECT_FALSE(QFile::exists(m_Folder.filePath("../escape.jpg")));

    // Changing only the case is a real rename on a case-sensitive file system and must not be
    // mistaken for a clash. The & and the quotes would break the sidecar if they were written
    // unescaped.
    ASSERT_TRUE(picture.Rename(L"img1", L"front & \"side\""));
    EXPECT_EQ(picture.GetPath(), PathOf("img1.jpg").toStdWString());
    EXPECT_TRUE(QFile::exists(PathOf("img1.jpg")));
    const QString sidecar = PathOf("img1.xml");
    EXPECT_EQ(Tovo::Test::RunProgram("/usr/bin/xmllint", {"--noout", sidecar}), 0);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(Read(sidecar)));
    EXPECT_EQ(document.doctype().name(), "ImageInfo");
    EXPECT_EQ(document.documentElement().attribute("Description"), "front & \"side\"");
    EXPECT_EQ(document.documentElement().attribute("Model"), "jaw.t3m");
    EXPECT_TRUE(Read(sidecar).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));

    // Undone, the file and the old sidecar state come back.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(QFile::exists(PathOf("IMG1.jpg")));
    EXPECT_FALSE(QFile::exists(PathOf("img1.jpg")));
    // IMG1 had no sidecar before the rename, so the undo removes the new one instead of putting an
    // older one back.
    EXPECT_FALSE(QFile::exists(sidecar));
}

TEST_F(ExternalImageTest, EditsRewriteTheFileAndAreUndoneByteForByte)
{
    Make("pic.png", "5x3");
    const QByteArray original = Read(PathOf("pic.png"));
    ExternalImage picture(PathOf("pic.png").toStdWString(), L"pic", L"", L"");
    picture.AddObserver(&m_Observer);
    History::HistoryManager& history = *History::HistoryManager::GetInstance();

    // Both corners belong to the crop: columns 0 to 3 and rows 0 to 1 of the 5x3 picture give 4x2.
    // The result is JPEG data although the name keeps .png.
    picture.Crop(0, 0, 3, 1);
    EXPECT_TRUE(Read(PathOf("pic.png")).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(SizeOf(PathOf("pic.png")), QSize(4, 2));
    history.Undo();
    EXPECT_EQ(Read(PathOf("pic.png")), original);
    history.Redo();
    EXPECT_TRUE(Read(PathOf("pic.png")).startsWith("\xFF\xD8\xFF"));
    history.Undo();

    // Two edits within the same second each keep their own backup.
    ExternalImage twice(PathOf("pic.png").toStdWString(), L"pic", L"", L"");
    twice.Crop(0, 0, 3, 2);
    // The second crop works on the 4x3 result of the first, and each Undo takes back one: 2x2 to
    // 4x3, then to the original bytes. A shared backup would lose one of those states.
    twice.Crop(0, 0, 1, 1);
    EXPECT_EQ(SizeOf(PathOf("pic.png")), QSize(2, 2));
    history.Undo();
    EXPECT_EQ(SizeOf(PathOf("pic.png")), QSize(4, 3));
    history.Undo();
    EXPECT_EQ(Read(PathOf("pic.png")), original);

    ExternalImage fresh(PathOf("pic.png").toStdWString(), L"pic", L"", L"");
    // A quarter turn swaps the sides, 5x3 to 3x5, and keeps the PNG format. Turning back encodes
    // the file anew, so the check after the undo compares decoded pixels rather than bytes.
    fresh.RotateRight(true);
    EXPECT_TRUE(Read(PathOf("pic.png")).startsWith("\x89PNG"));
    EXPECT_TRUE(Tovo::Test::PngCheckAccepts(PathOf("pic.png")));
    EXPECT_EQ(SizeOf(PathOf("pic.png")), QSize(3, 5));
    // Undone by the opposite rotation: the same pixels as before (PNG is lossless).
    history.Undo();
    const QImage back = Tovo::Test::DecodeWithTool(PathOf("pic.png"));
    EXPECT_EQ(back.size(), QSize(5, 3));
    QFile orig(PathOf("orig.png"));
    ASSERT_TRUE(orig.open(QIODevice::WriteOnly));
    orig.write(original);
    // Closed so that the buffered bytes are written out before convert, a separate process, reads
    // the file.
    orig.close();
    EXPECT_EQ(Tovo::Test::LargestChannelDifference(back, Tovo::Test::DecodeWithTool(PathOf("orig.png"))), 0);
}

TEST_F(ExternalImageTest, AnEditThatCannotBeSavedLeavesTheFileAndThePictureAsTheyWere)
{
    Make("kept.jpg", "5x3");
    const QByteArray original = Read(PathOf("kept.jpg"));
    ExternalImage picture(PathOf("kept.jpg").toStdWString(), L"kept", L"", L"");
    picture.AddObserver(&m_Observer);
    // An empty picture cannot be written in any format.
    const QImage empty;
    picture.ReplaceImage(&empty);
    EXPECT_EQ(Read(PathOf("kept.jpg")), original);
    ASSERT_NE(picture.GetImage(), nullptr);
    EXPECT_EQ(picture.GetImage()->size(), QSize(5, 3));
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(m_Observer.pictures, 0);
    // The picture can still be edited afterwards.
    picture.Crop(0, 0, 1, 1);
    EXPECT_EQ(SizeOf(PathOf("kept.jpg")), QSize(2, 2));
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Read(PathOf("kept.jpg")), original);
}

TEST_F(ExternalImageTest, RemoveIsUndoneWhenObservedAndFinalOtherwise)
{
    Make("gone.jpg");
    Write("gone.xml", Sidecar("m", "d"));
    const QByteArray bytes = Read(PathOf("gone.jpg"));
    ExternalImage observed(PathOf("gone.jpg").toStdWString(), L"gone", L"d", L"m");
    observed.AddObserver(&m_Observer);
    // With an observer attached the removal is recorded, and the file goes together with its
    // sidecar; Undo brings both back.
    observed.Remove();
    EXPECT_FALSE(QFile::exists(PathOf("gone.jpg")));
    EXPECT_FALSE(QFile::exists(PathOf("gone.xml")));
    EXPECT_EQ(m_Observer.pictures, 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Read(PathOf("gone.jpg")), bytes);
    EXPECT_TRUE(QFile::exists(PathOf("gone.xml")));

    ExternalImage loose(PathOf("gone.jpg").toStdWString(), L"gone", L"d", L"m");
    loose.Remove();
    EXPECT_FALSE(QFile::exists(PathOf("gone.jpg")));
    // The earlier removal has already been undone and so waits for a redo; there would be
    // something to undo only if the loose removal had recorded a step.
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// A picture file added with a scene: its undo and its redo tell the picture's observer and have
// the scene reload its pictures.
TEST_F(ExternalImageTest, AnAddedFileUndoneAndRedoneHasTheSceneReloadItsPictures)
{
    Geometry::Geometry scene;
    Make("added.jpg");
    const QByteArray bytes = Read(PathOf("added.jpg"));
    auto* set = new History::HistorySet();
    // The file exists already, so Created records something done: Undo takes the file away and
    // Redo brings it back. The set passes to the manager in PushSet, so the test does not delete
    // it.
    set->AddCommand(new History::Images::HistoryCommandExternalImage(
        set, History::Images::HistoryCommandExternalImage::Created, &m_Observer, PathOf("added.jpg").toStdWString(),
        PathOf("aside.jpg").toStdWString(), &scene));
    History::HistoryManager::GetInstance()->PushSet(set);
    ASSERT_FALSE(scene.IsLateralPictureReloadPending());
    ASSERT_FALSE(scene.IsPicturePlanesReloadPending());

    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(QFile::exists(PathOf("added.jpg")));
    EXPECT_EQ(m_Observer.states, 1);
    EXPECT_EQ(m_Observer.pictures, 1);
    EXPECT_TRUE(scene.IsLateralPictureReloadPending());
    EXPECT_TRUE(scene.IsPicturePlanesReloadPending());
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Read(PathOf("added.jpg")), bytes);
    EXPECT_EQ(m_Observer.pictures, 2);
    // The command points at scene, which ends with this body, before TearDown runs; the history
    // has to be emptied while the scene still exists.
    History::HistoryManager::GetInstance()->ClearHistory();
}

TEST_F(ExternalImageTest, ExportKeepsThePictureOnItsOwnFileAndTheTargetWhenTheCopyFails)
{
    Make("photo.jpg");
    const QByteArray bytes = Read(PathOf("photo.jpg"));
    const ExternalImage picture(PathOf("photo.jpg").toStdWString(), L"photo", L"", L"");
    // Onto its own file (named another way): the picture stays.
    EXPECT_TRUE(picture.CopyTo((m_Folder.path() + "/./photo.jpg").toStdWString()));
    // Deleting the target before copying would have destroyed the source here, since both paths
    // name the same file although their text differs.
    EXPECT_EQ(Read(PathOf("photo.jpg")), bytes);
    // Over another file: replaced by the picture's bytes.
    Write("old.jpg", "older export");
    EXPECT_TRUE(picture.CopyTo(PathOf("old.jpg").toStdWString()));
    EXPECT_EQ(Read(PathOf("old.jpg")), bytes);
    // A copy that cannot be made (the source is gone) leaves the target as it was.
    Write("kept.jpg", "kept");
    const ExternalImage missing(PathOf("missing.jpg").toStdWString(), L"missing", L"", L"");
    // The target may be given up only once the copy has been made, otherwise this failure would
    // cost the contents of kept.jpg.
    EXPECT_FALSE(missing.CopyTo(PathOf("kept.jpg").toStdWString()));
    EXPECT_EQ(Read(PathOf("kept.jpg")), QByteArray("kept"));
}

} // namespace
} // namespace Tovo::Images::Test
