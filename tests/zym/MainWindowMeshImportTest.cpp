// Mesh files the STL reader cannot take, chosen through the window's import commands on the
// sample series (scripts/make-sample-data.sh): the window says what is wrong with the file as
// soon as it is chosen, before the import options are asked for, and the scene stays as it was.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

class MainWindowMeshImport : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenSample(window);
    }

    /// The menu entry picked and the file chosen in its file dialog; the next window answered: a
    /// message box with OK (its text noted), the import options accepted or turned down. The
    /// titles of the windows that came up, in order.
    QStringList ImportThroughTheMenu(const QString& entry, const QString& path, bool acceptOptions)
    {
        QAction* action = MenuEntry(window, QStringLiteral("File"), entry);
        EXPECT_TRUE(action && action->isEnabled()) << entry.toStdString();
        if (!action)
            return {};
        // The choice is accepted once this answer has returned, so that the windows it leads to
        // are answered in their turn.
        const auto choose = [path](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            QTimer::singleShot(0, files, [files, path] { AcceptPath(*files, path); });
        };
        const auto answer = [this, acceptOptions](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said = box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                if (acceptOptions)
                    dialog->accept();
                else
                    dialog->reject();
            }
        };
        ModalAnswers modal({choose, answer});
        action->trigger();
        EXPECT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
        // A window that comes up after those two is noted in the titles and turned down.
        WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
        return modal.Titles();
    }

    /// "Import 3D model file" from the File menu, every window answered by its kind as a user
    /// does: the model chosen in the file dialog, the options accepted, each message box with the
    /// answer (its text noted in said), a texture file dialog with the picture; the import's
    /// progress passes by. The titles of the windows that came up, in order, once the import
    /// has added its object and that many windows came up.
    QStringList ImportAnswering(const QString& model, const QString& picture, QMessageBox::StandardButton answer,
                                int windows, QStringList& said)
    {
        const std::size_t before = ObjectCount();
        QStringList titles;
        QPointer<QWidget> last;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last || qobject_cast<Components::ProgressDialog*>(modal))
                return;
            last = modal;
            titles << modal->windowTitle();
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                const QString path = titles.size() == 1 ? model : picture;
                QTimer::singleShot(0, files, [files, path] { AcceptPath(*files, path); });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said << box->text();
                box->button(box->button(answer) ? answer : QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                QTimer::singleShot(0, dialog, &QDialog::accept);
            }
        });
        answering.start(5);
        MenuEntry(window, QStringLiteral("File"), QStringLiteral("Import 3D model file"))->trigger();
        EXPECT_TRUE(WaitUntil([&] { return ObjectCount() == before + 1 && titles.size() == windows; }, 20000))
            << titles.join('|').toStdString();
        WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
        answering.stop();
        return titles;
    }

    std::size_t ObjectCount() const { return window.GetStudy()->GetActiveGeometry()->GetObjects().size(); }

    /// An OBJ file of one triangle whose material names a picture that is not there.
    QString TexturedModel() const
    {
        const QString model = scratch.filePath(QStringLiteral("textured.obj"));
        QFile mtl(scratch.filePath(QStringLiteral("textured.mtl")));
        EXPECT_TRUE(mtl.open(QIODevice::WriteOnly));
        mtl.write("newmtl skin\nmap_Kd gone.png\n");
        QFile obj(model);
        EXPECT_TRUE(obj.open(QIODevice::WriteOnly));
        obj.write("mtllib textured.mtl\nusemtl skin\nv 0 0 0\nv 10 0 0\nv 0 10 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                  "f 1/1 2/2 3/3\n");
        return model;
    }

    /// The sample jaw scan, cut short by the bytes given.
    QString CutJaw(qint64 cut) const
    {
        QFile jaw(sample->filePath("jaw.stl"));
        EXPECT_TRUE(jaw.open(QIODevice::ReadOnly));
        const QByteArray bytes = jaw.readAll();
        const QString path = scratch.filePath(QStringLiteral("cut-%1.stl").arg(cut));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() - cut));
        return path;
    }

    MainWindow window;
    QString said;
};

