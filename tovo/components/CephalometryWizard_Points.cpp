// The points page of the cephalometry definition editor: landmarks the user places and points
// derived from them (a projection onto a line, a midpoint, the crossing of two lines).
#include "tovo/components/CephalometryWizard.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionEdits.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/GroupButton.h"
#include "tovo/utils/Log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <new>

namespace Tovo::Components {

namespace {

/// Rows of the point list a user always sees.
constexpr int VisiblePointRows = 10;

/// Two widgets side by side in one cell.
QWidget* Pair(QWidget* parent, QWidget* first, QWidget* second)
{
    // The new container becomes the parent of both widgets, so one grid cell holds them and
    // deleting the page deletes them too. Either one can be hidden without affecting the other.
    auto* pair = new QWidget(parent);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    first->setParent(pair);
    second->setParent(pair);
    row->addWidget(first);
    row->addWidget(second);
    return pair;
}

// The box is made without a parent; Pair() later gives it one, which then owns it. The explicit
// hide() matters: Qt shows children along with their parent unless they were hidden by a call, so
// the box stays out of sight until ShowOptionLists() reveals it.
QComboBox* OptionList(const char* name)
{
    auto* list = new QComboBox();
    list->setObjectName(name);
    list->hide();
    return list;
}


} // namespace

void CephalometryWizard::BuildPointsPage()
{
    QWizardPage* page = m_Pages[PointsPage];
    // The cast is unchecked, so the page must exist and already carry a QGridLayout before this
    // method runs. The widgets made here take rows 3 to 13 and columns 1 to 3 of it.
    auto* grid = static_cast<QGridLayout*>(page->layout());
    m_PointName = new QLineEdit(page);
    m_PointName->setObjectName("pointName");
    m_PointSign = new QLineEdit(page);
    m_PointSign->setObjectName("pointSign");
    m_PointDescription = new QLineEdit(page);
    m_PointDescription->setObjectName("pointDescription");
    m_PointColour = new ColorPickWidget(page, true);
    m_PointColour->setObjectName("pointColour");
    m_PointColour->setMinimumSize(40, 20);
    m_PointColour->SetColor(0, 255, 0);
    grid->addWidget(new QLabel(tr("Point name"), page), 3, 1);
    grid->addWidget(m_PointName, 3, 2);
    grid->addWidget(new QLabel(tr("Symbol"), page), 4, 1);
    grid->addWidget(m_PointSign, 4, 2);
    grid->addWidget(new QLabel(tr("Description"), page), 5, 1);
    grid->addWidget(m_PointDescription, 5, 2);
    grid->addWidget(new QLabel(tr("Color"), page), 6, 1);
    grid->addWidget(m_PointColour, 6, 2);

    auto* options = new QWidget(page);
    auto* optionRow = new QHBoxLayout(options);
    optionRow->setContentsMargins(0, 0, 0, 0);
    m_Project = new QCheckBox(tr("Project point on line"), options);
    m_Project->setObjectName("projectPoint");
    m_Mid = new QCheckBox(tr("Mid point"), options);
    m_Mid->setObjectName("midPoint");
    m_Cross = new QCheckBox(tr("Cross line"), options);
    m_Cross->setObjectName("crossLine");
    m_Options = new GroupButton(this);
    // The boxes are children of the options row, while the group only ties their clicks together
    // and reports them to ButtonChanged().
    for (QCheckBox* box : {m_Project, m_Mid, m_Cross}) {
        optionRow->addWidget(box);
        m_Options->addButton(box);
    }
    grid->addWidget(options, 7, 2);
    m_FirstPoint = OptionList("firstPoint");
    m_SecondPoint = OptionList("secondPoint");
    m_FirstLine = OptionList("firstLine");
    m_SecondLine = OptionList("secondLine");
    grid->addWidget(Pair(page, m_FirstPoint, m_SecondPoint), 8, 2);
    grid->addWidget(Pair(page, m_FirstLine, m_SecondLine), 9, 2);

    m_AddPoint = new QPushButton(tr("Add point"), page);
    m_AddPoint->setObjectName("addPoint");
    m_SavePoint = new QPushButton(tr("Save point"), page);
    m_SavePoint->setObjectName("savePoint");
    // Save is visible only while a point is being edited: SelectPointOnClick() shows it and
    // SetPointAddMode() hides it again.
    m_SavePoint->hide();
    m_PointList = new QListWidget(page);
    m_PointList->setObjectName("points");
    m_PointList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A definition has tens of landmarks: the list keeps room for a good many of them on small
    // screens too, and takes the height the page has to spare.
    m_PointList->setMinimumHeight(VisiblePointRows * m_PointList->fontMetrics().lineSpacing() +
                                  2 * m_PointList->frameWidth());
    m_RemovePoint = new QPushButton(tr("Remove selected point"), page);
    m_RemovePoint->setObjectName("removePoint");
    m_PointUp = new QPushButton(page);
    m_PointUp->setObjectName("pointUp");
    m_PointUp->setIcon(LayoutIcon(L"arrow_up_ic.png"));
    m_PointDown = new QPushButton(page);
    m_PointDown->setObjectName("pointDown");
    m_PointDown->setIcon(LayoutIcon(L"arrow_down_ic.png"));
    grid->addWidget(m_AddPoint, 10, 1, 1, 2);
    grid->addWidget(m_SavePoint, 11, 1, 1, 2);
    grid->addWidget(m_PointList, 12, 1, 1, 2);
    // Both arrows share the list's cell row in column 3, one aligned to its top and the other to
    // its bottom, so they stay at the ends of the list as it stretches.
    grid->addWidget(m_PointUp, 12, 3, Qt::AlignTop);
    grid->addWidget(m_PointDown, 12, 3, Qt::AlignBottom);
    grid->addWidget(m_RemovePoint, 13, 1, 1, 2);
    grid->setRowStretch(12, 1);
    setTabOrder(m_PointDown, m_AddPoint);
    setTabOrder(m_AddPoint, m_PointName);
    setTabOrder(m_PointName, m_PointSign);
    setTabOrder(m_PointSign, m_Project);
    setTabOrder(m_Project, m_FirstPoint);
    setTabOrder(m_FirstPoint, m_FirstLine);

    connect(m_AddPoint, &QPushButton::clicked, this, &CephalometryWizard::AddPointClickedSlot);
    connect(m_SavePoint, &QPushButton::clicked, this, &CephalometryWizard::SavePointClickedSlot);
    connect(m_RemovePoint, &QPushButton::clicked, this, &CephalometryWizard::RemovePointClickedSlot);
    connect(m_PointUp, &QPushButton::clicked, this, &CephalometryWizard::MovePointUpClickedSlot);
    connect(m_PointDown, &QPushButton::clicked, this, &CephalometryWizard::MovePointDownClickedSlot);
    // This signal also fires when code changes the current row, not just on a click. Methods that
    // change rows therefore either block it or rely on it to load the editor.
    connect(m_PointList, &QListWidget::currentRowChanged, this, &CephalometryWizard::SelectPointOnClick);
    connect(m_Project, &QCheckBox::stateChanged, this, &CephalometryWizard::DoThrowChangedSlot);
    connect(m_Mid, &QCheckBox::stateChanged, this, &CephalometryWizard::MidPointChangedSlot);
    connect(m_Cross, &QCheckBox::stateChanged, this, &CephalometryWizard::CrosLineChangedSlot);
    // Unlike stateChanged, buttonClicked is not sent for setChecked() calls, so ButtonChanged()
    // runs for user clicks and not while ShowPoint() sets the boxes.
    connect(m_Options, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CephalometryWizard::ButtonChanged);
}

void CephalometryWizard::PointTexts(bool underscores, QString& name, QString& sign) const
{
    // simplified() trims the ends and turns each run of white space into one space, so at most
    // single inner spaces are left to replace. The typed text "  Point   A " becomes "Point A",
    // and then "Point_A" with underscores or "PointA" without.
    name = m_PointName->text().simplified();
    sign = m_PointSign->text().simplified();
    const QString blank = underscores ? QStringLiteral("_") : QString();
    name.replace(QLatin1Char(' '), blank);
    sign.replace(QLatin1Char(' '), blank);
}

// Returns true without touching the editor when the point can be stored; otherwise shows one
// message and returns false. skippedRow is the row being edited, which may keep its own name and
// symbol; -1 compares against all points, as a new one needs.
bool CephalometryWizard::CheckPoint(const QString& name, const QString& sign, int skippedRow)
{
    QString refusal;
    bool nameTaken = false, signTaken = false;
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        if (i == skippedRow)
            continue;
        nameTaken = nameTaken || Text(m_Definition->GetPoint(i)->name) == name;
        signTaken = signTaken || Text(m_Definition->GetPoint(i)->sign) == sign;
    }
    // The first reason that applies is the one reported. Entry 0 of an option list is its
    // placeholder and -1 means an empty list, so an index below 1 is no choice. The cycle test
    // comes last because it writes the chosen references into the record, and by then the checked
    // option is known to have both of its choices.
    if (name.isEmpty())
        refusal = tr("Point name is empty");
    else if (sign.isEmpty())
        refusal = tr("Point symbol is empty");
    else if (nameTaken)
        refusal = tr("Point name already exists");
    else if (signTaken)
        refusal = tr("Point symbol already exists");
    else if (m_Project->isChecked() && m_FirstLine->currentIndex() < 1)
        refusal = tr("Choose line to throw");
    else if (m_Project->isChecked() && m_FirstPoint->currentIndex() < 1)
        refusal = tr("Choose point to throw");
    else if (m_Mid->isChecked() && m_FirstPoint->currentIndex() < 1)
        refusal = tr("Choose first point to midpoint");
    else if (m_Mid->isChecked() && m_SecondPoint->currentIndex() < 1)
        refusal = tr("Choose second point to midpoint");
    else if (m_Cross->isChecked() && m_FirstLine->currentIndex() < 1)
        refusal = tr("Choose first cross line");
    else if (m_Cross->isChecked() && m_SecondLine->currentIndex() < 1)
        refusal = tr("Choose second cross line");
    else if (m_Cross->isChecked() && m_FirstLine->currentIndex() == m_SecondLine->currentIndex())
        refusal = tr("Lines can not be the same");
    else if (PointEditMakesCycle(skippedRow))
        refusal = tr("Point can not be computed from itself");
    if (refusal.isEmpty())
        return true;
    // The fields are rewritten with the normalised texts, so the user sees the exact forms that
    // were compared. If either is empty, both fields keep what was typed.
    if (!name.isEmpty() && !sign.isEmpty()) {
        m_PointName->setText(name);
        m_PointSign->setText(sign);
    }
    QMessageBox::critical(this, tr("Adding point error"), refusal, QMessageBox::Ok);
    return false;
}

