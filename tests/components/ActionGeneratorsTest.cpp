#include "tovo/applicationsettings/MainActionsGenerator.h"
#include "tovo/applicationsettings/Objects3DTabActionsGenerator.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::MainActionsGenerator;
using Tovo::ApplicationSettings::Objects3DTabActionsGeneratorImpl;

/// Stands in for the Objects 3D tab: counts the calls of one of its slots.
class Objects3DOwner : public QObject
{
    Q_OBJECT
public:
    int uploadsWithScanBodies = 0;
    int nerves = 0;
public slots:
    // The generator reaches this by its slot name, so the name must match exactly; otherwise
    // triggering the action would leave the counter at zero.
    void UploadWithScanBodiesActionTriggered() { ++uploadsWithScanBodies; }
    void CreateNerveObjectActionTriggered() { ++nerves; }
};

/// Drops Qt's warnings about the slots a stand-in owner does not have.
class QuietConnections : public testing::Test
{
protected:
    // The message handler is global to the process, so the earlier one is kept and put back after
    // each test.
    void SetUp() override { previous = qInstallMessageHandler(&Drop); }
    void TearDown() override { qInstallMessageHandler(previous); }
    static void Drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous = nullptr;
};

using TabActionsGenerator = QuietConnections;

TEST_F(TabActionsGenerator, FilesItsOwnActionsAndCallsTheOwnersSlots)
{
    Objects3DOwner owner;
    Objects3DTabActionsGeneratorImpl actions(&owner);
    QAction* nerve = actions.GetAction("Create nerve");
    ASSERT_NE(nerve, nullptr);
    EXPECT_EQ(nerve->text(), QStringLiteral("Create nerve"));
    EXPECT_EQ(nerve->parent(), &owner);
    EXPECT_EQ(actions.GetAction("Undo"), nullptr); // each generator has its own table

    actions.GetAction("Upload object with scan bodies")->trigger();
    EXPECT_EQ(owner.uploadsWithScanBodies, 1);
    EXPECT_EQ(owner.nerves, 0);
    EXPECT_EQ(actions.GetAction("Remove group (ungroup objects)")->text(),
              QStringLiteral("Remove group (ungroup objects)"));
    // Triggering such an action must not leave it checked.
    EXPECT_FALSE(actions.GetAction("Properties")->isCheckable());
}

TEST_F(TabActionsGenerator, TwoOwnersGetIndependentActions)
{
    Objects3DOwner first;
    Objects3DOwner second;
    Objects3DTabActionsGeneratorImpl firstActions(&first);
    Objects3DTabActionsGeneratorImpl secondActions(&second);
    // Both actions carry the same name, yet each must belong to its own owner. Triggering the
    // second one must not reach the first.
    ASSERT_NE(firstActions.GetAction("Create nerve"), secondActions.GetAction("Create nerve"));
    secondActions.GetAction("Create nerve")->trigger();
    EXPECT_EQ(first.nerves, 0);
    EXPECT_EQ(second.nerves, 1);
}

/// The layout of a study container: which of its four entries exist beside the program folder.
struct ContainerCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool dicoms, study, software, autorun;
    bool expected;
};

class StartedFromContainer : public testing::TestWithParam<ContainerCase> {};

TEST_P(StartedFromContainer, NeedsAllFourEntriesBesideTheProgramFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkdir("software"));
    const ContainerCase& c = GetParam();
    if (c.dicoms)
        dir.mkdir("dicoms");
    if (c.study)
        dir.mkdir("study");
    // The program folder is made first and removed again for this case, so its path is then passed
    // on without existing.
    if (!c.software)
        dir.rmdir("software");
    if (c.autorun) {
        QFile autorun(dir.filePath("autorun.inf"));
        // Opening for writing creates an empty file, which is enough: its presence counts and not
        // its content.
        ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(MainActionsGenerator::IsStartedFromContainer(dir.filePath("software")), c.expected);
}

// Each incomplete layout lacks just one entry, so a check that forgot one of the four would fail
// in the case named after it.
INSTANTIATE_TEST_SUITE_P(Layouts, StartedFromContainer,
                         testing::Values(ContainerCase{"Complete", true, true, true, true, true},
                                         ContainerCase{"NoDicoms", false, true, true, true, false},
                                         ContainerCase{"NoStudy", true, false, true, true, false},
                                         ContainerCase{"NoAutorun", true, true, true, false, false},
                                         ContainerCase{"NoSoftware", true, true, false, true, false}),
                         [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

} // namespace

#include "ActionGeneratorsTest.moc"
