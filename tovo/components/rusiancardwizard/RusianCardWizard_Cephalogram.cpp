// The pages of the card's item 21.2, the lateral cephalogram: its date and the patient's age
// then, the numbered cephalometric values in grids of caption, box and unit, the positions of the
// lips to the aesthetic plane, the jaw position and growth pictures, the "K" analysis and the
// harmony of the occlusion. A value shown on several pages is one number: its boxes follow each
// other, and every box on show writes it back.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianCephalometryPicture.h"
#include "tovo/components/russiancard/RussianDoubleSpinBox.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/components/russiancard/RussianOcclusionPicture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

// Adds a date with the age that follows from it. Both widgets are handed back through references,
// but the date is the one to edit: the age is recomputed from the card's birth date whenever the
// date changes.
void RusianCardWizard::AddDateAndAge(QVBoxLayout* layout, QWidget* box, const QDate& date, QDateEdit*& dateEdit,
                                     QSpinBox*& age)
{
    auto* row = new QHBoxLayout();
    auto* labels = new QVBoxLayout();
    auto* fields = new QVBoxLayout();
    labels->addWidget(new QLabel(QString::fromUtf8(u8"дата"), box));
    labels->addWidget(new QLabel(QString::fromUtf8(u8"возраст"), box));
    dateEdit = MakeDateEdit(box);
    // The age in whole years at the picture's date, kept up to date with it; blank while either
    // date is unknown.
    age = new QSpinBox(box);
    // The minimum -1 stands for an unknown age. Qt shows the special text in place of the lowest
    // value, so -1 appears blank while 0 stays a real age.
    age->setRange(-1, 99);
    // The text has to be a space, since an empty string turns Qt's special text off.
    age->setSpecialValueText(QStringLiteral(" "));
    age->setReadOnly(true);
    fields->addWidget(dateEdit);
    fields->addWidget(age);
    row->addLayout(labels);
    row->addLayout(fields);
    row->addWidget(new QWidget(), 5000);
    layout->addLayout(row);
    QDateEdit* edit = dateEdit;
    QSpinBox* years = age;
    // The birth date is read from the card when the signal arrives, not when the page is built.
    // With the age box as context the connection ends when that box is destroyed.
    connect(edit, &QDateEdit::dateChanged, years, [this, edit, years] { years->setValue(AgeAt(m_Card->BirthDate, DateOf(edit))); });
    ShowDate(edit, date);
    // The age is also set directly, because dateChanged is not sent when the shown date equals the
    // one already in the editor.
    years->setValue(AgeAt(m_Card->BirthDate, date));
}

// Creates one number box and registers it with the address of its field in the card. That address
// is the identity of a value: boxes given the same one are linked here, and StoreCephalometryBoxes
// writes through it. The field must therefore stay in place while the box lives, and a heading row
// must not reach this method.
QDoubleSpinBox* RusianCardWizard::AddCephalometryBox(QWidget* box, BoxKind kind, float* value)
{
    QDoubleSpinBox* spin = kind == BoxKind::Plain ? new QDoubleSpinBox(box)
                                                  : new RussianDoubleSpinBox(kind == BoxKind::Angle, box);
    // The widgets are held by guarded pointers that turn null when Qt deletes them. Removing those
    // entries first keeps the list from growing with rebuilt pages and lets the loop below use its
    // pointers without a check.
    m_CephalometryBoxes.erase(std::remove_if(m_CephalometryBoxes.begin(), m_CephalometryBoxes.end(),
                                             [](const auto& entry) { return entry.first.isNull(); }),
                              m_CephalometryBoxes.end());
    // The boxes of one value already on show follow this one, and it follows them.
    for (const auto& [other, field] : m_CephalometryBoxes) {
        if (field != value)
            continue;
        QDoubleSpinBox* twin = other.data();
        // The two connections do not run in a circle because setValue sends valueChanged just for
        // a real change. If one box goes to 82, its twin is set to 82 and answers with 82, which
        // changes nothing. Twins need equal ranges and decimals, or a clamped or rounded number
        // would be sent back.
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), twin, &QDoubleSpinBox::setValue);
        connect(twin, qOverload<double>(&QDoubleSpinBox::valueChanged), spin, &QDoubleSpinBox::setValue);
    }
    // Registered after the loop, so the box is not connected to itself.
    m_CephalometryBoxes.emplace_back(spin, value);
    return spin;
}

