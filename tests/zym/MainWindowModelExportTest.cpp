// The active scene leaves the window as STLX: saved where the user says, read back by an
// independent decoder; uploaded into the upload folder under a safe, dated name with its digest
// in the upload history, asking again for content already handed over.
#include "MainWindow.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TitleBar.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/BaseGeometryExporter.h"
#include "tovo/geometry/exporters/GeometryObjectExporter.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/SharedValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::ApplicationSettings::UploadHistory;
using Tovo::Geometry::Exporters::BaseGeometryExporter;

/// Answers the next text question of the window with the text (an empty optional cancels).
class TextAnswerer
{
public:
    // With accept false the text is still set, but the dialog is then rejected. The window is held
    // by reference, so it has to outlive this object; the text is copied.
    TextAnswerer(const MainWindow& window, const QString& text, bool accept = true)
    {
        // A timer can reach the dialog because a modal dialog runs its own event loop while the
        // action that opened it is still waiting inside trigger().
        QObject::connect(&timer, &QTimer::timeout, [&window, text, accept, this] {
            for (QInputDialog* dialog : window.findChildren<QInputDialog*>()) {
                // findChildren also returns dialogs that are hidden but not yet deleted; without
                // this check an answered question would be noted again on a later tick.
                if (!dialog->isVisible())
                    continue;
                // Read before setTextValue below replaces it, otherwise the list would hold the
                // typed text instead of the proposal.
                proposed << dialog->textValue();
                // The flag latches: one title that is cut off keeps it false, whatever later
                // questions show.
                titleWhole = titleWhole && Tovo::Test::TitleShowsWhole(*dialog);
                // The picture has a fixed name, so a later question overwrites the one before.
                Tovo::Test::WithTitleBar(*dialog).save(Tovo::Test::ScreenshotFolder("screenshots") +
                                                       "/upload-model-file-name.png");
                dialog->setTextValue(text);
                // Comes last because it closes the dialog and lets the waiting command go on with
                // the text set above.
                accept ? dialog->accept() : dialog->reject();
            }
        });
        timer.start(20);
    }
    /// The texts the questions proposed.
    QStringList proposed;
    /// Whether each question's title showed whole in its title bar.
    bool titleWhole = true;

private:
    // Declared last and so destroyed first: the handler writes to the members above and must not
    // run once they are gone.
    QTimer timer;
};

