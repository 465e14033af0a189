// The cephalometry definition editor played as a user: a definition made from scratch (landmarks,
// derived points, lines, one measurement of every kind, help spots placed with the mouse) is
// written, passes xmllint and reads back with every attribute as entered; the refusals of each
// page show their messages and change nothing; moving and removing records keeps the
// references between them; a definition read for editing is written back unchanged. The
// screenshots of the pages stay in the build folder.
#include "tests/support/TestSupport.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/WaitUntil.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/CephalometryHelpPicture.h"
#include "tovo/components/CephalometryWizard.h"
#include "tovo/components/ColorPickWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::Components::CephalometryWizard;

// The baseline of the read-and-write-back test. That test edits a copy, so the definition in the
// source tree is never the file being saved.
const QString FixtureDefinition = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml");

// The path comes back without a trailing slash, so callers append names such as "/points.png".
// mkpath also succeeds when the folder is already there, so each call may make it again.
QString Screenshots()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/CephalometryWizard-screenshots");
    QDir().mkpath(folder);
    return folder;
}

/// Runs act; the first message box it shows is answered with OK, and its title and text given
/// back ("" when none showed).
std::pair<QString, QString> Refusal(const std::function<void()>& act)
{
    std::pair<QString, QString> seen;
    // The timer has to run before act() starts: a modal message box keeps act() from returning,
    // and this timer fires inside the box's own event loop to answer it. As a local object it
    // stops when the helper returns, so later boxes are left alone.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                // Title and text are read before the click, because the click closes the box and
                // the code that showed it may then destroy it.
                seen = {box->windowTitle(), box->text()};
                box->button(QMessageBox::Ok)->click();
                // The widget list was taken before the click and may now hold dead pointers, so
                // the loop is left at once.
                return;
            }
        }
    });
    timer.start(10);
    act();
    return seen;
}

/// Answers the next file dialog with path (and the question whether to replace the file with
/// Yes); with an empty path the dialog is cancelled.
void AnswerFileDialog(QObject& owner, const QString& path)
{
    // The helper returns before the dialog exists, so the timer lives on the heap and belongs to
    // owner. Call it before the code that opens the dialog, since that code blocks until the
    // dialog is closed.
    auto* timer = new QTimer(&owner);
    // Shared, because the flag has to outlive this function along with the lambda that captures
    // it.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, path, answered] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Message boxes are looked for before file dialogs: the question about replacing a
            // file appears while its file dialog is still visible, and has to be answered first.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            // After giving a path the timer keeps ticking, to answer a replace question. The flag
            // stops it from taking a later dialog: when a test calls this helper twice, the second
            // dialog is left to the second timer.
            if (*answered || !dialog || !dialog->isVisible())
                continue;
            *answered = true;
            if (path.isEmpty()) {
                dialog->reject();
                // deleteLater, because the timer is still emitting the signal that runs this
                // lambda.
                timer->deleteLater();
                return;
            }
            Tovo::Test::SelectPath(*dialog, path);
            // Accepted once this answer returns: a question it asks gets the next one.
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            return;
        }
    });
    timer->start(10);
}

