/*
 * Fills two toolbars with controls for the selected implant of a study's active geometry and
 * writes the user's changes back into that implant's definition. SetStudy is the entry for
 * display: it finds the current implant and shows its body, abutment and sleeve, or clears the
 * controls. In the other direction a slider calls a slot that may record the implant for undo,
 * fetches the layer anew, changes it, regenerates it and updates the study. Producer, line,
 * diameter and length are changed by picking another model in the library dialog. Tenths of a
 * millimetre and whole degrees are the slider units, and sleeve edits also save their values in
 * the settings as the start for later sleeves.
 */
#include "tovo/components/ImplantPropertiesToolbar.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/Slider.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/ToothMark.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <set>
#include <cmath>

namespace Tovo::Components {

namespace {

const QColor IconBackground("#DDDEE0");
const QColor IconText("#385e7d");

// A picture that cannot be loaded gives a null pixmap of size 0 by 0, which CreateValueIcon tests
// for.
QPixmap SkinPicture(const QString& name)
{
    return QPixmap(QString::fromStdWString(
        ApplicationSettings::Settings::Instance().GetLayoutPath(name.toStdWString())));
}

QString OneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Keys by which a definition's GetLayer finds the body, the abutment and the guiding sleeve. The
// sleeve layer is cast to GuidingLayer wherever it is used.
constexpr int BodyLayerKey = 0;
constexpr int AbutmentLayerKey = 1;
constexpr int GuidingLayerKey = 9;
// The sleeve's wall around its inner radius, in millimetres.
constexpr double SleeveWall = 0.2;

// A turn in whole degrees with the degree sign.
QString Degrees(double value)
{
    // The cast cuts the fraction off and does not round, so 359.9 is shown as 359 degrees and
    // never as 360.
    return QString::number(static_cast<int>(value)) + QChar(0x00B0);
}

// Shows the value picture at its own size, so that its text is not scaled.
void SetValueIcon(QAbstractButton& button, const QIcon& icon)
{
    // The icon is set even when it is empty, which removes an old value. The icon size then stays
    // as it was, since an empty icon has no size to offer.
    button.setIcon(icon);
    if (!icon.availableSizes().isEmpty())
        button.setIconSize(icon.availableSizes().front());
}

} // namespace

// Makes no controls. Until AddControls has run, SetStudy just keeps the study it is given.
ImplantPropertiesToolbar::ImplantPropertiesToolbar(QWidget* messageParent, QObject* parent)
    : QObject(parent), m_MessageParent(messageParent)
{
}

ImplantPropertiesToolbar::~ImplantPropertiesToolbar() = default;

// Creates the controls in the order in which they appear and connects them, then shows the study
// that may have been set earlier. It is meant to run once, since a second call would add a second
// set of widgets and point the members at it. The bars own the widgets and actions as their Qt
// parents.
void ImplantPropertiesToolbar::AddControls(QToolBar* implantBar, QToolBar* shapeBar)
{
    // Both bars are kept for repainting, and the implant bar is also the parent of the library and
    // creator dialogs.
    m_ToolBar = implantBar;
    m_ShapeBar = shapeBar;
    m_ToothCombo = new QComboBox(implantBar);
    m_ToothCombo->setObjectName("implantToothNumber");
    m_ToothCombo->setToolTip(tr("Tooth number"));
    implantBar->addWidget(m_ToothCombo);
    // The activated signal comes from the user's choice alone, not from filling the list in code.
    // Its argument is the index of the entry, not the tooth number.
    connect(m_ToothCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ImplantPropertiesToolbar::ChangeImplantToothNumber);
    // Takes the member pointer by reference, so that each call creates a button, connects it and
    // stores it in the member that the update methods use later.
    const auto add = [&](QAbstractButton*& button, const char* name, const QString& tip,
                         void (ImplantPropertiesToolbar::*slot)()) {
        auto* toolButton = new QToolButton(implantBar);
        toolButton->setObjectName(name);
        toolButton->setToolTip(tip);
        toolButton->setAutoRaise(true);
        implantBar->addWidget(toolButton);
        connect(toolButton, &QToolButton::clicked, this, slot);
        button = toolButton;
    };
    add(m_BrandButton, "implantBrand", tr("Producer"), &ImplantPropertiesToolbar::ChangeImplantBrand);
    add(m_TypeButton, "implantType", tr("Product line"), &ImplantPropertiesToolbar::ChangeImplantType);
    add(m_DiameterButton, "implantDiameter", tr("Implant diameter"), &ImplantPropertiesToolbar::ChangeImplantDiameter);
    add(m_LengthButton, "implantLength", tr("Implant length"), &ImplantPropertiesToolbar::ChangeImplantLength);
    implantBar->addSeparator();

    // The two numbers are the slider's limits. Angles are whole degrees, and lengths and diameters
    // are tenths of a millimetre: 10 to 80 for the abutment diameter is 1.0 to 8.0 mm, and 1 to
    // 300 for the crown is 0.1 to 30.0 mm.
    AddValueControl(shapeBar, m_AngleButton, m_AngleSlider, "abutmentAngle", tr("Abutment angle"), 0, 45,
                    &ImplantPropertiesToolbar::AbutmentAngleChanged);
    AddValueControl(shapeBar, m_AbutmentRotationButton, m_AbutmentRotationSlider, "abutmentRotation",
                    tr("Abutment rotation"), 0, 359, &ImplantPropertiesToolbar::AbutmentRotationChanged);
    AddValueControl(shapeBar, m_AbutmentDiameterButton, m_AbutmentDiameterSlider, "abutmentDiameter",
                    tr("Abutment diameter"), 10, 80, &ImplantPropertiesToolbar::AbutmentDiameterChanged);
    AddValueControl(shapeBar, m_GingivalButton, m_GingivalSlider, "gingivalLength", tr("Gingival length"), 1, 100,
                    &ImplantPropertiesToolbar::GingivalLengthChanged);
    AddValueControl(shapeBar, m_CrownButton, m_CrownSlider, "crownLength", tr("Crown length"), 1, 300,
                    &ImplantPropertiesToolbar::CrownLengthChanged);
    // A second connection besides the one that moves the focus to the slider. An abutment without
    // segments has nothing for the sliders to change, so a click on one of these buttons first
    // gives it a default shape.
    for (QAbstractButton* button :
         {m_AngleButton, m_AbutmentRotationButton, m_AbutmentDiameterButton, m_GingivalButton, m_CrownButton})
        connect(button, &QAbstractButton::clicked, this, &ImplantPropertiesToolbar::AbutmentPropertyClicked);
    shapeBar->addSeparator();

    m_LockAction = AddAction(implantBar, "implantLock", tr("Lock implant"), QStringLiteral("toolbar/unlock2.png"),
                             &ImplantPropertiesToolbar::LockSelectedImplantTriggered);
    // These need a current implant and are enabled with it. A braced list is evaluated from left
    // to right, so the actions stand on the bar in the order written here.
    m_ImplantActions = {
        AddAction(implantBar, "implantRemove", tr("Remove implant"), QStringLiteral("toolbar/implantremove.png"),
                  &ImplantPropertiesToolbar::WasteSelectedImplantTriggered),
        AddAction(implantBar, "implantSetLeading", tr("Leading implant"), QString(),
                  &ImplantPropertiesToolbar::SetLeadingImplantTriggered),
        AddAction(implantBar, "implantSetLeadingAbutment", tr("Leading abutment"), QString(),
                  &ImplantPropertiesToolbar::SetLeadingAbutmentTriggered)};
    // Kept apart from the implant actions because they work on the tooth marks selected on the
    // curve. ClearProperties leaves them enabled when there is no current implant but at least one
    // mark is selected.
    m_CurveActions = {
        AddAction(implantBar, "alignImplantsOnCurve", tr("Align implants"), QString(),
                  &ImplantPropertiesToolbar::AlignImplantsSelectedOnCurveTriggered),
        AddAction(implantBar, "alignImplantsWithAbutmentsOnCurve", tr("Align with abutments"), QString(),
                  &ImplantPropertiesToolbar::AlignImplantsWithAbutmentsSelectedOnCurveTriggered),
        AddAction(implantBar, "alignAbutmentsOnCurve", tr("Align abutments"), QString(),
                  &ImplantPropertiesToolbar::AlignAbutmentsSelectedOnCurveTriggered)};
    m_ExportAction = AddAction(implantBar, "uploadGuiding", tr("Upload sleeves"), QString(),
                               &ImplantPropertiesToolbar::ExportGuidingTriggered);

    auto* dual = new QToolButton(shapeBar);
    dual->setObjectName("guidingDual");
    dual->setCheckable(true);
    dual->setText(tr("Dual sleeve"));
    shapeBar->addWidget(dual);
    // The toggled signal also comes when code calls setChecked, unlike clicked.
    // UpdateGuidingProperties therefore has to block this button while it shows the state of a
    // sleeve.
    connect(dual, &QToolButton::toggled, this, &ImplantPropertiesToolbar::GuidingTypeChanged);
    m_DualButton = dual;
    auto* version = new QToolButton(shapeBar);
    version->setObjectName("guidingVersion");
    shapeBar->addWidget(version);
    m_VersionButton = version;
    m_VersionCombo = new QComboBox(shapeBar);
    m_VersionCombo->setObjectName("guidingVersionCombo");
    shapeBar->addWidget(m_VersionCombo);
    // The entries have the order of the sleeve's version list, so the index passed to the slot is
    // used directly as an index into that list.
    connect(m_VersionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ImplantPropertiesToolbar::GuidingCylinderDistanceChanged);
    // The version button shows the current version and opens the list of the combo box beside it.
    connect(version, &QToolButton::clicked, m_VersionCombo, &QComboBox::showPopup);
    // The limits of the inner diameter and height sliders are starting values.
    // UpdateGuidingProperties replaces them with the ranges that the shown sleeve reports.
    AddValueControl(shapeBar, m_GuidingDiameterButton, m_InnerDiameterSlider, "guidingDiameter",
                    tr("Sleeve inner diameter"), 5, 100, &ImplantPropertiesToolbar::GuidingInnerDiameterChanged);
    AddValueControl(shapeBar, m_GuidingLengthButton, m_GuidingLengthSlider, "guidingLength", tr("Sleeve length"), 10,
                    200, &ImplantPropertiesToolbar::GuidingLengthChanged);
    AddValueControl(shapeBar, m_HeightButton, m_HeightSlider, "guidingHeight", tr("Sleeve height above the implant"),
                    5, 200, &ImplantPropertiesToolbar::GuidingHeightAboveImplantChanged);
    AddValueControl(shapeBar, m_GuidingRotationButton, m_RotationSlider, "guidingRotation", tr("Sleeve rotation"), 0,
                    359, &ImplantPropertiesToolbar::GuidingRotationChanged);
    // SetStudy may have been called before the controls existed. It only stored the study then, so
    // the display is brought up to date here, and a null study disables the controls.
    SetStudy(m_Study);
}

// Makes a button that shows the value and a slider that changes it, and stores both in the given
// members. The slot receives the slider value and a flag that tells it whether to record the
// implant before the change.
void ImplantPropertiesToolbar::AddValueControl(QToolBar* bar, QAbstractButton*& button, QAbstractSlider*& slider,
                                               const char* name, const QString& tip, int minimum, int maximum,
                                               void (ImplantPropertiesToolbar::*slot)(int, bool))
{
    auto* toolButton = new QToolButton(bar);
    toolButton->setObjectName(QString::fromLatin1(name) + "Button");
    toolButton->setToolTip(tip);
    toolButton->setAutoRaise(true);
    bar->addWidget(toolButton);
    auto* valueSlider = new Slider(Qt::Horizontal, bar);
    valueSlider->setObjectName(QString::fromLatin1(name) + "Slider");
    valueSlider->setToolTip(tip);
    // The range is set before valueChanged is connected. A minimum above 0 moves the slider's
    // initial value, and that move must not reach the slot as an edit.
    valueSlider->setRange(minimum, maximum);
    valueSlider->setMaximumWidth(70);
    bar->addWidget(valueSlider);
    connect(valueSlider, &Slider::valueChanged, this, slot);
    // The slider is the context object of the connection, so the lambda is not called after the
    // slider has been destroyed.
    connect(toolButton, &QToolButton::clicked, valueSlider, [valueSlider] { valueSlider->setFocus(Qt::OtherFocusReason); });
    button = toolButton;
    slider = valueSlider;
}

// The bar becomes the parent of the action and deletes it. With an empty icon name the action has
// no icon and the bar shows its text.
QAction* ImplantPropertiesToolbar::AddAction(QToolBar* bar, const char* name, const QString& text, const QString& icon,
                                             void (ImplantPropertiesToolbar::*slot)())
{
    auto* action = new QAction(text, bar);
    action->setObjectName(name);
    action->setToolTip(text);
    if (!icon.isEmpty())
        action->setIcon(QIcon(SkinPicture(icon)));
    bar->addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// Shows the state of the study anew, and is also called after an edit that changes several
// controls at once. With null the controls are cleared and disabled. Without an active geometry
// the method returns early and the controls keep what they show.
void ImplantPropertiesToolbar::SetStudy(Studies::Study* study)
{
    m_Study = study;
    // The brand button stands for all controls: it is set by AddControls, and without it there is
    // nothing to update.
    if (!m_BrandButton)
        return;
    if (!study) {
        ClearProperties(0);
        m_ExportAction->setEnabled(false);
        return;
    }
    Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene)
        return;
    m_ExportAction->setEnabled(!scene->GetImplants().empty());
    // Without a current implant the number of selected implant marks decides which controls remain
    // usable: the curve actions need one mark, the sleeve version needs more than one.
    if (Implants::Implant* implant = CurrentImplant())
        UpdateProperties(*implant);
    else
        ClearProperties(study->GetLayerContainer().GetParameters().m_Curves.CountSelectedImplantMarks());
}

// Draws the text centred in the lower half of the picture. The icon is as wide as the wider of the
// two: a picture of 24 by 32 pixels and a text of 30 pixels give 30 by 32, with the text in rows
// 16 to 31.
QIcon ImplantPropertiesToolbar::CreateValueIcon(const QString& picture, const QString& text)
{
    const QPixmap background = SkinPicture(picture);
    const int textWidth = QFontMetrics(QFont()).horizontalAdvance(text);
    const int width = std::max(textWidth, background.width());
    const int height = background.height();
    // Without the picture the height is 0 and no pixmap can be painted on, so an empty icon is
    // returned and the button shows no value.
    if (width <= 0 || height <= 0)
        return QIcon();
    QPixmap pixmap(width, height);
    pixmap.fill(IconBackground);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, background);
    painter.setPen(IconText);
    painter.drawText(QRect(0, height / 2, width, height / 2), Qt::AlignCenter, text);
    // Painting has to end before the pixmap is handed on to the icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon ImplantPropertiesToolbar::CreateLengthIcon(const QString& text)
{
    const QPixmap background = SkinPicture(QStringLiteral("toolbar/length_bg.png"));
    const int textWidth = QFontMetrics(QFont()).horizontalAdvance(text);
    // The size does not depend on the picture, so a picture that cannot be loaded still gives an
    // icon with the text. The height follows the text: 20 pixels of text make a pixmap of 32 by
    // 30.
    QPixmap pixmap(32, textWidth + 10);
    pixmap.fill(IconBackground);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, background);
    painter.setPen(IconText);
    painter.drawText(QRect(8, 0, textWidth + 2, 32), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}

// Null when there is no study, no active geometry or no current implant. The slots ask for it
// again on each call instead of keeping a pointer, because the selection can change between two
// signals.
Implants::Implant* ImplantPropertiesToolbar::CurrentImplant() const
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    return scene ? scene->GetCurrentImplant() : nullptr;
}

