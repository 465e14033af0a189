// The Implants tab of the window across the study's life, on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible): an implant added from the tab
// and saved with the study, "Close study" from the File menu, the saved study opened again.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

class MainWindowImplantsTab : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        tab = MainWindow::OpenedTab(window.findChild<Components::ImplantsTabWidget*>());
        ASSERT_NE(tab, nullptr);
        tab->show();
        tab->raise();
        list = tab->findChild<Components::ListWidget*>(QStringLiteral("implantsList"));
        add = tab->findChild<QAction*>(QStringLiteral("addImplant"));
        ASSERT_TRUE(list && add);
    }

    /// The File menu's entry with this text, triggered as a user picks it.
    void PickFromFileMenu(const QString& entry)
    {
        QAction* item = MenuEntry(window, QStringLiteral("File"), entry);
        ASSERT_NE(item, nullptr) << entry.toStdString();
        ASSERT_TRUE(item->isEnabled()) << entry.toStdString();
        item->trigger();
    }

    MainWindow window;
    Components::ImplantsTabWidget* tab = nullptr;
    Components::ListWidget* list = nullptr;
    QAction* add = nullptr;
};

// The implant listed while its study is open is gone from the list once the study is closed, and
// comes back with the study opened from its file.
TEST_F(MainWindowImplantsTab, ClosingTheStudyEmptiesTheListAndOpeningItAgainListsItsImplant)
{
    ASSERT_EQ(list->count(), 0);
    {
        ModalAnswers modal({UseModel(QStringLiteral("4.2 x 10"))});
        add->trigger();
        ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    ASSERT_EQ(window.GetStudy()->GetActiveGeometry()->GetImplants().size(), 1u);
    ASSERT_EQ(list->count(), 1);
    const QString row = list->item(0)->text();
    EXPECT_TRUE(row.contains(QStringLiteral("4.2 x 10"))) << row.toStdString();

    const QString saved = scratch.filePath(QStringLiteral("with-implant.t3s"));
    {
        FileDialogAnswerer files(window, {saved});
        BoxAnswerer boxes;
        PickFromFileMenu(QStringLiteral("Save study as"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(saved) && !window.GetStudy()->IsModified(); }, 20000));
    }

    {
        BoxAnswerer boxes({QMessageBox::No});
        PickFromFileMenu(QStringLiteral("Close study"));
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(window.GetStudy(), nullptr);
    EXPECT_EQ(list->count(), 0) << "the closed study's implant is still listed";
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(add->isEnabled());

    {
        FileDialogAnswerer files(window, {saved});
        BoxAnswerer boxes;
        PickFromFileMenu(QStringLiteral("Open study"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitUntil([&] { return window.GetStudy() != nullptr; }, 20000));
    }
    ASSERT_EQ(window.GetStudy()->GetActiveGeometry()->GetImplants().size(), 1u);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), row);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(add->isEnabled());
}

} // namespace
} // namespace Tovo::Test
