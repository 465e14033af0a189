// Implant placement through the implants library dialog, driven for real: the dialog's table,
// "Use implant", "Cancel" and "Add wax-up", the replace question, the placements at a clicked
// point and on the selected tooth marks of the active panoramic curve, and the single undo step
// that every call makes.
#include "tovo/components/ImplantInserter.h"
#include "tests/components/ModalAnswers.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// The signal spy keeps its arguments in QVariant, and reading the pointer back with
// value<Implant*>() needs this declaration. The macro specialises a Qt template, so it has to
// stand at global scope, before the namespaces open.
Q_DECLARE_METATYPE(Tovo::Implants::Implant*)

namespace Tovo::Test {
namespace {

using Implants::Implant;
using Implants::ImplantInserter;

// Picks the table row and clicks "Use implant", checking "Add wax-up" first when asked.
std::function<void(QWidget*)> UseRow(int row, bool waxUp = false)
{
    // Row and flag are captured by value because the lambda runs later, once the dialog is open
    // and UseRow has long returned. A failed ASSERT leaves only this lambda, not the test that
    // queued it.
    return [row, waxUp](QWidget* window) {
        auto* dialog = qobject_cast<Components::ImplantsLibraryDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        QTreeView* view = dialog->GetImplantsView();
        // The index names column 0 only; the Rows flag widens the selection to the whole row, and
        // ClearAndSelect drops whatever row was selected before.
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (waxUp)
            dialog->findChild<QCheckBox*>()->setChecked(true);
        QPushButton* use = ButtonText(dialog, QStringLiteral("Use implant"));
        ASSERT_NE(use, nullptr);
        // A simulated click on a disabled button does nothing, so without this check a refused
        // selection would show up only as a dialog that stays open.
        ASSERT_TRUE(use->isEnabled());
        QTest::mouseClick(use, Qt::LeftButton);
    };
}

std::function<void(QWidget*)> CancelDialog()
{
    return [](QWidget* window) { QTest::mouseClick(ButtonText(window, QStringLiteral("Cancel")), Qt::LeftButton); };
}

// Member order matters here: the inserter is built on the view and the library, and the library on
// the folder, so each is declared after what it depends on and destroyed before it.
class ImplantPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history is one instance shared by the whole process. Steps left by an earlier test
        // would make the CanUndo checks fail.
        History::HistoryManager::GetInstance()->ClearHistory();
        ASSERT_TRUE(folder.isValid());
        // QTemporaryDir::path() has no trailing separator, so it is added here.
        library = std::make_unique<Implants::ImplantsLibrary>((folder.path() + QStringLiteral("/")).toStdWString());
        // Gives two entries in a fixed order that the tests rely on: length 10 becomes "A10" in
        // row 0, length 12 becomes "B12" in row 1.
        for (double length : {10.0, 12.0}) {
            Implants::ImplantSettings definition;
            definition.GetLayer(0)->SetHeights({length});
            definition.GetLayer(0)->SetRadii({2.0, 1.8});
            definition.GetLayer(0)->SetOffset(0.5);
            definition.SetName(length < 11.0 ? L"A10" : L"B12");
            ASSERT_TRUE(library->AddImplant(definition));
        }
        study = std::make_unique<Studies::Study>(true);
        inserter = std::make_unique<ImplantInserter>(&view, *library);
    }

    void TearDown() override
    {
        // The history goes first, so that no undo step outlives the study whose scene it was
        // recorded on.
        History::HistoryManager::GetInstance()->ClearHistory();
        inserter.reset();
        study.reset();
    }

    Geometry::Geometry& Scene() { return *study->GetActiveGeometry(); }

    // The implant's placement in world coordinates.
    Math::Matrix World(const Implant& implant)
    {
        // Works on a copy, so the scene's own matrix stays as it is. The scene matrix is on the
        // left: the implant's matrix applies first, then the scene's.
        Math::Matrix world = Scene().GetParameters().sceneMatrix;
        world.Multiply(implant.GetMatrix());
        return world;
    }

    // Selected tooth marks on the upper curve, whose right and down axes are right and y.
    void SelectMarks(const std::vector<std::pair<int, Math::Point>>& marks,
                     const Math::Vector& right = Math::Vector(1, 0, 0))
    {
        Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
        // The active index and the slot filled below must agree; both are 0.
        curves.m_nActiveCurve = 0;
        curves.m_AxisU[0] = right;
        curves.m_AxisV[0] = Math::Vector(0, 1, 0);
        curves.m_vecToothMarks[0].clear();
        for (const auto& [tooth, position] : marks) {
            Layers::ToothMark mark;
            mark.m_nKey = tooth;
            mark.m_Point = position;
            mark.m_Normal = Math::Vector(0, 1, 0);
            mark.m_bSelected = true;
            curves.m_vecToothMarks[0].push_back(mark);
        }
        // An extra mark that is not selected. The tests expect one implant per selected mark, so a
        // placement that ignored the selection would be caught by the implant count.
        Layers::ToothMark unselected;
        unselected.m_nKey = 11;
        curves.m_vecToothMarks[0].push_back(unselected);
    }