// Lays out rows of caption, box and unit below whatever the grid already holds, so one grid can
// take several calls. Values are collected first and shown after the last row is built.
void RusianCardWizard::AddCephalometryRows(QGridLayout* grid, QWidget* box, std::initializer_list<CephalometryRow> rows)
{
    // An empty QGridLayout still reports one row, so the count is used just when the grid has
    // items. With rows 0 to 6 taken, the next row is 7.
    int row = grid->count() ? grid->rowCount() : 0;
    // Captions stand at the left, the boxes and units right after the widest caption.
    grid->setColumnStretch(5, 1);
    std::vector<std::pair<QDoubleSpinBox*, float>> fill;
    for (const CephalometryRow& entry : rows) {
        // A heading has no unit and no value, so it must leave the loop before its null value
        // pointer is read below. It spans the ten columns from 0 to 9, starting left of the
        // captions.
        if (entry.kind == BoxKind::Heading) {
            grid->addWidget(new QLabel(QString::fromUtf8(entry.caption), box), row++, 0, 1, 10);
            continue;
        }
        // A caption spans columns 1 to 5, the box 6 to 8, and the unit has column 9. Column 5
        // carries the stretch, so spare width falls between caption text and box.
        grid->addWidget(new QLabel(QString::fromUtf8(entry.caption), box), row, 1, 1, 5);
        QDoubleSpinBox* spin = AddCephalometryBox(box, entry.kind, entry.value);
        grid->addWidget(spin, row, 6, 1, 3);
        grid->addWidget(new QLabel(QString::fromUtf8(entry.unit), box), row, 9);
        // The number is copied from the card now, so the later filling does not depend on what the
        // boxes show by then.
        fill.emplace_back(spin, *entry.value);
        ++row;
    }
    for (const auto& [spin, value] : fill) {
        // The two kinds of box are filled by different calls. A plain box goes through setValue,
        // whose valueChanged passes a changed number on to its linked boxes.
        if (auto* russian = qobject_cast<RussianDoubleSpinBox*>(spin))
            russian->SetValueNoSignal(static_cast<double>(value));
        else
            spin->setValue(static_cast<double>(value));
    }
}

// Works from the list of registered boxes and not from a page, so one call also stores the boxes
// of other pages that are still alive. Null entries belong to deleted widgets and are skipped.
// Linked boxes write the same field one after another, which is harmless while they agree.
void RusianCardWizard::StoreCephalometryBoxes()
{
    for (const auto& [spin, field] : m_CephalometryBoxes)
        if (spin)
            *field = static_cast<float>(spin->value());
}

// Enough for a page made up of such rows. No member is assigned, because the boxes are registered
// as they are created and can be stored through that list.
QWidget* RusianCardWizard::BuildCephalometryPage(Entry entry, QWidget* parent, const char* caption,
                                                 std::initializer_list<CephalometryRow> rows)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    AddCephalometryRows(new QGridLayout(frame.box), frame.box, rows);
    return FinishPage(frame);
}

// The date and age stand above the sub-items, which are built into the same box in the order of
// Children(Item21_2).
QWidget* RusianCardWizard::BuildItem21_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item21_2, parent, QString::fromUtf8(u8"21.2. ТРГ головы в боковой проекции"));
    auto* layout = new QVBoxLayout(frame.box);
    AddDateAndAge(layout, frame.box, m_Card->CephalogramDate, m_CephalogramDateEdit, m_CephalogramAgeSpin);
    for (Entry item : Children(Item21_2))
        layout->addWidget(BuildPage(item, frame.box));
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem21_2Page()
{
    // The date goes into the card first, because the age on the next line is computed from the
    // card's date.
    m_Card->CephalogramDate = DateOf(m_CephalogramDateEdit);
    // A negative age marks an unknown date on the page; the card gets 0 in that case.
    m_Card->CephalogramAge = std::max(AgeAt(m_Card->BirthDate, m_Card->CephalogramDate), 0);
    StoreChildren(Item21_2);
}

