/*
 * Shows and edits the dental arch of each jaw in a two-page tool box, page 0 for the upper jaw and
 * page 1 for the lower. SetStudy fills the controls from the active scene while m_Updating is set.
 * A change by the user goes from a per-jaw slot to a shared helper that takes the jaw as a flag,
 * and on to the arch or the scene's parameters. The slots reach the arch through EditedScene and
 * EditedArch, which give null during a fill, so filling the controls never writes back into the
 * model.
 */
#include "tovo/components/tabwidgets/ArchesTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBox>
#include <QVBoxLayout>

#include <new>

namespace Tovo::Components {

namespace {

// The length of the arch's form between the two clippings (mm).
float ClippedLength(const Arches::Arch& arch)
{
    // A curve of 120 mm clipped by 5 at its beginning and 7 at its end gives 108. The same figure
    // is shown in the length field and copied to the card, so both stay in agreement.
    const Arches::ArchParameters& p = arch.GetParameters();
    return arch.GetCurveLength() - p.beginClipping - p.endClipping;
}

// The tooth measurement kinds of the first-molar widths (Pont analysis).
constexpr int UpperMolarWidthKind = 48;
// These kinds are looked up with GetToothMeasurement, so the 6-6 widths are existing measurements
// of the scene, whereas the 3-3 widths are computed here from the teeth.
constexpr int LowerMolarWidthKind = 51;
// The canines of each jaw by tooth index: 13 and 23, 33 and 43.
constexpr unsigned UpperCanines[2] = {2, 10};
// The index counts eight teeth per quadrant from zero: tooth 33 is the third of the third
// quadrant, 2 * 8 + 2 = 18, and 43 is 3 * 8 + 2 = 26.
constexpr unsigned LowerCanines[2] = {18, 26};

// Formats with the default locale and two decimals, so 34.5 reads "34.50" or "34,50" depending on
// the decimal sign of that locale.
QString Fixed(double value)
{
    return QLocale().toString(value, 'f', 2);
}

// The distance between reference point 1 of both canines in the scene's world; 0 when a canine
// has no bracket tooth or no mesh.
double CanineWidth(Geometry::Geometry& scene, const unsigned (&canines)[2])
{
    // Both points must be in the same space before they are subtracted. Each canine has its own
    // mesh and so its own object matrix, which takes its reference point into the scene's world.
    Math::Point points[2];
    for (int i = 0; i < 2; ++i) {
        const Brackets::BracketTooth* tooth = scene.GetTooth(static_cast<int>(canines[i]));
        const Geometry::GeometryObject* object = scene.GetObjectOfTooth(canines[i]);
        // One missing canine is enough to give up, since a distance needs both points; the field
        // then reads zero with two decimals.
        if (!tooth || !object)
            return 0.0;
        Math::Matrix world;
        scene.GetObjectMatrix(world, object->GetObjectId());
        points[i] = tooth->GetReferencePoint(1, world);
    }
    return (points[0] - points[1]).Length();
}

// A kind the scene has no measurement for counts as 0, so the width field shows zero and is not
// left blank.
double MeasurementValue(Geometry::Geometry& scene, int kind)
{
    const Measurements::Measurement* measurement = scene.GetToothMeasurement(kind);
    return measurement ? measurement->GetValue() : 0.0;
}

} // namespace

// Builds the controls once, empty of data; SetStudy fills them later. The texts are set last by
// Retranslate, which writes to the controls of both pages and therefore needs them all to exist.
ArchesTabWidget::ArchesTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Arches");
    setMinimumSize(150, 100);

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    m_ShowBrackets = new QCheckBox(contents);
    m_ShowBrackets->setObjectName("showBrackets");
    connect(m_ShowBrackets, &QCheckBox::stateChanged, this, &ArchesTabWidget::SetShowBrackets);
    m_ShowArches = new QCheckBox(contents);
    m_ShowArches->setObjectName("showArches");
    connect(m_ShowArches, &QCheckBox::stateChanged, this, &ArchesTabWidget::SetShowArchesGlobal);
    m_JawToolBox = new QToolBox(contents);
    m_JawToolBox->setObjectName("jaws");
    // The order of these two calls fixes the page numbers: m_Jaws[0] becomes tool box page 0
    // (upper) and m_Jaws[1] page 1 (lower). SetStudy, ArchesIndexChangedSlot and Retranslate rely
    // on that match.
    BuildJawPage(m_Jaws[0], true);
    BuildJawPage(m_Jaws[1], false);
    // Connected after both pages were added, so that building them cannot reach the slot.
    connect(m_JawToolBox, &QToolBox::currentChanged, this, &ArchesTabWidget::ArchesIndexChangedSlot);
    m_CopyToCard = new QPushButton(contents);
    m_CopyToCard->setObjectName("copyToCard");
    // Stays disabled until SetStudy finds a scene that has both a card and at least one arch to
    // copy from.
    m_CopyToCard->setEnabled(false);
    connect(m_CopyToCard, &QPushButton::clicked, this, &ArchesTabWidget::CopyToRusianMeasureClicked);
    m_ClipAtMolars = new QPushButton(contents);
    m_ClipAtMolars->setObjectName("clipAtMolars");
    connect(m_ClipAtMolars, &QPushButton::clicked, this, &ArchesTabWidget::CalculateBeginEndShapeClicked);
    layout->addWidget(m_ShowBrackets);
    layout->addWidget(m_ShowArches);
    layout->addWidget(m_JawToolBox, 1);
    layout->addWidget(m_ClipAtMolars);
    layout->addWidget(m_CopyToCard);
    setWidget(contents);
    connect(this, &QDockWidget::visibilityChanged, this, &ArchesTabWidget::visibilityChangedSlot);
    Retranslate();
}

