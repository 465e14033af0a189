// The lines page of the cephalometry definition editor: lines between two points of the
// definition, optionally perpendicular through one of them.
#include "tovo/components/CephalometryWizard.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionEdits.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/ColorPickWidget.h"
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
#include <vector>

namespace Tovo::Components {

// Creates the line editor, its buttons and the list of lines, with blue as the first colour. The
// page must already have its grid layout. The two point lists are filled separately by
// FillLinePoints.
void CephalometryWizard::BuildLinesPage()
{
    QWizardPage* page = m_Pages[LinesPage];
    auto* grid = static_cast<QGridLayout*>(page->layout());
    m_LineName = new QLineEdit(page);
    m_LineName->setObjectName("lineName");
    m_LineSign = new QLineEdit(page);
    m_LineSign->setObjectName("lineSign");
    m_LineColour = new ColorPickWidget(page, true);
    m_LineColour->setObjectName("lineColour");
    m_LineColour->setMinimumSize(40, 20);
    m_LineColour->SetColor(0, 0, 255);
    grid->addWidget(new QLabel(tr("Line name:"), page), 3, 1);
    grid->addWidget(m_LineName, 3, 2);
    grid->addWidget(new QLabel(tr("Symbol:"), page), 4, 1);
    grid->addWidget(m_LineSign, 4, 2);
    grid->addWidget(new QLabel(tr("Color"), page), 5, 1);
    grid->addWidget(m_LineColour, 5, 2);
    // Both point lists sit in a widget of their own, so that they share one grid cell side by
    // side.
    auto* ends = new QWidget(page);
    auto* endsRow = new QHBoxLayout(ends);
    endsRow->setContentsMargins(0, 0, 0, 0);
    m_LineFirst = new QComboBox(ends);
    m_LineFirst->setObjectName("lineFirstPoint");
    m_LineSecond = new QComboBox(ends);
    m_LineSecond->setObjectName("lineSecondPoint");
    endsRow->addWidget(m_LineFirst, 0, Qt::AlignLeft);
    endsRow->addWidget(m_LineSecond, 0, Qt::AlignRight);
    grid->addWidget(ends, 6, 2);
    m_PerpendicularFirst = new QCheckBox(tr("Perpendicular to first point"), page);
    m_PerpendicularFirst->setObjectName("perpendicularFirst");
    m_PerpendicularSecond = new QCheckBox(tr("Perpendicular to second point"), page);
    m_PerpendicularSecond->setObjectName("perpendicularSecond");
    grid->addWidget(m_PerpendicularFirst, 7, 1, 1, 2);
    grid->addWidget(m_PerpendicularSecond, 8, 1, 1, 2);
    m_AddLine = new QPushButton(tr("Add line"), page);
    m_AddLine->setObjectName("addLine");
    m_SaveLine = new QPushButton(tr("Save line"), page);
    m_SaveLine->setObjectName("saveLine");
    // Appears when a line is selected, and SetLineAddMode hides it again.
    m_SaveLine->hide();
    m_LineList = new QListWidget(page);
    m_LineList->setObjectName("lines");
    m_LineList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_RemoveLine = new QPushButton(tr("Remove selected line"), page);
    m_RemoveLine->setObjectName("removeLine");
    grid->addWidget(m_AddLine, 9, 1, 1, 2);
    grid->addWidget(m_SaveLine, 10, 1, 1, 2);
    grid->addWidget(m_LineList, 11, 1, 1, 2);
    grid->addWidget(m_RemoveLine, 12, 1, 1, 2);
    setTabOrder(m_RemoveLine, m_AddLine);
    setTabOrder(m_AddLine, m_LineName);
    setTabOrder(m_LineName, m_LineSign);
    setTabOrder(m_LineSign, m_LineFirst);
    setTabOrder(m_LineFirst, m_LineSecond);

    connect(m_AddLine, &QPushButton::clicked, this, &CephalometryWizard::AddLineClickedSlot);
    connect(m_SaveLine, &QPushButton::clicked, this, &CephalometryWizard::SaveLineClickedSlot);
    connect(m_RemoveLine, &QPushButton::clicked, this, &CephalometryWizard::RemoveLineClickedSlot);
    connect(m_LineList, &QListWidget::currentRowChanged, this, &CephalometryWizard::SelectLineOnClick);
    // The two boxes exclude each other through these slots, yet both may be off. A button group
    // that is exclusive would not allow that.
    connect(m_PerpendicularFirst, &QCheckBox::stateChanged, this, &CephalometryWizard::PararelToFirstChangedSlot);
    connect(m_PerpendicularSecond, &QCheckBox::stateChanged, this, &CephalometryWizard::PararelToSecondChangedSlot);
}

// Both lists offer the same points behind a prompt at index 0, so the point at position n has
// index n + 1. The checks, StoreLine and SelectLineOnClick all count on this shift.
void CephalometryWizard::FillLinePoints()
{
    FillPointOptions(m_LineFirst, tr("Choose first point"), QStringLiteral("[ "));
    FillPointOptions(m_LineSecond, tr("Choose second point"), QStringLiteral("[ "));
}

// Trims the texts, reduces inner runs of blanks to one and replaces each with an underscore, so "
// Base  line " becomes "Base_line". A field holding only blanks comes out empty and is refused by
// CheckLine.
void CephalometryWizard::LineTexts(QString& name, QString& sign) const
{
    name = m_LineName->text().simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
    sign = m_LineSign->text().simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Decides whether the edited line may be stored, and shows the first reason against it. skippedRow
// is the line being overwritten, which may keep its own name and symbol; it is -1 when adding.
bool CephalometryWizard::CheckLine(const QString& name, const QString& sign, int skippedRow, bool adding)
{
    const int first = m_LineFirst->currentIndex(), second = m_LineSecond->currentIndex();
    QString refusal;
    if (first < 1 || second < 1)
        refusal = tr("Please select line points");
    else if (first == second)
        refusal = tr("Selected line points must be different");
    else if (name.isEmpty())
        refusal = tr("Line name is empty");
    else if (sign.isEmpty())
        refusal = tr("Line symbol is empty");
    // Each rule goes through all lines before the next one starts, so a name clash anywhere is
    // reported ahead of a symbol clash in an earlier line. With a stored line from point 0 to
    // point 3, indexes 1 and 4 as well as 4 and 1 break the third rule. If the choices above were
    // already refused, the loop does not run.
    for (int rule = 0; rule < 3 && refusal.isEmpty(); ++rule) {
        for (int i = 0; i < m_Definition->GetLineCount() && refusal.isEmpty(); ++i) {
            const Cephalometry::CephalometryLine& line = *m_Definition->GetLine(i);
            if (rule == 0 && i != skippedRow && Text(line.name) == name)
                refusal = tr("Line name already exists");
            else if (rule == 1 && i != skippedRow && Text(line.sign) == sign)
                refusal = tr("Line symbol already exists");
            // A new line between the same two points, either way round, is there already.
            else if (rule == 2 && adding &&
                     ((first == line.p1 + 1 && second == line.p2 + 1) || (second == line.p1 + 1 && first == line.p2 + 1)))
                refusal = tr("Line contains this points already exists : ") + Text(line.name);
        }
        // The fields then show the underscore form that was compared with the stored lines.
        if (!refusal.isEmpty()) {
            m_LineName->setText(name);
            m_LineSign->setText(sign);
        }
    }
    // Asked only when an existing line changes: no point can be computed from a line that is not
    // in the definition yet.
    if (refusal.isEmpty() && !adding && LineEditMakesCycle(skippedRow))
        refusal = tr("Line can not pass through a point computed from it");
    if (refusal.isEmpty())
        return true;
    QMessageBox::critical(this, tr("Adding line error"), refusal, QMessageBox::Ok);
    return false;
}

// Tells whether the chosen end points would make a point depend on itself. If point 4 is computed
// from this line, making point 4 one of its ends closes such a circle. CheckLine has made sure
// that both lists have a choice before it calls this.
bool CephalometryWizard::LineEditMakesCycle(int row) const
{
    // The line is tried in place and put back; only the circles it closes count.
    Cephalometry::CephalometryLine* line = m_Definition->GetLine(row);
    if (!line)
        return false;
    const int count = m_Definition->GetPointCount();
    // Points that depended on themselves before the trial are noted, so that the edit is not
    // refused for a circle it did not cause.
    std::vector<char> before(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        before[static_cast<std::size_t>(i)] = m_Definition->ComputedFromItself(i);
    // Although the method is const, the line in the definition really changes until these values
    // are put back. Nothing may return in between, or the trial would stay in the definition.
    const int p1 = line->p1, p2 = line->p2;
    line->p1 = m_LineFirst->currentIndex() - 1;
    line->p2 = m_LineSecond->currentIndex() - 1;
    bool cycle = false;
    for (int i = 0; i < count && !cycle; ++i)
        cycle = !before[static_cast<std::size_t>(i)] && m_Definition->ComputedFromItself(i);
    line->p1 = p1;
    line->p2 = p2;
    return cycle;
}

// Builds the row text from a stored line, as in "name [ symbol ]", then the two point names after
// tabs. An end whose point does not exist is left blank, but the line itself must exist.
QString CephalometryWizard::LineItemText(int line) const
{
    const Cephalometry::CephalometryLine& l = *m_Definition->GetLine(line);
    const auto pointName = [this](int point) {
        const Cephalometry::CephalometryPoint* p = m_Definition->GetPoint(point);
        return p ? Text(p->name) : QString();
    };
    return Text(l.name) + QStringLiteral(" [ ") + Text(l.sign) + QStringLiteral(" ]\tP1:") + pointName(l.p1) +
           QStringLiteral("\tP2:") + pointName(l.p2);
}

// Copies the editor into the line, all but its id. Both point lists must have a choice: index 1 is
// stored as position 0, and the prompt would become -1.
void CephalometryWizard::StoreLine(Cephalometry::CephalometryLine& line, const QString& name, const QString& sign) const
{
    line.name = name.toStdWString();
    line.sign = sign.toStdWString();
    line.p1 = m_LineFirst->currentIndex() - 1;
    line.p2 = m_LineSecond->currentIndex() - 1;
    const QColor colour = m_LineColour->GetColor();
    line.red = colour.red();
    line.green = colour.green();
    line.blue = colour.blue();
    // Stored as 0 for a plain line, 1 for perpendicular at the first point and 2 at the second.
    // SelectLineOnClick reads the same numbers back into the boxes.
    line.kind = m_PerpendicularFirst->isChecked() ? 1 : (m_PerpendicularSecond->isChecked() ? 2 : 0);
}

// Builds the row text from the editor, with the end points worded as their lists show them. It has
// to be called before ResetLineEditor, which returns those lists to the prompt.
QString CephalometryWizard::EditedLineText(const QString& name, const QString& sign) const
{
    return name + QStringLiteral(" [ ") + sign + QStringLiteral(" ]\tP1:") + m_LineFirst->currentText() +
           QStringLiteral("\tP2:") + m_LineSecond->currentText();
}

// Serves "Add line" and "Save line as new" alike, since the button only changes its text. A
// refused line leaves the definition unchanged, so the user can correct the input.
void CephalometryWizard::AddLineClickedSlot()
{
    QString name, sign;
    LineTexts(name, sign);
    if (!CheckLine(name, sign, -1, true))
        return;
    auto* line = new (std::nothrow) Cephalometry::CephalometryLine();
    if (!line) {
        Utils::WriteLog("Something wents wrong woth add point cephalometry AddLineClickedSlot");
        UpdatePage();
        return;
    }
    // Taken before the row is added, so the id equals the row of the new line: 2 when two lines
    // are listed.
    line->id = m_LineList->count();
    StoreLine(*line, name, sign);
    // The definition holds the line from here on, at the same position as the row added next.
    m_Definition->AppendLine(line);
    m_LineList->addItem(EditedLineText(name, sign));
    ResetLineEditor();
    UpdatePage();
}

// Overwrites the selected line in place. Its position does not change, so the points and
// measurements that refer to it by position still find it.
void CephalometryWizard::SaveLineClickedSlot()
{
    const int row = m_LineList->currentRow();
    QString name, sign;
    LineTexts(name, sign);
    if (!CheckLine(name, sign, row, false))
        return;
    Cephalometry::CephalometryLine* line = m_Definition->GetLine(row);
    // Also covers a click with no row selected, where row is -1. Both end points are looked up
    // again before anything is written.
    if (!line || !m_Definition->GetPoint(m_LineFirst->currentIndex() - 1) ||
        !m_Definition->GetPoint(m_LineSecond->currentIndex() - 1)) {
        Utils::WriteLog("Something wents wrong woth add point cephalometry SaveLineClickedSlot");
        UpdatePage();
        return;
    }
    StoreLine(*line, name, sign);
    m_LineList->item(row)->setText(EditedLineText(name, sign));
    ResetLineEditor();
    UpdatePage();
}

// Empties the editor after a line was stored and clears the selection. The colour stays, so the
// next line starts with the one used last.
void CephalometryWizard::ResetLineEditor()
{
    m_LineName->clear();
    m_LineSign->clear();
    m_LineFirst->setCurrentIndex(0);
    m_LineSecond->setCurrentIndex(0);
    m_LineName->setFocus();
    // This may run SelectLineOnClick with -1, which switches the buttons to editing, so
    // SetLineAddMode has to follow it.
    m_LineList->setCurrentRow(-1);
    SetLineAddMode();
    m_PerpendicularFirst->setChecked(false);
    m_PerpendicularSecond->setChecked(false);
}

// Undoes the button changes of SelectLineOnClick. RemoveLineClickedSlot calls it directly, as it
// keeps the line's texts in the editor instead of resetting them.
void CephalometryWizard::SetLineAddMode()
{
    m_SaveLine->hide();
    m_AddLine->setText(tr("Add line"));
}

// Loads the selected line for editing. It also runs when the selection is cleared; the buttons
// then switch all the same, but the fields keep their content.
void CephalometryWizard::SelectLineOnClick(int row)
{
    m_AddLine->setText(tr("Save line as new"));
    m_SaveLine->show();
    const Cephalometry::CephalometryLine* line = row >= 0 ? m_Definition->GetLine(row) : nullptr;
    if (!line)
        return;
    m_LineName->setText(Text(line->name));
    m_LineSign->setText(Text(line->sign));
    m_LineFirst->setCurrentIndex(line->p1 + 1);
    m_LineSecond->setCurrentIndex(line->p2 + 1);
    m_LineColour->SetColor(line->red, line->green, line->blue);
    // Checking either box clears the other through its slot. As at most one of the two comparisons
    // is true, both boxes end up matching kind.
    m_PerpendicularFirst->setChecked(line->kind == 1);
    m_PerpendicularSecond->setChecked(line->kind == 2);
}

// Removes a line that nothing refers to and leaves its texts, points and colour in the editor,
// from where it can be added again.
void CephalometryWizard::RemoveLineClickedSlot()
{
    const int row = m_LineList->currentRow();
    const Cephalometry::CephalometryLine* line = m_Definition->GetLine(row);
    if (!line)
        return;
    // Points and measurements refer to lines by position: a line still in use cannot go.
    if (Cephalometry::IsLineReferenced(*m_Definition, row)) {
        QMessageBox::critical(this, tr("Removing line error"), tr("Line is use in function!"), QMessageBox::Ok);
        return;
    }
    {
        // Without the blocker, taking the row away would select a neighbour and load that line
        // into the editor.
        const QSignalBlocker blocker(m_LineList);
        delete m_LineList->takeItem(row);
        m_LineList->setCurrentRow(-1);
    }
    m_LineName->setText(Text(line->name));
    m_LineSign->setText(Text(line->sign));
    m_LineFirst->setCurrentIndex(line->p1 + 1);
    m_LineSecond->setCurrentIndex(line->p2 + 1);
    m_LineColour->SetColor(line->red, line->green, line->blue);
    // Comes after the fields are filled, because line points at the object being deleted and must
    // not be read from here on.
    Cephalometry::DeleteLine(*m_Definition, row);
    m_LineName->setFocus();
    SetLineAddMode();
    UpdatePage();
}

// Keeps the second box off while the first is on. Clearing it calls PararelToSecondChangedSlot
// with state 0, which does nothing, so the two slots do not set each other off endlessly.
void CephalometryWizard::PararelToFirstChangedSlot(int state)
{
    if (state != 0)
        m_PerpendicularSecond->setChecked(false);
}

// The counterpart for the second box. Switching a box off leaves the other alone, which makes a
// line without a perpendicular possible.
void CephalometryWizard::PararelToSecondChangedSlot(int state)
{
    if (state != 0)
        m_PerpendicularFirst->setChecked(false);
}

} // namespace Tovo::Components