QWidget* RusianCardWizard::BuildItem21_2_1Page(QWidget* parent)
{
    // The shift lets the index match the number printed in the caption: v[1] is the first element
    // and v[6] the sixth. Index 0 is outside the values and must not be used.
    float* v = m_Card->CephalometricValues.Values.data() - 1; // v[n]: value n
    return BuildCephalometryPage(Item21_2_1, parent, u8"21.2.1. Положение и наклон резцов и моляров",
                                 {{u8"Наклон резцов", BoxKind::Heading, nullptr, nullptr},
                                  {u8"1. <U1/NL (наружный)", BoxKind::Angle, u8"град.", &v[1]},
                                  {u8"2. <L1/ML (внутренний)", BoxKind::Angle, u8"град.", &v[2]},
                                  {u8"3. <1/1 “alfa”", BoxKind::Angle, u8"град.", &v[3]},
                                  {u8"Положение резцов и моляров", BoxKind::Heading, nullptr, nullptr},
                                  {u8"4. U1-NA", BoxKind::Length, u8"мм", &v[4]},
                                  {u8"5. L1-NB", BoxKind::Length, u8"мм", &v[5]},
                                  {u8"6. U6-PtV", BoxKind::Length, u8"мм", &v[6]}});
}

// Values 7 to 17. Value 8 also stands on the page 21.2.6; both pages pass the address &v[8], and
// that, not the caption, is what links their boxes.
QWidget* RusianCardWizard::BuildItem21_2_2Page(QWidget* parent)
{
    float* v = m_Card->CephalometricValues.Values.data() - 1;
    return BuildCephalometryPage(Item21_2_2, parent, u8"21.2.2. Продольные и вертикальные размеры челюстей",
                                 {{u8"Размеры основания черепа", BoxKind::Heading, nullptr, nullptr},
                                  {u8"7.   N-S", BoxKind::Length, u8"мм", &v[7]},
                                  {u8"8. < N/S/Ba", BoxKind::Angle, u8"град.", &v[8]},
                                  {u8"9. < N/S/Ar", BoxKind::Angle, u8"град.", &v[9]},
                                  {u8"Сагиттальные размеры челюстей", BoxKind::Heading, nullptr, nullptr},
                                  {u8"10. Длина основания в/ч \tA’-Snp", BoxKind::Length, u8"мм", &v[10]},
                                  {u8"11. Длина тела н/ч     \tPg’-Go", BoxKind::Length, u8"мм", &v[11]},
                                  {u8"12. Длина ветви н/ч    \tCo-Go", BoxKind::Length, u8"мм", &v[12]},
                                  {u8"13. Длина подбородка \tPg-NB", BoxKind::Length, u8"мм", &v[13]},
                                  {u8"Вертикальные размеры челюстей", BoxKind::Heading, nullptr, nullptr},
                                  {u8"14. Передняя высота в/ч \tU1-NL", BoxKind::Length, u8"мм", &v[14]},
                                  {u8"15. Передняя высота н/ч \tL1-ML", BoxKind::Length, u8"мм", &v[15]},
                                  {u8"16. Задняя высота в/ч   \tU6-NL", BoxKind::Length, u8"мм", &v[16]},
                                  {u8"17. Задняя высота н/ч   \tL6-ML", BoxKind::Length, u8"мм", &v[17]}});
}