// Translates the checked option into the form a point record stores: 0 for a placed landmark with
// both references -1, 1 for a line and then a point, 2 for two points, 3 for two lines. One is
// subtracted from each list index to skip the placeholder, so entry 3 refers to position 2.
// ShowPoint() does the reverse, and the two must agree on this order.
void CephalometryWizard::PointKind(int& kind, int& first, int& second) const
{
    kind = 0;
    first = second = -1;
    if (m_Project->isChecked()) {
        kind = 1;
        first = m_FirstLine->currentIndex() - 1;
        second = m_FirstPoint->currentIndex() - 1;
    } else if (m_Mid->isChecked()) {
        kind = 2;
        first = m_FirstPoint->currentIndex() - 1;
        second = m_SecondPoint->currentIndex() - 1;
    } else if (m_Cross->isChecked()) {
        kind = 3;
        first = m_FirstLine->currentIndex() - 1;
        second = m_SecondLine->currentIndex() - 1;
    }
}

bool CephalometryWizard::PointEditMakesCycle(int row) const
{
    // A new point is referred to by none yet; an edited one is tried in place and put back.
    Cephalometry::CephalometryPoint* point = m_Definition->GetPoint(row);
    if (!point)
        return false;
    // The method is const, yet it changes the definition for a moment through the pointer, so the
    // whole record is copied first and restored before returning. For example, editing row 0 into
    // the midpoint of rows 0 and 1 gives it arg1 = 0, a reference to its own row, for
    // ComputedFromItself() to examine.
    const Cephalometry::CephalometryPoint kept = *point;
    PointKind(point->kind, point->arg1, point->arg2);
    const bool cycle = m_Definition->ComputedFromItself(row);
    *point = kept;
    return cycle;
}

