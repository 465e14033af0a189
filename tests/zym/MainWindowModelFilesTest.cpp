// Model files through the window: opened as a new study from files an independent writer made;
// a damaged file changes nothing and says why; a model file replaces the jaws of the shown
// study, and model files are compared with the study or with each other.
#include "MainWindow.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/studies/Study.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

using Tovo::Test::WriteModel;

/// The face count of every object of the study's active scene.
std::vector<int> SceneFaces(const Tovo::Studies::Study* study)
{
    std::vector<int> faces;
    if (const Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr) {
        for (const Tovo::Geometry::GeometryObject* object : scene->GetObjects())
            faces.push_back(object->GetFaceCount());
    }
    return faces;
}

/// Triggers the action and chooses the path in the file dialog it opens.
void TriggerAndChoose(MainWindow& window, const char* key, const QString& path)
{
    Tovo::Test::FileDialogAnswerer answer(window, {path});
    window.GetAction(key)->trigger();
    EXPECT_TRUE(Tovo::Test::WaitUntil([&answer] { return !answer.titles.isEmpty(); })) << key;
}

using MainWindowModelFiles = Tovo::Test::ShellFixture;

TEST_F(MainWindowModelFiles, OpenedModelFileBecomesTheStudyAndADamagedOneChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = WriteModel(dir, "model.t3m", 3);
    const QString damaged = dir.filePath("damaged.t3m");
    QFile::copy(model, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer boxes;
        TriggerAndChoose(window, "Open model file", model);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_EQ(SceneFaces(window.GetStudy()), std::vector<int>{3});
    EXPECT_TRUE(window.GetAction("Open articulator file")->isEnabled());
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
    EXPECT_EQ(Tovo::ApplicationSettings::Settings::Instance().LastOpenedModels.front(), model.toStdWString());

    Tovo::Studies::Study* opened = window.GetStudy();
    {
        Tovo::Test::BoxAnswerer boxes;
        TriggerAndChoose(window, "Open model file", damaged);
        EXPECT_EQ(boxes.titles, QStringList{"Loading error"}) << "an opened model file is not modified";
        EXPECT_EQ(boxes.texts, QStringList{"Error during loading model file\n" + damaged});
    }
    EXPECT_EQ(window.GetStudy(), opened) << "the current study stays";
    EXPECT_EQ(SceneFaces(window.GetStudy()), std::vector<int>{3});
}

// The replacing model file's jaw takes the place of the shown scene's jaw: the replace is no undo
// step of its own, and the study is modified.
TEST_F(MainWindowModelFiles, ReplaceModelFileTakesThePlaceOfTheShownJaw)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = WriteModel(dir, "model.t3m", 3);
    const QString replacement = WriteModel(dir, "replacement.t3m", 7);
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer boxes;
        TriggerAndChoose(window, "Open model file", model);
    }
    ASSERT_EQ(SceneFaces(window.GetStudy()), std::vector<int>{3});
    Tovo::Studies::Study* opened = window.GetStudy();
    {
        Tovo::Test::BoxAnswerer boxes;
        TriggerAndChoose(window, "Replace model file", replacement);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    EXPECT_EQ(window.GetStudy(), opened);
    EXPECT_EQ(SceneFaces(window.GetStudy()), std::vector<int>{7});
    EXPECT_TRUE(window.GetStudy()->IsModified());
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
}

// One model file is compared with the study of its own that is open; without a study two model
// files are compared. Either way the comparison study starts with no undo step.
TEST_F(MainWindowModelFiles, ModelFilesAreComparedWithTheStudyOrWithEachOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = WriteModel(dir, "first.t3m", 3);
    const QString second = WriteModel(dir, "second.t3m", 5);
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        Tovo::Test::FileDialogAnswerer files(window, {first, second});
        window.GetAction("Open model file for comparison")->trigger();
        EXPECT_EQ(files.titles, QStringList({"Open model file", "Open model file"}));
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_TRUE(window.GetStudy()->IsComparison());
    std::vector<int> faces = SceneFaces(window.GetStudy());
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, std::vector<int>({3, 5}));
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled());

    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        TriggerAndChoose(window, "Open model file", first);
    }
    ASSERT_FALSE(window.GetStudy()->IsComparison());
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        Tovo::Test::FileDialogAnswerer files(window, {second});
        window.GetAction("Open model file for comparison")->trigger();
        EXPECT_EQ(files.titles, QStringList({"Open model file"}));
    }
    EXPECT_TRUE(window.GetStudy()->IsComparison());
    faces = SceneFaces(window.GetStudy());
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, std::vector<int>({3, 5}));
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
}

} // namespace