// Values 18 to 24. Of these, 18, 19, 22 and 23 return on 21.2.6, and 23 once more on 21.2.7, where
// they have to keep the same address and kind of box.
QWidget* RusianCardWizard::BuildItem21_2_3Page(QWidget* parent)
{
    float* v = m_Card->CephalometricValues.Values.data() - 1;
    return BuildCephalometryPage(Item21_2_3, parent, u8"21.2.3. Положение и наклон челюстей",
                                 {{u8"18. < S/N/A", BoxKind::Angle, u8"град.", &v[18]},
                                  {u8"19. < S/N/B", BoxKind::Angle, u8"град.", &v[19]},
                                  {u8"20. < S/N/Pog", BoxKind::Angle, u8"град.", &v[20]},
                                  {u8"21. < Ar/Go/Me “Go”", BoxKind::Angle, u8"град.", &v[21]},
                                  {u8"22. < NL/NSL", BoxKind::Angle, u8"град.", &v[22]},
                                  {u8"23. < ML/NSL ", BoxKind::Angle, u8"град.", &v[23]},
                                  {u8"24. < ML/OcL", BoxKind::Angle, u8"град.", &v[24]}});
}

// Values 25 to 33. Value 33 is shown again on 21.2.7. The kind chooses the box and the unit is
// just a text beside it, which is why the two need not match.
QWidget* RusianCardWizard::BuildItem21_2_4Page(QWidget* parent)
{
    float* v = m_Card->CephalometricValues.Values.data() - 1;
    return BuildCephalometryPage(
        Item21_2_4, parent, u8"21.2.4. Соотношение челюстных костей по сагиттали и вертикали",
        {{u8"25. Межапикальный угол \t< А/N/B", BoxKind::Angle, u8"град.", &v[25]},
         // A distance that may be negative, held in a box of the angles' range.
         {u8"26. Wits-число", BoxKind::Angle, u8"мм.", &v[26]},
         {u8"27. Задняя высота черепа \tS-Go", BoxKind::Length, u8"мм.", &v[27]},
         {u8"28. Передняя высота черепа \tN-Gn", BoxKind::Length, u8"мм.", &v[28]},
         {u8"29. Передняя верхняя высота \tN-Sna", BoxKind::Length, u8"мм.", &v[29]},
         {u8"30. Передняя нижняя высота \tSna-Gn", BoxKind::Length, u8"мм.", &v[30]},
         {u8"31. Задняя верхняя высота \tSnp-NSL", BoxKind::Length, u8"мм.", &v[31]},
         {u8"32. Задняя нижняя высота \tAr-Go", BoxKind::Length, u8"мм.", &v[32]},
         {u8"33. Межчелюстной угол (“В”) \t< NL/ML", BoxKind::Angle, u8"град.", &v[33]}});
}

// Adds one lip's position: three alternatives and a distance for two of them. The alternatives
// join the group in the order on the line, in front, behind, and filling and storing match them to
// Position[0] to Position[2] by that order.
void RusianCardWizard::AddAestheticLineRow(QGridLayout* grid, QWidget* box, int row,
                                           const Studies::RusianCardData::AestheticLine& line, GroupButton*& group,
                                           std::array<QDoubleSpinBox*, 2>& distances)
{
    auto* onLine = new QCheckBox(QString::fromUtf8(u8"на прямой"), box);
    auto* inFront = new QCheckBox(QString::fromUtf8(u8"кпереди на"), box);
    auto* behind = new QCheckBox(QString::fromUtf8(u8"кзади на "), box);
    distances[0] = new QDoubleSpinBox(box);
    distances[1] = new QDoubleSpinBox(box);
    // A distance behind the line is kept as a negative number, for instance -2.5, so this box ends
    // at 0. The one in front keeps Qt's default range from 0 to 99.99.
    distances[1]->setRange(-300.0, 0.0);
    grid->addWidget(onLine, row, 2);
    grid->addWidget(inFront, row, 3);
    grid->addWidget(distances[0], row, 4);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"мм"), box), row, 5);
    grid->addWidget(behind, row, 6);
    grid->addWidget(distances[1], row, 7);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"мм"), box), row, 8);
    group = new GroupButton(box);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(onLine), static_cast<QAbstractButton*>(inFront),
                                    static_cast<QAbstractButton*>(behind)})
        group->addButton(button);
    // A distance is given only in the direction chosen last.
    const std::array<QDoubleSpinBox*, 2> boxes = distances;
    // Runs on a click and not on setChecked, so filling the page does not reset a stored distance.
    // A click on "кзади на" after 3.5 mm in front disables the first box and sets it to 0, and a
    // click on "на прямой" does so with both.
    connect(group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), box, [onLine, inFront, behind, boxes](QAbstractButton* button) {
        if (button != onLine && button != inFront && button != behind)
            return;
        const bool front = button == inFront;
        const bool back = button == behind;
        for (auto [spin, enabled] : {std::pair{boxes[0], front}, std::pair{boxes[1], back}}) {
            spin->setEnabled(enabled);
            if (!enabled)
                spin->setValue(0.0);
        }
    });
    // The click handler has not run yet, so the initial state is taken from the card: Position[1]
    // opens the distance in front, Position[2] the one behind.
    distances[0]->setEnabled(line.Position[1]);
    distances[1]->setEnabled(line.Position[2]);
}

