// The pages of the card's item 20.4, the occlusion in the sagittal, vertical and transversal
// directions. The findings of one item exclude each other when the user checks one of them; a
// page being filled shows the record as stored.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

namespace {

// Accepts a QCheckBox or a QGroupBox. Whatever is not a check box is cast to a group box without a
// test, so no other kind of widget may be put in a list of findings.
bool IsChecked(const QWidget* finding)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(finding))
        return box->isChecked();
    return static_cast<const QGroupBox*>(finding)->isChecked();
}

// Stricter than IsChecked: a finding that is not a check box must be a RussianGroupBox here, since
// SetCheckedAndApply is called on it in place of the plain setChecked.
void Clear(QWidget* finding)
{
    if (auto* box = qobject_cast<QCheckBox*>(finding))
        box->setChecked(false);
    else
        static_cast<RussianGroupBox*>(finding)->SetCheckedAndApply(false);
}

/// Check boxes of one side in a column (or row) of the layout, in one group.
GroupButton* AddSide(QBoxLayout* layout, QWidget* parent, QObject* owner, const std::array<const char*, 3>& captions,
                     QCheckBox** boxes)
{
    // The group is owned by `owner` and the boxes by `parent`, as a button group does not own its
    // buttons. `boxes` must point to three consecutive slots, which are filled from top to bottom.
    auto* group = new GroupButton(owner);
    for (std::size_t index = 0; index < captions.size(); ++index) {
        boxes[index] = new QCheckBox(QString::fromUtf8(captions[index]), parent);
        group->addButton(boxes[index]);
        layout->addWidget(boxes[index]);
    }
    return group;
}

// N is deduced from both arrays, so a record field whose length differs from the number of boxes
// does not compile. Box i shows flag i, and GetChecks reads them back in the same order.
template <std::size_t N> void SetChecks(const std::array<QCheckBox*, N>& boxes, const std::array<bool, N>& values)
{
    for (std::size_t index = 0; index < N; ++index)
        boxes[index]->setChecked(values[index]);
}

template <std::size_t N> void GetChecks(const std::array<QCheckBox*, N>& boxes, std::array<bool, N>& values)
{
    for (std::size_t index = 0; index < N; ++index)
        values[index] = boxes[index]->isChecked();
}

} // namespace

// Makes a group box whose own check mark is the finding. With a unit it also gets a row with a
// spin box, returned through `spin`, which must then not be null. Without a unit `spin` is not
// touched and the box has no layout, so the caller can install its own; a widget takes only one.
RussianGroupBox* RusianCardWizard::MakeFindingBox(QWidget* parent, const char* title, const char* unit, QSpinBox** spin)
{
    auto* box = new RussianGroupBox(QString::fromUtf8(title), parent);
    // Qt ignores setChecked on a box that is not checkable and checks a box when it becomes
    // checkable, so the finding starts unchecked only with the calls in this order.
    box->setCheckable(true);
    box->setChecked(false);
    if (unit) {
        auto* row = new QHBoxLayout(box);
        *spin = new QSpinBox(box);
        row->addWidget(*spin);
        row->addWidget(new QLabel(QString::fromUtf8(unit), box));
    }
    return box;
}

// Connects each finding to a rule that clears all the others once it is checked. Unchecking a
// finding does nothing to the rest, so an item can also be left with no finding at all.
void RusianCardWizard::ExcludeEachOther(const std::vector<QWidget*>& findings)
{
    for (QWidget* finding : findings) {
        // The list is captured by copy because callers may pass a braced temporary that is gone
        // when the user clicks.
        auto rule = [this, finding, findings] {
            if (m_Busy || !IsChecked(finding))
                return;
            // Clearing a check box emits stateChanged and so runs that box's own rule; the flag
            // makes such nested calls return at once.
            m_Busy = true;
            for (QWidget* other : findings)
                if (other != finding)
                    Clear(other);
            m_Busy = false;
        };
        // The two signals differ: stateChanged also follows a setChecked made in code, while
        // QGroupBox::clicked comes only from the user. Filling a group box from the card therefore
        // does not start its rule. The finding is also the context object, so the connection ends
        // with it.
        if (auto* box = qobject_cast<QCheckBox*>(finding))
            connect(box, &QCheckBox::stateChanged, finding, rule);
        else
            connect(static_cast<QGroupBox*>(finding), &QGroupBox::clicked, finding, rule);
    }
}