// Creates one page of the tool box for either jaw; the flag picks the page's name and which jaw's
// slots the controls are connected to. The controls are the same for both jaws, so FillJaw and
// Retranslate can treat the two pages alike.
void ArchesTabWidget::BuildJawPage(JawControls& jaw, bool upper)
{
    using Self = ArchesTabWidget;
    jaw.page = new QWidget(m_JawToolBox);
    jaw.page->setObjectName(upper ? "maxillaPage" : "mandiblePage");
    auto* grid = new QGridLayout(jaw.page);
    grid->setContentsMargins(ContentsMargins());
    grid->setSpacing(ContentsSpacing());
    int row = 0;
    // Puts a label and its field on the next grid row and appends the label to jaw.labels.
    // Retranslate names the labels by their place in that list, so adding, removing or moving a
    // row here needs the same change in its list of texts. Check boxes and radio buttons bypass
    // this helper: they use up grid rows but no label, so beginClipping is label 1 although it
    // sits on grid row 2.
    const auto addRow = [&](QWidget* field) {
        auto* label = new QLabel(jaw.page);
        jaw.labels.append(label);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    // The connected signal carries, besides the value, a flag that the slots hand on to the arch
    // as whether to record the change in the history.
    const auto makeBox = [&](const char* name, double minimum, double maximum, void (Self::*slot)(double, bool)) {
        auto* box = new DoubleSpinBox(jaw.page);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(minimum, maximum);
        box->setDecimals(2);
        // The step depends on the first letter of the object name: the rotation boxes step by 1
        // and the others by 0.1. A new box whose name begins with "r" would get the coarse step
        // too.
        box->setSingleStep(name[0] == 'r' ? 1.0 : 0.1);
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        addRow(box);
        return box;
    };
    // Read-only fields for computed results; FillJaw and FillWidths write them and no slot is
    // connected to them.
    const auto makeField = [&](const char* name) {
        auto* field = new QLineEdit(jaw.page);
        field->setObjectName(QString::fromLatin1(name));
        field->setReadOnly(true);
        addRow(field);
        return field;
    };

    jaw.form = new QComboBox(jaw.page);
    jaw.form->setObjectName("form");
    connect(jaw.form, qOverload<int>(&QComboBox::currentIndexChanged), this,
            upper ? &Self::MaxillaArchIndexChangedSlot : &Self::MandibleArchIndexChangedSlot);
    addRow(jaw.form);
    jaw.lock = new QCheckBox(jaw.page);
    jaw.lock->setObjectName("lock");
    connect(jaw.lock, &QCheckBox::stateChanged, this,
            upper ? &Self::MaxillaArchLockChangedSlot : &Self::MandibleArchLockChangedSlot);
    grid->addWidget(jaw.lock, row++, 0, 1, 2);
    // The clipping boxes start with the empty range 0 to 0, because their upper limit depends on
    // the curve length, which is known only once FillJaw has an arch.
    jaw.beginClipping = makeBox("beginClipping", 0.0, 0.0,
                                upper ? &Self::MaxillaBeginClipingChangedSlot : &Self::MandibleBeginClipingChangedSlot);
    jaw.endClipping = makeBox("endClipping", 0.0, 0.0,
                              upper ? &Self::MaxillaEndClipingChangedSlot : &Self::MandibleEndClipingChangedSlot);
    jaw.scaleX = makeBox("scaleX", 0.1, 5.0, upper ? &Self::MaxillaScaleXChangedSlot : &Self::MandibleScaleXChangedSlot);
    jaw.scaleZ = makeBox("scaleZ", 0.1, 5.0, upper ? &Self::MaxillaScaleZChangedSlot : &Self::MandibleScaleZChangedSlot);
    jaw.positionX = makeBox("positionX", -200.0, 200.0,
                            upper ? &Self::MaxillaPositionXChangedSlot : &Self::MandiblePositionXChangedSlot);
    jaw.positionY = makeBox("positionY", -200.0, 200.0,
                            upper ? &Self::MaxillaPositionYChangedSlot : &Self::MandiblePositionYChangedSlot);
    jaw.positionZ = makeBox("positionZ", -200.0, 200.0,
                            upper ? &Self::MaxillaPositionZChangedSlot : &Self::MandiblePositionZChangedSlot);
    jaw.rotationX = makeBox("rotationX", -180.0, 180.0,
                            upper ? &Self::MaxillaRotationXChangedSlot : &Self::MandibleRotationXChangedSlot);
    jaw.rotationY = makeBox("rotationY", -180.0, 180.0,
                            upper ? &Self::MaxillaRotationYChangedSlot : &Self::MandibleRotationYChangedSlot);
    jaw.rotationZ = makeBox("rotationZ", -180.0, 180.0,
                            upper ? &Self::MaxillaRotationZChangedSlot : &Self::MandibleRotationZChangedSlot);
    jaw.middlePoint = makeBox("middlePoint", -50.0, 50.0,
                              upper ? &Self::MaxillaMiddlePointOffsetChangedSlot
                                    : &Self::MandibleMiddlePointOffsetChangedSlot);
    jaw.showBolton = new QCheckBox(jaw.page);
    jaw.showBolton->setObjectName("showBolton");
    connect(jaw.showBolton, &QCheckBox::stateChanged, this,
            upper ? &Self::MaxillaShowBoltonChangedSlot : &Self::MandibleShowBoltonChangedSlot);
    grid->addWidget(jaw.showBolton, row++, 0, 1, 2);
    // The three radio buttons share the page as parent, which makes Qt treat them as one exclusive
    // group per jaw. They use clicked and not toggled, so setting them from code in FillJaw emits
    // nothing.
    const auto makeRadio = [&](const char* name, void (Self::*slot)(bool)) {
        auto* radio = new QRadioButton(jaw.page);
        radio->setObjectName(QString::fromLatin1(name));
        connect(radio, &QRadioButton::clicked, this, slot);
        grid->addWidget(radio, row++, 0, 1, 2);
        return radio;
    };
    jaw.boltonNumbers = makeRadio("boltonNumbers", upper ? &Self::MaxillaBoltonNumbersClickedSlot
                                                         : &Self::MandibleBoltonNumbersClickedSlot);
    jaw.boltonMeasurements = makeRadio("boltonMeasurements", upper ? &Self::MaxillaBoltonMeasurementsClickedSlot
                                                                   : &Self::MandibleBoltonMeasurementsClickedSlot);
    jaw.boltonNothing = makeRadio("boltonNothing", upper ? &Self::MaxillaBoltonNothingClickedSlot
                                                         : &Self::MandibleBoltonNothingClickedSlot);
    jaw.length = makeField("length");
    jaw.widthSum = makeField("widthSum");
    jaw.width33 = makeField("width33");
    jaw.width66 = makeField("width66");
    jaw.width33Box = new QCheckBox(jaw.page);
    jaw.width33Box->setObjectName("width33Box");
    connect(jaw.width33Box, &QCheckBox::stateChanged, this,
            upper ? &Self::MaxillaArch33WidthCB_Changed : &Self::MandibleArch33WidthCB_Changed);
    jaw.width66Box = new QCheckBox(jaw.page);
    jaw.width66Box->setObjectName("width66Box");
    connect(jaw.width66Box, &QCheckBox::stateChanged, this,
            upper ? &Self::MaxillaArch66WidthCB_Changed : &Self::MandibleArch66WidthCB_Changed);
    grid->addWidget(jaw.width33Box, row, 0);
    grid->addWidget(jaw.width66Box, row++, 1);
    // The empty row after the last control takes the spare height, which keeps the rows above
    // packed at the top.
    grid->setRowStretch(row, 1);
    m_JawToolBox->addItem(jaw.page, QString());
}

// The gate for edits: null while SetStudy is filling the controls, without a study, or when the
// study has no active scene. A slot that goes through it needs no check of its own for signals
// caused by a refresh.
Geometry::Geometry* ArchesTabWidget::EditedScene() const
{
    return m_Updating || !m_Study ? nullptr : m_Study->GetActiveGeometry();
}

Arches::Arch* ArchesTabWidget::EditedArch(bool upper) const
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return nullptr;
    // The cast gives the conditional expression a common type: the two getters return pointers to
    // different arch classes, which convert to the base only when one side already is the base
    // pointer.
    return upper ? static_cast<Arches::Arch*>(scene->GetMaxillaArch()) : scene->GetMandibleArch();
}