// Gives the tests a model file in a temporary folder and a known identification text. The upload
// folder is the one from the settings and may already hold files, so uploads are recognised by
// comparing its listing with the one taken in SetUp.
class MainWindowModelExport : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // IdentificationText hands out a reference to shared text, so the old value is kept here
        // for TearDown to put back.
        savedIdentification = Tovo::Utils::IdentificationText();
        // The slash matters: it cannot stay in a file name, so uploads are expected to start with
        // "Clinic_42_", while the text inside the file must still read "Clinic/42".
        Tovo::Utils::IdentificationText() = "Clinic/42";
        uploads = QDir(QString::fromStdWString(Settings::Instance().GetUploadFolder()));
        ASSERT_TRUE(uploads.mkpath("."));
        // Taken after the folder exists and before a test uploads; NewUploadFiles and TearDown
        // both treat whatever is not in this list as made by the test.
        before = UploadFiles();
        // The file's base name is what the tests later expect as the proposed name: "jaw.stlx" for
        // an export, "jaw" for an upload.
        model = Tovo::Test::WriteModel(dir, "jaw.t3m", 4);
    }
    // Deletes just the files that appeared since SetUp, then restores the identification text
    // before the base fixture is torn down.
    void TearDown() override
    {
        for (const QString& name : UploadFiles()) {
            if (!before.contains(name))
                uploads.remove(name);
        }
        Tovo::Utils::IdentificationText() = savedIdentification;
        ShellFixture::TearDown();
    }
    // Sorted by name, so two listings can be compared with == to show that the folder has not
    // changed.
    QStringList UploadFiles() const { return uploads.entryList(QDir::Files, QDir::Name); }
    QStringList NewUploadFiles() const
    {
        QStringList added;
        for (const QString& name : UploadFiles()) {
            if (!before.contains(name))
                added << name;
        }
        return added;
    }
    /// Opens the model file as the window's study.
    void Open(MainWindow& window)
    {
        // Both answerers must exist before the action is triggered, since the dialogs they answer
        // may block inside trigger().
        Tovo::Test::BoxAnswerer quality;
        Tovo::Test::FileDialogAnswerer files(window, {model});
        window.GetAction("Open model file")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&window] { return window.GetStudy() != nullptr; }));
    }
    /// The decoder's reading of the STLX file.
    static QJsonObject Decode(const QString& path)
    {
        // The key comes from the running settings, so the decoder works with the same one as the
        // application. Its 16 bytes travel as 32 hex digits on the command line.
        const std::array<std::uint8_t, 16>& key = Settings::Instance().StlxScrambleKey;
        const QString keyHex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex());
        return Tovo::Test::RunExportersTool(
            "decode_stlx.py",
            {path, keyHex, QString::number(Tovo::Geometry::Exporters::StlxFormat::SizeMask)});
    }
    /// Expects the decoded file to hold exactly the active scene's meshes where they stand.
    static void ExpectSceneMeshes(const MainWindow& window, const QJsonObject& decoded)
    {
        // Collects the vertices of all objects in scene order into one flat list. With objects of
        // 4 and 3 vertices, the second object's first vertex is expected at index 4, so the order
        // in the file is checked along with the positions.
        std::vector<std::array<float, 3>> expected;
        int faces = 0;
        for (const Tovo::Geometry::GeometryObject* object : window.GetStudy()->GetActiveGeometry()->GetObjects()) {
            const Tovo::Math::Matrix world = object->GetWorldMatrix();
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                // Moved into world space first: a file holding the untransformed vertices of a
                // displaced object would not match.
                const Tovo::Math::Point p = object->GetVertices()[v].position.Transform(world);
                expected.push_back({p.x, p.y, p.z});
            }
            faces += object->GetFaceCount();
        }
        const QJsonArray vertices = decoded["vertices"].toArray();
        // Has to stop the check on a mismatch, because the loop below indexes expected by the
        // decoded file's vertex count.
        ASSERT_EQ(vertices.size(), static_cast<int>(expected.size()));
        for (int v = 0; v < vertices.size(); ++v)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(vertices[v].toArray()[axis].toDouble(), expected[v][axis], 1e-4) << v;
        // Faces are compared by their total number, not by the vertices they join.
        EXPECT_EQ(decoded["faces"].toArray().size(), faces);
        // Ties this check to the identification text set in SetUp, slash included.
        EXPECT_EQ(decoded["text2"].toString(), "Clinic/42");
    }

    QTemporaryDir dir;
    QDir uploads;
    QStringList before;
    QString model;
    std::string savedIdentification;
};

