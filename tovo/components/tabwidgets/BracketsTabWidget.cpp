/*
 * Shows the brackets of the active scene's teeth and turns user input into edits of the selected
 * tooth, of one jaw or of both. The scene holds the selected tooth and the bracket data, and
 * SetStudy reads them into the controls with m_Updating set. Slots that edit reach the scene
 * through EditedScene or EditedTooth, which give null while that flag is set, so filling a control
 * never writes back. Buttons, lists and the position panel mostly end in another SetStudy, because
 * one edit can change which controls are enabled; spin box edits go straight to the scene without
 * a refill.
 */
#include "tovo/components/tabwidgets/BracketsTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/BracketPositionHelper.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/SemiAutomaticSetupDialog.h"
#include "tovo/components/ToothEdit.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace Tovo::Components {

namespace {

// Teeth are indexed 0 to 31, eight to a quadrant: tooth / 8 is the quadrant and tooth % 8 the
// place counted from the midline. Index 0 is tooth 11, 8 is 21, 16 is 31 and 24 is 41. Widget
// lists, scene lookups and both row tables rely on this order.
constexpr int ToothCount = 32;
// The rows of the arch as the tab shows them: upper 18-11 21-28, lower 48-41 31-38.
constexpr int UpperRow[16] = {7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int LowerRow[16] = {31, 30, 29, 28, 27, 26, 25, 24, 16, 17, 18, 19, 20, 21, 22, 23};
// The style of the control of the tooth being edited.
const char* const CurrentToothStyle = "border-width: 2px;border-color: rgb(255, 64, 64);background-image: url(none);";
// The bracket libraries the program carries (id, name): the Roth prescription.
struct Library {
    // The id is what the scene's library calls receive and what a tooth's settings store; it need
    // not equal the row in a list.
    int id;
    const char* name;
};
// The constructor copies this table into both library lists and into m_LibraryIds, and the
// semi-automatic set-up takes its names from here. A new entry therefore appears in all three
// without further changes.
constexpr Library Libraries[] = {{0, "Roth"}};
// The torque variants of a bracket.
constexpr const char* TorqueNames[] = {QT_TRANSLATE_NOOP("Tovo::Components::BracketsTabWidget", "Standard torque"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::BracketsTabWidget", "High torque"),
                                       QT_TRANSLATE_NOOP("Tovo::Components::BracketsTabWidget", "Low torque")};
// Move buttons.
enum Move { MoveIn, MoveOut, MoveLeft, MoveRight, MoveUp, MoveDown };

// Translates the int of a check box's state signal. A partially checked box counts as not checked.
bool Checked(int state)
{
    return state == Qt::Checked;
}

// The settings' tooth description format as the tab's numbering.
int NumberingSetting()
{
    return ApplicationSettings::Settings::Instance().GetToothDescriptionFormat();
}

} // namespace

// Builds the whole tab in code and leaves it disabled until a study arrives. The local lambdas
// create a control, connect it to its slot and, for lists and spin boxes, place it on the next
// grid row, so the order of the calls below is the order on screen.
BracketsTabWidget::BracketsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    using Self = BracketsTabWidget;
    setObjectName("Brackets");
    setMinimumSize(150, 100);
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    // The teeth: number fields above and below the two rows of controls, in two pages (number
    // controls, pictures).
    m_ToothFields.reserve(ToothCount);
    // Fields, pictures and number boxes are appended in tooth order, so position i in each of the
    // three lists is tooth i. The screen order comes later, from UpperRow and LowerRow.
    for (int i = 0; i < ToothCount; ++i) {
        auto* field = new MeasurementEdit(GetToothName(i), i, contents);
        field->setObjectName(QStringLiteral("tooth%1").arg(GetToothName(i)));
        field->setMinimumWidth(16);
        // EditFocusInSlot exists for both kinds of tooth control, so qOverload has to name the one
        // meant.
        connect(field, &MeasurementEdit::FocusIn, this, qOverload<MeasurementEdit*>(&Self::EditFocusInSlot));
        m_ToothFields.append(field);
        auto* picture = new ToothEdit(i, contents);
        picture->setObjectName(QStringLiteral("picture%1").arg(GetToothName(i)));
        connect(picture, &ToothEdit::FocusIn, this, qOverload<ToothEdit*>(&Self::EditFocusInSlot));
        m_ToothPictures.append(picture);
        auto* number = new QLineEdit(contents);
        number->setObjectName(QStringLiteral("number%1").arg(GetToothName(i)));
        number->setReadOnly(true);
        number->setFocusPolicy(Qt::NoFocus);
        number->setAlignment(Qt::AlignCenter);
        number->setMinimumWidth(16);
        m_NumberFields.append(number);
    }
    m_ToothPages = new QStackedWidget(contents);
    // Page 0 holds the number controls and page 1 the pictures, with the same tooth in the same
    // cell. SetStudy picks the page from the numbering setting.
    for (int page = 0; page < 2; ++page) {
        auto* widget = new QWidget(m_ToothPages);
        auto* grid = new QGridLayout(widget);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(1);
        for (int column = 0; column < 16; ++column) {
            // Both branches of the conditional need a common type; casting one to QWidget lets the
            // other convert to it.
            QWidget* upper = page == 0 ? static_cast<QWidget*>(m_ToothFields[UpperRow[column]])
                                       : m_ToothPictures[UpperRow[column]];
            QWidget* lower = page == 0 ? static_cast<QWidget*>(m_ToothFields[LowerRow[column]])
                                       : m_ToothPictures[LowerRow[column]];
            grid->addWidget(upper, 0, column);
            grid->addWidget(lower, 1, column);
        }
        m_ToothPages->addWidget(widget);
    }
    auto* numbers = new QGridLayout();
    numbers->setSpacing(1);
    for (int column = 0; column < 16; ++column) {
        numbers->addWidget(m_NumberFields[UpperRow[column]], 0, column);
        numbers->addWidget(m_NumberFields[LowerRow[column]], 2, column);
    }
    // The stack spans the 16 columns between the number rows 0 and 2, so the labels of the upper
    // teeth stand above it and those of the lower teeth below.
    numbers->addWidget(m_ToothPages, 1, 0, 1, 16);
    layout->addLayout(numbers);

    m_CurrentTooth = new QLabel(contents);
    m_CurrentTooth->setObjectName("currentTooth");
    m_Information = new QTextEdit(contents);
    m_Information->setObjectName("information");
    m_Information->setReadOnly(true);
    m_Information->setMaximumHeight(48);

    auto* grid = new QGridLayout();
    grid->setSpacing(ContentsSpacing());
    int row = 0;
    // Labels are stored in the order in which rows are added, and Retranslate gives them their
    // texts by position. Adding or moving a makeCombo or makeBox call needs the same change in the
    // label list there.
    const auto addRow = [&](QWidget* field) {
        auto* label = new QLabel(contents);
        m_Labels.append(label);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    };
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refilling a list does not start its slot.
    const auto makeCombo = [&](const char* name, void (Self::*slot)(int)) {
        auto* combo = new QComboBox(contents);
        combo->setObjectName(QString::fromLatin1(name));
        connect(combo, qOverload<int>(&QComboBox::activated), this, slot);
        addRow(combo);
        return combo;
    };
    // The overload with a bool is connected so that the slot can pass on whether this change
    // belongs in the history.
    const auto makeBox = [&](const char* name, double minimum, double maximum, double step,
                             void (Self::*slot)(double, bool)) {
        auto* box = new DoubleSpinBox(contents);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(minimum, maximum);
        box->setDecimals(2);
        box->setSingleStep(step);
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        addRow(box);
        return box;
    };
    // Unlike activated, stateChanged is also sent when code calls setChecked. The slots of these
    // boxes therefore depend on the m_Updating check to ignore a refill.
    const auto makeCheck = [&](const char* name, void (Self::*slot)(int)) {
        auto* box = new QCheckBox(contents);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::stateChanged, this, slot);
        return box;
    };
    const auto makeButton = [&](const char* name, void (Self::*slot)()) {
        auto* button = new QPushButton(contents);
        button->setObjectName(QString::fromLatin1(name));
        // A null slot makes a button without a connection, as for refine and three of the move
        // buttons.
        if (slot)
            connect(button, &QPushButton::clicked, this, slot);
        return button;
    };