// Stores the study and copies the state of its active scene into the controls. Call it again
// whenever the scene was changed elsewhere, as the controls hold copies and do not follow the
// model by themselves.
void ArchesTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    // Without a scene the controls keep what they last showed; edits of the arches then do
    // nothing, because EditedScene gives null as well.
    if (!scene)
        return;
    // Set until the end of the fill. Changing check boxes, the form list and the tool box page
    // emits their signals, and without this flag the slots would take them for edits by the user,
    // flip showArches or change the form of the arch.
    m_Updating = true;
    // This box reflects the application settings, not the scene, so it stays the same from study
    // to study; the "show arches" box below comes from the scene's own parameters.
    m_ShowBrackets->setChecked(ApplicationSettings::Settings::Instance().ShowBracketsInArchTab);
    m_JawToolBox->setCurrentIndex(scene->IsMaxillaArchCurrent() ? 0 : 1);
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    if (const Arches::Arch* upper = scene->GetMaxillaArch()) {
        FillJaw(m_Jaws[0], *upper, scene->IsMaxillaVisible(), parameters.showMaxillaWidth33,
                parameters.showMaxillaWidth66);
        FillWidths(*scene);
    }
    if (const Arches::Arch* lower = scene->GetMandibleArch())
        FillJaw(m_Jaws[1], *lower, scene->IsMandibleVisible(), parameters.showMandibleWidth33,
                parameters.showMandibleWidth66);
    m_ShowArches->setChecked(scene->GetParameters().showArches);
    m_CopyToCard->setEnabled(scene->GetRusianCardData() && (scene->GetMaxillaArch() || scene->GetMandibleArch()));
    m_Updating = false;
}