// Rows from the shared helper alternate with rows placed by hand in one grid. The angle of item 39
// has its own field in the card, outside the numbered values.
QWidget* RusianCardWizard::BuildItem21_2_5Page(QWidget* parent)
{
    auto& ceph = m_Card->CephalometricValues;
    float* v = ceph.Values.data() - 1;
    const PageFrame frame = StartPage(Item21_2_5, parent, QString::fromUtf8(u8"21.2.5. Профиль мягких тканей лица"));
    auto* grid = new QGridLayout(frame.box);
    AddCephalometryRows(grid, frame.box,
                        {{u8"34. Угол профиля лица \t\t      < gl-sn-pg", BoxKind::Angle, u8"град.", &v[34]},
                         {u8"35. Высота в/губы \t\t          sn-st", BoxKind::Length, u8"мм", &v[35]},
                         {u8"36. Высота н/губы с подбородком   st-me", BoxKind::Length, u8"мм", &v[36]}});
    // The fixed rows 3 to 6 rely on the call above having filled exactly rows 0 to 2. One more
    // value there would need these numbers moved along.
    grid->addWidget(new QLabel(QString::fromUtf8(u8"37. Положение UL к эстетической плоскости по Ricketts (pn-pog):"),
                               frame.box), 3, 1, 1, 5);
    AddAestheticLineRow(grid, frame.box, 4, ceph.UpperLip, m_UpperLipLineGroup, m_UpperLipDistances);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"38. Положение LL к эстетической плоскости (pn-pg): "), frame.box),
                    5, 1, 1, 5);
    AddAestheticLineRow(grid, frame.box, 6, ceph.LowerLip, m_LowerLipLineGroup, m_LowerLipDistances);
    // The helper continues after the highest row in use, so this angle lands in row 7.
    AddCephalometryRows(grid, frame.box,
                        {{u8"39. Носогубной угол \t          < col-sn-UL ", BoxKind::Angle, u8"град.",
                          &ceph.NasolabialAngle}});
    FinishPage(frame);
    auto fill = [](GroupButton* group, const std::array<QDoubleSpinBox*, 2>& distances,
                   const Studies::RusianCardData::AestheticLine& line) {
        // Qt returns the buttons in the order in which they were added, which AddAestheticLineRow
        // fixes.
        const QList<QAbstractButton*> buttons = group->buttons();
        for (int index = 0; index < 3; ++index)
            buttons[index]->setChecked(line.Position[static_cast<std::size_t>(index)]);
        distances[0]->setValue(static_cast<double>(line.InFrontMm));
        // The box accepts -300 to 0, so the card's value is expected with its minus sign; a
        // positive one would be clamped to 0.
        distances[1]->setValue(static_cast<double>(line.BehindMm));
    };
    fill(m_UpperLipLineGroup, m_UpperLipDistances, ceph.UpperLip);
    fill(m_LowerLipLineGroup, m_LowerLipDistances, ceph.LowerLip);
    return frame.page;
}

