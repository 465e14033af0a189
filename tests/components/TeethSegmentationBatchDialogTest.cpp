// The batch dialog as a user fills it: files added through the file dialog (only those the
// owner's check admits, each once, sorted, ticked), the open folder remembered, the select
// button's toggling, the removal of unticked files and the ticked paths handed over on OK.
#include "tests/components/ModalAnswers.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/TeethSegmentationBatchDialog.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::TeethSegmentationBatchDialog;
using Tovo::Test::ModalAnswers;

// Chooses the named files of the folder in the open-file dialog (several at once).
std::function<void(QWidget*)> ChooseFiles(const QString& folder, const QStringList& names)
{
    return [folder, names](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adding files to batch mode"));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.t3m")});
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(folder);
        Tovo::Test::AcceptPath(*dialog, names.size() == 1 ? names.front() : Tovo::Test::QuotedNames(names));
    };
}

class BatchDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"c.t3m", "a.t3m", "b.t3m", "refused.t3m"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Settings::Instance().SetOpenPath(QDir::tempPath().toStdWString());
    }
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Adds the files through the dialog's add button, answering the file dialog.
    void Add(TeethSegmentationBatchDialog& dialog, const QStringList& names)
    {
        ModalAnswers answers({ChooseFiles(dir.path(), names)});
        QTest::mouseClick(Tovo::Test::ButtonText(&dialog, QStringLiteral(" Add files ")), Qt::LeftButton);
        EXPECT_TRUE(answers.AllUsed());
    }
    static QStringList Rows(const TeethSegmentationBatchDialog& dialog)
    {
        QStringList rows;
        const auto* list = dialog.findChild<QListWidget*>();
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? " [x]" : " [ ]");
        return rows;
    }
    QTemporaryDir dir;
    QStringList checked;
};

TEST_F(BatchDialog, ListsEachAdmittedFileOnceSortedAndTicked)
{
    TeethSegmentationBatchDialog dialog(nullptr, [this](const QString& path) {
        checked << path;
        return !path.endsWith(QStringLiteral("refused.t3m"));
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Teeth segmentation batch mode"));
    EXPECT_GE(dialog.width(), 400);
    EXPECT_GE(dialog.height(), 300);
    // Every button is seen whole.
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())))
            << button->text().toStdString();
    }

    Add(dialog, {"c.t3m", "refused.t3m", "a.t3m"});
    // Every chosen file went through the check; the open folder is the first file's.
    EXPECT_EQ(checked.size(), 3);
    EXPECT_EQ(QDir(QString::fromStdWString(Settings::Instance().GetOpenPath())), QDir(dir.path()));
    Add(dialog, {"a.t3m"});
    Add(dialog, {"b.t3m"});
    EXPECT_EQ(Rows(dialog), (QStringList{Path("a.t3m") + " [x]", Path("b.t3m") + " [x]", Path("c.t3m") + " [x]"}));
    EXPECT_EQ(dialog.GetCheckedFiles(), (QStringList{Path("a.t3m"), Path("b.t3m"), Path("c.t3m")}));
    EXPECT_TRUE(dialog.grab().save(Tovo::Test::ScreenshotFolder("tests/components/TeethSegmentationBatchDialogTest-screenshots") +
                                   QStringLiteral("/three-files.png")));
}

TEST_F(BatchDialog, SelectButtonTogglesAndUntickedFilesAreRemoved)
{
    TeethSegmentationBatchDialog dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Add(dialog, {"a.t3m", "b.t3m", "c.t3m"});
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 3);

    QPushButton* select = Tovo::Test::ButtonText(&dialog, QStringLiteral(" Select none "));
    ASSERT_NE(select, nullptr);
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(select->text(), QStringLiteral("Select all"));
    EXPECT_TRUE(dialog.GetCheckedFiles().isEmpty());
    // A file ticked by hand counts; the button's text does not follow it.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.GetCheckedFiles(), QStringList{Path("b.t3m")});
    EXPECT_EQ(select->text(), QStringLiteral("Select all"));
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(select->text(), QStringLiteral("Select none"));
    EXPECT_EQ(dialog.GetCheckedFiles().size(), 3);

    list->item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(Tovo::Test::ButtonText(&dialog, QStringLiteral(" Remove unselected files ")), Qt::LeftButton);
    EXPECT_EQ(Rows(dialog), (QStringList{Path("b.t3m") + " [x]", Path("c.t3m") + " [x]"}));

    // Nothing ticked: the removal empties the list and OK hands over no file.
    QTest::mouseClick(select, Qt::LeftButton);
    QTest::mouseClick(Tovo::Test::ButtonText(&dialog, QStringLiteral(" Remove unselected files ")), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    QTest::mouseClick(Tovo::Test::ButtonText(&dialog, QStringLiteral(" Ok ")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetCheckedFiles().isEmpty());
}

TEST_F(BatchDialog, CancelRejects)
{
    TeethSegmentationBatchDialog dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Tovo::Test::ButtonText(&dialog, QStringLiteral(" Cancel ")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