// Fills the record from the editor except for its id, so a saved point keeps the id it got when
// added. It reads the option boxes and lists through PointKind() and must run before
// ResetPointEditor() clears them.
void CephalometryWizard::StorePoint(Cephalometry::CephalometryPoint& point, const QString& name,
                                    const QString& sign) const
{
    point.name = name.toStdWString();
    point.sign = sign.toStdWString();
    point.description = m_PointDescription->text().toStdWString();
    PointKind(point.kind, point.arg1, point.arg2);
    const QColor colour = m_PointColour->GetColor();
    point.red = colour.red();
    point.green = colour.green();
    point.blue = colour.blue();
}

// Spaces are removed from the name and symbol here, whereas SavePointClickedSlot() turns them into
// underscores. Nothing is allocated or numbered until CheckPoint() has accepted the input.
void CephalometryWizard::AddPointClickedSlot()
{
    QString name, sign;
    PointTexts(false, name, sign);
    if (!CheckPoint(name, sign, -1))
        return;
    auto* point = new (std::nothrow) Cephalometry::CephalometryPoint();
    if (!point) {
        Utils::WriteLog("Something wents wrong woth add point cephalometry AddPointClickedSlot");
        return;
    }
    point->id = m_NextPointId++;
    StorePoint(*point, name, sign);
    // The definition and the list widget both grow at the end, which keeps list row i on point i.
    // The other methods use the current row directly as the point's index and depend on this.
    m_Definition->AppendPoint(point);
    m_PointList->addItem(name + QStringLiteral("[ ") + sign + QStringLiteral(" ]"));
    ResetPointEditor();
    UpdatePage();
}