QWidget* RusianCardWizard::BuildItem20_4Page(QWidget* parent)
{
    return BuildStackPage(Item20_4, parent, QString::fromUtf8(u8"20.4. Окклюзия"), Children(Item20_4));
}

void RusianCardWizard::StoreItem20_4Page() { StoreChildren(Item20_4); }

QWidget* RusianCardWizard::BuildItem20_4_1Page(QWidget* parent)
{
    return BuildStackPage(Item20_4_1, parent, QString::fromUtf8(u8"20.4.1. Сагиттальное направление:"),
                          Children(Item20_4_1));
}

void RusianCardWizard::StoreItem20_4_1Page() { StoreChildren(Item20_4_1); }

QWidget* RusianCardWizard::BuildItem20_4_1_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_1_1, parent, QString::fromUtf8(u8"20.4.1.1. Окклюзия моляров"));
    QWidget* box = frame.box;
    auto* layout = new QHBoxLayout(box);
    auto* gap = new QWidget(box);
    gap->setMinimumWidth(100);
    layout->addWidget(gap);
    auto* classes = new QVBoxLayout();
    auto* head = new QHBoxLayout();
    head->addWidget(new QLabel(QString::fromUtf8(u8"справа"), box));
    head->addWidget(new QLabel(QString::fromUtf8(u8"слева "), box), 0, Qt::AlignLeft);
    classes->addLayout(head);
    // Each side has its own group, so the class chosen on the right does not depend on the one on
    // the left.
    auto* right = new GroupButton(frame.page);
    auto* left = new GroupButton(frame.page);
    const char* names[] = {"I кл.", "II кл.", "III кл."};
    for (std::size_t row = 0; row < 3; ++row) {
        auto* line = new QHBoxLayout();
        m_MolarClassBoxes[row] = new QCheckBox(QString::fromUtf8(names[row]), box);
        // Every row is a separate layout and shares no column width with the others; the common
        // minimum helps keep the left boxes in line although the captions differ in length.
        m_MolarClassBoxes[row]->setMinimumWidth(70);
        m_MolarClassBoxes[row + 3] = new QCheckBox(box);
        right->addButton(m_MolarClassBoxes[row]);
        left->addButton(m_MolarClassBoxes[row + 3]);
        line->addWidget(m_MolarClassBoxes[row]);
        line->addWidget(m_MolarClassBoxes[row + 3]);
        classes->addLayout(line);
    }
    layout->addLayout(classes);
    auto* gap2 = new QWidget(box);
    gap2->setMinimumWidth(100);
    layout->addWidget(gap2);
    auto* gaps = new RussianGroupBox(QString::fromUtf8(u8"смыкание моляров нарушено на (мм):"), box);
    auto* gapRow = new QHBoxLayout(gaps);
    const char* sides[] = {u8"справа", u8"слева"};
    for (std::size_t side = 0; side < 2; ++side) {
        gapRow->addWidget(new QLabel(QString::fromUtf8(sides[side]), gaps));
        // No range is set, so Qt's default of 0 to 99 applies: a larger value from the card would
        // be shown as 99 and stored as 99. The same holds for the other spin boxes of these pages.
        m_MolarGapSpins[side] = new QSpinBox(gaps);
        gapRow->addWidget(m_MolarGapSpins[side], 50);
    }
    layout->addWidget(gaps);
    FinishPage(frame);
    SetChecks(m_MolarClassBoxes, m_Card->MolarOcclusion.Classes);
    m_MolarGapSpins[1]->setValue(m_Card->MolarOcclusion.GapMm[1]);
    m_MolarGapSpins[0]->setValue(m_Card->MolarOcclusion.GapMm[0]);
    return frame.page;
}

void RusianCardWizard::StoreItem20_4_1_1Page()
{
    GetChecks(m_MolarClassBoxes, m_Card->MolarOcclusion.Classes);
    // Right comes first and left second, matching the order in which the spin boxes were made.
    m_Card->MolarOcclusion.GapMm = {m_MolarGapSpins[0]->value(), m_MolarGapSpins[1]->value()};
}