// Lets a caller change a definition, to build a filter or to edit it in the creator dialog,
// without touching the placed implant. Null when there is no current implant or it has no
// definition.
std::unique_ptr<Implants::ImplantSettings> ImplantPropertiesToolbar::DefinitionCopy() const
{
    const Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition())
        return nullptr;
    auto copy = std::make_unique<Implants::ImplantSettings>();
    copy->CopyFrom(*implant->GetDefinition());
    return copy;
}

// Enables everything first and fills in the values afterwards. The order matters, because
// UpdateGuidingProperties disables the version button again for a sleeve without versions.
void ImplantPropertiesToolbar::UpdateProperties(Implants::Implant& implant)
{
    m_ToothCombo->setEnabled(true);
    FillToothNumbers(implant.GetImplantParameters().toothNumber);
    for (QAbstractButton* button : ValueButtons())
        button->setEnabled(true);
    m_LockAction->setEnabled(true);
    for (const std::vector<QAction*>* actions : {&m_ImplantActions, &m_CurveActions}) {
        for (QAction* action : *actions)
            action->setEnabled(true);
    }
    const Implants::ImplantSettings* definition = implant.GetDefinition();
    m_BrandButton->setText(definition ? QString::fromStdWString(definition->GetProducer()) : QStringLiteral("-"));
    m_TypeButton->setText(definition ? QString::fromStdWString(definition->GetLine()) : QStringLiteral("-"));
    // The implant gives a radius and the button shows a diameter: a first radius of 2.05 appears
    // as 4.1.
    SetValueIcon(*m_DiameterButton,
                 CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), OneDecimal(2.0 * implant.GetFirstRadius())));
    SetValueIcon(*m_LengthButton, CreateLengthIcon(OneDecimal(implant.GetImplantHeight(false))));
    UpdateAbutmentProperties(definition ? definition->GetLayer(AbutmentLayerKey) : nullptr);
    if (Implants::GuidingLayer* guiding = GetCurrentGuidingLayer()) {
        UpdateGuidingProperties(*guiding);
    } else {
        // Without a sleeve layer UpdateGuidingProperties does not run, so these buttons get a dash
        // here. Otherwise they would keep the values of the implant shown before.
        for (const auto& [button, picture] : {std::pair{m_GuidingLengthButton, "toolbar/length2_bg.png"},
                                              {m_GuidingRotationButton, "toolbar/rotation_bg.png"},
                                              {m_VersionButton, "toolbar/iso_con_bg.png"}})
            SetValueIcon(*button, CreateValueIcon(QString::fromLatin1(picture), QStringLiteral("-")));
    }
    // A locked implant is drawn in the skin's closed lock, and so is its action.
    m_LockAction->setIcon(QIcon(SkinPicture(implant.IsLocked()
                                                ? QStringLiteral("toolbar/lock2.png")
                                                : QStringLiteral("toolbar/unlock2.png"))));
    RepaintBars();
}