// Gives each test its own temporary folder and a fresh, visible wizard. The helpers find widgets
// by object name and mostly work them with real clicks and keys, so the wizard's own handlers run.
// Combo box index 0 means nothing chosen, so record n of a definition is index n + 1 there, while
// list rows and stored references count from 0: choosing points 1 and 2 stores 0 and 1.
class CephalometryWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        wizard = std::make_unique<CephalometryWizard>(QStringLiteral("Creating cephalometry"), nullptr);
        // Set before show(), because Qt ignores a change of modality while a window is visible.
        wizard->setWindowModality(Qt::NonModal);
        // Showing the wizard also starts it: QWizard has no current page before that, and the
        // tests count on being on the name page.
        wizard->show();
    }

    template <typename T>
    T* Find(const char* name) const
    {
        // A missing widget is reported by name but does not stop the test here, since gtest's
        // ASSERT macros cannot be used in a function that returns a value. Callers still receive
        // the null pointer.
        T* found = wizard->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Type(const char* field, const QString& text) const
    {
        auto* edit = Find<QLineEdit>(field);
        // Keys are added to what the field holds, so the former entry is cleared first. An empty
        // text types nothing and leaves the field empty, which is how headers get no symbol.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Press(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Clicking a disabled button does nothing, so the wizard stays on its page when that page is
    // not complete.
    void Next() const { QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton); }
    void Back() const { QTest::mouseClick(wizard->button(QWizard::BackButton), Qt::LeftButton); }
    void Choose(const char* list, int index) const { Find<QComboBox>(list)->setCurrentIndex(index); }
    /// A click on the box's indicator (a wide box takes clicks only on its indicator and text).
    void Check(const char* name) const
    {
        // The click toggles the box instead of setting it. Where a box may already be checked,
        // look at isChecked() first.
        auto* box = Find<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    /// A point typed and added; option 0 none, else the option's box with its lists' indices.
    void AddPoint(const QString& name, const QString& sign, const char* option = nullptr, int first = 0, int second = 0)
    {
        Type("pointName", name);
        Type("pointSign", sign);
        if (option) {
            Check(option);
            // The meaning of first and second follows the option: two lines for crossLine, a line
            // and then a point for projectPoint, two points for midPoint. For example
            // "projectPoint", 1, 3 picks the first line and the third point, stored as arg1 0 and
            // arg2 2.
            const bool lines = QLatin1String(option) == QLatin1String("crossLine");
            const bool project = QLatin1String(option) == QLatin1String("projectPoint");
            Choose(lines || project ? "firstLine" : "firstPoint", first);
            Choose(project ? "firstPoint" : (lines ? "secondLine" : "secondPoint"), second);
        }
        Press("addPoint");
    }
    void AddLine(const QString& name, const QString& sign, int first, int second, const char* perpendicular = nullptr)
    {
        Type("lineName", name);
        Type("lineSign", sign);
        Choose("lineFirstPoint", first);
        Choose("lineSecondPoint", second);
        if (perpendicular)
            Check(perpendicular);
        Press("addLine");
    }
    /// A measurement of the kind with its argument list indices (0 leaves a list alone).
    void AddFunction(int kind, const QString& name, const QString& sign, std::initializer_list<int> arguments,
                     double expected = 0.0, double deviation = 1.0)
    {
        // The kind is chosen before the arguments. Choosing the kind that is already current emits
        // no change signal, so settings made for it beforehand stay.
        Choose("functionKind", kind);
        Type("functionName", name);
        Type("functionSign", sign);
        // The indices go to argument1, argument2 and so on, in order. Lists past the end of the
        // given indices keep their selection: {1, 2} touches the first two, {} none.
        int a = 1;
        for (int index : arguments)
            Choose(QStringLiteral("argument%1").arg(a++).toLatin1().constData(), index);
        // Both values are set for each kind, headers included, though a header is read back with 0
        // for both. setValue rounds to the box's decimals, so a deviation of 0.01 also shows that
        // two decimals are kept.
        Find<QDoubleSpinBox>("standardValue")->setValue(expected);
        Find<QDoubleSpinBox>("standardDeviation")->setValue(deviation);
        Press("addFunction");
    }
    QStringList Items(const char* list) const
    {
        QStringList items;
        auto* widget = Find<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i)
            items << widget->item(i)->text();
        return items;
    }
    bool NextEnabled() const { return wizard->button(QWizard::NextButton)->isEnabled(); }

    /// Five landmarks and the midpoint of the first two, on the points page.
    void FivePointsAndAMidpoint()
    {
        // Leaves the wizard on the points page with six points at positions 0 to 5, which are
        // indices 1 to 6 in the combo boxes. Callers rely on this order.
        Type("definitionName", QStringLiteral("Test analysis"));
        Next();
        for (const auto& [name, sign] : {std::pair{"Sella", "S"}, {"Nasion", "N"}, {"Articulare", "Ar"}, {"Gonion", "Go"},
                                         {"Menton", "Me"}})
            AddPoint(name, sign);
        AddPoint(QStringLiteral("Mid SN"), QStringLiteral("MSN"), "midPoint", 1, 2);
    }

    QTemporaryDir folder;
    std::unique_ptr<CephalometryWizard> wizard;
};