// An empty file and the jaw scan cut short: named for what they lack, the options never shown.
TEST_F(MainWindowMeshImport, AnEmptyOrCutShortStlFileIsNamedBeforeTheImportOptions)
{
    // The jaw scan's triangles, counted from its size (50 bytes each after the 84 of the header).
    const qint64 jawSize = QFileInfo(sample->filePath("jaw.stl")).size();
    ASSERT_EQ((jawSize - 84) % 50, 0);
    const qint64 triangles = (jawSize - 84) / 50;
    const QString empty = scratch.filePath(QStringLiteral("empty.stl"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* entry;
        QString path;
        QString says;
    } cases[] = {
        {"Import mandible 3D model file", empty, QStringLiteral("The file is empty.")},
        {"Import 3D model file", empty, QStringLiteral("The file is empty.")},
        {"Import maxilla 3D model file", CutJaw(1234),
         QStringLiteral("The file is 1234 bytes short of its %1 triangles.").arg(triangles)},
        {"Import 3D model file", CutJaw(7), QStringLiteral("The file is 7 bytes short of its %1 triangles.").arg(triangles)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        said.clear();
        const std::size_t before = ObjectCount();
        const QStringList titles = ImportThroughTheMenu(QString::fromLatin1(c.entry), c.path, false);
        EXPECT_EQ(titles, (QStringList{QString::fromLatin1(c.entry), QStringLiteral("Loading error")}));
        EXPECT_EQ(said, c.says + '\n' + c.path);
        EXPECT_EQ(ObjectCount(), before);
    }
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo()) << "a refused file left an undo step";
}

// The whole jaw scan still goes on to the import options and lands in the scene.
TEST_F(MainWindowMeshImport, AnIntactStlFileGoesOnToTheImportOptions)
{
    const std::size_t before = ObjectCount();
    const QStringList titles = ImportThroughTheMenu(QStringLiteral("Import mandible 3D model file"),
                                                    sample->filePath("jaw.stl"), true);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Import mandible 3D model file"), QStringLiteral("STL Import options")}));
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    ASSERT_TRUE(WaitUntil([&] { return ObjectCount() == before + 1; }, 20000));
}

// An OBJ file whose material names a picture that is not there: after the import the window asks
// for the picture; chosen, the mesh wears it; turned down, the mesh drops its texture coordinates.
// Either way the import is one undo step.
TEST_F(MainWindowMeshImport, AMissingTexturePictureIsAskedForAfterTheImport)
{
    const QString picture = scratch.filePath(QStringLiteral("skin.png"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    const QString model = TexturedModel();
    const struct {
        QMessageBox::StandardButton answer;
        QStringList titles;
        bool textured;
    } cases[] = {
        {QMessageBox::Yes,
         {"Import 3D model file", "STL Import options", "Can't find texture image", "Open texture file"},
         true},
        {QMessageBox::No, {"Import 3D model file", "STL Import options", "Can't find texture image"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textured ? "picture chosen" : "question turned down");
        const std::size_t before = ObjectCount();
        QStringList questions;
        const QStringList titles = ImportAnswering(model, picture, c.answer, c.titles.size(), questions);
        ASSERT_FALSE(HasFatalFailure());
        const QString question = questions.value(0);
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(question.startsWith(QStringLiteral("Object textured has texture coordinates"))) << question.toStdString();
        const Geometry::GeometryObject* mesh = window.GetStudy()->GetActiveGeometry()->GetObjects().back();
        EXPECT_EQ(!mesh->GetTextureImage().isNull(), c.textured);
        EXPECT_EQ(mesh->GetTextureCoordinateCount() > 0, c.textured);
        if (c.textured) {
            EXPECT_EQ(mesh->GetTextureImage().pixelColor(1, 1), QColor(Qt::red));
        }

        QAction* undo = MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
        ASSERT_TRUE(undo && undo->isEnabled());
        undo->trigger();
        EXPECT_EQ(ObjectCount(), before) << "the import is not one undo step";
    }
}

// A picture chosen for the missing texture that cannot be read: the user is told which, and the
// mesh is left without texture data, so that the next import does not ask about it again.
TEST_F(MainWindowMeshImport, AnUnreadableTexturePictureIsNamedOnceAndNotAskedForAgain)
{
    const QString broken = scratch.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QStringList said;
    const QStringList titles = ImportAnswering(TexturedModel(), broken, QMessageBox::Yes, 5, said);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(titles, (QStringList{"Import 3D model file", "STL Import options", "Can't find texture image",
                                   "Open texture file", "Can't find texture image"}));
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].contains(QStringLiteral("cannot be read")) && said[1].endsWith(broken))
        << said[1].toStdString();
    const Geometry::GeometryObject* mesh = window.GetStudy()->GetActiveGeometry()->GetObjects().back();
    EXPECT_TRUE(mesh->GetTextureImage().isNull());
    EXPECT_FALSE(mesh->IsTextured()) << "shown untextured";
    EXPECT_EQ(mesh->GetTextureCoordinateCount(), mesh->GetFaceCount()) << "the coordinates stay";

    // The next import, of a mesh without texture, asks nothing about the first one.
    const QString plain = scratch.filePath(QStringLiteral("plain.obj"));
    {
        QFile obj(plain);
        ASSERT_TRUE(obj.open(QIODevice::WriteOnly));
        obj.write("v 0 0 5\nv 10 0 5\nv 0 10 5\nf 1 2 3\n");
    }
    said.clear();
    EXPECT_EQ(ImportAnswering(plain, QString(), QMessageBox::No, 2, said),
              (QStringList{"Import 3D model file", "STL Import options"}));
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
}

} // namespace
} // namespace Tovo::Test