// Copies one arch into the controls of its page. It relies on its caller having set m_Updating,
// since the form list and the check boxes still emit their signals here.
void ArchesTabWidget::FillJaw(JawControls& jaw, const Arches::Arch& arch, bool visible, bool showWidth33,
                              bool showWidth66)
{
    const Arches::ArchParameters& p = arch.GetParameters();
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    jaw.form->clear();
    bool listed = false;
    for (const auto& form : arch.GetForms()) {
        // Forms switched off in the settings are not offered for selection. The item data holds
        // the form's id, which ChangeForm reads back, so the list position need not match the
        // position among the arch's forms.
        if (!form || !settings.IsArchEnabled(form->id))
            continue;
        jaw.form->addItem(QString::fromStdWString(form->name), form->id);
        if (form.get() == p.form) {
            jaw.form->setCurrentIndex(jaw.form->count() - 1);
            listed = true;
        }
    }
    // The arch may use a form that is switched off or no longer among its forms. It is then added
    // at the end with a mark, so that the list shows the form in use and not another one.
    if (p.form && !listed) {
        jaw.form->addItem(QString::fromStdWString(p.form->name) + tr("(UNDEFINED)"), p.form->id);
        jaw.form->setCurrentIndex(jaw.form->count() - 1);
    }
    // A combo box selects the first item added to it, so an arch without a form has to clear the
    // selection explicitly.
    if (!p.form)
        jaw.form->setCurrentIndex(-1);
    jaw.lock->setChecked(p.locked);
    const float length = arch.GetCurveLength();
    // Each clipping may take at most half the curve, so the two together cannot exceed it: with a
    // length of 120 both stop at 60, which leaves 0. The range comes before the values, because a
    // value outside the old range would be cut to it.
    for (DoubleSpinBox* clipping : {jaw.beginClipping, jaw.endClipping})
        clipping->setRange(0.0, length * 0.5);
    jaw.beginClipping->SetValueNoSignal(p.beginClipping);
    jaw.endClipping->SetValueNoSignal(p.endClipping);
    jaw.scaleX->SetValueNoSignal(p.scale.x);
    // The boxes use other axes than the arch: the Z box shows the arch's y, and the Y boxes of
    // position and rotation show its z, some with the sign turned. A stored position of (1, 2, 3)
    // reads X -1, Y 3, Z -2. The slot table further down must use the same components and signs,
    // or a value would jump at the next refresh.
    jaw.scaleZ->SetValueNoSignal(p.scale.y);
    jaw.positionX->SetValueNoSignal(-p.position.x);
    jaw.positionY->SetValueNoSignal(p.position.z);
    jaw.positionZ->SetValueNoSignal(-p.position.y);
    jaw.rotationX->SetValueNoSignal(p.rotation.x);
    jaw.rotationY->SetValueNoSignal(-p.rotation.z);
    jaw.rotationZ->SetValueNoSignal(p.rotation.y);
    jaw.middlePoint->SetValueNoSignal(p.middlePointOffset);
    jaw.showBolton->setChecked(p.showBolton);
    // In an exclusive group a checked button cannot be unchecked directly; checking the button of
    // the new mode is what releases the old one. The modes 0, 1 and 2 are the ones the click slots
    // pass to ChangeBoltonDisplay.
    jaw.boltonNumbers->setChecked(p.boltonMode == 0);
    jaw.boltonMeasurements->setChecked(p.boltonMode == 1);
    jaw.boltonNothing->setChecked(p.boltonMode == 2);
    jaw.length->setText(Fixed(ClippedLength(arch)));
    jaw.widthSum->setText(Fixed(arch.GetTeethWidthSum()));
    jaw.width33Box->setChecked(showWidth33);
    jaw.width66Box->setChecked(showWidth66);
    // The controls of a hidden jaw stay filled but cannot be used.
    for (QWidget* control : std::initializer_list<QWidget*>{
             jaw.form, jaw.lock, jaw.beginClipping, jaw.endClipping, jaw.scaleX, jaw.scaleZ, jaw.positionX,
             jaw.positionY, jaw.positionZ, jaw.rotationX, jaw.rotationY, jaw.rotationZ, jaw.length, jaw.widthSum,
             jaw.middlePoint, jaw.showBolton, jaw.width33, jaw.width66, jaw.width33Box, jaw.width66Box})
        control->setEnabled(visible);
    // The choice of what to display matters only while the Bolton display is on, so these need
    // both conditions. They are brought up to date at the next fill.
    for (QRadioButton* radio : {jaw.boltonNumbers, jaw.boltonMeasurements, jaw.boltonNothing})
        radio->setEnabled(visible && p.showBolton);
}

