// The functions page of the cephalometry definition editor: the measurements of the definition,
// each of one of eight kinds over its points and lines, with a standard value and deviation.
#include "tovo/components/CephalometryWizard.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <new>

namespace Tovo::Components {

namespace {

/// The kind of a header: a title row of the results, without value.
constexpr int HeaderTask = 7;



// Creates a number box with four decimals that accepts values from low up to ten million. The
// deviation box passes 0.01 as low, so no smaller deviation can be typed there, while the standard
// value box also takes negative numbers.
QDoubleSpinBox* ValueBox(QWidget* parent, const char* name, double low, double value)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(4);
    // The range goes in before the value because a spin box clamps its value to the limits it has
    // at that moment. A new QDoubleSpinBox stops at 99.99, so a larger start value set first would
    // be cut.
    box->setRange(low, 10000000.0);
    box->setSingleStep(1.0);
    box->setValue(value);
    return box;
}

/// Whether the kind's "Right angle direction" box applies (angles, and what keeps its state).
bool UsesAngleBox(int task) { return task == 4 || task == 5 || task == 6 || task == 8; }

} // namespace

// Creates the page's widgets and lays them out from grid row 2 down. The kind list stays empty
// until FillFunctionKinds runs. The page and its grid layout must exist beforehand, since the
// layout is cast without a check.
void CephalometryWizard::BuildFunctionsPage()
{
    QWizardPage* page = m_Pages[FunctionsPage];
    auto* grid = static_cast<QGridLayout*>(page->layout());
    m_Kinds = new QComboBox(page);
    m_Kinds->setObjectName("functionKind");
    grid->addWidget(m_Kinds, 2, 1, 1, 2);
    m_FunctionName = new QLineEdit(page);
    m_FunctionName->setObjectName("functionName");
    grid->addWidget(new QLabel(tr("Function name"), page), 3, 1);
    grid->addWidget(m_FunctionName, 3, 2);
    m_FunctionSignLabel = new QLabel(tr("Symbol"), page);
    m_FunctionSign = new QLineEdit(page);
    m_FunctionSign->setObjectName("functionSign");
    grid->addWidget(m_FunctionSignLabel, 4, 1);
    grid->addWidget(m_FunctionSign, 4, 2);
    static const char* const argumentTexts[4] = {QT_TR_NOOP("Choose first arg"), QT_TR_NOOP("Choose second arg"),
                                                 QT_TR_NOOP("Choose third arg"), QT_TR_NOOP("Choose fourth arg")};
    // The four argument rows take grid rows 6 to 9, and the object names count from 1, so
    // m_Arguments[0] is "argument1".
    for (int a = 0; a < 4; ++a) {
        m_ArgumentLabels[a] = new QLabel(tr(argumentTexts[a]), page);
        m_Arguments[a] = new QComboBox(page);
        m_Arguments[a]->setObjectName(QStringLiteral("argument%1").arg(a + 1));
        grid->addWidget(m_ArgumentLabels[a], 6 + a, 1);
        grid->addWidget(m_Arguments[a], 6 + a, 2);
    }
    m_ExpectedLabel = new QLabel(tr("Standart value"), page);
    m_Expected = ValueBox(page, "standardValue", -10000000.0, 0.0);
    m_DeviationLabel = new QLabel(tr("Standart deviation"), page);
    m_Deviation = ValueBox(page, "standardDeviation", 0.01, 1.0);
    grid->addWidget(m_ExpectedLabel, 10, 1);
    grid->addWidget(m_Expected, 10, 2);
    grid->addWidget(m_DeviationLabel, 11, 1);
    grid->addWidget(m_Deviation, 11, 2);
    m_RightAngle = new QCheckBox(tr("Right angle direction"), page);
    m_RightAngle->setObjectName("rightAngle");
    m_RightAngle->setChecked(true);
    grid->addWidget(m_RightAngle, 12, 2);
    m_AddFunction = new QPushButton(tr("Add function"), page);
    m_AddFunction->setObjectName("addFunction");
    m_SaveFunction = new QPushButton(tr("Save function"), page);
    m_SaveFunction->setObjectName("saveFunction");
    // Shown by SelectFunctionOnClick once a measurement is picked, and hidden again by
    // SetFunctionAddMode.
    m_SaveFunction->hide();
    m_FunctionList = new QListWidget(page);
    m_FunctionList->setObjectName("functions");
    m_FunctionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_FunctionUp = new QPushButton(page);
    m_FunctionUp->setObjectName("functionUp");
    m_FunctionUp->setIcon(LayoutIcon(L"arrow_up_ic.png"));
    m_FunctionDown = new QPushButton(page);
    m_FunctionDown->setObjectName("functionDown");
    m_FunctionDown->setIcon(LayoutIcon(L"arrow_down_ic.png"));
    m_RemoveFunction = new QPushButton(tr("Remove selected function"), page);
    m_RemoveFunction->setObjectName("removeFunction");
    grid->addWidget(m_AddFunction, 13, 1, 1, 2);
    grid->addWidget(m_SaveFunction, 14, 1, 1, 2);
    grid->addWidget(m_FunctionList, 15, 1, 1, 2);
    // Both arrow buttons share the grid cell beside the list, one held to its top and the other to
    // its bottom.
    grid->addWidget(m_FunctionUp, 15, 3, Qt::AlignTop);
    grid->addWidget(m_FunctionDown, 15, 3, Qt::AlignBottom);
    grid->addWidget(m_RemoveFunction, 16, 1, 1, 2);
    // Each setTabOrder call puts the second widget behind the first, so the pairs must run from
    // front to back. m_AddFunction stands in the chain twice, and its last pair places it behind
    // the check box.
    QWidget* order[] = {m_FunctionUp, m_AddFunction, m_Kinds, m_FunctionName, m_FunctionSign, m_Arguments[0],
                        m_Arguments[1], m_Arguments[2], m_Arguments[3], m_Expected, m_Deviation, m_RightAngle,
                        m_AddFunction};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The index this signal carries is used directly as the task number, so the order of the
    // entries in m_Kinds matters.
    connect(m_Kinds, qOverload<int>(&QComboBox::currentIndexChanged), this, &CephalometryWizard::FunctionIDChangedSlot);
    connect(m_AddFunction, &QPushButton::clicked, this, &CephalometryWizard::AddFunctionClickedSlot);
    connect(m_SaveFunction, &QPushButton::clicked, this, &CephalometryWizard::SaveFunctionClickedSlot);
    connect(m_RemoveFunction, &QPushButton::clicked, this, &CephalometryWizard::RemoveFunctionClickedSlot);
    connect(m_FunctionUp, &QPushButton::clicked, this, &CephalometryWizard::MoveFunctionUpClickedSlot);
    connect(m_FunctionDown, &QPushButton::clicked, this, &CephalometryWizard::MoveFunctionDownClickedSlot);
    connect(m_FunctionList, &QListWidget::currentRowChanged, this, &CephalometryWizard::SelectFunctionOnClick);
}