// Shows dashes and disables what needs a current implant. selectedMarks is the number of selected
// implant marks on the curve, and 0 when there is no study.
void ImplantPropertiesToolbar::ClearProperties(int selectedMarks)
{
    m_ToothCombo->setEnabled(false);
    for (QAbstractButton* button : ValueButtons())
        button->setEnabled(false);
    // Has to come after the loop that disables the value buttons, because it may enable the
    // version button again for a change to several sleeves at once.
    if (selectedMarks > 1)
        UpdateGuidingVersionForSelection();
    m_LockAction->setEnabled(false);
    for (QAction* action : m_ImplantActions)
        action->setEnabled(false);
    for (QAction* action : m_CurveActions)
        action->setEnabled(selectedMarks > 0);
    m_BrandButton->setText(QStringLiteral("-"));
    m_TypeButton->setText(QStringLiteral("-"));
    SetValueIcon(*m_DiameterButton, CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QStringLiteral("-")));
    SetValueIcon(*m_LengthButton, CreateLengthIcon(QStringLiteral("-")));
    UpdateAbutmentProperties(nullptr);
    RepaintBars();
}

// The buttons that are enabled and disabled together with the current implant. The sliders are not
// among them, but their slots return without a change when the layer they edit is not there.
std::vector<QAbstractButton*> ImplantPropertiesToolbar::ValueButtons() const
{
    return {m_BrandButton,         m_TypeButton,           m_DiameterButton,         m_LengthButton,
            m_AngleButton,         m_AbutmentRotationButton, m_AbutmentDiameterButton, m_GingivalButton,
            m_CrownButton,         m_DualButton,           m_VersionButton,          m_GuidingDiameterButton,
            m_GuidingLengthButton, m_HeightButton,         m_GuidingRotationButton};
}

void ImplantPropertiesToolbar::RepaintBars()
{
    m_ToolBar->update();
    m_ShapeBar->update();
}