QWidget* RusianCardWizard::BuildItem20_4_1_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_1_2, parent, QString::fromUtf8(u8"20.4.1.2. Окклюзия клыков"));
    auto* layout = new QHBoxLayout(frame.box);
    // The two empty widgets take the spare width in the ratio 100 to 5000, that is 1 to 50, while
    // the columns between them have no stretch. This keeps the columns close to the left edge when
    // the page is wide.
    layout->addWidget(new QWidget(frame.box), 100);
    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel(QString::fromUtf8(u8"справа"), frame.box));
    AddSide(right, frame.box, frame.page, {"I кл.", "II кл.", "III кл."}, m_CanineClassBoxes.data());
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(QString::fromUtf8(u8"слева "), frame.box));
    AddSide(left, frame.box, frame.page, {"", "", ""}, m_CanineClassBoxes.data() + 3);
    layout->addLayout(right);
    layout->addLayout(left);
    layout->addWidget(new QWidget(frame.box), 5000);
    FinishPage(frame);
    SetChecks(m_CanineClassBoxes, m_Card->CanineOcclusion);
    return frame.page;
}

void RusianCardWizard::StoreItem20_4_1_2Page() { GetChecks(m_CanineClassBoxes, m_Card->CanineOcclusion); }

// Two of the four findings carry a measurement and are group boxes, the other two are plain check
// boxes. ExcludeEachOther treats them as one list, so at most one remains after the user checks
// something.
QWidget* RusianCardWizard::BuildItem20_4_1_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_1_3, parent, QString::fromUtf8(u8"20.4.1.3. Смыкание резцов"));
    auto* layout = new QVBoxLayout(frame.box);
    m_SagittalGapBox = MakeFindingBox(frame.box, u8"сагиттальная щель", u8"мм", &m_SagittalGapSpin);
    m_ReverseGapBox = MakeFindingBox(frame.box, u8"обратная сагиттальная щель", u8"мм", &m_ReverseGapSpin);
    m_ReverseIncisorBox = new QCheckBox(QString::fromUtf8(u8"обратная резцовая окклюзия"), frame.box);
    m_IncisorNormalBox = new QCheckBox(QString::fromUtf8(u8"в норме"), frame.box);
    // The casts give the braced list a single element type; with three different pointer types the
    // loop would not compile.
    for (QWidget* control : {static_cast<QWidget*>(m_SagittalGapBox), static_cast<QWidget*>(m_ReverseGapBox),
                             static_cast<QWidget*>(m_ReverseIncisorBox), static_cast<QWidget*>(m_IncisorNormalBox)})
        layout->addWidget(control);
    ExcludeEachOther({m_SagittalGapBox, m_ReverseGapBox, m_ReverseIncisorBox, m_IncisorNormalBox});
    FinishPage(frame);
    const auto& incisors = m_Card->IncisorClosure;
    m_SagittalGapBox->setChecked(incisors.SagittalGap);
    m_SagittalGapSpin->setValue(incisors.SagittalGapMm);
    m_ReverseIncisorBox->setChecked(incisors.Reverse);
    m_ReverseGapBox->setChecked(incisors.ReverseGap);
    m_ReverseGapSpin->setValue(incisors.ReverseGapMm);
    m_IncisorNormalBox->setChecked(incisors.Normal);
    return frame.page;
}

// Each check mark and each measurement is read on its own, so the number in a spin box is stored
// even when its finding is unchecked.
void RusianCardWizard::StoreItem20_4_1_3Page()
{
    auto& incisors = m_Card->IncisorClosure;
    incisors.SagittalGap = m_SagittalGapBox->isChecked();
    incisors.SagittalGapMm = m_SagittalGapSpin->value();
    incisors.Reverse = m_ReverseIncisorBox->isChecked();
    incisors.ReverseGap = m_ReverseGapBox->isChecked();
    incisors.ReverseGapMm = m_ReverseGapSpin->value();
    incisors.Normal = m_IncisorNormalBox->isChecked();
}

QWidget* RusianCardWizard::BuildItem20_4_2Page(QWidget* parent)
{
    return BuildStackPage(Item20_4_2, parent, QString::fromUtf8(u8"20.4.2. Вертикальное направление"),
                          Children(Item20_4_2));
}