TEST_F(MainWindowModelExport, ExportWritesTheSceneWhereTheUserSaysAndCancelWritesNothing)
{
    MainWindow window;
    window.show();
    Open(window);
    const QString target = dir.filePath("out.stlx");
    // The open folder kept without its separator, as earlier runs kept some folders.
    Settings::Instance().SetOpenPath(dir.path().toStdWString());
    // Read back after setting, so the later comparison is with the stored form of the path,
    // whatever the setter does to it.
    const std::wstring openPath = Settings::Instance().GetOpenPath();
    {
        // The scene has no named group: the file is proposed under the study's name.
        Tovo::Test::BoxAnswerer boxes;
        QString title, proposed;
        Tovo::Test::WhenShown<QFileDialog>(window, [&title, &proposed](QFileDialog* dialog) {
            title = dialog->windowTitle();
            // value(0) gives an empty string when nothing is selected, so a missing proposal fails
            // the checks below instead of indexing an empty list.
            proposed = dialog->selectedFiles().value(0);
            dialog->reject();
        });
        window.GetAction("Export")->trigger();
        // A title that is filled in shows that the handler ran and the dialog was really opened
        // and rejected.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&title] { return !title.isEmpty(); }));
        EXPECT_EQ(title, QStringLiteral("Export object"));
        // Guards the join of folder and name. For a folder /x/abc without its separator, plain
        // concatenation would give /x/abcjaw.stlx, which fails here by its name and below by its
        // folder.
        EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("jaw.stlx")) << proposed.toStdString();
        EXPECT_EQ(QFileInfo(proposed).absolutePath(), QDir(dir.path()).absolutePath()) << proposed.toStdString();
        EXPECT_TRUE(boxes.titles.isEmpty());
    }
    EXPECT_EQ(Settings::Instance().GetOpenPath(), openPath) << "a cancelled dialog keeps the open folder";
    EXPECT_FALSE(QFile::exists(target));
    {
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Test::FileDialogAnswerer files(window, {target});
        window.GetAction("Export")->trigger();
        // Waits for the message box rather than the file, because the box's title and text are
        // what is checked next.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return !boxes.titles.isEmpty(); }));
        EXPECT_EQ(boxes.titles, QStringList{"Export success"});
        EXPECT_EQ(boxes.texts, QStringList{"File exported successfully"});
    }
    ASSERT_TRUE(QFile::exists(target));
    ExpectSceneMeshes(window, Decode(target));
}

TEST_F(MainWindowModelExport, UploadKeepsTypedNamesInsideTheFolderAndRecordsTheDigest)
{
    MainWindow window;
    window.show();
    Open(window);
    struct Case {
        const char* typed;
        const char* ending;
    };
    // Each upload asks for confirmation, then (from the second on, the same content waiting in
    // the folder) whether to upload it again.
    const Case cases[] = {{"my study.v2.t3m", "_my_study_v2.stlx"},
                          {"../../escape", "_escape.stlx"},
                          {"/tmp/absolute", "_absolute.stlx"},
                          {"sub\\dir\\name", "_name.stlx"}};
    // Files from the earlier rounds; the one new name not in this list is the current round's
    // upload.
    QStringList seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Tovo::Test::BoxAnswerer boxes;
        TextAnswerer name(window, c.typed);
        window.GetAction("Upload as Tovo model file")->trigger();
        // The folder keeps the files of earlier rounds, so the wait is for the count to grow past
        // them: in the third round, from 2 to 3.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return NewUploadFiles().size() > seen.size(); }))
            << boxes.texts.join('|').toStdString();
        ASSERT_EQ(name.proposed, QStringList{"jaw"}) << "the study file's bare name is proposed";
        EXPECT_TRUE(name.titleWhole) << "the title bar shows \"Upload model file name\" whole";
        const QStringList added = NewUploadFiles();
        ASSERT_EQ(added.size(), seen.size() + 1) << boxes.texts.join('|').toStdString();
        QString file;
        for (const QString& candidate : added) {
            if (!seen.contains(candidate))
                file = candidate;
        }
        seen << file;
        EXPECT_TRUE(file.startsWith("Clinic_42_")) << file.toStdString();
        EXPECT_TRUE(file.endsWith(c.ending)) << file.toStdString();
        EXPECT_EQ(boxes.titles.first(), "Confirm upload");
        EXPECT_EQ(boxes.titles.last(), "Export success");
        // The typed name differs in each round but the scene does not, so the duplicate question
        // has to go by content, not by file name.
        if (seen.size() > 1) {
            EXPECT_TRUE(boxes.texts.join('|').contains("is already exported and it is waiting for uploading"));
        }
        // The identifier is computed from the bytes on disk, which proves that the history
        // describes the file actually written.
        QFile written(uploads.filePath(file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(UploadHistory::Instance()->Contains(UploadHistory::Identifier(written.readAll())));
    }
    ExpectSceneMeshes(window, Decode(uploads.filePath(seen.first())));
    // Nothing was written outside the upload folder.
    EXPECT_FALSE(QFile::exists(uploads.filePath("../../escape.stlx")));
    EXPECT_FALSE(QFile::exists("/tmp/absolute.stlx"));

    // Declined at the duplicate question: nothing new.
    for (const char* gone : {"", "already"}) {
        SCOPED_TRACE(gone);
        // A round with a non-empty text first deletes the uploaded files, so just the history
        // still knows the content and the question's wording changes. The other round leaves them
        // waiting in the folder.
        if (*gone) {
            for (const QString& file : NewUploadFiles())
                uploads.remove(file);
        }
        const QStringList present = UploadFiles();
        // Answers are used in order: OK to the upload confirmation, Cancel to the duplicate
        // question.
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Ok, QMessageBox::Cancel});
        TextAnswerer name(window, "again");
        window.GetAction("Upload as Tovo model file")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return boxes.texts.size() >= 2; }));
        // The wait accepts two or more boxes; this rules out a further one after the refusal.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[1].contains(*gone ? "was already uploaded" : "waiting for uploading"))
            << boxes.texts[1].toStdString();
        EXPECT_EQ(UploadFiles(), present);
    }
}