    grid->addWidget(m_CurrentTooth, row++, 0, 1, 3);
    grid->addWidget(m_Information, row++, 0, 1, 3);
    m_ApplyAll = makeCombo("applyAll", &Self::ApplyBracketSetChangedSlot);
    // Row 0 is a placeholder whose text Retranslate sets. Libraries start at row 1, so row r of
    // this list belongs to m_LibraryIds[r - 1], while row r of the library list belongs to
    // m_LibraryIds[r].
    m_ApplyAll->addItem(QString());
    m_ApplyAllButton = makeButton("applyAllButton", &Self::OnSelectedSetChangedSlot);
    grid->addWidget(m_ApplyAllButton, row++, 1, 1, 2);
    m_SemiAutomaticSetup = makeButton("semiAutomaticSetup", &Self::SemiAutomaticSetupClickedSlot);
    grid->addWidget(m_SemiAutomaticSetup, row++, 1, 1, 2);
    m_Library = makeCombo("library", &Self::UseBracketSetChangedSlot);
    for (const Library& library : Libraries) {
        m_LibraryIds.append(library.id);
        m_Library->addItem(QString::fromLatin1(library.name));
        m_ApplyAll->addItem(QString::fromLatin1(library.name));
    }
    m_Bracket = makeCombo("bracket", &Self::UseBracketNrChangedSlot);
    m_Torque = makeCombo("torque", &Self::UseBracketTorkChangedSlot);
    m_UseBracket = makeCheck("useBracket", &Self::UseBracketChangedSlot);
    grid->addWidget(m_UseBracket, row++, 0, 1, 3);
    const char* axisNames[3] = {"xAxis", "yAxis", "zAxis"};
    void (Self::*axisSlots[3])(int) = {&Self::XAxisChangedSlot, &Self::YAxisChangedSlot, &Self::ZAxisChangedSlot};
    for (int i = 0; i < 3; ++i) {
        m_Axis[i] = makeCheck(axisNames[i], axisSlots[i]);
        grid->addWidget(m_Axis[i], row, i);
    }
    ++row;
    m_Angulation = makeBox("angulation", -180.0, 180.0, 1.0, &Self::AngulationEditValueChangedSlot);
    m_Distance = makeBox("distance", 0.0, 30.0, 0.1, &Self::DistanseEditChangedSlot);
    m_DistanceToPrevious = makeBox("distanceToPrevious", -1.0, 20.0, 0.1, &Self::DistanseToPreviousEditValueChangedSlot);
    m_Param2 = makeBox("mesioDistal", 0.01, 0.99, 0.01, &Self::Param2EditValueChangedSlot);
    m_Param3 = makeBox("contourPosition", 1.0, 30.0, 0.1, &Self::Param3EditValueChangedSlot);
    m_Accept = makeButton("accept", &Self::AcceptBracketButtonClickedSlot);
    // The refine switch has no positioning of its own in this edition: it stays disabled.
    m_Refine = makeButton("refine", nullptr);
    m_Refine->setEnabled(false);
    grid->addWidget(m_Accept, row, 0);
    grid->addWidget(m_Refine, row++, 1);
    m_Reset = makeButton("reset", &Self::ResetBracketButtonClickedSlot);
    m_AcceptAll = makeButton("acceptAll", &Self::AcceptAllClickedSlot);
    grid->addWidget(m_Reset, row, 0);
    grid->addWidget(m_AcceptAll, row++, 1);
    const char* moveNames[6] = {"moveIn", "moveOut", "moveLeft", "moveRight", "moveUp", "moveDown"};
    // Right, up and down have no movement of their own in this edition: they stay disabled.
    void (Self::*moveSlots[6])() = {&Self::MoveInClickedSlot, &Self::MoveOutClickedSlot, &Self::MoveLeftClickedSlot,
                                    nullptr, nullptr, nullptr};
    // The names, slots and captions follow the order of the Move enum, which also indexes m_Move.
    // Three buttons go in a row: index 4 lands in the second row, column 1.
    for (int i = 0; i < 6; ++i) {
        m_Move[i] = makeButton(moveNames[i], moveSlots[i]);
        grid->addWidget(m_Move[i], row + i / 3, i % 3);
    }
    for (int i = MoveRight; i <= MoveDown; ++i)
        m_Move[i]->setEnabled(false);
    row += 2;
    m_OnWire = makeCheck("onWire", &Self::ShowBracketOnWireChangedSlot);
    grid->addWidget(m_OnWire, row++, 0, 1, 3);
    m_PutOnWire = makeButton("putOnWire", &Self::PutOnWireCheckCollisionsClickedSlot);
    m_PutOnWireReset = makeButton("putOnWireReset", &Self::PutOnWireCheckCollisionsResetPositionClickedSlot);
    grid->addWidget(m_PutOnWire, row, 0);
    grid->addWidget(m_PutOnWireReset, row++, 1, 1, 2);
    m_AutoRotate = makeCheck("autoRotate", &Self::AutoRotateModelChangedSlot);
    grid->addWidget(m_AutoRotate, row++, 0, 1, 3);
    m_Xml = makeButton("generateXml", &Self::GenerateXMLClickedSlot);
    m_UsedList = makeButton("usedList", &Self::UsedBracketListClickedSlot);
    m_ToothMeasurement = makeButton("toothMeasurement", &Self::DoToothMeasurement);
    grid->addWidget(m_Xml, row, 0);
    grid->addWidget(m_UsedList, row, 1);
    grid->addWidget(m_ToothMeasurement, row++, 2);
    layout->addLayout(grid);
    // The panel starts hidden and is shown when a tooth picture gets the focus. Its signals carry
    // relative amounts, which the connected slots add to the tooth's current values.
    m_PositionPanel = new BracketPositionHelper(contents);
    m_PositionPanel->hide();
    connect(m_PositionPanel, &BracketPositionHelper::Rotate, this, &Self::BracketRotate);
    connect(m_PositionPanel, &BracketPositionHelper::MoveUpDown, this, &Self::BracketMoveUpDown);
    connect(m_PositionPanel, &BracketPositionHelper::MoveLeftRight, this, &Self::BracketMoveLeftRight);
    layout->addWidget(m_PositionPanel);
    layout->addStretch(1);
    setWidget(contents);
    connect(this, &QDockWidget::visibilityChanged, this, &Self::visibilityChangedSlot);
    // Texts are set once the controls exist, and SetStudy with null then disables the edit
    // controls and the teeth.
    Retranslate();
    SetStudy(nullptr);
}