void RusianCardWizard::StoreItem20_4_2Page() { StoreChildren(Item20_4_2); }

// Five findings exclude each other, and three of them are group boxes with details inside. The
// details are not in the list given to ExcludeEachOther: for them the rule acts only through the
// box that holds them.
QWidget* RusianCardWizard::BuildItem20_4_2_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_2_1, parent, QString::fromUtf8(u8"20.4.2.1. Передний отдел"));
    QWidget* box = frame.box;
    auto* layout = new QVBoxLayout(box);

    m_VerticalDisocclusionBox = MakeFindingBox(box, u8"вертикальная резцовая дизокклюзия");
    // Possible because MakeFindingBox was called without a unit and left the box without a layout.
    auto* rows = new QVBoxLayout(m_VerticalDisocclusionBox);
    // Adds a row of caption, spin box and unit and returns the spin box. The controls are children
    // of the finding's box, so Qt disables them while it is unchecked. The lambda reaches that box
    // through the member, which must be set before the first call.
    auto addRow = [this, rows](const char* caption, const char* unit) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QString::fromUtf8(caption), m_VerticalDisocclusionBox));
        auto* spin = new QSpinBox(m_VerticalDisocclusionBox);
        row->addWidget(spin);
        row->addWidget(new QLabel(QString::fromUtf8(unit), m_VerticalDisocclusionBox));
        rows->addLayout(row);
        return spin;
    };
    m_VerticalGapSpin = addRow(u8"верт. щель", u8"мм");
    m_VerticalTeethSpin = addRow(u8"в пределах", u8"зубов");

    m_DeepOcclusionBox = MakeFindingBox(box, u8"глубокая резцовая окклюзия");
    auto* overlap = new QHBoxLayout(m_DeepOcclusionBox);
    overlap->addWidget(new QLabel(QString::fromUtf8(u8"величена перекрытия"), m_DeepOcclusionBox));
    m_OverThirdBox = new QCheckBox(QStringLiteral(">1/3"), m_DeepOcclusionBox);
    m_OverHalfBox = new QCheckBox(QStringLiteral(">1/2"), m_DeepOcclusionBox);
    // Ties the two degrees of overlap together in a group of their own, apart from the exclusion
    // between the five findings.
    auto* overlapGroup = new GroupButton(frame.page);
    overlapGroup->addButton(m_OverThirdBox);
    overlapGroup->addButton(m_OverHalfBox);
    overlap->addWidget(m_OverThirdBox);
    overlap->addWidget(m_OverHalfBox);

    m_DeepDisocclusionBox = MakeFindingBox(box, u8"глубокая резцовая дизокклюзия");
    auto* traumatic = new QHBoxLayout(m_DeepDisocclusionBox);
    m_TraumaticBox = new QCheckBox(QString::fromUtf8(u8"травмирующая окклюзия"), m_DeepDisocclusionBox);
    traumatic->addWidget(m_TraumaticBox);

    m_DirectIncisorBox = new QCheckBox(QString::fromUtf8(u8"прямая резцовая окклюзия"), box);
    m_AnteriorVerticalNormalBox = new QCheckBox(QString::fromUtf8(u8"в норме"), box);
    // One list gives both the order on the page and the exclusion, so a finding added here gets
    // both.
    const std::vector<QWidget*> findings = {m_VerticalDisocclusionBox, m_DeepOcclusionBox, m_DeepDisocclusionBox,
                                            m_DirectIncisorBox, m_AnteriorVerticalNormalBox};
    for (QWidget* finding : findings)
        layout->addWidget(finding);
    ExcludeEachOther(findings);
    FinishPage(frame);
    const auto& vertical = m_Card->AnteriorVertical;
    m_VerticalDisocclusionBox->setChecked(vertical.Disocclusion);
    m_VerticalGapSpin->setValue(vertical.GapMm);
    m_VerticalTeethSpin->setValue(vertical.WithinTeeth);
    m_DirectIncisorBox->setChecked(vertical.Direct);
    m_DeepOcclusionBox->setChecked(vertical.Deep);
    m_OverHalfBox->setChecked(vertical.OverHalf);
    m_OverThirdBox->setChecked(vertical.OverThird);
    m_DeepDisocclusionBox->setChecked(vertical.DeepDisocclusion);
    m_TraumaticBox->setChecked(vertical.Traumatic);
    m_AnteriorVerticalNormalBox->setChecked(vertical.Normal);
    return frame.page;
}