// Writes the canine and molar widths of both jaws at once, since they come from the scene's teeth
// and measurements and not from either arch.
void ArchesTabWidget::FillWidths(Geometry::Geometry& scene)
{
    m_Jaws[0].width33->setText(Fixed(CanineWidth(scene, UpperCanines)));
    m_Jaws[1].width33->setText(Fixed(CanineWidth(scene, LowerCanines)));
    m_Jaws[0].width66->setText(Fixed(MeasurementValue(scene, UpperMolarWidthKind)));
    m_Jaws[1].width66->setText(Fixed(MeasurementValue(scene, LowerMolarWidthKind)));
}

// ---- the edits -------------------------------------------------------------------------------

void ArchesTabWidget::ChangeForm(bool upper, int index)
{
    // A non-null arch also means that EditedScene gives a scene, which is why the scene is used
    // further down without a check. The index is -1 when the list has no selection.
    Arches::Arch* arch = EditedArch(upper);
    QComboBox* box = m_Jaws[upper ? 0 : 1].form;
    if (!arch || index < 0 || index >= box->count())
        return;
    // Teeth placed on the wires of the old form would float off the new one: they go first, in
    // the same undo step.
    Geometry::Geometry* scene = EditedScene();
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        arch->SetArchForm(box->itemData(index).toInt(), nullptr);
        return;
    }
    scene->SetTeethOnWires(false, set);
    arch->SetArchForm(box->itemData(index).toInt(), set);
    // Nothing was recorded, for instance when neither call had anything to change, so the set is
    // dropped here and no empty undo step appears. A set that is pushed must not be deleted here.
    if (set->GetCommandCount() == 0) {
        delete set;
        return;
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    // The arch tells its scene nothing of a change recorded into a set: the scene learns of it
    // here, which also marks the study modified.
    scene->UpdateGeometry();
    scene->UpdateState();
    scene->StateModified();
}