// The counterpart of the filling: the same button order gives the three flags, and both distances
// are stored, with the box behind the line giving 0 or a negative number.
void RusianCardWizard::StoreAestheticLine(const GroupButton* group, const std::array<QDoubleSpinBox*, 2>& distances,
                                          Studies::RusianCardData::AestheticLine& line)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int index = 0; index < 3; ++index)
        line.Position[static_cast<std::size_t>(index)] = buttons[index]->isChecked();
    line.InFrontMm = static_cast<float>(distances[0]->value());
    line.BehindMm = static_cast<float>(distances[1]->value());
}

void RusianCardWizard::StoreItem21_2_5Page()
{
    // This covers the numbered boxes and the nasolabial angle. The lips' distances were created
    // without AddCephalometryBox, are not in its list, and so need the two calls below.
    StoreCephalometryBoxes();
    StoreAestheticLine(m_UpperLipLineGroup, m_UpperLipDistances, m_Card->CephalometricValues.UpperLip);
    StoreAestheticLine(m_LowerLipLineGroup, m_LowerLipDistances, m_Card->CephalometricValues.LowerLip);
}

// A second view of five values from 21.2.2 and 21.2.3, placed under the picture. It holds no
// numbers of its own: the addresses are those of the other pages, so an edit here reaches their
// boxes, if they are on show, and the reverse.
QWidget* RusianCardWizard::BuildItem21_2_6Page(QWidget* parent)
{
    float* v = m_Card->CephalometricValues.Values.data() - 1;
    const PageFrame frame = StartPage(Item21_2_6, parent, QString::fromUtf8(u8"21.2.6. Оценка положения и наклона челюстей"));
    auto* layout = new QVBoxLayout(frame.box);
    layout->addWidget(new RussianOcclusionPicture(m_Card, frame.box));
    auto* grid = new QGridLayout();
    // The grid is attached to the layout first; the widgets added later get the box as parent
    // explicitly.
    layout->addLayout(grid);
    AddCephalometryRows(grid, frame.box,
                        {{u8"18. < S/N/A", BoxKind::Angle, u8"град.", &v[18]},
                         {u8"22. < NL/NSL", BoxKind::Angle, u8"град.", &v[22]},
                         {u8"8. < N/S/Ba", BoxKind::Angle, u8"град.", &v[8]},
                         {u8"23. < ML/NSL ", BoxKind::Angle, u8"град.", &v[23]},
                         {u8"19. < S/N/B", BoxKind::Angle, u8"град.", &v[19]}});
    return FinishPage(frame);
}