// Goes through the pages in the order a user would, with one step back from the lines to the
// points page, because projected and crossing points need lines to exist. The expected tables
// further down follow the order in which records are added here.
TEST_F(CephalometryWizardTest, ADefinitionMadeFromScratchReadsBackWithEveryAttribute)
{
    EXPECT_EQ(wizard->currentId(), CephalometryWizard::NamePage);
    Type("definitionName", QStringLiteral("Test analysis"));
    Next();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Edit points"));
    // Typed before AddPoint, which fills in just the name and symbol. Nasion is expected back with
    // an empty description, so the field must not carry over to the next point.
    Type("pointDescription", QStringLiteral("centre of the sella turcica"));
    AddPoint(QStringLiteral("Sella"), QStringLiteral("S"));
    AddPoint(QStringLiteral("Nasion"), QStringLiteral("N"));
    EXPECT_FALSE(NextEnabled()) << "two points";
    // Set after two points, so Sella and Nasion keep the default (0, 255, 0) and the points from
    // Articulare on are expected with (10, 20, 30). Unlike the description, the colour carries
    // over.
    Find<Tovo::Components::ColorPickWidget>("pointColour")->SetColor(10, 20, 30); // the colour dialog's choice
    AddPoint(QStringLiteral("Articulare"), QStringLiteral("Ar"));
    EXPECT_TRUE(NextEnabled()) << "three points";
    AddPoint(QStringLiteral("Gonion"), QStringLiteral("Go"));
    AddPoint(QStringLiteral("Menton"), QStringLiteral("Me"));
    AddPoint(QStringLiteral("Mid SN"), QStringLiteral("MSN"), "midPoint", 1, 2);
    EXPECT_EQ(Items("points").first(), QStringLiteral("Sella[ S ]"));
    // The list is tall enough for a good many landmarks, even in a small window: every point
    // added so far is in sight without scrolling.
    auto* pointList = Find<QListWidget>("points");
    ASSERT_GT(pointList->sizeHintForRow(0), 0);
    // Integer division counts whole rows, so a partly visible ninth row does not help a list that
    // shows fewer than eight.
    EXPECT_GE(pointList->viewport()->height() / pointList->sizeHintForRow(0), 8);
    for (int row = 0; row < pointList->count(); ++row)
        EXPECT_TRUE(pointList->viewport()->rect().contains(pointList->visualItemRect(pointList->item(row))))
            << pointList->item(row)->text().toStdString();
    EXPECT_TRUE(wizard->grab().save(Screenshots() + "/points.png"));

    Next();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Edit lines"));
    // Spaces in a line's name become "_", giving "S_N", whereas the add button for points drops
    // them: "Mid SN" is stored as "MidSN".
    AddLine(QStringLiteral("S N"), QStringLiteral("SN"), 1, 2);
    AddLine(QStringLiteral("Go-Me"), QStringLiteral("GoMe"), 4, 5, "perpendicularSecond");
    EXPECT_EQ(Items("lines").first(), QStringLiteral("S_N [ SN ]\tP1:Sella[ S ]\tP2:Nasion[ N ]"));
    EXPECT_TRUE(wizard->grab().save(Screenshots() + "/lines.png"));
    // Back on the points page, points derived from the lines.
    Back();
    EXPECT_EQ(wizard->currentId(), CephalometryWizard::PointsPage);
    AddPoint(QStringLiteral("Projected Ar"), QStringLiteral("PAr"), "projectPoint", 1, 3);
    AddPoint(QStringLiteral("Crossing"), QStringLiteral("X"), "crossLine", 1, 2);
    Next();

    Next();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Edit functions"));
    EXPECT_FALSE(NextEnabled()) << "no measurement yet";
    AddFunction(1, QStringLiteral("S-N length"), QStringLiteral("SNL"), {1, 2}, 70.0, 3.0);
    EXPECT_TRUE(NextEnabled());
    // This kind takes a point and then a line: {3, 1} is Articulare and SN, read back as arg1 2
    // and arg2 0.
    AddFunction(2, QStringLiteral("Ar to SN"), QStringLiteral("ArSN"), {3, 1}, 0.0, 0.01);
    AddFunction(3, QStringLiteral("SN to GoMe"), QStringLiteral("SNGoMe"), {1, 2});
    // The kind is chosen here first so that the box can be cleared for it. AddFunction then
    // chooses 4 again, which changes nothing, and the cleared box survives: this is the one row
    // below whose last column is false.
    Choose("functionKind", 4);
    Check("rightAngle"); // unchecked for this one
    AddFunction(4, QStringLiteral("S N Ar"), QStringLiteral("SNAr"), {1, 2, 3}, 82.0, 1.5);
    AddFunction(5, QStringLiteral("Lines angle"), QStringLiteral("LA"), {1, 2});
    // The last two indices are equal and still accepted, so for this kind the third argument is
    // not compared with the second.
    AddFunction(6, QStringLiteral("On plane"), QStringLiteral("OP"), {1, 2, 2});
    AddFunction(7, QStringLiteral("Header one"), QString(), {});
    AddFunction(8, QStringLiteral("Ratio"), QStringLiteral("R"), {1, 2, 4, 5});
    // With an empty symbol the two spaces inside the brackets remain.
    EXPECT_EQ(Items("functions").at(6), QStringLiteral("Header_one [  ]"));
    EXPECT_TRUE(wizard->grab().save(Screenshots() + "/functions.png"));

    // The help spots: the left profile, Sella and Nasion placed with the mouse.
    Next();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Edit help pictures"));
    // The three derived points are not offered, as their places follow from other records.
    EXPECT_EQ(Items("helpPoints"), QStringList({"Sella", "Nasion", "Articulare", "Gonion", "Menton"}));
    Choose("helpPictures", 1);
    auto* view = Find<Tovo::Components::CephalometryHelpPicture>("helpPictureView");
    // The clicks below go as far as (200, 150), so a smaller picture would make them miss. The
    // test stops here instead of failing later in a confusing way.
    ASSERT_GT(view->width(), 200);
    ASSERT_GT(view->height(), 150);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(120, 95));
    EXPECT_EQ(view->markers.value(0), QPoint(120, 95));
    // Changing the row puts Nasion's marker and label into the view. Sella's spot has to be kept
    // in the definition meanwhile, which the show-all check and the return to row 0 confirm.
    Find<QListWidget>("helpPoints")->setCurrentRow(1);
    EXPECT_EQ(view->markers.value(0), QPoint(0, 0)) << "Nasion has no spot yet";
    EXPECT_EQ(view->labels.value(0), QStringLiteral("N"));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(wizard->grab().save(Screenshots() + "/help-pictures.png"));
    Press("showAllPoints");
    EXPECT_TRUE(view->showAll);
    // In this mode markers holds the landmarks in list order. Just the first two are compared,
    // since the others were never placed.
    EXPECT_EQ(view->markers.mid(0, 2), QList<QPoint>({QPoint(120, 95), QPoint(200, 150)}));
    EXPECT_TRUE(wizard->grab().save(Screenshots() + "/help-all-points.png"));
    // Picking a landmark ends the show-all mode and brings back its single marker.
    Find<QListWidget>("helpPoints")->setCurrentRow(0);
    EXPECT_FALSE(view->showAll);
    EXPECT_EQ(view->markers.value(0), QPoint(120, 95));
    QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);

    // Written where the user says, with the ".xml" the tab lists definitions by.
    AnswerFileDialog(*wizard, folder.filePath("made"));
    // The dialog's answer was set up first because this call blocks on the dialog. The name is
    // given as "made" and the file must appear as "made.xml".
    ASSERT_TRUE(wizard->WriteDefinition());
    const QString path = folder.filePath("made.xml");
    ASSERT_TRUE(QFile::exists(path));
    QByteArray out;
    // With --noout and no schema, this checks that the file is well-formed XML. The values are
    // checked after loading it.
    EXPECT_EQ(Tovo::Test::RunProgram(QStringLiteral("xmllint"), {"--noout", path}, &out), 0) << out.constData();

    Cephalometry back(nullptr);
    ASSERT_EQ(back.Load(path.toStdWString()), Tovo::Cephalometry::DefinitionStatus::Valid);
    EXPECT_EQ(back.GetName(), L"Test analysis");
    EXPECT_FALSE(back.GetUseR());
    using PointRow = std::tuple<int, std::wstring, std::wstring, std::wstring, int, int, int, int, int, int, int, int, int>;
    const std::vector<PointRow> points = {
        {0, L"Sella", L"S", L"centre of the sella turcica", 1, 120, 95, 0, -1, -1, 0, 255, 0},
        {1, L"Nasion", L"N", L"", 1, 200, 150, 0, -1, -1, 0, 255, 0},
        {2, L"Articulare", L"Ar", L"", 1, 0, 0, 0, -1, -1, 10, 20, 30},
        {3, L"Gonion", L"Go", L"", 1, 0, 0, 0, -1, -1, 10, 20, 30},
        {4, L"Menton", L"Me", L"", 1, 0, 0, 0, -1, -1, 10, 20, 30},
        {5, L"MidSN", L"MSN", L"", 1, 0, 0, 2, 0, 1, 10, 20, 30},
        {6, L"ProjectedAr", L"PAr", L"", 1, 0, 0, 1, 0, 2, 10, 20, 30},
        {7, L"Crossing", L"X", L"", 1, 0, 0, 3, 0, 1, 10, 20, 30}};
    // A fatal check, because the loop indexes the expected table by the loaded count and would run
    // past its end if more points came back.
    ASSERT_EQ(back.GetPointCount(), static_cast<int>(points.size()));
    for (int i = 0; i < back.GetPointCount(); ++i) {
        const auto& p = *back.GetPoint(i);
        EXPECT_EQ(PointRow(p.id, p.name, p.sign, p.description, p.helpPictureId, p.pictureX, p.pictureY, p.kind, p.arg1,
                           p.arg2, p.red, p.green, p.blue),
                  points[static_cast<std::size_t>(i)])
            << "point " << i;
    }
    using LineRow = std::tuple<int, std::wstring, std::wstring, int, int, int, int, int, int>;
    ASSERT_EQ(back.GetLineCount(), 2);
    const auto& l0 = *back.GetLine(0);
    const auto& l1 = *back.GetLine(1);
    // The end points are positions in the point list: 0 and 1 are Sella and Nasion. The last
    // column is the perpendicular choice, 0 for none and 2 for the second box.
    EXPECT_EQ(LineRow(l0.id, l0.name, l0.sign, l0.p1, l0.p2, l0.red, l0.green, l0.blue, l0.kind),
              LineRow(0, L"S_N", L"SN", 0, 1, 0, 0, 255, 0));
    EXPECT_EQ(LineRow(l1.id, l1.name, l1.sign, l1.p1, l1.p2, l1.red, l1.green, l1.blue, l1.kind),
              LineRow(1, L"Go-Me", L"GoMe", 3, 4, 0, 0, 255, 2));
    using FunctionRow = std::tuple<int, std::wstring, std::wstring, int, float, float, int, int, int, int, bool>;
    // Columns: id, name, symbol, kind, expected value, deviation, four arguments, the right-angle
    // flag. Unused arguments are 0, which is also the position of the first record, so the kind
    // tells how many of them count.
    const std::vector<FunctionRow> functions = {
        {0, L"S-N_length", L"SNL", 1, 70.0f, 3.0f, 0, 1, 0, 0, true},
        {1, L"Ar_to_SN", L"ArSN", 2, 0.0f, 0.01f, 2, 0, 0, 0, true},
        {2, L"SN_to_GoMe", L"SNGoMe", 3, 0.0f, 1.0f, 0, 1, 0, 0, true},
        {3, L"S_N_Ar", L"SNAr", 4, 82.0f, 1.5f, 0, 1, 2, 0, false},
        {4, L"Lines_angle", L"LA", 5, 0.0f, 1.0f, 0, 1, 0, 0, true},
        {5, L"On_plane", L"OP", 6, 0.0f, 1.0f, 0, 1, 1, 0, true},
        {6, L"Header_one", L"", 7, 0.0f, 0.0f, 0, 0, 0, 0, true},
        {7, L"Ratio", L"R", 8, 0.0f, 1.0f, 0, 1, 3, 4, true}};
    ASSERT_EQ(back.GetFunctionCount(), static_cast<int>(functions.size()));
    for (int i = 0; i < back.GetFunctionCount(); ++i) {
        const auto& f = *back.GetFunction(i);
        EXPECT_EQ(FunctionRow(f.id, f.name, f.sign, f.task, f.expected, f.deviation, f.arg1, f.arg2, f.arg3, f.arg4,
                              f.angle),
                  functions[static_cast<std::size_t>(i)])
            << "function " << i;
    }
    // The raw text is checked too, because a float written with too many digits would still load
    // correctly: 0.01f printed at double precision is 0.00999999977648258.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* written : {"Dev=\"0.01\"", "Exp=\"82\"", "Dev=\"1.5\"", "<Cephalometry Name=\"Test analysis\" UseR=\"0\">"})
        EXPECT_TRUE(text.contains(written)) << written;

    // A cancelled save dialog writes nothing.
    AnswerFileDialog(*wizard, QString());
    EXPECT_FALSE(wizard->WriteDefinition());
}