// The details are saved whether or not the finding above them is checked, so a reader of the
// record should look at Disocclusion, Deep or DeepDisocclusion before using them.
void RusianCardWizard::StoreItem20_4_2_1Page()
{
    auto& vertical = m_Card->AnteriorVertical;
    vertical.Disocclusion = m_VerticalDisocclusionBox->isChecked();
    vertical.GapMm = m_VerticalGapSpin->value();
    vertical.WithinTeeth = m_VerticalTeethSpin->value();
    vertical.Direct = m_DirectIncisorBox->isChecked();
    vertical.Deep = m_DeepOcclusionBox->isChecked();
    vertical.OverHalf = m_OverHalfBox->isChecked();
    vertical.OverThird = m_OverThirdBox->isChecked();
    vertical.DeepDisocclusion = m_DeepDisocclusionBox->isChecked();
    vertical.Traumatic = m_TraumaticBox->isChecked();
    vertical.Normal = m_AnteriorVerticalNormalBox->isChecked();
}

QWidget* RusianCardWizard::BuildItem20_4_2_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_2_2, parent, QString::fromUtf8(u8"20.4.2.2. Боковой отдел"));
    auto* layout = new QVBoxLayout(frame.box);
    m_LateralDisocclusionBox = MakeFindingBox(frame.box, u8"дизокклюзия");
    auto* sides = new QHBoxLayout(m_LateralDisocclusionBox);
    // The sides are in no button group, so both can be checked for a disocclusion on both sides.
    m_LateralDisocclusionSides[0] = new QCheckBox(QString::fromUtf8(u8"справа"), m_LateralDisocclusionBox);
    m_LateralDisocclusionSides[1] = new QCheckBox(QString::fromUtf8(u8"слева"), m_LateralDisocclusionBox);
    sides->addWidget(m_LateralDisocclusionSides[0]);
    sides->addWidget(m_LateralDisocclusionSides[1]);
    m_LateralVerticalNormalBox = new QCheckBox(QString::fromUtf8(u8"в норме"), frame.box);
    layout->addWidget(m_LateralDisocclusionBox);
    layout->addWidget(m_LateralVerticalNormalBox);
    ExcludeEachOther({m_LateralDisocclusionBox, m_LateralVerticalNormalBox});
    FinishPage(frame);
    const auto& lateral = m_Card->LateralVertical; // disocclusion, right, left, normal
    m_LateralDisocclusionSides[0]->setChecked(lateral[1]);
    m_LateralDisocclusionSides[1]->setChecked(lateral[2]);
    m_LateralDisocclusionBox->setChecked(lateral[0]);
    m_LateralVerticalNormalBox->setChecked(lateral[3]);
    return frame.page;
}

// Uses the same four positions as the build: a disocclusion only on the left is stored as true,
// false, true, false.
void RusianCardWizard::StoreItem20_4_2_2Page()
{
    auto& lateral = m_Card->LateralVertical;
    lateral[0] = m_LateralDisocclusionBox->isChecked();
    lateral[1] = m_LateralDisocclusionSides[0]->isChecked();
    lateral[2] = m_LateralDisocclusionSides[1]->isChecked();
    lateral[3] = m_LateralVerticalNormalBox->isChecked();
}

QWidget* RusianCardWizard::BuildItem20_4_3Page(QWidget* parent)
{
    return BuildStackPage(Item20_4_3, parent, QString::fromUtf8(u8"20.4.3. Трансверсальное направление"),
                          Children(Item20_4_3));
}

void RusianCardWizard::StoreItem20_4_3Page() { StoreChildren(Item20_4_3); }

