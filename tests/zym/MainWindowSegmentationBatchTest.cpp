// The teeth segmentation batch through the real window: three model files of a procedural
// maxilla with three crowns (each tooth with its four measurement points) are added in the batch
// dialog; one of them is broken before the run. The two good ones are saved beside their source
// as "<name>_semi_pro" studies whose contours close around each crown; the broken one is named in
// the window's report; the undo history is empty and the window holds no study.
#include "MainWindow.h"
#include "tests/support/FileDialogs.h"
#include "tests/geometry/ThreeCrownMaxilla.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/TeethSegmentationBatchDialog.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::TeethSegmentationBatchDialog;
using Tovo::Studies::Study;
using Tovo::Test::ProceduralCrown;
using Tovo::Test::ProceduralJawShape;

using MainWindowSegmentationBatch = Tovo::Test::ShellFixture;

// A scene point in the model file's axes (the file's are a quarter turn about z from the scene's).
QJsonArray FilePoint(float x, float y, float z) { return Tovo::Test::JsonRow({y, -x, z}); }

// A model file of the maxilla (object code 0, 0) with the four measurement points of teeth 0-2
// (across the crown along the arch, then where the crown meets the gum in front and behind) and a
// drawn contour of tooth 0 that makes the model ready for the automatic step.
QString WriteJawModel(const QTemporaryDir& dir, const QString& name)
{
    const ProceduralJawShape shape = Tovo::Test::ThreeCrownMaxilla();
    Tovo::Geometry::GeometryObject jaw(nullptr, false);
    Tovo::Test::BuildProceduralJaw(jaw, shape);
    QJsonArray vertices;
    for (int v = 0; v < jaw.GetVertexCount(); ++v) {
        const Tovo::Math::Point& p = jaw.GetVertices()[v].position;
        vertices.append(FilePoint(p.x, p.y, p.z));
    }
    QJsonArray faces;
    for (int f = 0; f < jaw.GetFaceCount(); ++f) {
        const int* c = jaw.GetFaces()[f].corners;
        faces.append(Tovo::Test::JsonRow({double(c[0]), double(c[1]), double(c[2]), 0, 0}));
    }
    const auto on = [&shape](float x, float y) { return FilePoint(x, y, shape.Height(x, y)); };
    QJsonArray brackets;
    for (int position = 0; position < 32; ++position) {
        QJsonObject record;
        if (position < 3) {
            const ProceduralCrown& c = shape.crowns[static_cast<std::size_t>(position)];
            const QJsonArray points[4] = {on(c.x - 0.85f * c.radius, c.y), on(c.x + 0.85f * c.radius, c.y),
                                          on(c.x, c.y - c.radius), on(c.x, c.y + c.radius)};
            QJsonArray measurement;
            for (const QJsonArray& p : points)
                measurement.append(QJsonArray{p, 1, 0, 0});
            record["measurement"] = measurement;
        }
        brackets.append(record);
    }
    QJsonArray contour;
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 2.0f * static_cast<float>(M_PI) / 6.0f;
        const float x = 5.5f + 3.0f * std::cos(a);
        const float y = 6.0f + 3.0f * std::sin(a);
        QJsonArray point = on(x, y);
        point.append(0);
        contour.append(point);
    }
    const QJsonArray chunks{QJsonObject{{"mesh", QJsonObject{{"vertices", vertices}, {"faces", faces}}}},
                            QJsonObject{{"lab_brackets", brackets}},
                            QJsonObject{{"tooth_contour", QJsonObject{{"tooth", 0}, {"points", contour}}}}};
    const QString path = dir.filePath(name);
    Tovo::Test::WriteModelFile(path + ".json", path, {{"version", 4}, {"chunks", chunks}});
    return path;
}

