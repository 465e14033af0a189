// The project-on-plane dialog on a scene with three planes: the combos show the flagged planes,
// OK moves the flags in one undo step, "none" everywhere on a scene without flags records no
// step, and without a scene OK only closes. Every combo and box title shows its whole text, also
// with a long plane name.
#include "tovo/components/ProjectOnPlaneWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tovo::History::HistoryManager;
using Tovo::Measurements::CustomPlane;

/// The combos and box titles of the shown dialog whose text is cut: narrower or lower than the
/// text needs.
QStringList CutTexts(QWidget* window)
{
    QStringList cut;
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        if (field.width() < metrics.horizontalAdvance(combo->currentText()) || field.height() < metrics.height())
            cut << QStringLiteral("combo \"%1\" in %2x%3").arg(combo->currentText()).arg(field.width()).arg(field.height());
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        const QFontMetrics metrics(box->font());
        if (box->width() < metrics.horizontalAdvance(box->title()) || box->height() < 2 * metrics.height())
            cut << QStringLiteral("box \"%1\" in %2x%3").arg(box->title()).arg(box->width()).arg(box->height());
    }
    return cut;
}

class ProjectOnPlane : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        scene->AddAxisPlanes();
        ASSERT_EQ(scene->GetCustomPlanes().size(), 3u);
        HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    /// The flags of every plane: measurements, maxilla teeth, mandible teeth.
    std::vector<std::vector<bool>> Flags() const
    {
        std::vector<std::vector<bool>> flags;
        for (const CustomPlane* plane : scene->GetCustomPlanes())
            flags.push_back({plane->IsProjectionPlane(CustomPlane::FreeMeasurements),
                             plane->IsProjectionPlane(CustomPlane::MaxillaTeethMeasurements),
                             plane->IsProjectionPlane(CustomPlane::MandibleTeethMeasurements)});
        return flags;
    }
    /// Runs the dialog on scene, sets the combos to choice and clicks OK; the combos' indexes
    /// as the dialog opened.
    std::vector<int> Run(Tovo::Geometry::Geometry* on, const std::vector<int>& choice)
    {
        std::vector<int> shown;
        Tovo::Components::ProjectOnPlaneWidget dialog(nullptr);
        dialog.SetGeometry(on);
        const QList<QComboBox*> combos = dialog.findChildren<QComboBox*>();
        EXPECT_EQ(combos.size(), 3);
        for (int i = 0; i < combos.size(); ++i) {
            shown.push_back(combos[i]->currentIndex());
            combos[i]->setCurrentIndex(choice[static_cast<std::size_t>(i)]);
        }
        Tovo::Test::ModalAnswers answers({[&](QWidget* window) {
            const QString dir = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/MeasurementsTab-screenshots");
            QDir().mkpath(dir);
            EXPECT_TRUE(window->grab().save(dir + "/project-on-plane.png"));
            EXPECT_EQ(CutTexts(window).join("; ").toStdString(), "");
            EXPECT_LE(window->width(), window->screen()->availableGeometry().width());
            EXPECT_LE(window->height(), window->screen()->availableGeometry().height());
            Tovo::Test::ClickText("OK")(window);
        }});
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        return shown;
    }

    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
};

TEST_F(ProjectOnPlane, TheCombosShowTheFlaggedPlanesAndOkMovesTheFlagsInOneStep)
{
    EXPECT_EQ(Run(scene, {0, 0, 0}), (std::vector<int>{0, 0, 0})) << "no plane carries a flag";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "nothing changed, nothing recorded";

    EXPECT_EQ(Run(scene, {2, 3, 1}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Flags(), (std::vector<std::vector<bool>>{{false, false, true}, {true, false, false}, {false, true, false}}));
    EXPECT_EQ(Run(scene, {0, 3, 3}), (std::vector<int>{2, 3, 1})) << "the dialog shows what the scene holds";
    EXPECT_EQ(Flags(), (std::vector<std::vector<bool>>{{false, false, false}, {false, false, false}, {false, true, true}}));

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Flags(), (std::vector<std::vector<bool>>{{false, false, true}, {true, false, false}, {false, true, false}}));
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Flags(), std::vector<std::vector<bool>>(3, {false, false, false}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(ProjectOnPlane, ALongPlaneNameIsShownWhole)
{
    scene->GetCustomPlanes()[1]->SetName(L"Occlusal plane through the mesial cusps of the first molars");
    EXPECT_EQ(Run(scene, {2, 2, 2}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Run(scene, {0, 0, 0}), (std::vector<int>{2, 2, 2})) << "the long name is the current text of every combo";
}

TEST_F(ProjectOnPlane, WithoutASceneOkOnlyCloses)
{
    EXPECT_EQ(Run(nullptr, {0, 0, 0}), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