    QTemporaryDir folder;
    std::unique_ptr<Implants::ImplantsLibrary> library;
    std::unique_ptr<Studies::Study> study;
    QWidget view;
    std::unique_ptr<ImplantInserter> inserter;
};

// Matrices are stored column by column: column 3, the translation, is read from m[12], m[13] and
// m[14]. The fourth element of the column is not compared.
void ExpectColumn(const Math::Matrix& m, int column, const Math::Vector& v)
{
    EXPECT_NEAR(m.m[4 * column], v.x, 1e-5);
    EXPECT_NEAR(m.m[4 * column + 1], v.y, 1e-5);
    EXPECT_NEAR(m.m[4 * column + 2], v.z, 1e-5);
}

TEST_F(ImplantPlacement, DialogListsTheLibraryAndStartsInPickMode)
{
    Components::ImplantsLibraryDialog* dialog = inserter->GetLibraryDialog();
    const QAbstractItemModel* model = dialog->GetImplantsView()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, Components::ImplantsLibraryDialog::ModelColumn).data().toString(), "A10");
    EXPECT_EQ(model->index(1, Components::ImplantsLibraryDialog::LengthColumn).data().toString(), "12.00");
    // The table shows diameters with two decimals, while the definition holds radii: 2.0 gives
    // "4.00" here and 1.8 gives "3.60" in the next column.
    EXPECT_EQ(model->index(1, Components::ImplantsLibraryDialog::TopColumn).data().toString(), "4.00");
    EXPECT_EQ(model->index(1, Components::ImplantsLibraryDialog::BottomColumn).data().toString(), "3.60");
    EXPECT_EQ(model->index(1, Components::ImplantsLibraryDialog::ProducerColumn).data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(model->index(0, Components::ImplantsLibraryDialog::ImplantColumn).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);
    dialog->SetWaxUpOptionVisible(true);
    dialog->resize(900, 400);
    dialog->show();
    QApplication::processEvents();
    // Hides the fixture's temporary folder on purpose of scope: the picture lands in the build
    // tree and is still there after the test ends.
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ImplantInserterTest-screenshots");
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/implants_library_dialog.png")));
    EXPECT_NE(ButtonText(dialog, QStringLiteral("Use implant")), nullptr);
    EXPECT_EQ(ButtonText(dialog, QStringLiteral("Ok")), nullptr);
    // "Use implant" without a selected row leaves the dialog open.
    dialog->UseImplantClickSlot();
    EXPECT_TRUE(dialog->isVisible());
    dialog->hide();
}

struct PointCase {
    const char* name;
    bool maxillary;
    Math::Vector axis;  // the implant axis in world coordinates
    int mandibular;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time next to the fixture's own.
class ImplantPlacementAtPoint : public ImplantPlacement, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ImplantPlacementAtPoint, PlacesTheChosenImplantLiftedAlongItsAxisAsOneStep)
{
    const PointCase& c = GetParam();
    const Math::Point point(3, 4, 5);
    ModalAnswers answers({UseRow(1)});
    // The new study has no selected tooth marks, so the clicked point decides the placement.
    inserter->AddImplant(study.get(), Math::Vector(), Math::Vector(), point, c.maxillary, &view);
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
    Implant* implant = Scene().GetImplants().front();
    EXPECT_EQ(implant->GetDefinition()->GetName(), L"B12");
    EXPECT_EQ(implant->GetImplantParameters().mandibular, c.mandibular);
    const Math::Matrix world = World(*implant);
    // Rz(−90): the implant's x runs along world −y.
    ExpectColumn(world, 0, Math::Vector(0, -1, 0));
    ExpectColumn(world, 2, c.axis);
    // The lift follows the implant's axis, so it changes sign with the jaw: from z = 5 the
    // mandible case ends at 5.7 and the maxilla case at 4.3.
    ExpectColumn(world, 3, Math::Vector(point.x, point.y, point.z) + c.axis * 0.7f);
    EXPECT_FALSE(inserter->GetLibraryDialog()->IsWaxUpOptionVisible());