TEST_F(MainWindowModelExport, CancelledNameOrUnwritableFolderRecordsNothing)
{
    MainWindow window;
    window.show();
    Open(window);
    {
        Tovo::Test::BoxAnswerer boxes;
        TextAnswerer name(window, "ignored", false);
        window.GetAction("Upload as Tovo model file")->trigger();
        // A cancelled name leads to no message box, so the noted proposal is the sign that the
        // question was asked and answered.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&name] { return !name.proposed.isEmpty(); }));
        EXPECT_EQ(name.proposed.size(), 1);
        EXPECT_TRUE(boxes.titles.isEmpty());
    }
    EXPECT_TRUE(NewUploadFiles().isEmpty());

    // The upload folder replaced by a file: the write fails and says so.
    const QString folder = uploads.absolutePath();
    // Renamed within the same parent folder, which frees the path for the blocking file and keeps
    // earlier uploads intact.
    const QString aside = folder + ".aside";
    ASSERT_TRUE(QDir().rename(folder, aside));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // A copy of the list, so it can be compared with the history after the failed upload.
    const std::list<QByteArray> history = UploadHistory::Instance()->Identifiers();
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
        TextAnswerer name(window, "blocked");
        window.GetAction("Upload as Tovo model file")->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return boxes.titles.contains("Export error"); }))
            << boxes.titles.join('|').toStdString();
        EXPECT_EQ(boxes.titles.last(), "Export error");
        EXPECT_EQ(boxes.texts.last(), "Error during file export");
    }
    EXPECT_EQ(UploadHistory::Instance()->Identifiers(), history);
    // The blocking file must go first, as the folder cannot get its name back while the path is
    // taken. TearDown then finds the upload folder where it expects it.
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(aside, folder));
}