// Renews the texts in place when the application's language changes, then lets the base class
// handle the event as well.
void BracketsTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

// Sets the translated texts of controls that already exist, so it can run again at any time after
// construction. Captions that depend on the selected tooth are written by FillCurrentTooth.
void BracketsTabWidget::Retranslate()
{
    setWindowTitle(tr("Brackets"));
    const QString labels[] = {tr("Apply to all:"), tr("Library:"), tr("Bracket:"), tr("Torque:"),
                              tr("Angulation:"), tr("Distance:"), tr("Distance to previous:"),
                              tr("Mesio-distal position:"), tr("Position on contour:")};
    // The nine texts match the rows in the order in which addRow made them; the double bound keeps
    // the loop inside both lists should their lengths differ.
    for (int i = 0; i < m_Labels.size() && i < static_cast<int>(std::size(labels)); ++i)
        m_Labels[i]->setText(labels[i]);
    m_ApplyAll->setItemText(0, tr("Select library"));
    m_ApplyAllButton->setText(tr("Apply library to all teeth"));
    m_SemiAutomaticSetup->setText(tr("Semi-automatic set-up..."));
    // The torque list is empty until FillCurrentTooth has run for a tooth and then has one row per
    // TorqueNames entry, so the row count is a valid bound for that array.
    const int torqueRows = m_Torque->count();
    for (int i = 0; i < torqueRows; ++i)
        m_Torque->setItemText(i, tr(TorqueNames[i]));
    m_UseBracket->setText(tr("Use bracket"));
    m_Axis[0]->setText(tr("X axis"));
    m_Axis[1]->setText(tr("Y axis"));
    m_Axis[2]->setText(tr("Z axis"));
    m_Angulation->setSuffix(tr(" deg"));
    m_Distance->setSuffix(tr(" mm"));
    m_DistanceToPrevious->setSuffix(tr(" mm"));
    m_Param3->setSuffix(tr(" mm"));
    m_Reset->setText(tr("Reset"));
    m_AcceptAll->setText(tr("Accept all"));
    const QString moves[6] = {tr("In"), tr("Out"), tr("Left"), tr("Right"), tr("Up"), tr("Down")};
    for (int i = 0; i < 6; ++i)
        m_Move[i]->setText(moves[i]);
    m_OnWire->setText(tr("Show bracket on wire"));
    m_PutOnWire->setText(tr("Put on wire"));
    m_PutOnWireReset->setText(tr("Put on wire and reset position"));
    m_AutoRotate->setText(tr("Auto-rotate model"));
    m_Xml->setText(tr("Generate XML"));
    m_UsedList->setText(tr("Used bracket list"));
    m_ToothMeasurement->setText(tr("Tooth measurement"));
    m_Refine->setText(tr("On refine"));
    // This caption follows the tooth's accepted state and belongs to FillCurrentTooth. Only a
    // button without text gets the default here, so Unaccept is not overwritten.
    if (m_Accept->text().isEmpty())
        m_Accept->setText(tr("Accept"));
}