void CephalometryWizard::SavePointClickedSlot()
{
    const int row = m_PointList->currentRow();
    QString name, sign;
    PointTexts(true, name, sign);
    if (!CheckPoint(name, sign, row))
        return;
    // The record is overwritten in place, so its position does not change and points or lines that
    // refer to it by position still do.
    Cephalometry::CephalometryPoint* point = m_Definition->GetPoint(row);
    if (!point) {
        Utils::WriteLog("Something wents wrong woth add point cephalometry SavePointClickedSlot");
        return;
    }
    StorePoint(*point, name, sign);
    m_PointList->item(row)->setText(name + QStringLiteral("[ ") + sign + QStringLiteral(" ]"));
    ResetPointEditor();
    UpdatePage();
}

void CephalometryWizard::ResetPointEditor()
{
    m_PointName->clear();
    m_PointSign->clear();
    m_PointDescription->clear();
    m_PointName->setFocus();
    m_FirstLine->setCurrentIndex(0);
    m_FirstPoint->setCurrentIndex(0);
    m_FirstLine->hide();
    m_FirstPoint->hide();
    m_Project->setChecked(false);
    m_PointList->setCurrentRow(-1);
    // This has to follow setCurrentRow(-1): dropping a current row calls SelectPointOnClick(-1),
    // which shows Save and relabels Add before it looks at the row. Called earlier, the page would
    // be left in editing mode.
    SetPointAddMode();
}

void CephalometryWizard::SetPointAddMode()
{
    m_SavePoint->hide();
    m_AddPoint->setText(tr("Add point"));
}

