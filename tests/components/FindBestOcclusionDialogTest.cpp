// The find-best-occlusion dialog: the jaws it offers, the trial count and the enabled state the
// axes and steps give, and, driven from the Objects 3D tab as a user would, the search bringing
// a displaced lower jaw back onto its bite as one undo step.
#include "tests/components/SampleStudyFixture.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/FindBestOcclustionWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Tovo::Components::FindBestOcclustionWidget;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Test::UndoSteps;

/// Clicks a check box on its indicator, as a user does.
void Toggle(QCheckBox* box)
{
    // The click lands 8 pixels in from the left edge, halfway down. A box stretched by its layout
    // can be much wider than its indicator and label, so a click at its centre could miss the part
    // that reacts.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/FindBestOcclusionDialogTest-screenshots");
}

// Each test gets a fresh instance, with a study holding one upper and one lower jaw that already
// fit together. The raw pointers are borrowed from the study's scene and are usable only while the
// study lives.
class BestOcclusionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history is one instance shared by the whole process, so steps left by an earlier
        // test would otherwise be counted here.
        HistoryManager::GetInstance()->ClearHistory();
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        scene->GetParameters().sceneMatrix = Matrix();
        upper = scene->AddGeometryObject(0, L"Maxilla");
        lower = scene->AddGeometryObject(0x10000, L"Mandible");
        // Cusps of 0.8 mm over a 10 mm square; the upper occlusal side follows them 0.05 mm above.
        Tovo::Test::JawSlab slab;
        // 41 points make 40 gaps of 0.25 mm, which gives the 10 mm side.
        slab.columns = 41;
        slab.rows = 41;
        slab.spacing = 0.25f;
        // The waves repeat about every 4.8 mm in x and 5.7 mm in y, so a shift of 0.5 mm stays
        // well within one cusp and cannot land on a neighbouring match.
        const auto cusps = [](float x, float y) { return 0.8f * std::sin(x * 1.3f) * std::cos(y * 1.1f); };
        slab.height = cusps;
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, slab));
        // The slab is reused: its grid stays as set for the lower jaw, and only the side and the
        // height function change.
        slab.upper = true;
        slab.height = [cusps](float x, float y) { return cusps(x, y) + 0.05f; };
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, slab));
        scene->OrderObjects();
        HistoryManager::GetInstance()->ClearHistory();
    }
    // This runs before the study member is destroyed, so the history is emptied while the objects
    // it may refer to still exist.
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
    GeometryObject* upper = nullptr;
    GeometryObject* lower = nullptr;
};

TEST_F(BestOcclusionDialog, CountsTheTrialPositionsOfTheCheckedAxes)
{
    FindBestOcclustionWidget dialog(nullptr);
    dialog.SetGeometry(scene);
    EXPECT_EQ(dialog.GetObjectBox()->count(), 2);
    // Axes 0, 2, 3 and 5 start checked with four steps each, and the counts multiply: 4 x 4 x 4 x
    // 4 = 256. Without translation, 4 x 4 = 16 remain.
    EXPECT_EQ(dialog.GetStepCountLabel()->text(), QStringLiteral("Required calculation steps: 256 "));
    EXPECT_TRUE(dialog.GetCalculateButton()->isEnabled());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.grab().save(ScreenshotFolder() + QStringLiteral("/defaults.png")));

    Toggle(dialog.GetUseTranslation());
    EXPECT_EQ(dialog.GetStepCountLabel()->text(), QStringLiteral("Required calculation steps: 16 "));
    EXPECT_FALSE(dialog.GetAxis(0)->isEnabled());
    EXPECT_FALSE(dialog.GetTranslationSteps()->isEnabled());
    EXPECT_FALSE(dialog.GetTranslationStepSize()->isEnabled());
    for (int axis : {3, 5})
        Toggle(dialog.GetAxis(axis));
    // With no axis left the count is 0, not the 1 of an empty product, and that also disables the
    // calculation.
    EXPECT_EQ(dialog.GetStepCountLabel()->text(), QStringLiteral("Required calculation steps: 0 "));
    EXPECT_FALSE(dialog.GetCalculateButton()->isEnabled());

    // Every axis at 20 steps.
    Toggle(dialog.GetUseTranslation());
    // Axes 0 and 2 kept their ticks while translation was off, so these four complete the six.
    // Translation has to be back on first, as a disabled box ignores clicks.
    for (int axis : {1, 3, 4, 5})
        Toggle(dialog.GetAxis(axis));
    dialog.GetTranslationSteps()->setValue(20);
    dialog.GetRotationSteps()->setValue(20);
    // 20 to the sixth power is 64,000,000.
    EXPECT_EQ(dialog.GetStepCountLabel()->text(), QStringLiteral("Required calculation steps: 64000000 "));
}