// ----------------------------------------------------------------------------------------------
QString BracketsTabWidget::GetToothName(int tooth)
{
    // The name is quadrant digit and place digit, both counted from 1: tooth 13 gives (13 / 8 + 1)
    // * 10 + 13 % 8 + 1 = 20 + 6 = 26. An index out of range gives a fixed word instead of a
    // number.
    if (tooth < 0 || tooth >= ToothCount)
        return QStringLiteral("none");
    return QString::number((tooth / 8 + 1) * 10 + tooth % 8 + 1);
}

// Gives the label of a tooth in the chosen numbering, and an empty text for an index out of range
// or when pictures replace the numbers. Numberings other than the universal one fall back to
// GetToothName.
QString BracketsTabWidget::ToothNumberText(int tooth, int numbering)
{
    if (tooth < 0 || tooth >= ToothCount || numbering == ToothPictures)
        return QString();
    if (numbering != UniversalNumbers)
        return GetToothName(tooth);
    // Universal numbers run from the upper right third molar around the upper arch to the upper
    // left one, then from the lower left third molar around to the lower right one.
    const int k = tooth % 8;
    // Places count from the midline, so the number falls with k in quadrants 0 and 2 and rises in
    // 1 and 3. Index 7 gives 8 - 7 = 1, index 15 gives 9 + 7 = 16, index 23 gives 24 - 7 = 17 and
    // index 31 gives 25 + 7 = 32.
    switch (tooth / 8) {
    case 0: return QString::number(8 - k);
    case 1: return QString::number(9 + k);
    case 2: return QString::number(24 - k);
    default: return QString::number(25 + k);
    }
}

// The gate for edits: null without a study, without an active scene or while SetStudy fills the
// controls. A slot that took the scene from m_Study directly would write the filled values back.
Geometry::Geometry* BracketsTabWidget::EditedScene() const
{
    return m_Updating || !m_Study ? nullptr : m_Study->GetActiveGeometry();
}

// Sets both out parameters on every path, so callers may leave them uninitialised. The scene can
// be set although the result is null, namely when the selected index has no tooth;
// UseBracketSetChangedSlot uses that case to change a jaw without a selected tooth.
Brackets::BracketTooth* BracketsTabWidget::EditedTooth(Geometry::Geometry*& scene, Geometry::GeometryObject*& mesh) const
{
    scene = EditedScene();
    mesh = nullptr;
    if (!scene)
        return nullptr;
    const int index = scene->GetParameters().selectedBracketTooth;
    Brackets::BracketTooth* tooth = scene->GetTooth(index);
    if (tooth)
        mesh = scene->GetObjectOfTooth(static_cast<unsigned>(index));
    return tooth;
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::EnableEditControls(bool on)
{
    // The refine button and the right, up and down buttons are left out on purpose: enabling the
    // others must not wake controls that have no slot.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_Library, m_ApplyAll, m_ApplyAllButton, m_SemiAutomaticSetup, m_Bracket, m_Torque, m_UseBracket, m_Axis[0], m_Axis[1],
             m_Axis[2], m_AutoRotate, m_OnWire, m_Angulation, m_Distance, m_DistanceToPrevious, m_Param2, m_Param3,
             m_Accept, m_Reset, m_AcceptAll, m_PutOnWire, m_PutOnWireReset, m_Move[MoveIn], m_Move[MoveOut],
             m_Move[MoveLeft], m_Xml, m_UsedList, m_ToothMeasurement})
        w->setEnabled(on);
}

// Refreshes the whole tab from the study's active scene and also serves as the refresh after an
// edit, called with m_Study itself. It disables everything first and then enables what the scene
// allows, so no state of an earlier scene or tooth remains enabled.
void BracketsTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    // From here to the end, the check boxes set below still send stateChanged, and disabling a
    // focused field can move the focus to another tooth. The flag makes the slots ignore both.
    // Each way out has to clear it, or the tab would stop reacting.
    m_Updating = true;
    EnableEditControls(false);
    for (int i = 0; i < ToothCount; ++i) {
        m_ToothFields[i]->setStyleSheet(QString());
        m_ToothFields[i]->setEnabled(false);
        m_ToothPictures[i]->SetMarked(false);
        m_ToothPictures[i]->setEnabled(false);
    }
    // Without a scene the tooth controls give up the focus, so that a later click gives a new
    // focus event and chooses the tooth.
    if (!scene) {
        for (int i = 0; i < ToothCount; ++i) {
            m_ToothFields[i]->clearFocus();
            m_ToothPictures[i]->clearFocus();
        }
        m_PositionPanel->hide();
        m_Updating = false;
        return;
    }
    const int current = scene->GetParameters().selectedBracketTooth;
    bool found = false;
    // Counts the placeholder too, so two rows mean at least one library. Without a library no
    // tooth is enabled and found stays false, which in turn keeps the selected tooth's controls
    // disabled.
    if (m_ApplyAll->count() >= 2) {
        bool first = true;
        for (int i = 0; i < ToothCount; ++i) {
            const Brackets::BracketTooth* tooth = scene->GetTooth(i);
            // A tooth can be chosen once it has measurement points, or while the measurement mode
            // is on, when the points may still have to be set.
            const bool enabled = tooth && (tooth->HasMeasurementPoints() || scene->IsBracketMeasurementActive());
            m_ToothFields[i]->setEnabled(enabled);
            m_ToothPictures[i]->setEnabled(enabled);
            // Controls that act on the whole scene need just one usable tooth, so the first one
            // found enables them.
            if (enabled && first) {
                first = false;
                m_ApplyAll->setEnabled(true);
                m_SemiAutomaticSetup->setEnabled(true);
                m_AcceptAll->setEnabled(true);
                m_Xml->setEnabled(true);
                m_UsedList->setEnabled(true);
                m_AutoRotate->setEnabled(true);
            }
            // Marks the selected tooth even if it is not enabled. A selected index that matches no
            // tooth marks nothing and leaves found false.
            if (i == current && tooth) {
                found = true;
                m_ToothFields[i]->setStyleSheet(QString::fromLatin1(CurrentToothStyle));
                m_ToothPictures[i]->SetMarked(true);
                m_CurrentTooth->setText(ToothNumberText(i, FdiNumbers));
                m_Angulation->SetValueNoSignal(tooth->GetAngulation());
                m_UseBracket->setChecked(tooth->IsBracketUsed());
            }
        }
    }
    // Row 0 is the placeholder and -1 means no choice; neither names a library to apply.
    m_ApplyAllButton->setEnabled(m_ApplyAll->currentIndex() > 0);
    m_AutoRotate->setChecked(ApplicationSettings::Settings::Instance().AutoRotateModelBracket);
    const bool onWires = scene->GetParameters().teethOnWiresShown;
    m_OnWire->setChecked(onWires);
    m_OnWire->setEnabled(scene->IsSegmentationFinished());
    // Both buttons work on teeth shown on the wires, so they follow that state and not just the
    // presence of a scene.
    m_PutOnWire->setEnabled(m_OnWire->isChecked() && onWires);
    m_PutOnWireReset->setEnabled(m_OnWire->isChecked() && onWires);
    // Has to come after the general enabling above, because it decides again, for the selected
    // tooth, about controls such as the axis boxes and the accept button.
    if (const Brackets::BracketTooth* tooth = scene->GetTooth(current))
        FillCurrentTooth(*scene, *tooth, found);
    else
        m_CurrentTooth->clear();
    // The numbering chosen in the settings.
    const int numbering = NumberingSetting();
    m_ToothPages->setCurrentIndex(numbering == ToothPictures ? 1 : 0);
    for (int i = 0; i < ToothCount; ++i) {
        m_NumberFields[i]->setText(ToothNumberText(i, numbering));
        m_NumberFields[i]->setVisible(numbering != ToothPictures);
        const Brackets::BracketTooth* tooth = scene->GetTooth(i);
        // Teeth with a bracket in use show its distance with one decimal in the user's locale, so
        // 4 appears as 4.0 or 4,0. The others stay blank.
        m_ToothFields[i]->setText(tooth && tooth->IsBracketUsed() ? QLocale().toString(tooth->GetBracketDistance(), 'f', 1)
                                                                  : QString());
    }
    m_Updating = false;
}

