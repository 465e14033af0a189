// The pages of the card's item 20.3, the dental arches: their sizes beside the measuring drawing,
// their shapes on the arch picture, the contacts of neighbouring teeth (diastemas, tremas,
// crowding) and the sequence and symmetry of the teeth.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/russiancard/RussianArcPicture.h"
#include "tovo/components/russiancard/RussianGroupBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

// The item's page just stacks its sub-items. Their values live in the members that the sub-items'
// build methods assign, and StoreChildren with the same entry brings them back to the card, so a
// sub-item's build and store methods have to agree on members and array order.
QWidget* RusianCardWizard::BuildItem20_3Page(QWidget* parent)
{
    return BuildStackPage(Item20_3, parent, QString::fromUtf8(u8"20.3. Зубные ряды"), Children(Item20_3));
}

void RusianCardWizard::StoreItem20_3Page() { StoreChildren(Item20_3); }

// One column of number boxes serves both arches: the first six are the upper arch, the rest the
// lower one. A box's index is also its index in ArchSizes, so the order on the page is the order
// in the card.
QWidget* RusianCardWizard::BuildItem20_3_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_3_1, parent,
                                      QString::fromUtf8(u8"20.3.1. Размеры зубных рядов и апикальных базисов челюстей:"));
    auto* layout = new QHBoxLayout(frame.box);
    auto* drawing = new ViewPictureWidget(frame.box, false, false);
    drawing->SetImage(QImage(QStringLiteral(":/resources/rusianmeasure.png")));
    drawing->setFixedWidth(270);
    drawing->setMinimumHeight(380);
    layout->addWidget(drawing);
    // The upper arch's sizes, then the lower arch's in the reverse order.
    const char* sizes[] = {u8"Лонгитудинальная длина (Nance)", u8"Межклыковая ширина (Слабковская)",
                           u8"Ширина в области первых моляров (Pont)",
                           u8"Длина переднего отрезка зубного ряда (Korkhaus)", u8"Проекционная длина зубного ряда",
                           u8"Ширина апикального базиса (Haus)"};
    auto* rows = new QVBoxLayout();
    for (std::size_t index = 0; index < m_ArchSizeSpins.size(); ++index) {
        // An empty widget before the seventh row separates the two arches.
        if (index == 6)
            rows->addWidget(new QWidget(frame.box));
        auto* row = new QHBoxLayout();
        auto* spin = new QDoubleSpinBox(frame.box);
        // The range is set before filling because Qt's default ends at 99.99 and a larger stored
        // size would be clamped to that.
        spin->setRange(0.0, 999.0);
        // Two decimals also limit what is kept: a stored 35.256 is shown as 35.26, and storing the
        // page writes 35.26 back.
        spin->setDecimals(2);
        spin->setFixedWidth(75);
        m_ArchSizeSpins[index] = spin;
        row->addWidget(spin);
        // The captions are mirrored for the lower arch: index 5 takes caption 5, index 6 takes 11
        // - 6 = 5 again, and index 11 takes 0. Both apical base widths therefore meet at the gap.
        // The formula holds for twelve boxes; a thirteenth would give a negative index.
        row->addWidget(new QLabel(QString::fromUtf8(sizes[index < 6 ? index : 11 - index]), frame.box));
        rows->addLayout(row);
    }
    layout->addLayout(rows);
    // The stretched empty widget takes the spare width, so the drawing and the rows stay together
    // at the left.
    layout->addWidget(new QWidget(frame.box), 5000);
    FinishPage(frame);
    for (std::size_t index = 0; index < m_ArchSizeSpins.size(); ++index)
        m_ArchSizeSpins[index]->setValue(static_cast<double>(m_Card->ArchSizes[index]));
    return frame.page;
}

void RusianCardWizard::StoreItem20_3_1Page()
{
    for (std::size_t index = 0; index < m_ArchSizeSpins.size(); ++index)
        m_Card->ArchSizes[index] = static_cast<float>(m_ArchSizeSpins[index]->value());
}