// Shows the library dialog, which is created on first use and then kept. The reference diameter
// and length are those of the current implant in millimetres. A null filter sets no model to
// compare with.
void ImplantPropertiesToolbar::ChangeImplantProperty(Implants::ImplantSettings* filter, float referenceDiameter,
                                                     float referenceLength)
{
    if (!m_LibraryDialog) {
        m_LibraryDialog = new ImplantsLibraryDialog(m_ToolBar, false);
        m_LibraryDialog->setModal(false);
        connect(m_LibraryDialog, &QDialog::accepted, this, &ImplantPropertiesToolbar::ImplantsLibraryDialogAccepted);
        // A cancelled choice must clear the filter too, or the dialog would keep it. After an
        // accepted one ImplantsLibraryDialogAccepted does this.
        connect(m_LibraryDialog, &QDialog::rejected, this,
                [this] { m_LibraryDialog->SetFilter(nullptr, 0.0f, 0.0f); });
    }
    m_LibraryDialog->SetFilter(filter, referenceDiameter, referenceLength);
    m_LibraryDialog->SetManageMode(false);
    m_LibraryDialog->GetImplantsView()->sortByColumn(ImplantsLibraryDialog::TopColumn, Qt::AscendingOrder);
    // Blocks until the dialog is closed, and the accepted or rejected handler has run by then. The
    // sorting by the top column thus lasts for this choice, and sorting by model is restored
    // afterwards.
    m_LibraryDialog->exec();
    m_LibraryDialog->GetImplantsView()->sortByColumn(ImplantsLibraryDialog::ModelColumn, Qt::AscendingOrder);
}

// Common path of the four property buttons. With null for narrow the dialog opens without a
// filter. Otherwise narrow blanks the property to be changed in a copy of the definition, and the
// copy becomes the filter. The lambdas passed here capture nothing, as they must convert to a
// plain function pointer.
void ImplantPropertiesToolbar::ChangeImplantPropertyBy(void (*narrow)(Implants::ImplantSettings&))
{
    const Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    std::unique_ptr<Implants::ImplantSettings> filter;
    if (narrow) {
        filter = DefinitionCopy();
        if (!filter)
            return;
        narrow(*filter);
    }
    // The release gives up ownership: from here on this method no longer deletes the filter. The
    // reference sizes come from the implant itself, so they still hold the value that narrow has
    // blanked in the copy.
    ChangeImplantProperty(filter.release(), static_cast<float>(2.0 * implant->GetFirstRadius()),
                          static_cast<float>(implant->GetImplantHeight(false)));
}

void ImplantPropertiesToolbar::ChangeImplantBrand()
{
    ChangeImplantPropertyBy(nullptr);
}

void ImplantPropertiesToolbar::ChangeImplantType()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) { filter.SetLine(std::wstring()); });
}

// Blanks the radii of the body in the filter and leaves its heights and the other layers, so the
// copy still describes the implant apart from the diameter.
void ImplantPropertiesToolbar::ChangeImplantDiameter()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) {
        if (Implants::ImplantLayer* body = filter.GetLayer(0))
            body->SetRadii({});
    });
}

// The counterpart of ChangeImplantDiameter: the heights of the body are blanked and its radii
// stay.
void ImplantPropertiesToolbar::ChangeImplantLength()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) {
        if (Implants::ImplantLayer* body = filter.GetLayer(0))
            body->SetHeights({});
    });
}

// Replaces the model of the current implant with the chosen one. The implant is asked for again,
// and nothing is replaced if there is none now or the library has no model at the chosen index.
void ImplantPropertiesToolbar::ImplantsLibraryDialogAccepted()
{
    m_LibraryDialog->SetFilter(nullptr, 0.0f, 0.0f);
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene || !scene->GetCurrentImplant())
        return;
    if (const Implants::ImplantSettings* model =
            Implants::ImplantsLibrary::Instance().GetImplant(m_LibraryDialog->GetSelectedIndex()))
        scene->ResetSelectedImplantModel(model);
}

// ---- The tooth number, the abutment and the implant's actions ----------------------------------

void ImplantPropertiesToolbar::FillToothNumbers(int current)
{
    // The list is cleared and rebuilt here, which changes its current index several times. None of
    // this may look like a choice by the user.
    const QSignalBlocker block(m_ToothCombo);
    m_ToothCombo->clear();
    // The data -1 means no tooth. The entry has index 0 and is therefore the one selected when
    // current is not among the listed numbers.
    m_ToothCombo->addItem(tr("Pin"), -1);
    int selected = 0;
    // Tooth numbers taken by implants of the scene. Negative numbers are left out, so any number
    // of implants can be pins.
    std::set<int> used;
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr) {
        for (const Implants::Implant* implant : scene->GetImplants()) {
            if (implant->GetImplantParameters().toothNumber >= 0)
                used.insert(implant->GetImplantParameters().toothNumber);
        }
    }
    const Studies::ClientAccount* account = m_Study ? m_Study->GetClientAccount() : nullptr;
    // The upper jaw gives 10 and thus the numbers 11 to 18 and 21 to 28. Any other value, or no
    // account, gives 30 and thus 31 to 38 and 41 to 48.
    const int base = account && account->jaw == L"UJ" ? 10 : 30;
    for (int quadrant : {0, 10}) {
        for (int tooth = 1; tooth <= 8; ++tooth) {
            const int number = base + quadrant + tooth;
            // Offers free teeth only, but the implant's own number stays although it is in use.
            // Without this exception the implant would appear as a pin.
            if (number != current && used.count(number) != 0)
                continue;
            m_ToothCombo->addItem(tr("#: %1").arg(number), number);
            if (number == current)
                selected = m_ToothCombo->count() - 1;
        }
    }
    m_ToothCombo->setCurrentIndex(selected);
}

// newNumber is the index in the list, and the tooth number is the data of that entry. Choosing the
// entry for tooth 14 stores 14, and an entry without data gives -1 like the pin.
void ImplantPropertiesToolbar::ChangeImplantToothNumber(int newNumber)
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    const int tooth = m_ToothCombo->itemData(newNumber).isValid() ? m_ToothCombo->itemData(newNumber).toInt() : -1;
    History::CommandsSet commands(true);
    // Has to come before the assignment, so that the history receives the old tooth number.
    implant->RecordHistory(&commands);
    implant->GetImplantParameters().toothNumber = tooth;
    commands.NotifyStudyChanged();
    commands.NotifyVolumeChanged();
}