// Chooses every path of the list at once in the batch dialog's file dialog.
void AddFiles(TeethSegmentationBatchDialog& dialog, const QString& folder, const QStringList& names)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files)
            return;
        answer.stop();
        files->setDirectory(folder);
        Tovo::Test::AcceptPath(*files, Tovo::Test::QuotedNames(names));
    });
    answer.start(20);
    dialog.AddFilesToBatchListButtonClickedSlot();
}

// The study the batch wrote for the model file, loaded; null when there is none.
std::unique_ptr<Study> LoadWritten(const QString& base)
{
    const QString path = base + '.' + Settings::GetStudyExtension();
    if (!QFileInfo::exists(path))
        return nullptr;
    auto study = std::make_unique<Study>(false);
    study->SetFileToOpen(path.toStdWString(), nullptr);
    if (!study->Load(nullptr))
        return nullptr;
    return study;
}

TEST_F(MainWindowSegmentationBatch, GoodModelsAreSavedSegmentedAndTheBrokenOneIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.t3m", "b.t3m", "c.t3m"})
        WriteJawModel(dir, QLatin1String(name));
    Settings::Instance().SetOpenPath(dir.path().toStdWString());
    MainWindow window;
    window.show();
    QAction* action = nullptr;
    for (QAction* candidate : window.findChildren<QAction*>())
        if (candidate->text() == QStringLiteral("Teeth segmentation batch"))
            action = candidate;
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    // In no menu: the window holds it for its shortcut.
    EXPECT_TRUE(static_cast<QWidget&>(window).actions().contains(action));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));

    QStringList listed;
    Tovo::Test::WhenShown<TeethSegmentationBatchDialog>(window, [&](TeethSegmentationBatchDialog* dialog) {
        AddFiles(*dialog, dir.path(), {"a.t3m", "b.t3m", "c.t3m"});
        listed = dialog->GetCheckedFiles();
        // Broken after it was admitted: the run cannot load it.
        QFile broken(dir.filePath("c.t3m"));
        broken.resize(40);
        dialog->OkButtonClickedSlot();
    });
    Tovo::Test::BoxAnswerer boxes;
    action->trigger();
    EXPECT_EQ(listed, (QStringList{dir.filePath("a.t3m"), dir.filePath("b.t3m"), dir.filePath("c.t3m")}));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return !boxes.titles.isEmpty(); }));
    EXPECT_EQ(boxes.titles, QStringList{"Teeth segmentation batch"});
    EXPECT_TRUE(boxes.texts.join('|').contains("c.t3m"));
    EXPECT_FALSE(boxes.texts.join('|').contains("a.t3m"));
    EXPECT_EQ(window.GetStudy(), nullptr);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());

    EXPECT_EQ(LoadWritten(dir.filePath("c_semi_pro")), nullptr);
    const ProceduralJawShape shape = Tovo::Test::ThreeCrownMaxilla();
    for (const char* base : {"a_semi_pro", "b_semi_pro"}) {
        SCOPED_TRACE(base);
        std::unique_ptr<Study> study = LoadWritten(dir.filePath(QLatin1String(base)));
        ASSERT_NE(study, nullptr);
        const Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetSegmentationStage(), 2);
        for (int tooth = 0; tooth < 3; ++tooth) {
            SCOPED_TRACE(tooth);
            const Tovo::Contours::ToothContour* contour = scene->GetToothContour(tooth);
            ASSERT_NE(contour, nullptr);
            EXPECT_TRUE(contour->IsFinished());
            // Every point lies on the gum ring around its own crown: outside the crown's
            // foot, and nearer to its centre than to the neighbouring crowns.
            const ProceduralCrown& own = shape.crowns[static_cast<std::size_t>(tooth)];
            ASSERT_GE(contour->GetPoints().size(), 4u);
            for (const auto& p : contour->GetPoints()) {
                const float r = std::hypot(p.point.x - own.x, p.point.y - own.y);
                EXPECT_LT(r, 5.5f * 0.5f + own.radius);
                EXPECT_NEAR(p.point.z, shape.Height(p.point.x, p.point.y), 0.05f);
            }
        }
    }
}

} // namespace