// Fills the controls of the selected tooth and enables them by its state. SetStudy calls it with
// m_Updating set; without that, the axis boxes below would send their states back to the tooth
// through ShowHandle.
void BracketsTabWidget::FillCurrentTooth(Geometry::Geometry& scene, const Brackets::BracketTooth& tooth, bool found)
{
    const Brackets::BracketSettings& settings = tooth.GetSettings();
    const bool used = tooth.IsBracketUsed();
    const bool accepted = tooth.IsAccepted();
    const bool refine = tooth.IsRefineOn();
    // Position edits need a marked tooth with a bracket in use that is neither accepted nor in
    // refine. Angulation and its ring, enabled separately below, stay editable during refine, and
    // the accept button stays enabled so that acceptance can be taken back.
    const bool editable = found && used && !accepted && !refine;
    m_DistanceToPrevious->SetValueNoSignal(settings.distanceToPrevious);
    m_Accept->setText(accepted ? tr("Unaccept") : tr("Accept"));
    m_Refine->setText(refine ? tr("Off refine") : tr("On refine"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_Library, m_Bracket, m_Torque, m_Distance, m_Axis[0], m_Axis[1],
                                                      m_Param2, m_Param3, m_Reset, m_Move[MoveIn], m_Move[MoveOut],
                                                      m_Move[MoveLeft]})
        w->setEnabled(editable);
    m_Angulation->setEnabled(found && used && !accepted);
    m_Axis[2]->setEnabled(found && used && !accepted);
    m_Accept->setEnabled(found && used);
    m_ToothMeasurement->setEnabled(found && used);
    // The gap to the previous bracket can be edited just while the teeth are shown on the wires.
    m_DistanceToPrevious->setEnabled(found && used && scene.GetParameters().teethOnWiresShown);
    // The box keeps its number while the tooth's distance is within 0.1 of it: with 4.20 shown, a
    // distance of 4.25 changes nothing and 4.40 is taken over.
    if (std::fabs(tooth.GetBracketDistance() - m_Distance->value()) > 0.1)
        m_Distance->SetValueNoSignal(tooth.GetBracketDistance());
    m_Param2->SetValueNoSignal(settings.mesioDistalRatio);
    m_Param3->SetValueNoSignal(settings.contourPosition);
    // A library id that is not in the list gives -1 and falls back to the first row.
    const int libraryRow = static_cast<int>(m_LibraryIds.indexOf(settings.library));
    m_Library->setCurrentIndex(libraryRow < 0 ? 0 : libraryRow);
    // The bracket rows of the library shown (every tooth position has its bracket).
    if (m_BracketValues.isEmpty()) {
        // m_BracketValues and the items of m_Bracket are parallel: row r stands for
        // m_BracketValues[r]. Whoever empties one has to empty the other, since this loop appends
        // to both when the values are empty.
        for (int value = 0; value < ToothCount; ++value) {
            m_BracketValues.append(value);
            m_Bracket->addItem(GetToothName(value));
        }
    }
    // Takes the last row whose value does not exceed the tooth's bracket number, relying on
    // ascending values. Number 5 selects row 5, a number above 31 selects the last row and a
    // negative one stays at row 0.
    int bracketRow = 0;
    for (int row = 0; row < m_BracketValues.size(); ++row)
        if (m_BracketValues[row] <= tooth.GetBracketNumber())
            bracketRow = row;
    m_Bracket->setCurrentIndex(m_BracketValues.isEmpty() ? -1 : bracketRow);
    // The rows are rebuilt at each fill, which also brings them back after a slot has cleared the
    // list.
    m_Torque->clear();
    for (const char* name : TorqueNames)
        m_Torque->addItem(tr(name));
    m_Torque->setCurrentIndex(tooth.GetTorque());
    m_Axis[0]->setChecked(settings.showXAxis);
    m_Axis[1]->setChecked(settings.showYAxis);
    m_Axis[2]->setChecked(settings.showZAxis);
    // The library's name (the program keeps no library catalogue), then the bracket's.
    m_Information->setPlainText(QStringLiteral("Undifined\n") + QString::fromStdWString(tooth.GetBracketName()));
    m_UseBracket->setEnabled(found);
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::ChooseTooth(int tooth)
{
    // Common path of both focus slots. While the tab is hidden, or while SetStudy runs, a focus
    // change does not alter the scene's selection.
    Geometry::Geometry* scene = EditedScene();
    if (!scene || !m_Visible)
        return;
    scene->SetKindOfTools(1);
    scene->SetActiveTargetTooth(tooth);
    scene->SetShowBrackets(true);
    // An empty value list means the bracket rows must be rebuilt. The combo is emptied first, as
    // FillCurrentTooth appends to it, and the refresh then fills both lists if the chosen tooth
    // exists.
    if (m_BracketValues.isEmpty()) {
        m_Updating = true;
        m_Bracket->clear();
        m_Updating = false;
        SetStudy(m_Study);
        m_Torque->clear();
    }
    SetStudy(m_Study);
}

void BracketsTabWidget::EditFocusInSlot(MeasurementEdit* pEdit)
{
    if (pEdit)
        ChooseTooth(pEdit->GetKind());
}

// A tooth picture chooses its tooth as a number field does, and also opens the position panel. The
// checks of ChooseTooth are repeated here because the scene is used before that call.
void BracketsTabWidget::EditFocusInSlot(ToothEdit* pEdit)
{
    Geometry::Geometry* scene = EditedScene();
    if (!pEdit || !scene || !m_Visible)
        return;
    // The Shift state is handed over before the tooth is chosen, so the scene already has it when
    // SetActiveTargetTooth runs.
    scene->SetShiftModifier(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    ChooseTooth(pEdit->GetToothIndex());
    m_PositionPanel->show();
}

// Records the visibility even without a study, because ChooseTooth depends on it later. With a
// study it also tells the study, hides the panel along with the tab and, when the tab appears,
// warns about what brackets need.
void BracketsTabWidget::visibilityChangedSlot(bool visible)
{
    m_Visible = visible;
    if (!m_Study)
        return;
    m_Study->SetBracketsTabActive(visible);
    if (!visible) {
        m_PositionPanel->hide();
        return;
    }
    // Fewer than two rows means that the list holds just the placeholder. This warning does not
    // end the method, so the one about measurements can follow it.
    if (m_ApplyAll->count() < 2)
        QMessageBox::warning(nullptr, tr("Warning!"),
                             tr("Tooth brackets libraries are not installed. IPA will not work from this reason."));
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    if (!scene || scene->IsBracketMeasurementActive())
        return;
    // One tooth with measurement points is enough to skip the warning; the measurement mode skips
    // it too, since the user is then placing the points.
    for (int i = 0; i < ToothCount; ++i) {
        const Brackets::BracketTooth* tooth = scene->GetTooth(i);
        if (tooth && tooth->HasMeasurementPoints())
            return;
    }
    QMessageBox::warning(nullptr, tr("Warning!"),
                         tr("Teeth do not have a measurements. IPA will not work from this reason."));
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::UseBracketChangedSlot(int nState)
{
    // EditedTooth gives null during a refill, so the setChecked call in SetStudy ends here without
    // a history entry. A real click changes the tooth and refreshes, because most controls depend
    // on whether the bracket is used.
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = EditedTooth(scene, mesh)) {
        tooth->SetBracketUsedWithHistory(Checked(nState), nullptr, true);
        SetStudy(m_Study);
    }
}

// Asks which teeth get the chosen library and whether their positions are kept, then applies it.
// Cancelling changes no bracket: the closing SetStudy puts the library list back to the selected
// tooth's own library and rebuilds the bracket rows emptied at the start.
void BracketsTabWidget::UseBracketSetChangedSlot(int nState)
{
    // The old flag is put back instead of plain false, so a call made during a refill does not end
    // the protection early.
    const bool updating = m_Updating;
    m_Updating = true;
    m_Bracket->clear();
    m_BracketValues.clear();
    m_Updating = updating;
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = EditedTooth(scene, mesh);
    if (!scene || nState < 0 || nState >= m_LibraryIds.size())
        return;
    const int library = m_LibraryIds[nState];

    QDialog dialog(this);
    dialog.setWindowTitle(tr("Select brackets set to:"));
    dialog.setMinimumWidth(250);
    auto* layout = new QVBoxLayout(&dialog);
    auto* replace = new QGroupBox(tr("Replace bracket on:"), &dialog);
    auto* replaceLayout = new QVBoxLayout(replace);
    auto* present = new QRadioButton(tr("Present"), replace);
    auto* oneJaw = new QRadioButton(tr("One jaw"), replace);
    auto* allTeeth = new QRadioButton(tr("All teeth"), replace);
    present->setChecked(true);
    for (QRadioButton* button : {present, oneJaw, allTeeth})
        replaceLayout->addWidget(button);
    auto* position = new QGroupBox(tr("Bracket position: "), &dialog);
    auto* positionLayout = new QVBoxLayout(position);
    auto* actual = new QRadioButton(tr("Actual"), position);
    auto* byDefault = new QRadioButton(tr("Default"), position);
    byDefault->setChecked(true);
    positionLayout->addWidget(actual);
    positionLayout->addWidget(byDefault);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(tr("Apply"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(replace);
    layout->addWidget(position);
    layout->addWidget(buttons);
    // The height is fixed after the groups and buttons are added, since the size hint depends on
    // them.
    dialog.setFixedHeight(dialog.sizeHint().height());

    if (dialog.exec() != QDialog::Accepted) {
        scene->UpdateDrawing();
        scene->UpdateState();
    } else if (present->isChecked()) {
        // The library is set before the reset, so ResetBracket already works with the new one.
        // Without a selected tooth this choice does nothing.
        if (tooth) {
            scene->SetActiveTargetToothBracketSet(library);
            if (byDefault->isChecked())
                tooth->ResetBracket(mesh);
        }
    } else if (oneJaw->isChecked()) {
        // Indices 0 to 15 are the upper jaw and 16 to 31 the lower, so selecting tooth 20 passes
        // false for the upper and true for the lower arch.
        const bool upper = scene->GetParameters().selectedBracketTooth <= 15;
        scene->ApplySelectedLibraryToAllBrackets(library, upper, !upper, false);
    } else {
        scene->ApplySelectedLibraryToAllBrackets(library, true, true, byDefault->isChecked());
    }
    SetStudy(m_Study);
}

// Passes on the bracket value stored for the row, not the row itself. The refresh fills the torque
// list again after it is cleared here.
void BracketsTabWidget::UseBracketNrChangedSlot(int nState)
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene || nState < 0 || nState >= m_BracketValues.size())
        return;
    scene->SetActiveTargetToothUsedBracket(m_BracketValues[nState]);
    m_Torque->clear();
    SetStudy(m_Study);
}

void BracketsTabWidget::UseBracketTorkChangedSlot(int nState)
{
    if (Geometry::Geometry* scene = EditedScene()) {
        scene->SetActiveTargetToothTorque(nState);
        SetStudy(m_Study);
    }
}

// Applies the library chosen in the list to both arches. Row 1 uses m_LibraryIds[0]; the
// placeholder and rows beyond the ids are ignored.
void BracketsTabWidget::OnSelectedSetChangedSlot()
{
    Geometry::Geometry* scene = EditedScene();
    const int row = m_ApplyAll->currentIndex();
    if (!scene || row <= 0 || row > m_LibraryIds.size())
        return;
    scene->ApplySelectedLibraryToAllBrackets(m_LibraryIds[row - 1], true, true, true);
    // Has to come before SetStudy, which enables the apply button by this index: back on the
    // placeholder, the button is disabled until a library is chosen again.
    m_ApplyAll->setCurrentIndex(0);
    scene->SetShowBrackets(true);
    SetStudy(m_Study);
}

// Lets the user choose a library for each arch and applies them. A cancelled dialog leaves the
// scene untouched.
void BracketsTabWidget::SemiAutomaticSetupClickedSlot()
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    QStringList names;
    for (const Library& library : Libraries)
        names.append(QString::fromLatin1(library.name));
    // The dialog receives a pointer to the choice, so the choice is declared first and outlives
    // it. Names and ids are passed as parallel lists in the order of the Libraries table.
    BracketSetChoice choice;
    SemiAutomaticSetupDialog dialog(names, m_LibraryIds, &choice, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // One set for both arches is one step; different sets are one step per arch.
    if (choice.upperLibrary == choice.lowerLibrary) {
        scene->ApplySelectedLibraryToAllBrackets(choice.upperLibrary, true, true, true);
    } else {
        scene->ApplySelectedLibraryToAllBrackets(choice.upperLibrary, true, false, true);
        scene->ApplySelectedLibraryToAllBrackets(choice.lowerLibrary, false, true, true);
    }
    scene->SetShowBrackets(true);
    SetStudy(m_Study);
}

// Choosing a library here applies nothing yet; the refresh just enables or disables the apply
// button for the new row.
void BracketsTabWidget::ApplyBracketSetChangedSlot(int)
{
    if (!m_Updating)
        SetStudy(m_Study);
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::ShowHandle(int handle, int state)
{
    // Shared by the three axis slots. FillCurrentTooth sets these boxes from the tooth, and
    // EditedTooth then gives null, so those signals do not reach SetAxisShown.
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = EditedTooth(scene, mesh))
        tooth->SetAxisShown(static_cast<Brackets::BracketTooth::Handle>(handle), Checked(state));
}

void BracketsTabWidget::XAxisChangedSlot(int nState)
{
    ShowHandle(Brackets::BracketTooth::XHandle, nState);
}

void BracketsTabWidget::YAxisChangedSlot(int nState)
{
    ShowHandle(Brackets::BracketTooth::YHandle, nState);
}

void BracketsTabWidget::ZAxisChangedSlot(int nState)
{
    ShowHandle(Brackets::BracketTooth::AngulationRing, nState);
}

// This is a setting of the application and not of the scene, so it works without a study and tests
// m_Updating itself. Without that test, a refresh that changes the box would write the settings
// again.
void BracketsTabWidget::AutoRotateModelChangedSlot(int nState)
{
    if (m_Updating)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    settings.AutoRotateModelBracket = Checked(nState);
    settings.Save();
}

// Like the other spin box slots, this passes the value and the history flag to the scene and does
// not call SetStudy, so the box is not refilled by its own edit.
void BracketsTabWidget::DistanseEditChangedSlot(double fValue, bool bAddToHistory)
{
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetActiveTargetToothPlacementDistance(static_cast<float>(fValue), bAddToHistory);
}

// The value is the place of the bracket between the tooth's two contact points as a fraction, so
// 0.5 is halfway. The box limits it to 0.01 to 0.99, which keeps typed values off the points
// themselves.
void BracketsTabWidget::Param2EditValueChangedSlot(double fValue, bool bAddToHistory)
{
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetActiveTargetToothBracketValue2(static_cast<float>(fValue), bAddToHistory);
}

void BracketsTabWidget::Param3EditValueChangedSlot(double fValue, bool bAddToHistory)
{
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetActiveTargetToothBracketValue3(static_cast<float>(fValue), bAddToHistory);
}

void BracketsTabWidget::AngulationEditValueChangedSlot(double fValue, bool bAddToHistory)
{
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetActiveTargetToothAngulation(static_cast<float>(fValue), bAddToHistory);
}

// Edits the gap to the previous bracket, unlike DistanseEditChangedSlot, which sets the placement
// distance on the tooth.
void BracketsTabWidget::DistanseToPreviousEditValueChangedSlot(double fValue, bool bAddToHistory)
{
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetActiveTargetToothBracketDistance(static_cast<float>(fValue), bAddToHistory);
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::AcceptBracketButtonClickedSlot()
{
    // Turns acceptance on or off. The refresh is needed because an accepted bracket has its
    // position controls locked and its button captioned Unaccept.
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = EditedTooth(scene, mesh)) {
        tooth->SetAccepted(!tooth->IsAccepted());
        SetStudy(m_Study);
    }
}

void BracketsTabWidget::AcceptAllClickedSlot()
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    for (int i = 0; i < ToothCount; ++i)
        if (Brackets::BracketTooth* tooth = scene->GetTooth(i))
            tooth->SetAccepted(!tooth->IsAccepted());
    SetStudy(m_Study);
}

// The mesh goes along because ResetBracket takes it; the refresh then shows the values that the
// reset has left.
void BracketsTabWidget::ResetBracketButtonClickedSlot()
{
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = EditedTooth(scene, mesh)) {
        tooth->ResetBracket(mesh);
        SetStudy(m_Study);
    }
}