// Shows an abutment layer, or dashes for null. Values that are not there leave their sliders where
// they stand. This also serves a definition whose abutment layer exists but has no segments.
void ImplantPropertiesToolbar::UpdateAbutmentProperties(const Implants::ImplantLayer* abutment)
{
    const QString none = QStringLiteral("-");
    const std::vector<double> heights = abutment ? abutment->GetHeights() : std::vector<double>();
    const std::vector<double> radii = abutment ? abutment->GetRadii() : std::vector<double>();
    // Showing a value moves the sliders. Unblocked, each move would call the slot of that slider
    // and write the rounded value back into the abutment.
    const QSignalBlocker blockAngle(m_AngleSlider);
    const QSignalBlocker blockRotation(m_AbutmentRotationSlider);
    const QSignalBlocker blockDiameter(m_AbutmentDiameterSlider);
    const QSignalBlocker blockGingival(m_GingivalSlider);
    const QSignalBlocker blockCrown(m_CrownSlider);
    SetValueIcon(*m_AngleButton, CreateValueIcon(QStringLiteral("toolbar/angle_bg.png"),
                                                 abutment ? OneDecimal(abutment->GetTopSegmentAngle()) : none));
    SetValueIcon(*m_AbutmentRotationButton, CreateValueIcon(QStringLiteral("toolbar/rotation_bg.png"),
                                                            abutment ? Degrees(abutment->GetRotation()) : none));
    if (abutment) {
        m_AngleSlider->setValue(static_cast<int>(abutment->GetTopSegmentAngle()));
        m_AbutmentRotationSlider->setValue(static_cast<int>(abutment->GetRotation()));
    }
    const double total = abutment ? abutment->GetHeight() : 0.0;
    // Segment 0 is the crown. The text shows the whole height without the crown, while the slider
    // takes segment 1 alone.
    SetValueIcon(*m_GingivalButton, CreateValueIcon(QStringLiteral("toolbar/gingivallength_bg.png"),
                                                    heights.empty() ? none : OneDecimal(total - heights.front())));
    SetValueIcon(*m_CrownButton, CreateValueIcon(QStringLiteral("toolbar/crownlength_bg.png"),
                                                 heights.empty() ? none : OneDecimal(heights.front())));
    // Tenths of a millimetre: a segment of 2.0 mm puts the slider at 20. With fewer than two
    // segments there is no gingival part and the slider is left alone.
    if (heights.size() >= 2)
        m_GingivalSlider->setValue(static_cast<int>(heights[1] * 10.0));
    if (!heights.empty())
        m_CrownSlider->setValue(static_cast<int>(heights.front() * 10.0));
    SetValueIcon(*m_AbutmentDiameterButton, CreateValueIcon(QStringLiteral("toolbar/abutmentaxis.png"),
                                                            radii.empty() ? none : OneDecimal(2.0 * radii.front())));
    // Times 2 for the diameter and times 10 for tenths: a radius of 1.0 gives 20, which
    // AbutmentDiameterChanged turns back into 1.0 by its factor 0.05.
    if (!radii.empty())
        m_AbutmentDiameterSlider->setValue(static_cast<int>(radii.front() * 20.0));
}

// Returns the abutment layer to be changed, or null if it is missing or has fewer than
// minimumSegments segments. The test comes before the recording, so a refused edit leaves no entry
// in the history.
Implants::ImplantLayer* ImplantPropertiesToolbar::EditedAbutment(bool addToHistory, int minimumSegments)
{
    const auto abutment = [this]() -> Implants::ImplantLayer* {
        const Implants::Implant* implant = CurrentImplant();
        return implant && implant->GetDefinition() ? implant->GetDefinition()->GetLayer(AbutmentLayerKey) : nullptr;
    };
    const Implants::ImplantLayer* layer = abutment();
    if (!layer || static_cast<int>(layer->GetHeights().size()) < minimumSegments)
        return nullptr;
    if (addToHistory)
        RecordCurrentImplant();
    // Looked up again instead of returning the pointer from above, so that the edit goes to the
    // layer of the definition that the implant holds after it was recorded.
    return abutment();
}

// Final step of an abutment edit. The layer's shape is generated first, the bounding boxes are
// computed from the implant next, and the study is updated last, when both are up to date.
void ImplantPropertiesToolbar::AbutmentEdited(Implants::ImplantLayer& abutment)
{
    abutment.Generate();
    CurrentImplant()->UpdateBoundingBoxes();
    m_Study->UpdateGeometry();
}

// Gives an abutment without segments a default shape, as an undoable edit. If there is no abutment
// layer or it already has segments, the click does nothing here.
void ImplantPropertiesToolbar::AbutmentPropertyClicked()
{
    const Implants::ImplantLayer* layer = EditedAbutment(false, 0);
    if (!layer || !layer->GetHeights().empty())
        return;
    Implants::ImplantLayer* abutment = EditedAbutment(true, 0);
    // A straight abutment of 23 mm under a 2 mm crown.
    abutment->SetSegmentCount(2);
    // Two segments have three radii, one at each end and one between them. The first height is the
    // one the crown slider edits, so that slider will stand at 230 and the gingival slider at 20.
    abutment->SetHeights({23.0, 2.0});
    abutment->SetRadii({1.0, 1.0, 1.0});
    // The offset is the position of the top and grows downwards. With the total height as a
    // negative offset the foot of the abutment stands at 0.
    abutment->SetOffset(-abutment->GetHeight());
    abutment->Generate();
    CurrentImplant()->UpdateBoundingBoxes();
    // All abutment controls still show dashes, so the whole display is refreshed and not just one
    // button.
    SetStudy(m_Study);
    m_Study->UpdateGeometry();
}

// Shared by the sliders that change one value of an existing abutment. The function change does
// two things: it edits the layer it is given and returns the text for the button. It runs after
// the recording, and an abutment without segments is left alone.
void ImplantPropertiesToolbar::EditAbutment(bool addToHistory, QAbstractButton& button, const QString& picture,
                                            const std::function<QString(Implants::ImplantLayer&)>& change)
{
    Implants::ImplantLayer* abutment = EditedAbutment(addToHistory, 1);
    if (!abutment)
        return;
    SetValueIcon(button, CreateValueIcon(picture, change(*abutment)));
    RepaintBars();
    AbutmentEdited(*abutment);
}

void ImplantPropertiesToolbar::AbutmentAngleChanged(int newAngle, bool addToHistory)
{
    EditAbutment(addToHistory, *m_AngleButton, QStringLiteral("toolbar/angle_bg.png"),
                 [newAngle](Implants::ImplantLayer& abutment) {
                     // A slider value in whole degrees, which tilts the top segment alone.
                     abutment.SetTopSegmentAngle(newAngle);
                     return OneDecimal(newAngle);
                 });
}

void ImplantPropertiesToolbar::AbutmentRotationChanged(int newAngle, bool addToHistory)
{
    EditAbutment(addToHistory, *m_AbutmentRotationButton, QStringLiteral("toolbar/rotation_bg.png"),
                 [newAngle](Implants::ImplantLayer& abutment) {
                     abutment.SetRotation(newAngle);
                     return Degrees(newAngle);
                 });
}

void ImplantPropertiesToolbar::AbutmentDiameterChanged(int newDiameter, bool addToHistory)
{
    EditAbutment(addToHistory, *m_AbutmentDiameterButton, QStringLiteral("toolbar/abutmentaxis.png"),
                 [newDiameter](Implants::ImplantLayer& abutment) {
                     // A straight abutment of that diameter.
                     const float radius = static_cast<float>(newDiameter) * 0.05f;
                     // Keeps the number of radii and makes them equal, so a taper is lost. A
                     // slider value of 45 gives a radius of 2.25 and the text 4.5.
                     abutment.SetRadii(std::vector<double>(abutment.GetRadii().size(), radius));
                     return OneDecimal(2.0 * radius);
                 });
}

void ImplantPropertiesToolbar::CrownLengthChanged(int newLength, bool addToHistory)
{
    EditAbutment(addToHistory, *m_CrownButton, QStringLiteral("toolbar/crownlength_bg.png"),
                 [newLength](Implants::ImplantLayer& abutment) {
                     // The crown keeps its foot: the abutment's top moves by the change.
                     const float crown = static_cast<float>(newLength) * 0.1f;
                     // Uses the old crown length and so has to come before SetSegmentHeight. With
                     // offset -25 and a crown of 23, a slider value of 250 makes the crown 25 and
                     // the offset -27. The foot of the crown stays at -2.
                     abutment.SetOffset(abutment.GetOffset() - (crown - abutment.GetHeights().front()));
                     abutment.SetSegmentHeight(0, crown);
                     return OneDecimal(crown);
                 });
}