    // One undo has to empty both the scene and the history; a call that recorded two steps would
    // fail one of these checks.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Scene().GetImplants().empty());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Jaws, ImplantPlacementAtPoint,
                         ::testing::Values(PointCase{"Mandible", false, Math::Vector(0, 0, 1), 1},
                                           PointCase{"Maxilla", true, Math::Vector(0, 0, -1), 0}),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(ImplantPlacement, CancellingTheDialogPlacesNothing)
{
    // AllUsed below proves that the dialog really opened. Otherwise an empty scene would also pass
    // when AddImplant returned early.
    ModalAnswers answers({CancelDialog()});
    inserter->AddImplant(study.get(), Math::Vector(), Math::Vector(), Math::Point(), false, &view);
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_TRUE(Scene().GetImplants().empty());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(ImplantPlacement, OneMarkPlacesAlongTheMarkAndAnnouncesTheImplant)
{
    // A curve drawn on a view whose x runs along the volume's x or against it (as the axial view
    // shows the patient's right on the left): the placement is the same.
    for (const Math::Vector& right : {Math::Vector(1, 0, 0), Math::Vector(-1, 0, 0)}) {
        SCOPED_TRACE(right.x);
        // Walks a copy of the list, because RemoveImplant changes the scene's own list during the
        // loop. On the first turn it is empty.
        for (Implant* old : std::vector<Implant*>(Scene().GetImplants()))
            Scene().RemoveImplant(old);
        SelectMarks({{36, Math::Point(-10, 20, -30)}}, right);
        qRegisterMetaType<Implant*>();
        QSignalSpy selected(inserter.get(), &ImplantInserter::ImplantSelected);
        ModalAnswers answers({UseRow(0, true)});
        // The (9, 9, 9) vectors and the default point must leave no trace in the result: with a
        // selected mark, the mark and the curve's axes set the placement.
        inserter->AddImplant(study.get(), Math::Vector(9, 9, 9), Math::Vector(9, 9, 9), Math::Point(), false, &view);
        EXPECT_TRUE(answers.AllUsed());
        ASSERT_EQ(Scene().GetImplants().size(), 1u);
        Implant* implant = Scene().GetImplants().front();
        EXPECT_EQ(implant->GetImplantParameters().toothNumber, 36);
        EXPECT_EQ(implant->GetImplantParameters().mandibular, 1);
        // The mark stands at (-10, 20, -30) of the volume and the scene; the implant's axis is the feet's side of the curve's plane, -z, its y the mark's direction;
        // the mandible turns them to +z and -y, and the body reaches down from the platform
        // lifted 0.6 mm along the axis.
        const Math::Matrix world = World(*implant);
        ExpectColumn(world, 1, Math::Vector(0, -1, 0));
        ExpectColumn(world, 2, Math::Vector(0, 0, 1));
        ExpectColumn(world, 3, Math::Vector(-10, 20, -29.4f));
        EXPECT_TRUE(inserter->GetLibraryDialog()->IsWaxUpOptionVisible());
        // The spy is new on each turn of the loop, so the count covers this call alone.
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.front().at(0).value<Implant*>(), implant);
    }
}

TEST_F(ImplantPlacement, MarksOnTeethWithImplantsAskAndReplaceOnlyOnYesAsOneStep)
{
    for (int tooth : {36, 37}) {
        Math::Matrix placement;
        placement.Translate(float(tooth), 0, 0);
        ASSERT_TRUE(Scene().CreateImplant(library->GetImplant(0), placement));
        Scene().GetCurrentImplant()->GetImplantParameters().toothNumber = tooth;
    }
    // A copy, not a reference: it keeps the old pointers and their order for the comparisons after
    // the replacement and after the undo.
    const std::vector<Implant*> before = Scene().GetImplants();
    // The two implants made above are setup. Clearing here leaves the call under test as the only
    // thing to undo.
    History::HistoryManager::GetInstance()->ClearHistory();
    SelectMarks({{36, Math::Point(0, 0, 0)}, {37, Math::Point(5, 0, 0)}});
    qRegisterMetaType<Implant*>();
    QSignalSpy selected(inserter.get(), &ImplantInserter::ImplantSelected);
    // The answers are used in the order the windows open: the library dialog once, then a question
    // per occupied tooth in mark order, so No goes to 36 and Yes to 37.
    ModalAnswers answers({UseRow(1), Click(QMessageBox::No), Click(QMessageBox::Yes)});
    inserter->AddImplant(study.get(), Math::Vector(), Math::Vector(), Math::Point(), true, &view);
    EXPECT_TRUE(answers.AllUsed());

    const std::vector<Implant*>& now = Scene().GetImplants();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], before[0]) << "the implant on 36 stays";
    EXPECT_EQ(now[1]->GetImplantParameters().toothNumber, 37);
    EXPECT_EQ(now[1]->GetDefinition()->GetName(), L"B12");
    // The maxillary argument decides this value, not the tooth number: the call passes true, so 37
    // gets 0, while 36 got 1 in the single-mark test with false.
    EXPECT_EQ(now[1]->GetImplantParameters().mandibular, 0);
    EXPECT_EQ(Scene().GetCurrentImplant(), nullptr) << "several marks clear the current implant";
    EXPECT_EQ(selected.count(), 0);

    History::HistoryManager::GetInstance()->Undo();
    // Compares pointers, so the undo must bring back the very same implant objects in their old
    // order; equal copies would not do.
    EXPECT_EQ(Scene().GetImplants(), before);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