void CephalometryWizard::ShowPoint(const Cephalometry::CephalometryPoint& point, bool withDescription)
{
    // One option at most: the one of the point's kind.
    QCheckBox* const options[3] = {m_Project, m_Mid, m_Cross};
    // The array follows the kind numbers, with entry i standing for kind i + 1. A kind of 0
    // matches none of them and clears all three boxes.
    for (int i = 0; i < 3; ++i)
        if (i + 1 != point.kind)
            options[i]->setChecked(false);
    // The box is checked before the list indices are set, because checking it runs its slot, which
    // refills the lists and puts them back on the placeholder. One is added to each reference to
    // step over that placeholder: a midpoint with arg1 = 0 and arg2 = 3 selects entries 1 and 4.
    if (point.kind == 1) {
        m_Project->setChecked(true);
        m_FirstLine->setCurrentIndex(point.arg1 + 1);
        m_FirstPoint->setCurrentIndex(point.arg2 + 1);
    } else if (point.kind == 2) {
        m_Mid->setChecked(true);
        m_FirstPoint->setCurrentIndex(point.arg1 + 1);
        m_SecondPoint->setCurrentIndex(point.arg2 + 1);
    } else if (point.kind == 3) {
        m_Cross->setChecked(true);
        m_FirstLine->setCurrentIndex(point.arg1 + 1);
        m_SecondLine->setCurrentIndex(point.arg2 + 1);
    }
    m_PointName->setText(Text(point.name));
    if (withDescription)
        m_PointDescription->setText(Text(point.description));
    m_PointSign->setText(Text(point.sign));
    m_PointColour->SetColor(point.red, point.green, point.blue);
}

// With a row current, Add stores the edited values as a further point while Save replaces the
// selected one, hence the changed label on Add.
void CephalometryWizard::SelectPointOnClick(int row)
{
    m_AddPoint->setText(tr("Save point as new"));
    m_SavePoint->show();
    if (row < 0)
        return;
    if (const Cephalometry::CephalometryPoint* point = m_Definition->GetPoint(row))
        ShowPoint(*point, true);
}

void CephalometryWizard::RemovePointClickedSlot()
{
    const int row = m_PointList->currentRow();
    const Cephalometry::CephalometryPoint* point = m_Definition->GetPoint(row);
    if (!point)
        return;
    // The records refer to points by position: a point still in use cannot go.
    if (Cephalometry::IsPointReferenced(*m_Definition, row)) {
        QMessageBox::critical(this, tr("Removing point error"), tr("Point is use in function!"), QMessageBox::Ok);
        return;
    }
    {
        // Taking out the current item makes Qt move to a neighbouring row. Without the blocker
        // SelectPointOnClick() would load that neighbour, by a row number that no longer matches
        // the definition, which still holds the point. takeItem() also gives up ownership, so the
        // item is deleted here.
        const QSignalBlocker blocker(m_PointList);
        delete m_PointList->takeItem(row);
        m_PointList->setCurrentRow(-1);
    }
    // The removed point's values go back into the editor, where Add can store them again; the
    // description field is left as it is. This reads the record, so it must come before
    // DeletePoint().
    ShowPoint(*point, false);
    SetPointAddMode();
    Cephalometry::DeletePoint(*m_Definition, row);
    m_PointName->setFocus();
    UpdatePage();
}

void CephalometryWizard::MovePointUpClickedSlot()
{
    MovePoint(-1);
}

void CephalometryWizard::MovePointDownClickedSlot()
{
    MovePoint(1);
}