// Handles the part under the crown by the number of segments. Two segments are edited in place, a
// single one first gets a second segment, and more than two are left to the creator dialog.
void ImplantPropertiesToolbar::GingivalLengthChanged(int newLength, bool addToHistory)
{
    const Implants::ImplantLayer* layer = EditedAbutment(false, 0);
    if (!layer)
        return;
    // Decided on the layer before anything is recorded, so opening the dialog adds no history
    // entry by itself.
    if (layer->GetHeights().size() > 2) {
        // Only the creator dialog shapes the segments of a longer abutment.
        OpenImplantsCreatorDialog();
        return;
    }
    Implants::ImplantLayer* abutment = EditedAbutment(addToHistory, 0);
    const float gingival = static_cast<float>(newLength) * 0.1f;
    if (abutment->GetHeights().size() == 1)
        abutment->AppendSegment(gingival);
    if (abutment->GetHeights().size() != 2)
        return;
    // The foot of the abutment stays and the crown rides on the change. With offset -25 and
    // segments of 23 and 2, a slider value of 30 gives a segment of 3 and the offset -26. As with
    // the crown, the old length is needed here, so the new one is stored afterwards.
    abutment->SetOffset(abutment->GetOffset() - (gingival - abutment->GetHeights()[1]));
    abutment->SetSegmentHeight(1, gingival);
    SetValueIcon(*m_GingivalButton,
                 CreateValueIcon(QStringLiteral("toolbar/gingivallength_bg.png"), OneDecimal(gingival)));
    RepaintBars();
    AbutmentEdited(*abutment);
}

void ImplantPropertiesToolbar::OpenImplantsCreatorDialog()
{
    // The copy lives in a member because open returns at once and the dialog goes on working with
    // the raw pointer. It has to last until ImplantsCreatorDialogTriggered has used it.
    m_EditedDefinition = DefinitionCopy();
    if (!m_EditedDefinition)
        return;
    if (!m_CreatorDialog) {
        m_CreatorDialog = new ImplantsCreatorDialog(m_ToolBar, Implants::ImplantsLibrary::Instance());
        m_CreatorDialog->setModal(false);
        connect(m_CreatorDialog, &QDialog::accepted, this, &ImplantPropertiesToolbar::ImplantsCreatorDialogTriggered);
    }
    m_CreatorDialog->SetParameters(m_EditedDefinition.get());
    m_CreatorDialog->open();
}

// The dialog was given m_EditedDefinition itself, so the accepted shape is read from there. The
// current implant at this moment receives it, and without one nothing happens.
void ImplantPropertiesToolbar::ImplantsCreatorDialogTriggered()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (scene && scene->GetCurrentImplant() && m_EditedDefinition)
        scene->ResetSelectedImplantModel(m_EditedDefinition.get());
}

void ImplantPropertiesToolbar::LockSelectedImplantTriggered()
{
    if (Implants::Implant* implant = CurrentImplant())
        implant->SetLocked(!implant->IsLocked());
}

// The question is asked only if there is an active geometry, and any answer but Yes keeps the
// implant.
void ImplantPropertiesToolbar::WasteSelectedImplantTriggered()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (scene && QMessageBox::question(m_MessageParent, tr("Remove implant"),
                                       tr("Are you sure you want to remove selected implant?"),
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        scene->RemoveCurrentImplant();
}

void ImplantPropertiesToolbar::SetLeadingImplantTriggered()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->SetCurrentImplantLeading();
}

void ImplantPropertiesToolbar::SetLeadingAbutmentTriggered()
{
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        scene->SetCurrentAbutmentLeading();
}