// The stored shape drives this page: 0 means normal, and another value leaves the box unchecked.
// The check boxes are created before the picture because its constructor receives both of them.
QWidget* RusianCardWizard::BuildItem20_3_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_3_2, parent, QString::fromUtf8(u8"20.3.2. Форма зубных рядов:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_UpperArchNormalBox = new QCheckBox(QString::fromUtf8(u8"Форма верхнего зубного ряда в норме"), frame.box);
    m_LowerArchNormalBox = new QCheckBox(QString::fromUtf8(u8"Форма нижнего зубного ряда в норме"), frame.box);
    layout->addWidget(m_UpperArchNormalBox);
    layout->addWidget(m_LowerArchNormalBox);
    m_ArcPicture = new RussianArcPicture(m_Card, m_UpperArchNormalBox, m_LowerArchNormalBox, frame.box);
    layout->addWidget(m_ArcPicture);
    // A checked "normal" makes its arch normal at once: the picture drops that arch's cross.
    RussianArcPicture* picture = m_ArcPicture;
    // Ties one check box to one shape field of the card. The field is captured by reference, so
    // the card this page was built for has to outlive the connection, which ends with the picture.
    // Unchecking leaves the shape as it is and just repaints.
    auto normal = [this, picture](QCheckBox* box, int& shape) {
        connect(box, &QCheckBox::stateChanged, picture, [box, &shape, picture] {
            if (box->isChecked())
                shape = 0;
            picture->update();
        });
    };
    normal(m_UpperArchNormalBox, m_Card->UpperArchShape);
    normal(m_LowerArchNormalBox, m_Card->LowerArchShape);
    FinishPage(frame);
    // Filling after connecting does no harm to the shape. For a shape of 3 the new box is already
    // unchecked, so no signal is sent and the 3 stays; for 0 the handler runs and writes the 0
    // that is there.
    m_UpperArchNormalBox->setChecked(m_Card->UpperArchShape == 0);
    m_LowerArchNormalBox->setChecked(m_Card->LowerArchShape == 0);
    return frame.page;
}

void RusianCardWizard::StoreItem20_3_2Page()
{
    m_Card->UpperArchNormal = m_UpperArchNormalBox->isChecked();
    m_Card->LowerArchNormal = m_LowerArchNormalBox->isChecked();
    // Flag and shape have to agree in the card, so a normal arch gets shape 0 here as well. An
    // arch that is not normal keeps the shape already in the card.
    if (m_Card->UpperArchNormal)
        m_Card->UpperArchShape = 0;
    if (m_Card->LowerArchNormal)
        m_Card->LowerArchShape = 0;
    // The shapes may just have changed, and the picture has to be drawn from the new state.
    m_ArcPicture->update();
}

// Needs m_ContactCorrectBox and the finding's box to exist already. The handler here covers the
// direction from the correct contact to the finding; the opposite one is left to
// ExcludeWhenChecked.
void RusianCardWizard::ConnectContactFinding(RussianGroupBox* finding)
{
    // A correct contact rules the findings out whenever it is checked, also by the stored value
    // while the page is filled after its sub-items; the findings are unchecked, not cleared.
    QCheckBox* correct = m_ContactCorrectBox;
    // Acts on checking alone: unchecking the correct contact does not bring earlier findings back.
    // The finding is the context object, so the connection ends when its box is destroyed.
    connect(correct, &QCheckBox::stateChanged, finding, [correct, finding] {
        if (correct->isChecked())
            finding->setChecked(false);
    });
    ExcludeWhenChecked(finding, correct);
}

// The order of steps matters: create the correct box, build the sub-items, connect them, then fill
// the correct box. With a card that holds both a correct contact and an upper diastema, the
// diastema is first shown checked, then unchecked by the last step, and storing the page writes
// that result back with the width kept.
QWidget* RusianCardWizard::BuildItem20_3_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_3_3, parent, QString::fromUtf8(u8"20.3.3. Контакт соседних зубов:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_ContactCorrectBox = new QCheckBox(QString::fromUtf8(u8"Правильный"), frame.box);
    layout->addWidget(m_ContactCorrectBox);
    for (Entry item : Children(Item20_3_3))
        layout->addWidget(BuildPage(item, frame.box));
    // These members are assigned by the sub-items' build methods. Read before the loop above, they
    // would still hold what an earlier build left, or nothing usable.
    for (RussianGroupBox* finding : {m_UpperDiastemaBox, m_LowerDiastemaBox, m_TremasBox, m_CrowdingBox})
        ConnectContactFinding(finding);
    FinishPage(frame);
    m_ContactCorrectBox->setChecked(m_Card->NeighbourContactsCorrect);
    return frame.page;
}

void RusianCardWizard::StoreItem20_3_3Page()
{
    m_Card->NeighbourContactsCorrect = m_ContactCorrectBox->isChecked();
    StoreChildren(Item20_3_3);
}

// Serves both diastemas. The box and the width field are handed back through references to the
// caller's members, which the matching store method reads. The width keeps Qt's default upper
// limit of 99.99 and two decimals.
QWidget* RusianCardWizard::BuildDiastemaPage(Entry entry, QWidget* parent, const char* caption,
                                             const Studies::RusianCardData::Diastema& diastema, RussianGroupBox*& box,
                                             QDoubleSpinBox*& width)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    box = frame.box;
    box->setCheckable(true);
    auto* layout = new QHBoxLayout(box);
    width = new QDoubleSpinBox(box);
    width->setMinimum(0.0);
    layout->addWidget(width);
    layout->addWidget(new QLabel(QString::fromUtf8(u8"мм"), box));
    FinishPage(frame);
    // Presence and width are filled separately, so a width stored with an absent diastema is still
    // loaded.
    box->setChecked(diastema.Present);
    width->setValue(static_cast<double>(diastema.Width));
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem20_3_3_1Page(QWidget* parent)
{
    return BuildDiastemaPage(Item20_3_3_1, parent, u8"20.3.3.1. Диастема между 1.1 и 2.1", m_Card->UpperDiastema,
                             m_UpperDiastemaBox, m_UpperDiastemaSpin);
}