// Each dental arch has a row with two directions and a shift in millimetres. The grid's row 0
// holds the column captions, so arch 0 is in row 1 and arch 1 in row 2. "в норме" stands outside
// the shift box and excludes it.
QWidget* RusianCardWizard::BuildItem20_4_3_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_3_1, parent, QString::fromUtf8(u8"20.4.3.1. Передний отдел"));
    auto* layout = new QVBoxLayout(frame.box);
    m_MidlineShiftBox = MakeFindingBox(frame.box, "Cмещение косметического центра ");
    auto* grid = new QGridLayout(m_MidlineShiftBox);
    QWidget* box = m_MidlineShiftBox;
    grid->addWidget(new QLabel(QString::fromUtf8(u8"вправо"), box), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"влево"), box), 0, 2);
    const char* arches[] = {u8"верхнего зубного ряда", u8"нижнего зубного ряда"};
    for (int arch = 0; arch < 2; ++arch) {
        const int row = arch + 1;
        grid->addWidget(new QLabel(QString::fromUtf8(arches[arch]), box), row, 0);
        auto* group = new GroupButton(frame.page);
        // Two slots for each arch, right before left: the lower arch starts at 2 * 1 = 2, so its
        // left box is slot 3. The pointer leads into the member array, so it remains usable in the
        // lambda below after this function returns.
        QCheckBox** pair = m_MidlineDirectionBoxes.data() + 2 * arch;
        for (int column = 0; column < 2; ++column) {
            pair[column] = new QCheckBox(box);
            group->addButton(pair[column]);
            grid->addWidget(pair[column], row, 1 + column);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(u8"на"), box), row, 3, Qt::AlignRight);
        QSpinBox* spin = new QSpinBox(box);
        m_MidlineShiftSpins[static_cast<std::size_t>(arch)] = spin;
        grid->addWidget(spin, row, 4);
        grid->addWidget(new QLabel(QStringLiteral("mm"), box), row, 5);
        // A shift is measured only in a direction.
        auto follow = [pair, spin] {
            const bool shifted = pair[0]->isChecked() || pair[1]->isChecked();
            // The spin box is set to 0 before it is disabled, so no old number stays behind when
            // the last direction of the arch is unchecked.
            if (!shifted)
                spin->setValue(0);
            spin->setEnabled(shifted);
        };
        connect(pair[0], &QCheckBox::stateChanged, spin, follow);
        connect(pair[1], &QCheckBox::stateChanged, spin, follow);
    }
    // A click on the box, whether it checks or unchecks it, resets both shifts and disables their
    // spin boxes; they are enabled again by `follow` when a direction is checked. setChecked does
    // not emit clicked, so filling the page does not erase the stored shifts.
    connect(m_MidlineShiftBox, &QGroupBox::clicked, m_MidlineShiftBox, [this] {
        for (QSpinBox* spin : m_MidlineShiftSpins) {
            spin->setValue(0);
            spin->setEnabled(false);
        }
    });
    m_MidlineNormalBox = new QCheckBox(QString::fromUtf8(u8"в норме"), frame.box);
    layout->addWidget(m_MidlineShiftBox);
    layout->addWidget(m_MidlineNormalBox);
    ExcludeEachOther({m_MidlineShiftBox, m_MidlineNormalBox});
    FinishPage(frame);
    const auto& midline = m_Card->AnteriorTransversal; // upper right, upper left, lower right, lower left
    m_MidlineShiftBox->setChecked(midline.Shift);
    m_MidlineNormalBox->setChecked(midline.Normal);
    // The directions are set before the millimetres: a change of direction runs `follow`, which
    // writes 0 when it finds neither box of the arch checked. The order 1, 3, 2, 0 sets both left
    // boxes first, then lower right and upper right.
    for (const std::size_t index : {std::size_t{1}, std::size_t{3}, std::size_t{2}, std::size_t{0}})
        m_MidlineDirectionBoxes[index]->setChecked(midline.Directions[index]);
    m_MidlineShiftSpins[0]->setValue(midline.ShiftMm[0]);
    m_MidlineShiftSpins[1]->setValue(midline.ShiftMm[1]);
    return frame.page;
}

// Directions go back by slot, upper right, upper left, lower right, lower left, and the shifts as
// upper, then lower.
void RusianCardWizard::StoreItem20_4_3_1Page()
{
    auto& midline = m_Card->AnteriorTransversal;
    midline.Shift = m_MidlineShiftBox->isChecked();
    midline.Normal = m_MidlineNormalBox->isChecked();
    GetChecks(m_MidlineDirectionBoxes, midline.Directions);
    midline.ShiftMm = {m_MidlineShiftSpins[0]->value(), m_MidlineShiftSpins[1]->value()};
}