void ArchesTabWidget::CopyToRusianMeasureClicked()
{
    // Takes the scene directly and not through EditedScene, because a button click never results
    // from filling the controls. Nothing happens without a card, and a jaw without an arch leaves
    // its entry on the card as it was.
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    Studies::RusianCardData* card = scene ? scene->GetRusianCardData() : nullptr;
    if (!card)
        return;
    // The longitudinal (Nance) lengths: the lower jaw's is the card's last arch size, the upper
    // jaw's its first.
    if (const Arches::Arch* lower = scene->GetMandibleArch())
        card->ArchSizes[11] = ClippedLength(*lower);
    if (const Arches::Arch* upper = scene->GetMaxillaArch())
        card->ArchSizes[0] = ClippedLength(*upper);
}

// Leaves the computation to the scene, then has the study redraw and notify its controls, because
// the change did not come from the boxes of this tab.
void ArchesTabWidget::CalculateBeginEndShapeClicked()
{
    if (!m_Study)
        return;
    if (Geometry::Geometry* scene = m_Study->GetActiveGeometry())
        scene->CalculateArchWidthPoints();
    m_Study->UpdateDrawing();
    m_Study->NotifyControls();
}

void ArchesTabWidget::ChangeVector(bool upper, Vector vector, int component, float sign, double value, bool record)
{
    Arches::Arch* arch = EditedArch(upper);
    if (!arch)
        return;
    const Arches::ArchParameters& p = arch->GetParameters();
    Math::Point v = vector == Vector::Scale ? p.scale : vector == Vector::Position ? p.position : p.rotation;
    (component == 0 ? v.x : component == 1 ? v.y : v.z) = sign * static_cast<float>(value);
    if (vector == Vector::Scale)
        arch->SetScale(v, record);
    else if (vector == Vector::Position)
        arch->SetPosition(v, record);
    else
        arch->SetRotation(v, record);
}

// Sets the mode only for the button that ended up checked, so a click passes on exactly one mode.
void ArchesTabWidget::ChangeBoltonDisplay(bool upper, int mode, bool checked)
{
    if (Arches::Arch* arch = EditedArch(upper); arch && checked)
        arch->SetBoltonDisplay(mode);
}

// Writes a flag of the scene's parameters through a member pointer, which lets four slots share
// this code. The state is read from the box, so the slots ignore their argument. The check of the
// arch covers a refresh in progress, a missing study and a missing scene, which the lines after it
// depend on.
void ArchesTabWidget::ChangeWidthFlag(bool upper, bool(Geometry::GeometryParameters::*flag), const QCheckBox* box)
{
    if (!EditedArch(upper))
        return;
    EditedScene()->GetParameters().*flag = box->isChecked();
    m_Study->UpdateDrawing();
    m_Study->NotifyControls();
}

void ArchesTabWidget::MaxillaArch33WidthCB_Changed(int /*nState*/)
{
    ChangeWidthFlag(true, &Geometry::GeometryParameters::showMaxillaWidth33, m_Jaws[0].width33Box);
}

void ArchesTabWidget::MaxillaArch66WidthCB_Changed(int /*nState*/)
{
    ChangeWidthFlag(true, &Geometry::GeometryParameters::showMaxillaWidth66, m_Jaws[0].width66Box);
}

void ArchesTabWidget::MandibleArch33WidthCB_Changed(int /*nState*/)
{
    ChangeWidthFlag(false, &Geometry::GeometryParameters::showMandibleWidth33, m_Jaws[1].width33Box);
}