void RusianCardWizard::StoreItem20_3_3_1Page()
{
    // The braces fill the fields by position, presence first and width second, so they depend on
    // the order of declaration in Diastema.
    m_Card->UpperDiastema = {m_UpperDiastemaBox->isChecked(), static_cast<float>(m_UpperDiastemaSpin->value())};
}

QWidget* RusianCardWizard::BuildItem20_3_3_2Page(QWidget* parent)
{
    return BuildDiastemaPage(Item20_3_3_2, parent, u8"20.3.3.2. Диастема между 3.1 и 4.1", m_Card->LowerDiastema,
                             m_LowerDiastemaBox, m_LowerDiastemaSpin);
}

void RusianCardWizard::StoreItem20_3_3_2Page()
{
    m_Card->LowerDiastema = {m_LowerDiastemaBox->isChecked(), static_cast<float>(m_LowerDiastemaSpin->value())};
}

// The three flags share one array: slot 0 is the heading's check, slot 1 the upper arch, slot 2
// the lower. A box's index in m_TremaBoxes is therefore one less than its slot in the card, which
// the store method has to repeat.
QWidget* RusianCardWizard::BuildItem20_3_3_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_3_3_3, parent, QString::fromUtf8(u8"20.3.3.3. Тремы"));
    m_TremasBox = frame.box;
    m_TremasBox->setCheckable(true);
    auto* layout = new QHBoxLayout(m_TremasBox);
    m_TremaBoxes[0] = new QCheckBox(QString::fromUtf8(u8"в.з.р."), m_TremasBox);
    m_TremaBoxes[1] = new QCheckBox(QString::fromUtf8(u8"н.з.р."), m_TremasBox);
    layout->addWidget(m_TremaBoxes[0]);
    layout->addWidget(m_TremaBoxes[1]);
    FinishPage(frame);
    m_TremasBox->setChecked(m_Card->Tremas[0]);
    m_TremaBoxes[0]->setChecked(m_Card->Tremas[1]);
    m_TremaBoxes[1]->setChecked(m_Card->Tremas[2]);
    return frame.page;
}

void RusianCardWizard::StoreItem20_3_3_3Page()
{
    m_Card->Tremas = {m_TremasBox->isChecked(), m_TremaBoxes[0]->isChecked(), m_TremaBoxes[1]->isChecked()};
}

// Crowding has seven slots in use here: slot 0 for the heading's check and slots 1 to 6 for the
// segments. The layout on the page and the order in the card differ, and the index computed below
// joins them.
QWidget* RusianCardWizard::BuildItem20_3_3_4Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_3_3_4, parent, QString::fromUtf8(u8"20.3.3.4. Скученное положение"));
    m_CrowdingBox = frame.box;
    m_CrowdingBox->setCheckable(true);
    // One grid, so that each segment's boxes stand right above and below its label: right, front,
    // left. Each arch keeps its boxes in the order left, front, right.
    auto* grid = new QGridLayout(m_CrowdingBox);
    const char* segments[] = {u8"боковой справа", u8"передний отдел", u8"боковой слева"};
    for (int column = 0; column < 3; ++column) {
        for (int arch = 0; arch < 2; ++arch) {
            // The columns run from right to left segment, the array from left to right, hence 2 -
            // column. The upper right box is 0 + 2 - 0 = 2 and the lower left one 3 + 2 - 2 = 3.
            // Being a reference to the slot, box puts the new widget straight into the array.
            QCheckBox*& box = m_CrowdingBoxes[static_cast<std::size_t>(3 * arch + 2 - column)];
            box = new QCheckBox(m_CrowdingBox);
            // Arch 0 goes to row 0 and arch 1 to row 2, which leaves row 1 for the segment labels.
            grid->addWidget(box, 2 * arch, column, Qt::AlignCenter);
        }
        grid->addWidget(new QLabel(QString::fromUtf8(segments[column]), m_CrowdingBox), 1, column, Qt::AlignCenter);
    }
    grid->addWidget(new QLabel(QString::fromUtf8(u8"верхний зубной ряд"), m_CrowdingBox), 0, 3);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"нижний зубной ряд"), m_CrowdingBox), 2, 3);
    // Column 4 stays empty and takes the spare width, so the boxes are not pulled apart.
    grid->setColumnStretch(4, 1);
    FinishPage(frame);
    // The shift by one skips the heading's slot: the upper right box, index 2, is read from
    // Crowding[3]. The store method uses the same shift.
    for (std::size_t index = 0; index < m_CrowdingBoxes.size(); ++index)
        m_CrowdingBoxes[index]->setChecked(m_Card->Crowding[index + 1]);
    m_CrowdingBox->setChecked(m_Card->Crowding[0]);
    return frame.page;
}