TEST_F(MainWindowModelExport, OneMeshSavedWithoutAProgressReportsWhatHappened)
{
    Tovo::Geometry::Geometry scene;
    Tovo::Geometry::GeometryObject* object = scene.AddGeometryObject(0x10000, L"lower jaw");
    Tovo::Test::JawSlab slab;
    slab.height = [](float x, float) { return 0.1f * x; };
    slab.columns = slab.rows = 3;
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*object, slab));
    QWidget host;
    const struct
    {
        const char* name;
        QString target; // empty: the dialog is cancelled
        bool saved;
        QStringList titles;
        // Failed stands for both a cancelled dialog and a write error; the box titles tell the two
        // apart, since cancelling shows none.
        std::int32_t result;
    } cases[] = {
        {"cancelled", QString(), false, {}, BaseGeometryExporter::Failed},
        {"saved", dir.filePath("lower.stlx"), true, {"Export success"}, BaseGeometryExporter::Done},
        {"folder missing", dir.filePath("missing/lower.stlx"), false, {"Export error"}, BaseGeometryExporter::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString proposed;
        // Registered before ExportToFile, which does not return until its file dialog has been
        // closed.
        Tovo::Test::WhenShown<QFileDialog>(host, [&c, &proposed](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            if (c.target.isEmpty()) {
                dialog->reject();
                return;
            }
            Tovo::Test::AcceptPath(*dialog, c.target);
            if (dialog->isVisible())
                dialog->reject(); // refused by the dialog itself: fail below instead of waiting
        });
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Geometry::Exporters::GeometryObjectExporter exporter;
        EXPECT_EQ(exporter.ExportToFile(object, nullptr, nullptr), c.saved);
        // The proposal comes from the object's own name, "lower jaw", with the space replaced.
        EXPECT_TRUE(proposed.endsWith("lower_jaw.stlx")) << proposed.toStdString();
        EXPECT_EQ(boxes.titles, c.titles);
        EXPECT_EQ(exporter.GetLastResult(), c.result);
        EXPECT_EQ(QFile::exists(c.target), c.saved);
        if (c.saved) {
            const QJsonObject decoded = Decode(c.target);
            EXPECT_EQ(decoded["vertices"].toArray().size(), object->GetVertexCount());
            EXPECT_EQ(decoded["faces"].toArray().size(), object->GetFaceCount());
        }
    }
}

/// Keeps the text of every job it is asked to run, then runs it in the calling thread.
class JobTextProgress : public Tovo::Utils::Progress
{
public:
    // The text is noted before the job runs, so a job that fails is listed too.
    bool Execute(const std::wstring& text) override
    {
        texts << QString::fromStdWString(text);
        return Progress::Execute(text);
    }
    void SetRange(int start, int end) override { Progress::SetRange(start, end); }
    void SetValue(int value) override { Progress::SetValue(value); }
    QStringList texts;
};

// A wafer and a drill guide, saved and uploaded one object at a time, carry their own part kind
// (1 and 2; a jaw mesh 0) in the file the decoder reads; each file is built as a job of the
// progress given, under the export's text.
TEST_F(MainWindowModelExport, OneObjectIsWrittenWithItsOwnPartKindThroughTheProgress)
{
    const struct
    {
        const char* name;
        int id;
        int partKind;
    } cases[] = {
        {"wafer", Tovo::Geometry::GeometryObject::GetWaferObjectId(), 1},
        {"drill guide", Tovo::Geometry::GeometryObject::GetDrillGuideObjectId(), 2},
        {"jaw", 0x10000, 0},
    };
    QWidget host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Geometry::Geometry scene;
        Tovo::Geometry::GeometryObject* object = scene.AddGeometryObject(c.id, QString(c.name).toStdWString());
        Tovo::Test::JawSlab slab;
        // Mixes the part kind into the surface so that the three meshes differ: at x = 2, y = 1
        // the heights are 0.21 for the wafer, 0.22 for the drill guide and 0.20 for the jaw.
        slab.height = [&c](float x, float y) { return 0.1f * x + 0.01f * c.partKind * y; };
        slab.columns = slab.rows = 3;
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*object, slab));

        const QString target = dir.filePath(QString(c.name) + ".stlx");
        Tovo::Test::WhenShown<QFileDialog>(host, [&target](QFileDialog* dialog) { Tovo::Test::AcceptPath(*dialog, target); });
        Tovo::Test::BoxAnswerer boxes;
        JobTextProgress progress;
        Tovo::Geometry::Exporters::GeometryObjectExporter saver;
        ASSERT_TRUE(saver.ExportToFile(object, &progress, nullptr));
        EXPECT_EQ(Decode(target)["part_kind"].toInt(), c.partKind);

        Tovo::Geometry::Exporters::GeometryObjectExporter uploader;
        // Silent mode leaves out the confirmation and the success message.
        uploader.SetSilent(true);
        ASSERT_TRUE(uploader.Upload(object, &progress, nullptr));
        const QStringList added = NewUploadFiles();
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(Decode(uploads.filePath(added.first()))["part_kind"].toInt(), c.partKind);
        // Removed within the round, so that the next one again finds exactly one new file.
        uploads.remove(added.first());
        // One progress serves both exporters, so it lists two jobs: the save, then the upload.
        // Saving runs under the same text as uploading.
        EXPECT_EQ(progress.texts, QStringList({"Exporting STL file to upload...", "Exporting STL file to upload..."}));
    }
}