// Here the frame's own box is the finding: its check mark is entry 0 of the record, and unchecking
// it disables everything inside, "в норме" included.
QWidget* RusianCardWizard::BuildItem20_4_3_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_4_3_2, parent, QString::fromUtf8(u8"20.4.3.2. Боковой отдел зубных рядов "));
    m_CrossBiteBox = frame.box;
    m_CrossBiteBox->setCheckable(true);
    QWidget* box = m_CrossBiteBox;
    auto* layout = new QVBoxLayout(box);
    auto* columns = new QHBoxLayout();
    auto* names = new QVBoxLayout();
    // Five names stand beside five items in each side's column. The first name is level with the
    // side's caption and the other four with the check boxes, so kind 0 is Палатокклюзия and kind
    // 3 is Вестибулокклюзия н.з.р.
    for (const char* name : {u8"Перекрестная окклюзия", u8"Палатокклюзия", u8"Лингвокклюзия", u8"Вестибулокклюзия в.з.р",
                             u8"Вестибулокклюзия н.з.р"})
        names->addWidget(new QLabel(QString::fromUtf8(name), box));
    columns->addLayout(names);
    auto* normal = new QCheckBox(QString::fromUtf8(u8"в норме"), box);
    // Builds one side and fills the given member array through the reference `kind`. The click
    // handler copies that array, so it has to be connected after the loop, when the new boxes are
    // in it.
    auto addSide = [this, box, columns, normal, &frame](const char* side, std::array<QCheckBox*, 4>& boxes) {
        auto* column = new QVBoxLayout();
        column->addWidget(new QLabel(QString::fromUtf8(side), box));
        auto* group = new GroupButton(frame.page);
        for (QCheckBox*& kind : boxes) {
            kind = new QCheckBox(box);
            group->addButton(kind);
            column->addWidget(kind);
        }
        columns->addLayout(column);
        connect(group, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), normal, [this, boxes, normal] {
            // A click that leaves the side without a checked kind must not clear "в норме". As
            // buttonClicked follows only user clicks, filling the page from the card does not come
            // here either.
            if (m_Busy || std::none_of(boxes.begin(), boxes.end(), [](QCheckBox* kind) { return kind->isChecked(); }))
                return;
            // The flag is held while "в норме" is cleared, so that rules testing m_Busy ignore
            // this change.
            m_Busy = true;
            normal->setChecked(false);
            m_Busy = false;
        });
    };
    addSide(u8"справа", m_CrossBiteRight);
    addSide(u8"слева", m_CrossBiteLeft);
    layout->addLayout(columns);
    layout->addWidget(normal);
    // Checking "в норме" clears the kinds of both sides, so all eight boxes are gathered into one
    // list; in the other direction a kind on either side is enough to clear "в норме".
    std::vector<QCheckBox*> kinds(m_CrossBiteRight.begin(), m_CrossBiteRight.end());
    kinds.insert(kinds.end(), m_CrossBiteLeft.begin(), m_CrossBiteLeft.end());
    ExcludeWhenChecked(normal, kinds);
    FinishPage(frame);
    // The record keeps each column's four kinds ("в норме" is not kept).
    const auto& cross = m_Card->LateralTransversal;
    // Entry 0 is the box itself, 1 to 4 are the right side and 5 to 8 the left. Лингвокклюзия on
    // the left is kind 1, so it is entry 5 + 1 = 6.
    m_CrossBiteBox->setChecked(cross[0]);
    for (std::size_t kind = 0; kind < 4; ++kind) {
        m_CrossBiteRight[kind]->setChecked(cross[1 + kind]);
        m_CrossBiteLeft[kind]->setChecked(cross[5 + kind]);
    }
    return frame.page;
}

// Writes the same nine entries with the same offsets, 1 and 5; a fifth kind would move the left
// side and has to be changed in both functions.
void RusianCardWizard::StoreItem20_4_3_2Page()
{
    auto& cross = m_Card->LateralTransversal;
    cross[0] = m_CrossBiteBox->isChecked();
    for (std::size_t kind = 0; kind < 4; ++kind) {
        cross[1 + kind] = m_CrossBiteRight[kind]->isChecked();
        cross[5 + kind] = m_CrossBiteLeft[kind]->isChecked();
    }
}

} // namespace Tovo::Components
