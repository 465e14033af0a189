// Model files through the window: opened as a new study from files an independent writer made;
// a damaged file changes nothing and says why.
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

} // namespace