TEST(UploadPath, TwoUploadsInOneSecondKeepBothFiles)
{
    // A fixed moment makes the name clash repeatable without relying on the clock. Hours, minutes
    // and seconds are padded to two digits, so 9:05:07 becomes 090507.
    const QDateTime moment(QDate(2026, 12, 15), QTime(9, 5, 7));
    const QString first = BaseGeometryExporter::BuildUploadPath(L"jaw", moment);
    EXPECT_TRUE(first.endsWith("_20261215_090507_jaw.stlx")) << first.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(first).path()));
    // An empty file is enough, because the name is judged by whether the path exists, not by
    // content.
    QFile taken(first);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString second = BaseGeometryExporter::BuildUploadPath(L"jaw", moment);
    // Dropping 5 characters removes ".stlx", so "..._jaw.stlx" becomes "..._jaw_2.stlx". The
    // second path is just a name; no file is created for it, which leaves one to delete.
    EXPECT_EQ(second, first.left(first.size() - 5) + "_2.stlx");
    QFile::remove(first);
}

TEST(ObjectExporter, SilentUploadOfOneMeshAsksOnlyTheDuplicateQuestion)
{
    Tovo::Geometry::Geometry scene;
    Tovo::Geometry::GeometryObject* object = scene.AddGeometryObject(0x10000, L"lower jaw");
    Tovo::Test::JawSlab slab;
    slab.height = [](float x, float) { return 0.1f * x; };
    slab.columns = slab.rows = 3;
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*object, slab));
    const QDir uploads(QString::fromStdWString(Settings::Instance().GetUploadFolder()));
    ASSERT_TRUE(QDir().mkpath(uploads.path()));
    // This test runs without the fixture, so it takes its own listing of the folder and removes
    // its upload itself at the end.
    const QStringList present = uploads.entryList(QDir::Files);

    // The single Cancel is meant for the second upload; a box during the first one would use it up
    // and show in the titles.
    Tovo::Test::BoxAnswerer boxes({QMessageBox::Cancel});
    Tovo::Geometry::Exporters::GeometryObjectExporter first;
    first.SetSilent(true);
    ASSERT_TRUE(first.Upload(object, nullptr, nullptr));
    EXPECT_EQ(first.GetLastResult(), BaseGeometryExporter::Done);
    // A box would have been answered, or would still be shown, by now.
    EXPECT_TRUE(boxes.titles.isEmpty());
    EXPECT_EQ(Tovo::Test::Shown<QMessageBox>(), nullptr);
    QStringList added = uploads.entryList(QDir::Files);
    for (const QString& name : present)
        added.removeAll(name);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.first().endsWith("_lower_jaw.stlx"));

    // A new exporter on purpose: the duplicate must be noticed through what the first upload left
    // behind, not through state kept in the exporter.
    Tovo::Geometry::Exporters::GeometryObjectExporter second;
    second.SetSilent(true);
    EXPECT_FALSE(second.Upload(object, nullptr, nullptr));
    // A refusal by the user is reported as Declined, distinct from the Failed of a write error.
    EXPECT_EQ(second.GetLastResult(), BaseGeometryExporter::Declined);
    EXPECT_EQ(boxes.titles, QStringList{"Confirm upload"});
    EXPECT_EQ(uploads.entryList(QDir::Files).size(), present.size() + 1);
    QFile::remove(uploads.filePath(added.first()));
}

} // namespace
