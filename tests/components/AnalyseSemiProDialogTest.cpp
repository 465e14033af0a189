// The segmentation choice dialog as a user meets it: per segmentation stage the message and the
// ways it offers (pictures written to the build folder), and the button clicked being the answer.
#include "tests/components/ModalAnswers.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/AnalyseSemiProDialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <initializer_list>
#include <gtest/gtest.h>

namespace {

using Tovo::Components::AnalyseSemiProDialog;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/AnalyseSemiProDialogTest-screenshots");
}

QPushButton* Button(QWidget& dialog, const char* text)
{
    return Tovo::Test::ButtonText(&dialog, QString::fromLatin1(text));
}

TEST(AnalyseSemiProDialog, EachStageSaysWhyAWayIsClosed)
{
    struct Case {
        int stage;
        const char* message;
        bool automatic;
        bool manual;
    } cases[] = {
        {0, "Automatic segmentation is not possible for this model.\nTry manually define teeth contours.", false, true},
        {1, "Choose the mode of segmentation.", true, true},
        {2, "Automatic segmentation is not possible for this model.\nTry manually define teeth contours.", false, true},
        {3, "Choose the mode of segmentation.", true, true},
        {4, "Teeth are cliped.\n Go to 'Teeth segmentation' to add cones.", false, true},
        {5, "Teeth semgentation is finished!", false, false},
        {9, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        AnalyseSemiProDialog dialog(c.stage, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Analyse result"));
        // 500 x 100 at least, and wide enough that the message and the buttons are seen whole.
        EXPECT_GE(dialog.width(), 500);
        EXPECT_GE(dialog.height(), 100);
        const auto* label = dialog.findChild<QLabel*>();
        EXPECT_EQ(label->text(), QString::fromLatin1(c.message));
        for (const QWidget* part : std::initializer_list<const QWidget*>{label, Button(dialog, "Cancel"),
                                                                         Button(dialog, "Manual segmentation"),
                                                                         Button(dialog, "Semi automatic segmentation")}) {
            ASSERT_TRUE(part);
            EXPECT_GE(part->width(), part->sizeHint().width()) << part->metaObject()->className();
            const QRect inDialog(part->mapTo(&dialog, QPoint(0, 0)), part->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << part->metaObject()->className();
        }
        EXPECT_EQ(Button(dialog, "Semi automatic segmentation")->isEnabled(), c.automatic);
        EXPECT_EQ(Button(dialog, "Manual segmentation")->isEnabled(), c.manual);
        EXPECT_TRUE(Button(dialog, "Cancel")->isEnabled());
        EXPECT_EQ(dialog.GetChoice(), AnalyseSemiProDialog::Cancelled);
        EXPECT_TRUE(dialog.grab().save(ScreenshotFolder() + QStringLiteral("/stage-%1.png").arg(c.stage)));
    }
}

// Each button ends the dialog accepted with its answer; a button that is off does nothing; a
// dialog closed by Escape is rejected and answers Cancelled.
TEST(AnalyseSemiProDialog, TheClickedButtonIsTheAnswer)
{
    struct Case {
        int stage;
        const char* click;
        int result;
        int choice;
    } cases[] = {
        {3, "Semi automatic segmentation", QDialog::Accepted, AnalyseSemiProDialog::SemiAutomatic},
        {0, "Manual segmentation", QDialog::Accepted, AnalyseSemiProDialog::Manual},
        {5, "Cancel", QDialog::Accepted, AnalyseSemiProDialog::Cancelled},
        {5, "Manual segmentation", QDialog::Rejected, AnalyseSemiProDialog::Cancelled},
        {1, nullptr, QDialog::Rejected, AnalyseSemiProDialog::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click ? c.click : "Escape");
        AnalyseSemiProDialog dialog(c.stage, nullptr);
        dialog.setModal(true);
        Tovo::Test::ModalAnswers answers({[&c](QWidget* window) {
            if (c.click)
                QTest::mouseClick(Tovo::Test::ButtonText(window, QString::fromLatin1(c.click)), Qt::LeftButton);
            // A dialog still open after the click is left by Escape.
            if (window->isVisible())
                QTest::keyClick(window, Qt::Key_Escape);
        }});
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(dialog.GetChoice(), c.choice);
        EXPECT_TRUE(answers.AllUsed());
    }
}

} // namespace