// Gives positions in the scene's implant list, not tooth numbers, in the order of the selected
// marks. They hold as long as that list is not changed. A mark without an implant on its tooth
// adds nothing. The result is empty without a study or active geometry.
std::vector<int> ImplantPropertiesToolbar::ImplantsSelectedOnCurve() const
{
    std::vector<int> indices;
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return indices;
    const std::vector<Implants::Implant*>& implants = scene->GetImplants();
    for (const Layers::ToothMark& mark : m_Study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks()) {
        for (size_t i = 0; i < implants.size(); ++i) {
            if (implants[i]->GetImplantParameters().toothNumber == mark.m_nKey)
                indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

void ImplantPropertiesToolbar::AlignImplantsSelectedOnCurveTriggered()
{
    const std::vector<int> marked = ImplantsSelectedOnCurve();
    // A result that is not empty implies a study with an active geometry, so neither is tested
    // again. The other two alignment slots rely on this as well.
    if (!marked.empty())
        m_Study->GetActiveGeometry()->AlignImplantsToLeading(marked);
}

void ImplantPropertiesToolbar::AlignImplantsWithAbutmentsSelectedOnCurveTriggered()
{
    const std::vector<int> marked = ImplantsSelectedOnCurve();
    if (marked.empty())
        return;
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    // Kept outside the inner block so that the warning can wait until the commands set has been
    // destroyed. The message box would otherwise hold the set open while the user reads.
    bool aligned = true;
    {
        History::CommandsSet commands(true);
        scene->AlignImplantsToLeading(marked);
        // The leading implant's abutment leads the abutments.
        for (Implants::Implant* implant : scene->GetImplants()) {
            // Sets or clears the flag only where it differs from the implant's, so unchanged
            // implants add no command. This has to be done before the abutments are aligned, since
            // their alignment follows the leading abutment.
            if (implant->IsLeadingAbutment() != implant->IsLeading())
                implant->SetLeadingAbutment(implant->IsLeading(), &commands);
        }
        aligned = scene->AlignAbutmentsToLeading(marked);
    }
    if (!aligned)
        WarnAbutmentNotAligned();
}

void ImplantPropertiesToolbar::AlignAbutmentsSelectedOnCurveTriggered()
{
    const std::vector<int> marked = ImplantsSelectedOnCurve();
    if (!marked.empty() && !m_Study->GetActiveGeometry()->AlignAbutmentsToLeading(marked))
        WarnAbutmentNotAligned();
}

void ImplantPropertiesToolbar::WarnAbutmentNotAligned()
{
    QMessageBox::warning(m_MessageParent, tr("Warning"),
                         tr("Can not align selected abutment: top segment angle would be too wide"));
}

// ---- The guiding sleeve ----------------------------------------------------------------------

Implants::GuidingLayer* ImplantPropertiesToolbar::GetCurrentGuidingLayer() const
{
    const Implants::Implant* implant = CurrentImplant();
    Implants::ImplantSettings* definition = implant ? implant->GetDefinition() : nullptr;
    // One test covers three cases: the result is null if there is no definition, no layer under
    // the key, or a layer of another type.
    return definition ? dynamic_cast<Implants::GuidingLayer*>(definition->GetLayer(GuidingLayerKey)) : nullptr;
}

// Passes the implant its own definition, so no value changes and the call serves the history. It
// must come before the edit. Callers fetch their layer again afterwards and do not go on with the
// pointer they had.
void ImplantPropertiesToolbar::RecordCurrentImplant()
{
    if (Implants::Implant* implant = CurrentImplant(); implant && implant->GetDefinition())
        implant->SetParameters(*implant->GetDefinition(), nullptr);
}

// Collects the implants on selected marks whose sleeve offers versions. The list of versions
// decides this, not IsDual. Each returned implant has a definition with a GuidingLayer, which is
// why the callers use static_cast without a test.
std::vector<Implants::Implant*> ImplantPropertiesToolbar::MarkedDualSleeveImplants() const
{
    std::vector<Implants::Implant*> matched;
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return matched;
    for (const Layers::ToothMark& mark : m_Study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks()) {
        for (Implants::Implant* implant : scene->GetImplants()) {
            const auto* guiding = implant->GetDefinition()
                ? dynamic_cast<const Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey))
                : nullptr;
            if (implant->GetImplantParameters().toothNumber == mark.m_nKey && guiding && !guiding->GetVersions().empty())
                matched.push_back(implant);
        }
    }
    return matched;
}

void ImplantPropertiesToolbar::UpdateGuidingProperties(Implants::GuidingLayer& guiding)
{
    // Showing a sleeve must not edit it. An unblocked setChecked would call GuidingTypeChanged,
    // which replaces the radii with those from the settings and calls this method again.
    const QSignalBlocker blockDual(m_DualButton);
    const QSignalBlocker blockCombo(m_VersionCombo);
    const QSignalBlocker blockDiameter(m_InnerDiameterSlider);
    const QSignalBlocker blockLength(m_GuidingLengthSlider);
    const QSignalBlocker blockHeight(m_HeightSlider);
    const QSignalBlocker blockRotation(m_RotationSlider);
    m_DualButton->setChecked(guiding.IsDual());
    m_GuidingRotationButton->setEnabled(true);
    SetValueIcon(*m_GuidingRotationButton, CreateValueIcon(QStringLiteral("toolbar/rotation_bg.png"),
                                                           Degrees(guiding.GetRotation())));
    m_RotationSlider->setValue(static_cast<int>(guiding.GetRotation()));

    const std::vector<std::pair<std::string, float>> versions = guiding.GetVersions();
    m_VersionButton->setEnabled(!versions.empty());
    QString versionName = QStringLiteral("-");
    m_VersionCombo->clear();
    for (const auto& [name, distance] : versions) {
        m_VersionCombo->addItem(tr("Version %1").arg(QString::fromStdString(name)));
        // The exact comparison works because GuidingCylinderDistanceChanged stores the distance
        // just as the version list gives it. If no version matches, the button shows a dash.
        if (distance == guiding.GetCylinderDistance()) {
            versionName = QString::fromStdString(name);
            m_VersionCombo->setCurrentIndex(m_VersionCombo->count() - 1);
        }
    }
    SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), versionName));

    const auto [minimumDiameter, maximumDiameter] = guiding.GetInnerDiameterRange();
    if (guiding.GetRadii().empty()) {
        m_InnerDiameterSlider->setValue(static_cast<int>(minimumDiameter * 10.0f));
        SetValueIcon(*m_GuidingDiameterButton,
                     CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QStringLiteral("-")));
    } else {
        // The range comes before the value, since setValue limits a value to the range in force. A
        // range of 2.0 to 6.0 mm becomes 20 to 60.
        m_InnerDiameterSlider->setRange(static_cast<int>(minimumDiameter * 10.0f),
                                        static_cast<int>(maximumDiameter * 10.0f));
        // A sleeve wider than its range allows is changed here, although this method otherwise
        // only displays. The change is not recorded for undo, but it is saved in the settings. The
        // called slot also sets the button's icon, so the other branch is not needed then.
        if (2.0 * guiding.GetRadii().front() > maximumDiameter)
            GuidingInnerDiameterChanged(static_cast<int>(maximumDiameter * 10.0f), false); // narrowed to the range
        else
            SetValueIcon(*m_GuidingDiameterButton, CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"),
                                                                   QString::number(2.0 * guiding.GetRadii().front())));
        // Read after the possible narrowing. Rounding matters: a product just below a whole number
        // would lose a tenth of a millimetre if it were cut off.
        m_InnerDiameterSlider->setValue(static_cast<int>(std::lround(guiding.GetRadii().front() * 20.0)));
    }

    const Implants::ImplantLayer* body = CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey);
    const auto [minimumHeight, maximumHeight] = guiding.GetHeightAboveImplantRange();
    // Without a sleeve height or a body there is no distance to measure. The length slider is set
    // to the last saved length, as a starting point for a new sleeve, and the buttons show dashes.
    if (guiding.GetHeights().empty() || !body) {
        m_HeightSlider->setValue(static_cast<int>(minimumHeight * 10.0f));
        SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), QStringLiteral("-")));
        m_GuidingLengthSlider->setValue(
            static_cast<int>(std::lround(ApplicationSettings::Settings::Instance().SleevesCylinderHeight * 10.0f)));
        SetValueIcon(*m_GuidingLengthButton,
                     CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), QStringLiteral("-")));
        return;
    }
    const double length = guiding.GetHeights().front();
    SetValueIcon(*m_GuidingLengthButton, CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), OneDecimal(length)));
    m_GuidingLengthSlider->setValue(static_cast<int>(std::lround(length * 10.0)));
    // Distance from the lower end of the sleeve to the top of the body, with offsets growing
    // downwards. A body at 0 and a sleeve at -12 with a length of 5 give 7.
    // GuidingHeightAboveImplantChanged computes the reverse.
    const float height = static_cast<float>(body->GetOffset() - guiding.GetOffset() - length);
    SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), OneDecimal(height)));
    m_HeightSlider->setRange(static_cast<int>(minimumHeight * 10.0f), static_cast<int>(maximumHeight * 10.0f));
    m_HeightSlider->setValue(static_cast<int>(std::lround(height * 10.0f)));
}

// Shows the common version of the sleeves on the selected marks when no implant is current. The
// button stays disabled unless there are as many matching implants as selected marks.
void ImplantPropertiesToolbar::UpdateGuidingVersionForSelection()
{
    const std::vector<Implants::Implant*> matched = MarkedDualSleeveImplants();
    // A match implies a study with an active geometry, so the empty case is tested first and
    // m_Study is used only after it.
    if (matched.empty() ||
        matched.size() != static_cast<size_t>(m_Study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks().size()))
        return;
    m_VersionButton->setEnabled(true);
    const auto guidingOf = [](const Implants::Implant* implant) {
        return static_cast<const Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey));
    };
    const float distance = guidingOf(matched.front())->GetCylinderDistance();
    const bool same = std::all_of(matched.begin(), matched.end(), [&](const Implants::Implant* implant) {
        return guidingOf(implant)->GetCylinderDistance() == distance;
    });
    // With different distances the button shows a dash but stays enabled, so that one version can
    // be chosen for all of them.
    if (!same) {
        SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), QStringLiteral("-")));
        return;
    }
    for (const auto& [name, versionDistance] : guidingOf(matched.front())->GetVersions()) {
        if (versionDistance != distance)
            continue;
        const QSignalBlocker block(m_VersionCombo);
        m_VersionCombo->setCurrentText(tr("Version %1").arg(QString::fromStdString(name)));
        SetValueIcon(*m_VersionButton,
                     CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), QString::fromStdString(name)));
    }
}