// Shifts the wire offset of the selected bracket by the step from the settings: with an offset of
// 0.5 and a step of 0.1, out gives 0.6 and in gives 0.4. The tab has no control that shows the
// offset, so no refresh follows.
void BracketsTabWidget::MoveInOut(bool out)
{
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = EditedTooth(scene, mesh);
    if (!tooth)
        return;
    const float step = ApplicationSettings::Settings::Instance().GetOffsetStep();
    scene->SetActiveTargetToothBracketWireOffset(tooth->GetSettings().offset + (out ? step : -step));
}

void BracketsTabWidget::MoveInClickedSlot()
{
    MoveInOut(false);
}

void BracketsTabWidget::MoveOutClickedSlot()
{
    MoveInOut(true);
}

void BracketsTabWidget::MoveLeftClickedSlot()
{
    MoveInOut(false);
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::PutOnWire(bool resetPositions)
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    // Changes the progress text and keeps the progress value reached so far. It is set before the
    // update so that the text is in place when the collision check starts.
    scene->SetProgressWithText(scene->GetProgress(), tr("Checking collisions between tooth").toStdWString());
    scene->UpdateTeethOnWires(true, resetPositions ? 1 : 0, nullptr);
    SetStudy(m_Study);
}

void BracketsTabWidget::PutOnWireCheckCollisionsClickedSlot()
{
    PutOnWire(false);
}