// Mixes two sources in one grid: values 23 and 33 come from the shared numbered values and are
// linked to their boxes elsewhere, the others from the growth values.
QWidget* RusianCardWizard::BuildItem21_2_7Page(QWidget* parent)
{
    float* v = m_Card->CephalometricValues.Values.data() - 1;
    // The growth values are not stored in numerical order: value 43 is growth[0], value 40 is
    // growth[1] and value 42 is growth[3]. The rows below have to follow this order, not the
    // printed numbers.
    float* growth = m_Card->MoreCephalometricValues.GrowthValues.data(); // 43, 40, 41, 42, 44, 45
    const PageFrame frame =
        StartPage(Item21_2_7, parent, QString::fromUtf8(u8"21.2.7. Прогноз типа роста лицевого отдела черепа"));
    auto* layout = new QVBoxLayout(frame.box);
    layout->addWidget(new RussianCephalometryPicture(m_Card, frame.box));
    auto* grid = new QGridLayout();
    layout->addLayout(grid);
    AddCephalometryRows(grid, frame.box,
                        {{u8"43. SGo:NGn_(%)", BoxKind::Length, u8"%.", &growth[0]},
                         {u8"23. < ML/NSL ", BoxKind::Angle, u8"град.", &v[23]},
                         {u8"33. Межчелюстной угол (“В”) \t< NL/ML", BoxKind::Angle, u8"град.", &v[33]},
                         {u8"40. <_S/Ar/Go", BoxKind::Angle, u8"град.", &growth[1]},
                         {u8"41. <_N/Go/Me", BoxKind::Angle, u8"град.", &growth[2]},
                         {u8"42. <_NBa/PtGn", BoxKind::Angle, u8"град.", &growth[3]},
                         {u8"44. <_ML/FH", BoxKind::Angle, u8"град.", &growth[4]},
                         {u8"45. <_S-Gn/FH_Y-axis", BoxKind::Angle, u8"град.", &growth[5]}});
    layout->addWidget(new QWidget(), 5000);
    // The box is put into the page's layout directly, with no stretch, in place of the FinishPage
    // call that the neighbouring pages use.
    frame.layout->addWidget(frame.box, 0);
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem21_2_8Page(QWidget* parent)
{
    // Value n is k[n - 47], so 47 is k[0] and 53 is k[6]. The plain boxes keep Qt's default range
    // of 0 to 99.99 with two decimals.
    float* k = m_Card->MoreCephalometricValues.KAnalysis.data(); // values 47 to 53
    return BuildCephalometryPage(Item21_2_8, parent, u8"21.2.8. «К»-анализ",
                                 {{u8"47. “K”-Po", BoxKind::Plain, u8"мм", &k[0]},
                                  {u8"48. “K”-6 dist", BoxKind::Plain, u8"мм", &k[1]},
                                  {u8"49. “K”-L6 dist", BoxKind::Plain, u8"мм", &k[2]},
                                  {u8"50. “K”-U3 tip", BoxKind::Plain, u8"мм", &k[3]},
                                  {u8"51. “K”-L3 dist", BoxKind::Plain, u8"мм", &k[4]},
                                  {u8"52. “K”-U1 tip", BoxKind::Plain, u8"мм", &k[5]},
                                  {u8"53. “K”-L1 tip", BoxKind::Plain, u8"мм", &k[6]}});
}

// A table of two arches by three measures. A caption fills column 0, and each measure takes two
// columns, one for the box and one for its unit, so measure 2 has its box in column 5 and its unit
// in column 6.
QWidget* RusianCardWizard::BuildItem21_2_9Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item21_2_9, parent, QString::fromUtf8(u8"21.2.9.  Оценка гармоничности окклюзии"));
    auto* grid = new QGridLayout(frame.box);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"Зубной ряд"), frame.box), 0, 0);
    const char* heads[] = {"PoNI", "PoNM", "MNI"};
    for (int column = 0; column < 3; ++column)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[column]), frame.box), 0, 1 + 2 * column);
    const char* arches[] = {u8"верхний", u8"нижний"};
    float* harmony = m_Card->MoreCephalometricValues.OcclusionHarmony.data();
    for (int arch = 0; arch < 2; ++arch) {
        grid->addWidget(new QLabel(QString::fromUtf8(arches[arch]), frame.box), 1 + arch, 0);
        for (int column = 0; column < 3; ++column) {
            // The upper arch has slots 0 to 2 and the lower one 3 to 5; the lower MNI is 3 * 1 + 2
            // = 5. The same index serves the card's array and m_HarmonySpins.
            const int index = 3 * arch + column;
            // Registering the box here also makes StoreCephalometryBoxes write it back. The member
            // array is needed for the filling below.
            QDoubleSpinBox* spin = AddCephalometryBox(frame.box, BoxKind::Plain, &harmony[index]);
            spin->setDecimals(1);
            // Raised before the filling, because the default maximum of 99.99 would cut a stored
            // 115.5 down.
            spin->setMaximum(300.0);
            m_HarmonySpins[static_cast<std::size_t>(index)] = spin;
            grid->addWidget(spin, 1 + arch, 1 + 2 * column);
            grid->addWidget(new QLabel(QString::fromUtf8(u8"град."), frame.box), 1 + arch, 2 + 2 * column);
        }
    }
    FinishPage(frame);
    // The numbers are set here because these boxes do not pass through AddCephalometryRows, which
    // fills its own.
    for (std::size_t index = 0; index < m_HarmonySpins.size(); ++index)
        m_HarmonySpins[index]->setValue(static_cast<double>(harmony[index]));
    return frame.page;
}

} // namespace Tovo::Components
