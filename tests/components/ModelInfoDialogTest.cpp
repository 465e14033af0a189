// The model information dialog on the sample study's jaw (scripts/make-sample-data.sh): the
// digest of the model as delivered is recognised, any change to the scene makes the dialog warn
// in red, and putting the change back makes the model original again.
#include "tovo/components/ModelInfoDialog.h"

#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

QString Text(const QDialog& dialog, const char* label)
{
    const auto* found = dialog.findChild<QLabel*>(label);
    return found ? found->text() : QStringLiteral("missing");
}

TEST(ModelInfoDialog, WithoutASceneItShowsItsStartingTexts)
{
    Components::ModelInfoDialog dialog(nullptr);
    dialog.SetGeometry(nullptr);
    EXPECT_EQ(Text(dialog, "counter"), QStringLiteral("0"));
    EXPECT_EQ(Text(dialog, "status"), QStringLiteral("Checksum not found"));
    EXPECT_EQ(Text(dialog, "digest"), QStringLiteral("Checksum details"));
    EXPECT_EQ(dialog.size(), QSize(300, 300));
}

TEST(ModelInfoDialog, AnyChangeToTheDeliveredModelIsShownInRedUntilItIsPutBack)
{
    QTemporaryDir sample;
    ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
    History::HistoryManager::GetInstance()->ClearHistory();
    Studies::Study study(true);
    study.SetDicomFilesToLoad(sample.filePath("ct/s000.dcm").toStdWString(), nullptr);
    ASSERT_TRUE(study.Load(nullptr));
    study.SetMandibleMeshToImport(sample.filePath("jaw.stl").toStdWString(), Geometry::Importers::ImportParameters(),
                                  nullptr);
    ASSERT_TRUE(study.Load(nullptr));
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    ASSERT_FALSE(scene.GetObjects().empty());
    // The model as delivered: its digest is the one the model file brought.
    scene.KeepModelDigest();
    scene.SetModificationCounter(3);

    Components::ModelInfoDialog dialog(nullptr);
    dialog.SetGeometry(&scene);
    EXPECT_EQ(Text(dialog, "counter"), QStringLiteral("3"));
    EXPECT_EQ(Text(dialog, "status"), QStringLiteral("Model is original"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("status")->styleSheet().isEmpty());
    const QString original = Text(dialog, "digest");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(original).hasMatch()) << original.toStdString();

    // Hidden: modified, in red, and the digest shown is the one of now.
    Geometry::GeometryObject* jaw = scene.GetObjects().back();
    jaw->SetVisible(false, nullptr);
    dialog.SetGeometry(&scene);
    EXPECT_EQ(Text(dialog, "status"), QStringLiteral("Model was modified"));
    EXPECT_EQ(dialog.findChild<QLabel*>("status")->styleSheet(), QStringLiteral("color:red"));
    EXPECT_NE(Text(dialog, "digest"), original);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/model-information-modified.png")));
    dialog.hide();

    // Shown again as before: original again.
    jaw->SetVisible(true, nullptr);
    dialog.SetGeometry(&scene);
    EXPECT_EQ(Text(dialog, "status"), QStringLiteral("Model is original"));
    EXPECT_EQ(Text(dialog, "digest"), original);

    // One vertex moved: modified.
    jaw->GetVertices()[0].position.x += 0.5f;
    dialog.SetGeometry(&scene);
    EXPECT_EQ(Text(dialog, "status"), QStringLiteral("Model was modified"));
    History::HistoryManager::GetInstance()->ClearHistory();
}

} // namespace
} // namespace Tovo::Test