void RusianCardWizard::StoreItem20_3_3_4Page()
{
    m_Card->Crowding[0] = m_CrowdingBox->isChecked();
    for (std::size_t index = 0; index < m_CrowdingBoxes.size(); ++index)
        m_Card->Crowding[index + 1] = m_CrowdingBoxes[index]->isChecked();
}

// Builds a pair of contrary answers with a free text inside the second. The rule decides how the
// two clear each other. The three widgets come back through references to members, and the
// connections are made before filling, so the order of the filling steps below matters.
QWidget* RusianCardWizard::BuildTeethOrderPage(Entry entry, QWidget* parent, const char* caption,
                                               const Studies::RusianCardData::TeethOrder& order, TeethOrderRule rule,
                                               QCheckBox*& kept, RussianGroupBox*& broken, QLineEdit*& text)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(frame.box);
    kept = new QCheckBox(QString::fromUtf8(u8"сохранена"), frame.box);
    broken = new RussianGroupBox(QString::fromUtf8(u8"нарушена "), frame.box);
    broken->setCheckable(true);
    auto* inner = new QVBoxLayout(broken);
    text = new QLineEdit(broken);
    inner->addWidget(text);
    layout->addWidget(kept);
    layout->addWidget(broken);
    if (rule == TeethOrderRule::Symmetry) {
        ExcludeWhenChecked(kept, {}, broken);
        ExcludeWhenChecked(broken, kept);
    } else {
        // Plain copies of the pointers for the handlers. The parameters are references to the
        // wizard's members, which a later build of the page overwrites.
        QCheckBox* keptBox = kept;
        RussianGroupBox* brokenBox = broken;
        // Any change of the kept sequence, checking or unchecking it, clears a checked broken one.
        connect(keptBox, &QCheckBox::stateChanged, keptBox, [this, brokenBox] {
            if (m_Busy || !brokenBox->isChecked())
                return;
            // m_Busy stops the two handlers from answering each other. Without it, a click on
            // "нарушена" while "сохранена" is checked would uncheck the latter, whose change would
            // then clear the box just clicked.
            m_Busy = true;
            brokenBox->SetCheckedAndApply(false);
            m_Busy = false;
        });
        // QGroupBox sends clicked for the user's action and not for setChecked, so filling the
        // page does not run this handler.
        connect(brokenBox, &QGroupBox::clicked, brokenBox, [this, keptBox] {
            if (m_Busy || !keptBox->isChecked())
                return;
            m_Busy = true;
            keptBox->setChecked(false);
            m_Busy = false;
        });
    }
    FinishPage(frame);
    // The kept answer is filled first. Under the sequence rule its change clears the broken box,
    // which Qt left checked when it became checkable; the stored broken answer then has the last
    // word. In the reverse order a stored "broken" could be lost.
    kept->setChecked(order.Kept);
    broken->setChecked(order.Broken);
    text->setText(QString::fromStdWString(order.Text));
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem20_3_4Page(QWidget* parent)
{
    return BuildTeethOrderPage(Item20_3_4, parent, u8"20.3.4. Последовательность расположения зубов:",
                               m_Card->ToothSequence, TeethOrderRule::Sequence, m_SequenceKeptBox, m_SequenceBrokenBox,
                               m_SequenceEdit);
}

void RusianCardWizard::StoreItem20_3_4Page()
{
    // Filled by position: text, kept, broken. The text is stored whether or not the sequence is
    // marked as broken.
    m_Card->ToothSequence = {m_SequenceEdit->text().toStdWString(), m_SequenceKeptBox->isChecked(),
                             m_SequenceBrokenBox->isChecked()};
}

QWidget* RusianCardWizard::BuildItem20_3_5Page(QWidget* parent)
{
    return BuildTeethOrderPage(Item20_3_5, parent, u8"20.3.5. Симметричность расположения зубов:",
                               m_Card->ToothSymmetry, TeethOrderRule::Symmetry, m_SymmetryKeptBox, m_SymmetryBrokenBox,
                               m_SymmetryEdit);
}

void RusianCardWizard::StoreItem20_3_5Page()
{
    m_Card->ToothSymmetry = {m_SymmetryEdit->text().toStdWString(), m_SymmetryKeptBox->isChecked(),
                             m_SymmetryBrokenBox->isChecked()};
}

} // namespace Tovo::Components