void ArchesTabWidget::MandibleArch66WidthCB_Changed(int /*nState*/)
{
    ChangeWidthFlag(false, &Geometry::GeometryParameters::showMandibleWidth66, m_Jaws[1].width66Box);
}

// ---- slots -----------------------------------------------------------------------------------

void ArchesTabWidget::visibilityChangedSlot(bool visible)
{
    // The visibility is noted in every case, but a comparison study is not told of it and is not
    // rebuilt.
    m_TabVisible = visible;
    if (!m_Study || m_Study->IsComparison())
        return;
    m_Study->SetArchesTabActive(visible);
    m_Study->UpdateGeometry();
}

void ArchesTabWidget::ArchesIndexChangedSlot(int nIndex)
{
    // Page 0 is the upper jaw. When SetStudy selects the page itself, EditedScene is null and the
    // scene keeps its current jaw.
    if (Geometry::Geometry* scene = EditedScene())
        scene->SetCurrentArchJaw(nIndex == 0);
}

// The box table: which vector component a box sets, and with which sign.
#define ARCHES_TAB_VECTOR_SLOT(Jaw, Box, upper, vector, component, sign)                                        \
    void ArchesTabWidget::Jaw##Box##ChangedSlot(double fValue, bool bAddToHistory)                             \
    {                                                                                                          \
        ChangeVector(upper, Vector::vector, component, sign, fValue, bAddToHistory);                           \
    }
// Generates the slots of one jaw, which differ only in the name prefix and the flag passed on.
// Clippings, lock, Bolton display and middle point go straight to the arch; scale, position and
// rotation go through ChangeVector. The component and sign of each line are the inverse of what
// FillJaw displays: the Y rotation box, for example, is stored as -rotation.z and shown negated
// again. Change both places together.
#define ARCHES_TAB_JAW_SLOTS(Jaw, upper)                                                                       \
    void ArchesTabWidget::Jaw##ArchIndexChangedSlot(int nIndex) { ChangeForm(upper, nIndex); }                   \
    void ArchesTabWidget::Jaw##ArchLockChangedSlot(int nIndex)                                                 \
    {                                                                                                          \
        if (Arches::Arch* arch = EditedArch(upper))                                                            \
            arch->SetLocked(nIndex == Qt::Checked);                                                            \
    }                                                                                                          \
    void ArchesTabWidget::Jaw##BeginClipingChangedSlot(double fValue, bool bAddToHistory)                      \
    {                                                                                                          \
        if (Arches::Arch* arch = EditedArch(upper))                                                            \
            arch->SetBeginClipping(static_cast<float>(fValue), bAddToHistory);                                 \
    }                                                                                                          \
    void ArchesTabWidget::Jaw##EndClipingChangedSlot(double fValue, bool bAddToHistory)                        \
    {                                                                                                          \
        if (Arches::Arch* arch = EditedArch(upper))                                                            \
            arch->SetEndClipping(static_cast<float>(fValue), bAddToHistory);                                   \
    }                                                                                                          \
    ARCHES_TAB_VECTOR_SLOT(Jaw, ScaleX, upper, Scale, 0, 1.0f)                                                 \
    ARCHES_TAB_VECTOR_SLOT(Jaw, ScaleZ, upper, Scale, 1, 1.0f)                                                 \
    ARCHES_TAB_VECTOR_SLOT(Jaw, PositionX, upper, Position, 0, -1.0f)                                           \
    ARCHES_TAB_VECTOR_SLOT(Jaw, PositionY, upper, Position, 2, 1.0f)                                           \
    ARCHES_TAB_VECTOR_SLOT(Jaw, PositionZ, upper, Position, 1, -1.0f)                                          \
    ARCHES_TAB_VECTOR_SLOT(Jaw, RotationX, upper, Rotation, 0, 1.0f)                                           \
    ARCHES_TAB_VECTOR_SLOT(Jaw, RotationY, upper, Rotation, 2, -1.0f)                                          \
    ARCHES_TAB_VECTOR_SLOT(Jaw, RotationZ, upper, Rotation, 1, 1.0f)                                           \
    void ArchesTabWidget::Jaw##ShowBoltonChangedSlot(int nIndex)                                               \
    {                                                                                                          \
        if (Arches::Arch* arch = EditedArch(upper))                                                            \
            arch->SetShowBolton(nIndex == Qt::Checked);                                                        \
    }                                                                                                          \
    void ArchesTabWidget::Jaw##MiddlePointOffsetChangedSlot(double fValue, bool bAddToHistory)                 \
    {                                                                                                          \
        if (Arches::Arch* arch = EditedArch(upper))                                                            \
            arch->SetMiddlePointOffset(static_cast<float>(fValue), bAddToHistory);                             \
    }                                                                                                          \
    void ArchesTabWidget::Jaw##BoltonNumbersClickedSlot(bool bChecked) { ChangeBoltonDisplay(upper, 0, bChecked); } \
    void ArchesTabWidget::Jaw##BoltonMeasurementsClickedSlot(bool bChecked)                                    \
    {                                                                                                          \
        ChangeBoltonDisplay(upper, 1, bChecked);                                                               \
    }                                                                                                          \
    void ArchesTabWidget::Jaw##BoltonNothingClickedSlot(bool bChecked) { ChangeBoltonDisplay(upper, 2, bChecked); }