// The same order as in AbutmentEdited: shape, bounding boxes, study.
void ImplantPropertiesToolbar::GuidingEdited(Implants::GuidingLayer& guiding)
{
    guiding.Generate();
    CurrentImplant()->UpdateBoundingBoxes();
    m_Study->UpdateGeometry();
}

// Switches between a single and a dual sleeve and takes the diameter last saved for the new kind.
// The wall radius is set along with the inner radii, so the wall keeps its thickness.
void ImplantPropertiesToolbar::GuidingTypeChanged(bool isDual)
{
    if (!GetCurrentGuidingLayer())
        return;
    RecordCurrentImplant();
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    guiding->SetDual(isDual);
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const double diameter = isDual ? settings.DoubleSleevesDiameter : settings.SingleSleevesDiameter;
    guiding->SetRadii({diameter / 2.0, diameter / 2.0});
    guiding->SetWallRadius(diameter / 2.0 + SleeveWall);
    // Comes before GuidingEdited, because showing the sleeve can still narrow the diameter to the
    // allowed range. The shape is then generated from the final values.
    UpdateGuidingProperties(*guiding);
    GuidingEdited(*guiding);
}

// Applies the version at index to the sleeves on all selected marks, within one commands set. The
// index is looked up in each sleeve's own list, and a sleeve with a shorter list keeps its
// distance.
void ImplantPropertiesToolbar::GuidingCylinderDistanceChanged(int index)
{
    QString applied;
    {
        History::CommandsSet commands(true);
        for (Implants::Implant* implant : MarkedDualSleeveImplants()) {
            // Records the implant in the common set before the change. The sleeve layer is fetched
            // only after this call.
            implant->SetParameters(*implant->GetDefinition(), &commands);
            auto* guiding = static_cast<Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey));
            const std::vector<std::pair<std::string, float>> versions = guiding->GetVersions();
            if (index < 0 || index >= static_cast<int>(versions.size()))
                continue;
            guiding->SetCylinderDistance(versions[static_cast<size_t>(index)].second);
            guiding->Generate();
            applied = QString::fromStdString(versions[static_cast<size_t>(index)].first);
            commands.NotifyVolumeAndSceneChanged();
        }
        SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), applied));
        const QSignalBlocker block(m_VersionCombo);
        m_VersionCombo->setCurrentText(tr("Version %1").arg(applied));
    }
}

// Takes the diameter in tenths of a millimetre. Ignored for a sleeve without a height, as it has
// no shape yet. UpdateGuidingProperties calls this with false to narrow a diameter while it
// displays the sleeve.
void ImplantPropertiesToolbar::GuidingInnerDiameterChanged(int newDiameter, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || guiding->GetHeights().empty())
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    // Half of a tenth: 52 stands for 5.2 mm and gives a radius of 2.6, and the wall radius becomes
    // 2.8.
    const double radius = newDiameter * 0.05;
    guiding->SetRadii({radius, radius});
    guiding->SetWallRadius(radius + SleeveWall);
    SetValueIcon(*m_GuidingDiameterButton,
                 CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QString::number(2.0 * radius)));
    GuidingEdited(*guiding);
    // Single and dual sleeves have a diameter of their own in the settings. It is used when the
    // type is switched, and the single one also for a new sleeve.
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    (guiding->IsDual() ? settings.DoubleSleevesDiameter : settings.SingleSleevesDiameter) = static_cast<float>(2.0 * radius);
    settings.Save();
}

// Creates the sleeve if it has no height yet, and otherwise changes its length. In both cases the
// length is saved in the settings.
void ImplantPropertiesToolbar::GuidingLengthChanged(int newLength, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const double length = newLength * 0.1;
    if (guiding->GetHeights().empty()) {
        // A new sleeve: the last single diameter, standing at the last height above the implant.
        // It is recorded by nothing: only changes of an existing sleeve are undo steps.
        guiding->SetHeights({length});
        const double diameter = settings.SingleSleevesDiameter;
        guiding->SetRadii({diameter / 2.0, diameter / 2.0});
        guiding->SetWallRadius(diameter / 2.0 + SleeveWall);
        // Places the new sleeve and generates its shape. The height has to be set before, since
        // the position is computed from the sleeve's length.
        GuidingHeightAboveImplantChanged(static_cast<int>(std::lround(settings.SleevesHeightAboveImplant * 10.0f)), false);
        // The controls showed dashes until now, so all of them are filled from the new sleeve.
        if (Implants::GuidingLayer* placed = GetCurrentGuidingLayer())
            UpdateGuidingProperties(*placed);
    } else {
        if (addToHistory) {
            RecordCurrentImplant();
            guiding = GetCurrentGuidingLayer();
        }
        // The sleeve grows upwards: its height above the implant stays.
        guiding->SetOffset(guiding->GetOffset() - (length - guiding->GetHeights().front()));
        // Stored after the offset, which needed the old length. With a body at 0, a sleeve at -12
        // and a length of 5, a new length of 8 moves the offset to -15, and the height above the
        // implant is 7 before and after.
        guiding->SetSegmentHeight(0, length);
        SetValueIcon(*m_GuidingLengthButton, CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), OneDecimal(length)));
        RepaintBars();
        GuidingEdited(*guiding);
    }
    settings.SleevesCylinderHeight = static_cast<float>(length);
    settings.Save();
}

// Takes whole degrees. A sleeve without a height is not turned, and this rotation is not saved in
// the settings.
void ImplantPropertiesToolbar::GuidingRotationChanged(int newAngle, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || guiding->GetHeights().empty())
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    guiding->SetRotation(newAngle);
    SetValueIcon(*m_GuidingRotationButton, CreateValueIcon(QStringLiteral("toolbar/rotation_bg.png"), Degrees(newAngle)));
    m_Study->UpdateGeometry();
}

// Moves the sleeve along the implant's axis and keeps its length. It needs the body layer as the
// reference, and it also places a new sleeve for GuidingLengthChanged.
void ImplantPropertiesToolbar::GuidingHeightAboveImplantChanged(int newHeight, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || !CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey))
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    const float height = static_cast<float>(newHeight * 0.1f);
    const double length = guiding->GetHeights().empty() ? 0.0 : guiding->GetHeights().front();
    // The sleeve's top lies above the body by the height and the sleeve's own length. A slider
    // value of 70 with a body at 0 and a length of 5 gives -12. A sleeve without a height counts
    // as length 0.
    guiding->SetOffset(CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey)->GetOffset() - height - length);
    SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), OneDecimal(height)));
    GuidingEdited(*guiding);
    // Remembered as the height at which GuidingLengthChanged places the next new sleeve.
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    settings.SleevesHeightAboveImplant = height;
    settings.Save();
}

} // namespace Tovo::Components