TEST_F(CephalometryWizardTest, RefusedPointsShowWhyAndChangeNothing)
{
    Next();
    AddPoint(QStringLiteral("Sella"), QStringLiteral("S"));
    AddPoint(QStringLiteral("Nasion"), QStringLiteral("N"));
    struct Case {
        const char* name;
        const char* sign;
        const char* option;
        int first, second;
        const char* message;
    };
    // Each row spoils one entry and keeps the others valid, so the message can have one cause. A
    // name of three spaces counts as empty, and midPoint with 1, 0 has its first point chosen but
    // not its second.
    const Case cases[] = {
        {"   ", "X", nullptr, 0, 0, "Point name is empty"},
        {"Porion", "", nullptr, 0, 0, "Point symbol is empty"},
        {"Sella", "X", nullptr, 0, 0, "Point name already exists"},
        {"Porion", "N", nullptr, 0, 0, "Point symbol already exists"},
        {"Porion", "Po", "projectPoint", 0, 0, "Choose line to throw"},
        {"Porion", "Po", "midPoint", 1, 0, "Choose second point to midpoint"},
        {"Porion", "Po", "crossLine", 0, 0, "Choose first cross line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto [title, text] = Refusal([&] { AddPoint(c.name, c.sign, c.option, c.first, c.second); });
        EXPECT_EQ(title, QStringLiteral("Adding point error"));
        EXPECT_EQ(text, QLatin1String(c.message));
        EXPECT_EQ(wizard->GetDefinition().GetPointCount(), 2);
        // A refusal leaves the editor as it was, so the option may still be checked. Without this
        // click the next case's Check would switch it off, or two options would be on.
        if (c.option && Find<QCheckBox>(c.option)->isChecked())
            Check(c.option);
    }
    EXPECT_EQ(Find<QLineEdit>("pointName")->text(), QStringLiteral("Porion")) << "the editor keeps its entries";

    // Two words: run together by the add button, joined by "_" when saved over a point.
    AddPoint(QStringLiteral("  Po  rion "), QStringLiteral("P o"));
    EXPECT_EQ(wizard->GetDefinition().GetPoint(2)->name, L"Porion");
    EXPECT_EQ(wizard->GetDefinition().GetPoint(2)->sign, L"Po");
    // Selecting a row loads the point into the editor and offers two ways out: save over it, or
    // add it as a new point. After savePoint the button's text is back to "Add point".
    Find<QListWidget>("points")->setCurrentRow(2);
    EXPECT_EQ(Find<QPushButton>("addPoint")->text(), QStringLiteral("Save point as new"));
    Type("pointName", QStringLiteral("Po rion"));
    Press("savePoint");
    EXPECT_EQ(wizard->GetDefinition().GetPoint(2)->name, L"Po_rion");
    // Saving over a point replaces its contents but keeps its ID.
    EXPECT_EQ(wizard->GetDefinition().GetPoint(2)->id, 2);
    EXPECT_EQ(Items("points").at(2), QStringLiteral("Po_rion[ Po ]"));
    EXPECT_EQ(Find<QPushButton>("addPoint")->text(), QStringLiteral("Add point"));
    // Saved unchanged over itself: no clash with its own name.
    Find<QListWidget>("points")->setCurrentRow(0);
    // An empty text means no message box appeared, as Refusal returns empty strings then.
    EXPECT_TRUE(Refusal([&] { Press("savePoint"); }).second.isEmpty());
    // A cross of a line with itself.
    Next();
    AddLine(QStringLiteral("SN"), QStringLiteral("SN"), 1, 2);
    Back();
    EXPECT_EQ(Refusal([&] { AddPoint("Cross", "X", "crossLine", 1, 1); }).second,
              QStringLiteral("Lines can not be the same"));
}

// Refuses circular definitions in both directions: a point computed from itself, and a line led
// through a point that is computed from that line. Each refusal must leave the stored record as it
// was.
TEST_F(CephalometryWizardTest, AnEditThatComputesAPointFromItselfIsRefused)
{
    Next();
    AddPoint(QStringLiteral("Sella"), QStringLiteral("S"));
    AddPoint(QStringLiteral("Nasion"), QStringLiteral("N"));
    AddPoint(QStringLiteral("Porion"), QStringLiteral("Po"));
    Next();
    AddLine(QStringLiteral("SN"), QStringLiteral("SN"), 1, 2);
    Back();
    // Porion saved as the midpoint of itself and Sella.
    Find<QListWidget>("points")->setCurrentRow(2);
    Check("midPoint");
    // Row 2 is index 3 in the combo box, so the first point of the midpoint is Porion itself.
    Choose("firstPoint", 3);
    Choose("secondPoint", 1);
    const auto [title, text] = Refusal([&] { Press("savePoint"); });
    EXPECT_EQ(title, QStringLiteral("Adding point error"));
    EXPECT_EQ(text, QStringLiteral("Point can not be computed from itself"));
    EXPECT_EQ(wizard->GetDefinition().GetPoint(2)->kind, 0);
    // Porion as the foot of Sella on SN is sound; SN then may not pass through Porion.
    if (Find<QCheckBox>("midPoint")->isChecked())
        Check("midPoint");
    // Clears the selection, so that the next point starts from no selected record.
    Find<QListWidget>("points")->setCurrentRow(-1);
    AddPoint(QStringLiteral("Foot"), QStringLiteral("F"), "projectPoint", 1, 1);
    ASSERT_EQ(wizard->GetDefinition().GetPointCount(), 4);
    ASSERT_EQ(wizard->GetDefinition().GetPoint(3)->kind, 1);
    Next();
    Find<QListWidget>("lines")->setCurrentRow(0);
    // Index 4 is Foot, the projection of Sella onto SN. SN through Foot would need Foot, which
    // needs SN.
    Choose("lineFirstPoint", 4);
    Choose("lineSecondPoint", 2);
    EXPECT_EQ(Refusal([&] { Press("saveLine"); }).second,
              QStringLiteral("Line can not pass through a point computed from it"));
    EXPECT_EQ(wizard->GetDefinition().GetLine(0)->p1, 0);
    // Through Porion instead: nothing depends on it.
    Choose("lineFirstPoint", 3);
    EXPECT_TRUE(Refusal([&] { Press("saveLine"); }).second.isEmpty());
    EXPECT_EQ(wizard->GetDefinition().GetLine(0)->p1, 2);
}

TEST_F(CephalometryWizardTest, RefusedLinesAndFunctionsShowWhy)
{
    FivePointsAndAMidpoint();
    Next();
    struct LineCase {
        const char* name;
        const char* sign;
        int first, second;
        const char* message;
    };
    AddLine(QStringLiteral("SN"), QStringLiteral("SN"), 1, 2);
    // The order of the checks shows here: with name, symbol and points all wrong, the message is
    // about the points. The last row gives Nasion and Sella, the pair of SN reversed, and it
    // counts as the same line.
    const LineCase lines[] = {
        {"A", "A", 0, 0, "Please select line points"},
        {"", "", 3, 3, "Selected line points must be different"},
        {"", "A", 3, 4, "Line name is empty"},
        {"A", "", 3, 4, "Line symbol is empty"},
        {"SN", "A", 3, 4, "Line name already exists"},
        {"A", "SN", 3, 4, "Line symbol already exists"},
        {"A", "A", 2, 1, "Line contains this points already exists : SN"},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.message);
        const auto [title, text] = Refusal([&] { AddLine(c.name, c.sign, c.first, c.second); });
        EXPECT_EQ(title, QStringLiteral("Adding line error"));
        EXPECT_EQ(text, QLatin1String(c.message));
        EXPECT_EQ(wizard->GetDefinition().GetLineCount(), 1);
    }
    // At most one perpendicular box.
    Check("perpendicularFirst");
    // Checking the second box clears the first, so the line added next is stored with kind 2.
    Check("perpendicularSecond");
    EXPECT_FALSE(Find<QCheckBox>("perpendicularFirst")->isChecked());
    AddLine(QStringLiteral("Go Me"), QStringLiteral("GoMe"), 4, 5);
    EXPECT_EQ(wizard->GetDefinition().GetLine(1)->kind, 2);
    // "Save line" over another line accepts the reversed pair of the first.
    Find<QListWidget>("lines")->setCurrentRow(1);
    // Sella and Nasion reversed were refused by the add button above, but saving over an existing
    // line takes them. Index 2 becomes p1 = 1.
    Choose("lineFirstPoint", 2);
    Choose("lineSecondPoint", 1);
    EXPECT_TRUE(Refusal([&] { Press("saveLine"); }).second.isEmpty());
    EXPECT_EQ(wizard->GetDefinition().GetLine(1)->p1, 1);
    EXPECT_EQ(wizard->GetDefinition().GetLine(1)->name, L"Go_Me");

    Next();
    struct FunctionCase {
        int kind;
        const char* name;
        const char* sign;
        std::initializer_list<int> arguments;
        const char* message;
    };
    AddFunction(1, QStringLiteral("Length"), QStringLiteral("L"), {1, 2});
    // Two unchosen arguments, {0, 0}, are reported as equal, so for that kind equality is tested
    // before absence. With {1, 0} the missing one is reported. For kind 4 the first and third
    // arguments are compared as well.
    const FunctionCase functions[] = {
        {1, "", "A", {1, 2}, "Function name is empty"},
        {1, "A", "", {1, 2}, "Function symbol is empty"},
        {1, "Length", "A", {1, 2}, "Function name is already exists"},
        {1, "A", "L", {1, 2}, "Function symbol is already exists"},
        {0, "A", "A", {}, "Function type is not choose"},
        {1, "A", "A", {0, 0}, "Function arguments can not be the same"},
        {2, "A", "A", {1, 0}, "Function arguments is not choose"},
        {4, "A", "A", {1, 2, 1}, "Function arguments can not be the same"},
        {6, "A", "A", {1, 2, 0}, "Function arguments is not choose"},
        {8, "A", "A", {1, 2, 3, 0}, "Function arguments is not choose"},
    };
    for (const FunctionCase& c : functions) {
        SCOPED_TRACE(c.message);
        const auto [title, text] = Refusal([&] { AddFunction(c.kind, c.name, c.sign, c.arguments); });
        EXPECT_EQ(title, QStringLiteral("Adding function error"));
        EXPECT_EQ(text, QLatin1String(c.message));
        EXPECT_EQ(wizard->GetDefinition().GetFunctionCount(), 1);
    }
    // A proportion of the same first two points is taken when added, refused when saved.
    AddFunction(8, QStringLiteral("Ratio"), QStringLiteral("R"), {1, 1, 2, 3});
    ASSERT_EQ(wizard->GetDefinition().GetFunctionCount(), 2);
    Find<QListWidget>("functions")->setCurrentRow(1);
    EXPECT_EQ(Refusal([&] { Press("saveFunction"); }).second, QStringLiteral("Function arguments can not be the same"));
    // Two headers do not clash on their empty signs.
    AddFunction(7, QStringLiteral("Header"), QString(), {});
    AddFunction(7, QStringLiteral("Header 2"), QString(), {});
    EXPECT_EQ(wizard->GetDefinition().GetFunctionCount(), 4);
}