// Entry 0 is the prompt, so the index of every other entry equals its task number; an entry
// inserted in between would shift the stored kinds. Adding the first entry to the emptied list
// makes it current, which runs FunctionIDChangedSlot with 0.
void CephalometryWizard::FillFunctionKinds()
{
    m_Kinds->clear();
    m_Kinds->addItem(tr("Choose type function"));
    for (int task = 1; task <= Cephalometry::TaskCount; ++task)
        m_Kinds->addItem(Cephalometry::GetTaskName(task));
}

// Puts the editor fields back to "no kind chosen". Refilling the kinds also rebuilds the argument
// lists through FunctionIDChangedSlot, so they offer the points and lines the definition has now.
// The list of measurements is not touched.
void CephalometryWizard::ResetFunctionsPage()
{
    for (int a = 0; a < 4; ++a) {
        m_ArgumentLabels[a]->hide();
        m_Arguments[a]->hide();
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ExpectedLabel, m_Expected, m_DeviationLabel, m_Deviation})
        widget->hide();
    FillFunctionKinds();
    m_FunctionName->clear();
    m_FunctionSign->clear();
}

// Adapts the editor to the chosen kind: first which fields are visible, then what each argument
// list offers. Clearing m_Kinds sends -1, which leaves the visibility as it was. Refilling drops
// the choices made in the argument lists, so whoever loads a measurement has to set the kind
// before the arguments.
void CephalometryWizard::FunctionIDChangedSlot(int kind)
{
    if (kind >= 0 && kind <= Cephalometry::TaskCount) {
        // The prompt (0) and a header (7) have no symbol, arguments or norm to enter, so those
        // fields disappear for them.
        const bool measured = kind != 0 && kind != HeaderTask;
        for (QWidget* widget : std::initializer_list<QWidget*>{m_FunctionSignLabel, m_FunctionSign, m_ArgumentLabels[0],
                                                               m_Arguments[0], m_ArgumentLabels[1], m_Arguments[1],
                                                               m_ExpectedLabel, m_Expected, m_DeviationLabel, m_Deviation})
            widget->setVisible(measured);
        // GetArgumentKind counts arguments from 0 and gives 'p' for a point, 'l' for a line and
        // '-' where the kind has no such argument. The first two are not asked about here, because
        // they go with measured.
        const bool third = Cephalometry::GetArgumentKind(kind, 2) != '-';
        const bool fourth = Cephalometry::GetArgumentKind(kind, 3) != '-';
        m_ArgumentLabels[2]->setVisible(third);
        m_Arguments[2]->setVisible(third);
        m_ArgumentLabels[3]->setVisible(fourth);
        m_Arguments[3]->setVisible(fourth);
        // The box is offered for kinds 4 and 5 only. Kinds 6 and 8 also take their angle from it,
        // as UsesAngleBox says, but from its state while hidden.
        m_RightAngle->setVisible(kind == 4 || kind == 5);
    }
    // A list may have to change from points to lines, so each one is emptied and filled anew. Its
    // first entry is a prompt, which puts the point or line at position n at index n + 1.
    for (int a = 0; a < 4; ++a) {
        m_Arguments[a]->clear();
        // The fourth list always offers the points.
        const char designates = a == 3 ? 'p' : Cephalometry::GetArgumentKind(kind, a);
        if (designates == 'p')
            FillPointOptions(m_Arguments[a], tr("Choose point"), QStringLiteral(" [ "));
        else if (designates == 'l')
            FillLineOptions(m_Arguments[a], tr("Choose line"), QStringLiteral(" [ "));
    }
}