TEST_F(BestOcclusionDialog, OffersTheTopLevelGroupsHoldingJawsAndTheUngroupedJaws)
{
    Tovo::Geometry::GeometryGroup* jaws = scene->AddGroup(QStringLiteral("Lower"), false, false, true);
    ASSERT_NE(jaws, nullptr);
    jaws->SetName(L"Lower");
    FindBestOcclustionWidget dialog(nullptr);
    dialog.SetGeometry(scene);
    QStringList names;
    for (int i = 0; i < dialog.GetObjectBox()->count(); ++i)
        names << dialog.GetObjectBox()->itemText(i);
    // The mandible is not listed by itself, since its group stands for it.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lower"), QStringLiteral("Maxilla")}));
    EXPECT_TRUE(dialog.GetParameters().groupMode);
    // In group mode the moving id is that of the group, not of a jaw inside it.
    EXPECT_EQ(dialog.GetParameters().movingId, jaws->GetId());

    dialog.SetGeometry(nullptr);
    EXPECT_EQ(dialog.GetObjectBox()->count(), 0);
    EXPECT_FALSE(dialog.GetCalculateButton()->isEnabled());
    EXPECT_EQ(dialog.GetParameters().movingId, 0);
}

TEST_F(BestOcclusionDialog, TheObjectsTabSearchBringsADisplacedJawBackAsOneUndoStep)
{
    Matrix displaced;
    displaced.Translate(0.5f, 0.0f, 0.5f);
    lower->SetMatrix(displaced, nullptr);
    // Cleared after the displacement, so that the search is the only step to count and undoing it
    // leads back to the displaced position.
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Components::Objects3DTabWidget tab(QStringLiteral("Objects 3D"), nullptr, Qt::WindowFlags());
    tab.Update(&study);
    auto* button = tab.findChild<QPushButton*>(QStringLiteral("findBestOcclusion"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    // The user picks the mandible, translation along x and z only, three steps of 0.5 mm.
    bool answered = false;
    // The click on the tab's button returns only after the modal dialog has closed, so the answers
    // must come from a timer firing inside the dialog's own event loop. It polls because the
    // dialog may not be visible yet at the first tick.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<FindBestOcclustionWidget*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else, so that events processed further down cannot run this
        // handler a second time.
        answer.stop();
        dialog->GetObjectBox()->setCurrentText(QStringLiteral("Mandible"));
        Toggle(dialog->GetUseRotation());
        dialog->GetTranslationSteps()->setValue(3);
        dialog->GetTranslationStepSize()->setValue(0.5);
        // Two axes of three steps give 3 x 3 = 9 positions. One of them moves the jaw by -0.5 mm
        // in both x and z, which cancels the displacement exactly.
        EXPECT_EQ(dialog->GetStepCountLabel()->text(), QStringLiteral("Required calculation steps: 9 "));
        EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + QStringLiteral("/mandible-translation.png")));
        answered = true;
        // Comes last, because it ends the dialog and the pointer is not used afterwards.
        QTest::mouseClick(dialog->GetCalculateButton(), Qt::LeftButton);
    });
    answer.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(answered);

    // A copy, so the later undo does not change the matrix being checked. The result must be the
    // identity, whose ones sit at elements 0, 5, 10 and 15, the multiples of 5.
    const Matrix found = lower->GetParameters()->objectMatrix;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(found.m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-6) << "element " << i;
    EXPECT_EQ(upper->GetParameters()->objectMatrix.m[12], 0.0) << "the maxilla stays";
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(lower->GetParameters()->objectMatrix.m[12], 0.5, 1e-6);

    // Closing the dialog starts nothing.
    HistoryManager::GetInstance()->ClearHistory();
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            close.stop();
            dialog->close();
        }
    });
    close.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    // The 0.5 mm left by the undo is still there, so closing neither moved the jaw nor recorded a
    // step.
    EXPECT_NEAR(lower->GetParameters()->objectMatrix.m[12], 0.5, 1e-6);
    EXPECT_EQ(UndoSteps(), 0);
}

} // namespace