// References are stored as positions, so moving or removing a record has to rewrite the points,
// lines and functions that name it. The test follows the references by name, which must not change
// while the positions do.
TEST_F(CephalometryWizardTest, MovedAndRemovedRecordsKeepTheReferencesToThem)
{
    FivePointsAndAMidpoint(); // the midpoint of Sella and Nasion
    Next();
    AddLine(QStringLiteral("S-Go"), QStringLiteral("SGo"), 1, 4);
    AddLine(QStringLiteral("N-Me"), QStringLiteral("NMe"), 2, 5);
    Next();
    AddFunction(1, QStringLiteral("Go Me"), QStringLiteral("GoMe"), {4, 5});
    AddFunction(5, QStringLiteral("Lines"), QStringLiteral("LL"), {1, 2});
    Back();
    Back();
    const Cephalometry& definition = wizard->GetDefinition();
    // Nasion moved up: the midpoint, the line and the measurement still name Nasion.
    auto* points = Find<QListWidget>("points");
    points->setCurrentRow(1);
    // Swaps positions 0 and 1. The midpoint's arguments go from 0, 1 to 1, 0, and the line N-Me
    // now starts at 0.
    Press("pointUp");
    EXPECT_EQ(definition.GetPoint(0)->name, L"Nasion");
    EXPECT_EQ(Items("points").first(), QStringLiteral("Nasion[ N ]"));
    const auto named = [&](int position) { return definition.GetPoint(position)->name; };
    EXPECT_EQ(named(definition.GetPoint(5)->arg1), L"Sella");
    EXPECT_EQ(named(definition.GetPoint(5)->arg2), L"Nasion");
    EXPECT_EQ(named(definition.GetLine(1)->p1), L"Nasion");
    EXPECT_EQ(named(definition.GetLine(0)->p1), L"Sella");
    // Moving the first point up changes nothing.
    points->setCurrentRow(0);
    Press("pointUp");
    EXPECT_EQ(definition.GetPoint(0)->name, L"Nasion");

    // A point in use stays; one in no use goes, and the later references move up with it.
    for (int row : {0, 1, 3, 4}) {
        SCOPED_TRACE(row);
        // Nasion, Sella, Gonion and Menton are each used by a line, and some by the midpoint or a
        // measurement too. The message speaks of a function in each case. Rows 2 and 5, Articulare
        // and the midpoint, are used by nothing.
        points->setCurrentRow(row);
        EXPECT_EQ(Refusal([&] { Press("removePoint"); }).second, QStringLiteral("Point is use in function!"));
    }
    EXPECT_EQ(definition.GetPointCount(), 6);
    // With Articulare gone, Gonion moves from 3 to 2, Menton from 4 to 3 and the midpoint from 5
    // to 4. References above the removed position drop by one, those below it stay.
    points->setCurrentRow(2);
    Press("removePoint");
    ASSERT_EQ(definition.GetPointCount(), 5);
    EXPECT_EQ(Find<QLineEdit>("pointName")->text(), QStringLiteral("Articulare")) << "ready to be added again";
    EXPECT_EQ(named(definition.GetLine(0)->p2), L"Gonion");
    EXPECT_EQ(named(definition.GetLine(1)->p2), L"Menton");
    EXPECT_EQ(named(definition.GetFunction(0)->arg1), L"Gonion");
    EXPECT_EQ(named(definition.GetFunction(0)->arg2), L"Menton");
    EXPECT_EQ(named(definition.GetPoint(4)->arg1), L"Sella");
    // IDs are never given twice: the next point gets 6 after 0-5.
    AddPoint(QStringLiteral("Porion"), QStringLiteral("Po"));
    // Five points were left and ID 2 was free, yet neither the count nor the gap is used for the
    // new ID.
    EXPECT_EQ(definition.GetPoint(5)->id, 6);

    // A line in use stays.
    Next();
    Find<QListWidget>("lines")->setCurrentRow(0);
    // The measurement "Lines" takes both lines, so it has to be removed before either line can go.
    EXPECT_EQ(Refusal([&] { Press("removeLine"); }).second, QStringLiteral("Line is use in function!"));
    EXPECT_EQ(definition.GetLineCount(), 2);
    // Functions move without references to them.
    Next();
    Find<QListWidget>("functions")->setCurrentRow(1);
    Press("functionUp");
    EXPECT_EQ(definition.GetFunction(0)->name, L"Lines");
    EXPECT_EQ(Items("functions").first(), QStringLiteral("Lines [ LL ]"));
    Find<QListWidget>("functions")->setCurrentRow(0);
    Press("removeFunction");
    EXPECT_EQ(definition.GetFunctionCount(), 1);
    EXPECT_EQ(Find<QLineEdit>("functionName")->text(), QStringLiteral("Lines"));
    // The lines are free now.
    Back();
    Find<QListWidget>("lines")->setCurrentRow(0);
    Press("removeLine");
    EXPECT_EQ(definition.GetLineCount(), 1);
    EXPECT_EQ(named(definition.GetLine(0)->p1), L"Nasion");
}