// The slot macro for vectors is expanded inside the jaw macro, so both have to stay defined until
// these two lines are done.
ARCHES_TAB_JAW_SLOTS(Maxilla, true)
ARCHES_TAB_JAW_SLOTS(Mandible, false)
#undef ARCHES_TAB_JAW_SLOTS
#undef ARCHES_TAB_VECTOR_SLOT

void ArchesTabWidget::SetShowBrackets(int nState)
{
    // Tests the flag itself and not EditedScene, because the setting is to be saved even when the
    // study has no active scene; only the update of the brackets needs one.
    if (m_Updating || !m_Study)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    settings.ShowBracketsInArchTab = nState == Qt::Checked;
    settings.Save();
    if (Geometry::Geometry* scene = m_Study->GetActiveGeometry()) {
        scene->SetBracketsShownInArchesTab(nState == Qt::Checked);
        scene->UpdateGeometry();
    }
}

void ArchesTabWidget::SetShowArchesGlobal(int /*nState*/)
{
    Geometry::Geometry* scene = EditedScene();
    if (!scene)
        return;
    // Flips the flag and does not read the state of the box. That works because SetStudy sets the
    // box from the same flag, so the two start out equal and change together with each click.
    scene->GetParameters().showArches = !scene->GetParameters().showArches;
    m_Study->UpdateDrawing();
}

void ArchesTabWidget::changeEvent(QEvent* event)
{
    // Texts set from code do not follow a change of language by themselves, so they are set again
    // here; the event still goes on to the base class.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void ArchesTabWidget::Retranslate()
{
    setWindowTitle(tr("Arches"));
    m_ShowBrackets->setText(tr("Show brackets"));
    m_ShowArches->setText(tr("Show arches in every tab"));
    m_CopyToCard->setText(tr("Copy arch lengths to the card"));
    m_ClipAtMolars->setText(tr("Clip at the first molars"));
    // One text per label in the order in which BuildJawPage adds its labelled rows: the form, the
    // eleven number boxes, then the four read-only fields, sixteen in all. Controls that carry
    // their own text, such as the lock, are not counted.
    const QStringList rows = {tr("Arch form"),  tr("Begin clipping"), tr("End clipping"), tr("Scale X"),
                              tr("Scale Z"),    tr("Position X"),     tr("Position Y"),   tr("Position Z"),
                              tr("Rotation X"), tr("Rotation Y"),     tr("Rotation Z"),   tr("Middle point"),
                              tr("Arch length"), tr("Teeth widths"),  tr("3-3 width"),    tr("6-6 width")};
    for (int j = 0; j < 2; ++j) {
        JawControls& jaw = m_Jaws[j];
        m_JawToolBox->setItemText(j, j == 0 ? tr("Maxilla") : tr("Mandible"));
        // Bounded by both lists, so a difference in their lengths leaves labels without a new text
        // but never reads past an end.
        for (int i = 0; i < jaw.labels.size() && i < rows.size(); ++i)
            jaw.labels[i]->setText(rows[i]);
        jaw.lock->setText(tr("Lock"));
        jaw.showBolton->setText(tr("Show Bolton"));
        jaw.boltonNumbers->setText(tr("Numbers"));
        jaw.boltonMeasurements->setText(tr("Measurements"));
        jaw.boltonNothing->setText(tr("Nothing"));
        jaw.width33Box->setText(tr("3-3"));
        jaw.width66Box->setText(tr("6-6"));
    }
}

} // namespace Tovo::Components
