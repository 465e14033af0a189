/*
 * Builds the main window's tool bars from the generated actions and compares their names and
 * contents with fixed lists. A test gets its generator from the fixture, which passes in a window
 * and a set of actions with the history or view-operation family switched off on demand. Each
 * finished bar is flattened into strings and compared as one list, so order and separators count
 * as much as the texts. Entries whose action does not exist must be left out, and a bar left with
 * nothing must not be made.
 */
#include "tovo/applicationsettings/MainActionsGenerator.h"
#include "tovo/applicationsettings/ToolBarGenerator.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::MainActionsGenerator;
using Tovo::ApplicationSettings::ToolBarGenerator;

/// The main actions with some families left out, on a window without the slots.
class PartialActions : public MainActionsGenerator
{
public:
    PartialActions(QObject* receiver, bool history, bool viewOperations)
        : MainActionsGenerator(receiver), m_History(history), m_ViewOperations(viewOperations)
    {
        // Runs here because the flags are set by now and the overrides take effect; virtual calls
        // made from the base constructor would reach the base versions and leave nothing out.
        Generate();
    }

protected:
    void CreateHistoryActions() override
    {
        if (m_History)
            MainActionsGenerator::CreateHistoryActions();
    }
    void CreateViewOperationActions() override
    {
        if (m_ViewOperations)
            MainActionsGenerator::CreateViewOperationActions();
    }

private:
    bool m_History;
    bool m_ViewOperations;
};

/// The texts of a tool bar's entries; "|" for a separator, "[text]" for a tool button.
QStringList Entries(const QToolBar* toolBar)
{
    QStringList entries;
    for (QAction* action : toolBar->actions()) {
        // The action's own type is tested, since a plain action also has a tool button as its
        // widget. A widget entry is expected to hold a QToolButton with a default action, whose
        // text is read.
        if (action->isSeparator())
            entries << "|";
        else if (qobject_cast<QWidgetAction*>(action))
            entries << "[" + qobject_cast<QToolButton*>(toolBar->widgetForAction(action))->defaultAction()->text() + "]";
        else
            entries << action->text();
    }
    return entries;
}

class ToolBars : public testing::Test
{
protected:
    // The message handler is process-wide, so the earlier one is kept and put back in TearDown;
    // otherwise later tests would run without Qt's messages.
    void SetUp() override { previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); }
    void TearDown() override { qInstallMessageHandler(previous); }

    ToolBarGenerator Generator(bool history = true, bool viewOperations = true)
    {
        return ToolBarGenerator(&window, std::make_shared<PartialActions>(&window, history, viewOperations));
    }

    QMainWindow window;
    QtMessageHandler previous = nullptr;
};

TEST_F(ToolBars, EachBuilderNamesAndFillsItsBar)
{
    ToolBarGenerator toolBars = Generator();
    QToolBar* standard = toolBars.CreateStandardToolBar();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->objectName(), QStringLiteral("StandardToolbar"));
    EXPECT_EQ(standard->windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->iconSize(), QSize(32, 32));
    EXPECT_EQ(Entries(standard), QStringList({"Open study", "|", "Save study"}));

    QToolButton* pan = nullptr;
    QToolButton* zoom = nullptr;
    QToolBar* operations = toolBars.CreateOperationsToolBar(&pan, &zoom, &window);
    ASSERT_NE(operations, nullptr);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(pan->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(Entries(operations), QStringList({"Rotate", "[Pan]", "[Zoom]", "Pick point"}));

    EXPECT_EQ(Entries(toolBars.CreateViewOperationsToolBar()), QStringList({"Reset view", "Show / Hide all tabs"}));
    // The spare bar is null even with every family of actions present.
    EXPECT_EQ(toolBars.CreateSpareToolBar(), nullptr);
}

TEST_F(ToolBars, ViewBarGroupsFollowTheFlags)
{
    ToolBarGenerator toolBars = Generator();
    const QStringList display = {"Show outline", "Show 3D objects", "Show volume", "Show good volume quality", "Show MIP"};
    // "Implant view" and "Lock implants" do not exist in this edition and are skipped.
    EXPECT_EQ(Entries(toolBars.CreateViewToolBar(false, false)),
              QStringList({"DICOM view", "Panoramic view", "One view", "|"}) + display);
    // Both flags on add "Superimposition view" before "One view" and an occlusion group with its
    // own separator; the display group still comes last.
    EXPECT_EQ(Entries(toolBars.CreateViewToolBar(true, true)),
              QStringList({"DICOM view", "Panoramic view", "Superimposition view", "One view", "|", "Occlusion view",
                           "Show occlusion", "Show collisions", "|"}) +
                  display);
}

TEST_F(ToolBars, MissingActionsLeaveNoEmptyBarAndNoButton)
{
    ToolBarGenerator toolBars = Generator(false, false);
    EXPECT_EQ(toolBars.CreateEditToolBar(), nullptr);
    // A null result is not enough: no empty bar may stay behind as a child of the window.
    EXPECT_EQ(window.findChild<QToolBar*>("EditToolbar"), nullptr);

    // A non-null start value that is never dereferenced; it tells a pointer set to null from one
    // left untouched.
    QToolButton* pan = reinterpret_cast<QToolButton*>(&window); // must be overwritten
    QToolButton* zoom = nullptr;
    QToolBar* operations = toolBars.CreateOperationsToolBar(&pan, &zoom, &window);
    EXPECT_EQ(pan, nullptr);
    EXPECT_EQ(zoom, nullptr);
    // Without "Rotate" no separator comes before "Pick point".
    ASSERT_NE(operations, nullptr);
    EXPECT_EQ(Entries(operations), QStringList({"Pick point"}));
    EXPECT_EQ(Entries(toolBars.CreateViewOperationsToolBar()), QStringList({"Reset view", "Show / Hide all tabs"}));
}

} // namespace