TEST_F(CephalometryWizardTest, ADefinitionReadForEditingIsWrittenBackUnchanged)
{
    // Replaces the wizard that SetUp has already shown. The definition is loaded before show(), so
    // the pages start from its data.
    wizard = std::make_unique<CephalometryWizard>(QStringLiteral("Edit cephalometry"), nullptr);
    wizard->setWindowModality(Qt::NonModal);
    const QString copy = folder.filePath("Fixture copy.xml");
    ASSERT_TRUE(QFile::copy(FixtureDefinition, copy));
    ASSERT_TRUE(wizard->LoadDefinition(copy.toStdWString()));
    wizard->show();
    // The name field takes the file's name without its extension.
    EXPECT_EQ(Find<QLineEdit>("definitionName")->text(), QStringLiteral("Fixture copy"));
    EXPECT_EQ(Items("points").first(), QStringLiteral("Sella [ S ]"));
    // Four steps lead from the name page over points, lines and functions to the help pictures.
    for (int page = 0; page < 4; ++page)
        Next();
    ASSERT_EQ(wizard->currentId(), CephalometryWizard::HelpPicturesPage);
    // Every landmark visited on its help picture, then finished.
    auto* help = Find<QListWidget>("helpPoints");
    // Row 0 is current when the page opens, so the walk starts at 1. Changing rows swaps the
    // marker in the view, and this must not alter a stored spot.
    for (int row = 1; row < help->count(); ++row)
        help->setCurrentRow(row);
    QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
    const QString written = folder.filePath("Fixture copy.xml");
    // The target is the copy that was loaded, so the dialog asks whether to replace it and the
    // helper answers Yes.
    AnswerFileDialog(*wizard, written);
    ASSERT_TRUE(wizard->WriteDefinition());

    QByteArray out;
    EXPECT_EQ(Tovo::Test::RunProgram(QStringLiteral("xmllint"), {"--noout", written}, &out), 0) << out.constData();
    // Every attribute of the original comes back (read by Python's own XML reader).
    const char* compare = R"(
import sys, xml.etree.ElementTree as ET
a, b = (ET.parse(p).getroot() for p in sys.argv[1:3])
for group, tag in (('Points', 'Point'), ('Lines', 'Line'), ('Functions', 'Function')):
    x_all, y_all = a.find(group).findall(tag), b.find(group).findall(tag)
    if len(x_all) != len(y_all):
        sys.exit('%s: %d written, %d before' % (tag, len(y_all), len(x_all)))
    for x, y in zip(x_all, y_all):
        for key, value in x.attrib.items():
            same = float(value) == float(y.get(key)) if key in ('Exp', 'Dev') else value == y.get(key)
            if not same:
                sys.exit('%s %s: %s is %r, written %r' % (tag, x.get('ID'), key, value, y.get(key)))
)";
    // The fixture goes first, since the script walks its attributes and looks each one up in the
    // written file; attributes found just in the written file are not compared. Exp and Dev are
    // compared as numbers, so "82" equals "82.0". sys.exit with a text ends with code 1, which
    // fails the check.
    EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", compare, FixtureDefinition, written}, &out), 0)
        << out.constData();
}

} // namespace