// Gives the texts in the form in which they are compared and stored: outer blanks removed, inner
// runs of blanks reduced to one, and each remaining blank turned into an underscore. "  Angle
// one " becomes "Angle_one". The fields themselves are not changed.
void CephalometryWizard::FunctionTexts(QString& name, QString& sign) const
{
    name = m_FunctionName->text().simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
    sign = m_FunctionSign->text().simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Decides whether the editor's content may be stored, and shows the reason when it may not.
// skippedRow is the measurement being overwritten, so that it does not clash with its own name and
// symbol; -1 skips none. The definition is only read here.
bool CephalometryWizard::CheckFunction(const QString& name, const QString& sign, int skippedRow, bool saving)
{
    const int kind = m_Kinds->currentIndex();
    const bool header = kind == HeaderTask;
    int list[4];
    for (int a = 0; a < 4; ++a)
        list[a] = m_Arguments[a]->currentIndex();
    // The comparison uses the underscore form from FunctionTexts, and exact upper and lower case
    // counts.
    bool nameTaken = false, signTaken = false;
    for (int i = 0; i < m_Definition->GetFunctionCount(); ++i) {
        if (i == skippedRow)
            continue;
        nameTaken = nameTaken || Text(m_Definition->GetFunction(i)->name) == name;
        signTaken = signTaken || Text(m_Definition->GetFunction(i)->sign) == sign;
    }
    // An index below 1 means the list still shows its prompt or has no choice. For kind 4 all
    // three arguments must differ in pairs: indexes 3, 5 and 3 set same. For kind 6 only the first
    // two are compared.
    bool same = false, unchosen = false;
    switch (kind) {
    case 1:
    case 3:
    case 5:
        same = list[0] == list[1];
        unchosen = list[0] < 1 || list[1] < 1;
        break;
    case 2:
        unchosen = list[0] < 1 || list[1] < 1;
        break;
    case 4:
        same = list[0] == list[1] || list[0] == list[2] || list[1] == list[2];
        unchosen = list[0] < 1 || list[1] < 1 || list[2] < 1;
        break;
    case 6:
        same = list[0] == list[1];
        unchosen = list[0] < 1 || list[1] < 1 || list[2] < 1;
        break;
    case 8:
        same = saving && list[0] == list[1];
        unchosen = list[0] < 1 || list[1] < 1 || list[2] < 1 || list[3] < 1;
        break;
    default:
        break;
    }
    // The first reason that applies is the one shown, so the order of the tests sets their
    // priority. A header is spared the tests of symbol and deviation, because StoreEditor stores
    // it with an empty symbol and zero norm.
    QString refusal;
    if (m_FunctionName->text().isEmpty())
        refusal = tr("Function name is empty");
    else if (!header && m_FunctionSign->text().isEmpty())
        refusal = tr("Function symbol is empty");
    else if (nameTaken)
        refusal = tr("Function name is already exists");
    else if (!header && signTaken)
        refusal = tr("Function symbol is already exists");
    else if (!header && std::fabs(m_Deviation->value()) < 0.00001)
        refusal = tr("Function deviation is wrong definied. Must be a number different from 0");
    else if (kind == 0)
        refusal = tr("Function type is not choose");
    else if (same)
        refusal = tr("Function arguments can not be the same");
    else if (unchosen)
        refusal = tr("Function arguments is not choose");
    if (refusal.isEmpty())
        return true;
    // After a clash the fields take the underscore form, so the user sees the text that was
    // compared: "a b" typed against a stored "a_b" turns into "a_b".
    if (nameTaken || (!header && signTaken)) {
        m_FunctionName->setText(name);
        m_FunctionSign->setText(sign);
    }
    QMessageBox::critical(this, tr("Adding function error"), refusal, QMessageBox::Ok);
    return false;
}

// Builds the row text from the stored measurement, as in "name [ symbol ]"; a header, having no
// symbol, gets empty brackets. The index must be valid, since the result of GetFunction is used
// unchecked.
QString CephalometryWizard::FunctionItemText(int function) const
{
    const Cephalometry::CephalometryFunction& f = *m_Definition->GetFunction(function);
    return Text(f.name) + QStringLiteral(" [ ") + Text(f.sign) + QStringLiteral(" ]");
}

namespace {

/// Fills what the editor sets of a measurement of kind task: texts, norm and the arguments the
/// kind has (positions); the rest is the caller's.
void StoreEditor(Cephalometry::CephalometryFunction& f, int task, const QString& name, const QString& sign,
                 double expected, double deviation, const int lists[4])
{
    const bool header = task == HeaderTask;
    f.name = name.toStdWString();
    f.sign = header ? std::wstring() : sign.toStdWString();
    f.task = task;
    f.expected = header ? 0.0f : static_cast<float>(expected);
    f.deviation = header ? 0.0f : static_cast<float>(deviation);
    // The pointers let one loop write the four separate members. Members of arguments the kind
    // does not have keep their old value, so the callers decide what stands there.
    int* args[4] = {&f.arg1, &f.arg2, &f.arg3, &f.arg4};
    // List index to position: index 3 is stored as 2, because the prompt occupies index 0.
    // ShowFunction adds the 1 back.
    for (int a = 0; a < 4; ++a)
        if (Cephalometry::GetArgumentKind(task, a) != '-')
            *args[a] = lists[a] - 1;
}

} // namespace

// Serves both "Add function" and "Save function as new", as the same button carries either text.
// The editor is checked first, so a refusal leaves the definition, the list and the fields'
// choices in place for correction.
void CephalometryWizard::AddFunctionClickedSlot()
{
    QString name, sign;
    FunctionTexts(name, sign);
    if (!CheckFunction(name, sign, -1, false))
        return;
    auto* function = new (std::nothrow) Cephalometry::CephalometryFunction();
    if (!function)
        return;
    const int task = m_Kinds->currentIndex();
    int lists[4];
    for (int a = 0; a < 4; ++a)
        lists[a] = m_Arguments[a]->currentIndex();
    // The count before the new row is added is the row it will get: with three measurements
    // listed, the new one has id 3.
    function->id = m_FunctionList->count();
    // StoreEditor writes only the arguments the kind has; the others must hold a defined value.
    function->arg1 = function->arg2 = function->arg3 = function->arg4 = 0;
    StoreEditor(*function, task, name, sign, m_Expected->value(), m_Deviation->value(), lists);
    // Kinds that do not use the box are stored with true, whatever state the box was left in.
    function->angle = UsesAngleBox(task) ? m_RightAngle->isChecked() : true;
    // The definition holds the pointer from here on. The row text is made afterwards, because
    // FunctionItemText reads the measurement back from the definition.
    m_Definition->AppendFunction(function);
    m_FunctionList->addItem(FunctionItemText(m_Definition->GetFunctionCount() - 1));
    ResetFunctionEditor();
    m_FunctionList->setCurrentRow(-1);
    // Must follow the deselection: changing the current row to -1 runs SelectFunctionOnClick,
    // which switches the buttons to editing.
    SetFunctionAddMode();
    UpdatePage();
}

// Overwrites the selected measurement in place, so its row, id and object stay the same. With
// nothing selected the row is -1, and the test for a missing measurement ends the slot.
void CephalometryWizard::SaveFunctionClickedSlot()
{
    const int row = m_FunctionList->currentRow();
    QString name, sign;
    FunctionTexts(name, sign);
    if (!CheckFunction(name, sign, row, true))
        return;
    Cephalometry::CephalometryFunction* function = m_Definition->GetFunction(row);
    if (!function)
        return;
    const int task = m_Kinds->currentIndex();
    int lists[4];
    for (int a = 0; a < 4; ++a)
        lists[a] = m_Arguments[a]->currentIndex();
    StoreEditor(*function, task, name, sign, m_Expected->value(), m_Deviation->value(), lists);
    // The object may have been of another kind before, and StoreEditor does not clear what that
    // kind left behind.
    if (task == 5)
        function->arg3 = 0;
    else if (task == HeaderTask)
        function->arg1 = function->arg2 = function->arg3 = 0;
    // Other kinds keep the angle they had, unlike a newly added measurement, which gets true.
    if (UsesAngleBox(task))
        function->angle = m_RightAngle->isChecked();
    m_FunctionList->item(row)->setText(FunctionItemText(row));
    ResetFunctionEditor();
    m_FunctionList->setCurrentRow(-1);
    SetFunctionAddMode();
    UpdatePage();
}

// Returns the fields to their starting values. Choosing kind 0 also hides the argument and norm
// fields through FunctionIDChangedSlot. The selection in the list is left alone, so callers that
// want none must clear it themselves.
void CephalometryWizard::ResetFunctionEditor()
{
    m_FunctionName->clear();
    m_FunctionSign->clear();
    m_Expected->setValue(0.0);
    m_Deviation->setValue(1.0);
    m_Kinds->setCurrentIndex(0);
    m_RightAngle->setChecked(true);
}

// Undoes the button changes of SelectFunctionOnClick. It has to come after any change of the
// current row, which would switch them back.
void CephalometryWizard::SetFunctionAddMode()
{
    m_SaveFunction->hide();
    m_AddFunction->setText(tr("Add function"));
}

// Loads a stored measurement into the editor; if there is none at that row, the fields stay as
// they are. withFourth tells whether the fourth argument is loaded too.
void CephalometryWizard::ShowFunction(int row, bool withFourth)
{
    const Cephalometry::CephalometryFunction* f = m_Definition->GetFunction(row);
    if (!f)
        return;
    // The kind comes first, because its change signal empties and refills the argument lists.
    // Arguments set earlier would be lost.
    m_Kinds->setCurrentIndex(f->task);
    m_Deviation->setValue(f->deviation);
    m_Expected->setValue(f->expected);
    m_FunctionSign->setText(Text(f->sign));
    m_FunctionName->setText(Text(f->name));
    const int args[4] = {f->arg1, f->arg2, f->arg3, f->arg4};
    for (int a = 0; a < (withFourth ? 4 : 3); ++a)
        m_Arguments[a]->setCurrentIndex(args[a] + 1);
    m_RightAngle->setChecked(f->angle);
}

// Runs for every change of the current row, including to -1. The buttons switch to editing even
// then, while ShowFunction finds nothing to load.
void CephalometryWizard::SelectFunctionOnClick(int row)
{
    m_AddFunction->setText(tr("Save function as new"));
    m_SaveFunction->show();
    ShowFunction(row, true);
}

// Takes the selected measurement out of the list and the definition, which must stay row for row
// alike. ShowFunction has to run before RemoveFunctionAt, as it reads the measurement from the
// definition.
void CephalometryWizard::RemoveFunctionClickedSlot()
{
    const int row = m_FunctionList->currentRow();
    if (!m_Definition->GetFunction(row))
        return;
    {
        // Taking the current row away makes a neighbour current. Unblocked, that signal would load
        // the neighbour into the editor.
        const QSignalBlocker blocker(m_FunctionList);
        delete m_FunctionList->takeItem(row);
        m_FunctionList->setCurrentRow(-1);
    }
    // The removed measurement stays in the editor, ready to be added again.
    ShowFunction(row, false);
    SetFunctionAddMode();
    // RemoveFunctionAt hands the object back, and it is freed here. Likewise takeItem above gives
    // up its item to the caller.
    delete m_Definition->RemoveFunctionAt(row);
    m_FunctionName->setFocus();
    UpdatePage();
}

void CephalometryWizard::MoveFunctionUpClickedSlot()
{
    MoveFunction(-1);
}

void CephalometryWizard::MoveFunctionDownClickedSlot()
{
    MoveFunction(1);
}

// Swaps the selected measurement with its neighbour, step being -1 for up and 1 for down. Up on
// the first row returns at once and leaves the editor untouched; otherwise the editor is reset at
// the end.
void CephalometryWizard::MoveFunction(int step)
{
    const int row = m_FunctionList->currentRow();
    if (step < 0 && row == 0)
        return;
    const int target = row + step;
    // The test of row is needed besides that of target: with nothing selected, row -1 and step 1
    // give target 0, which looks valid.
    if (row >= 0 && target >= 0 && target < m_FunctionList->count()) {
        m_Definition->SwapFunctions(row, target);
        {
            const QSignalBlocker blocker(m_FunctionList);
            // The item is taken out before it is inserted, so target counts in the shortened list.
            // From A, B, C with row 0 and target 1, taking A leaves B, C, and inserting at 1 gives
            // B, A, C.
            m_FunctionList->insertItem(target, m_FunctionList->takeItem(row));
        }
        // Outside the blocker, so the selection follows the moved row and may load it into the
        // editor. The two calls below then clear the editor and the buttons again, while the row
        // stays selected for another move.
        m_FunctionList->setCurrentRow(target);
    }
    ResetFunctionEditor();
    SetFunctionAddMode();
}

} // namespace Tovo::Components