// Exchanges the current point with its neighbour, step being -1 or 1. Moving row 0 up returns at
// once and leaves the editor alone, while moving the last row down changes no order but still
// clears the fields below.
void CephalometryWizard::MovePoint(int step)
{
    const int row = m_PointList->currentRow();
    if (step < 0 && row == 0)
        return;
    const int target = row + step;
    // Without a selection row is -1, and a step of 1 would give the valid-looking target 0, so row
    // is tested as well.
    if (row >= 0 && target >= 0 && target < m_PointList->count()) {
        Cephalometry::ExchangePoints(*m_Definition, row, target);
        {
            const QSignalBlocker blocker(m_PointList);
            // The item is taken out before it is inserted, so target counts in the shortened list.
            // Moving B down in A, B, C leaves A, C, and inserting at 2 gives A, C, B. Signals are
            // blocked because the removal shifts the current row.
            m_PointList->insertItem(target, m_PointList->takeItem(row));
        }
        // Done after the blocker has ended and the points are exchanged, so SelectPointOnClick()
        // loads the moved point from its new position. The row stays current, and a further click
        // on the arrow carries the same point on.
        m_PointList->setCurrentRow(target);
    }
    // Selecting the target row has just switched the page to editing and filled the fields, so add
    // mode is restored and the name and symbol are cleared afterwards.
    SetPointAddMode();
    m_PointName->clear();
    m_PointSign->clear();
    m_Project->setChecked(false);
}

// Puts point i at entry i + 1, after the placeholder; PointKind(), ShowPoint() and CheckPoint()
// count on that offset. Refilling drops the earlier choice, so an index has to be set after this
// call.
void CephalometryWizard::FillPointOptions(QComboBox* list, const QString& placeholder, const QString& separator) const
{
    list->clear();
    list->addItem(placeholder);
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        const Cephalometry::CephalometryPoint& point = *m_Definition->GetPoint(i);
        list->addItem(Text(point.name) + separator + Text(point.sign) + QStringLiteral(" ]"));
    }
}

// Lines follow the same layout as points: line i is entry i + 1, and entry 0 means none chosen.
void CephalometryWizard::FillLineOptions(QComboBox* list, const QString& placeholder, const QString& separator) const
{
    list->clear();
    list->addItem(placeholder);
    for (int i = 0; i < m_Definition->GetLineCount(); ++i) {
        const Cephalometry::CephalometryLine& line = *m_Definition->GetLine(i);
        list->addItem(Text(line.name) + separator + Text(line.sign) + QStringLiteral(" ]"));
    }
}

// Takes how many point and line lists an option needs: 1 and 1 for a projection, 2 and 0 for a
// midpoint, 0 and 2 for a crossing. Lists that are hidden keep their old entries, which does no
// harm because the checked option reads just the lists it shows.
void CephalometryWizard::ShowOptionLists(int points, int lines)
{
    m_FirstPoint->setVisible(points >= 1);
    m_SecondPoint->setVisible(points >= 2);
    m_FirstLine->setVisible(lines >= 1);
    m_SecondLine->setVisible(lines >= 2);
    if (points >= 1)
        FillPointOptions(m_FirstPoint, tr("Chose point to throw"), QStringLiteral("[ "));
    if (points >= 2)
        FillPointOptions(m_SecondPoint, tr("Chose point to throw"), QStringLiteral("[ "));
    if (lines >= 1)
        FillLineOptions(m_FirstLine, tr("Chose line to throw"), QStringLiteral("[ "));
    if (lines >= 2)
        FillLineOptions(m_SecondLine, tr("Chose line to throw"), QStringLiteral("[ "));
}

void CephalometryWizard::DoThrowChangedSlot(int state)
{
    // Unchecking is ignored here and in the two slots below. When the user switches options one
    // box goes off as another goes on, and reacting to both could hide the lists the new option
    // needs.
    if (state != 0)
        ShowOptionLists(1, 1);
}

void CephalometryWizard::MidPointChangedSlot(int state)
{
    if (state != 0)
        ShowOptionLists(2, 0);
}

void CephalometryWizard::CrosLineChangedSlot(int state)
{
    if (state != 0)
        ShowOptionLists(0, 2);
}

// Covers the case the three slots ignore: after a click that leaves no option checked, the point
// is a plain landmark and needs no lists.
void CephalometryWizard::ButtonChanged(QAbstractButton* /*button*/)
{
    if (m_Project->isChecked() || m_Mid->isChecked() || m_Cross->isChecked())
        return;
    for (QComboBox* list : {m_FirstPoint, m_SecondPoint, m_FirstLine, m_SecondLine})
        list->hide();
}

} // namespace Tovo::Components