void BracketsTabWidget::PutOnWireCheckCollisionsResetPositionClickedSlot()
{
    PutOnWire(true);
}

// The refresh matters here because the two put-on-wire buttons and the distance to the previous
// bracket are enabled by this state.
void BracketsTabWidget::ShowBracketOnWireChangedSlot(int nState)
{
    if (Geometry::Geometry* scene = EditedScene()) {
        scene->SetTeethOnWires(Checked(nState), nullptr);
        SetStudy(m_Study);
    }
}

// ----------------------------------------------------------------------------------------------
void BracketsTabWidget::BracketRotate(float value)
{
    // The panel sends a change, not an absolute angle: an angulation of 10 with a value of -2.5
    // becomes 7.5. The refresh copies the result into the spin box.
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    if (Brackets::BracketTooth* tooth = EditedTooth(scene, mesh)) {
        tooth->SetAngulation(mesh, tooth->GetAngulation() + value, true);
        SetStudy(m_Study);
    }
}

// Moves the bracket in screen terms, so the sign depends on the jaw. From a distance of 4.0, a
// value of 0.5 gives 4.5 on an upper tooth and 3.5 on a lower one.
void BracketsTabWidget::BracketMoveUpDown(float value)
{
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = EditedTooth(scene, mesh);
    if (!tooth)
        return;
    const float distance = tooth->GetBracketDistance();
    scene->SetActiveTargetToothPlacementDistance(!tooth->IsLowerJaw() ? distance + value : distance - value, true);
    SetStudy(m_Study);
}

void BracketsTabWidget::BracketMoveLeftRight(float value)
{
    Geometry::Geometry* scene = nullptr;
    Geometry::GeometryObject* mesh = nullptr;
    Brackets::BracketTooth* tooth = EditedTooth(scene, mesh);
    if (!tooth)
        return;
    // The ratio is measured between the two contact points.
    const float width = (tooth->GetMeasurementPoint(0).point - tooth->GetMeasurementPoint(1).point).Length();
    // Coinciding contact points have no length to divide by, so the bracket stays where it is.
    if (width <= 0.0f)
        return;
    const float step = value / width;
    const float ratio = tooth->GetSettings().mesioDistalRatio;
    scene->SetActiveTargetToothBracketValue2(!tooth->IsLowerJaw() ? ratio + step : ratio - step, true);
    SetStudy(m_Study);
}

// Switches the scene's tooth measurement mode on or off. The refresh at the end is needed because
// the mode decides in SetStudy whether teeth without measurement points can be chosen.
void BracketsTabWidget::DoToothMeasurement()
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    const bool on = !scene->IsBracketMeasurementActive();
    scene->SetToothMeasurementMode(on);
    scene->UpdateDrawing();
    scene->UpdateState();
    // Leaving the mode writes the four stored reference points of each existing tooth to the debug
    // output, one line per point: tooth name, point index, then x, y and z. Nothing in the scene
    // changes here.
    if (!on) {
        for (int i = 0; i < ToothCount; ++i) {
            const Brackets::BracketTooth* tooth = scene->GetTooth(i);
            if (!tooth)
                continue;
            for (int k = 0; k < 4; ++k) {
                const Math::Point p = tooth->GetStoredReferencePoint(k).point;
                qDebug().noquote() << GetToothName(i) << k << p.x << p.y << p.z;
            }
        }
    }
    SetStudy(m_Study);
}

} // namespace Tovo::Components
