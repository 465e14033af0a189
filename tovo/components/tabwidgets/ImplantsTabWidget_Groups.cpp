// The Implants tab's abutment and scan-body groups and its scan-body actions.
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ImportScanBodiesDialog.h"
#include "tovo/components/ScanBodiesLibraryDialog.h"
#include "tovo/components/Slider.h"
#include "tovo/components/SpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ScanBodiesLibrary.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>

#include <cmath>

namespace Tovo::Components {

namespace {

// Builds the abutment and scan-body controls, loads them from the current implant's layers and
// writes the user's changes back. Spin boxes and sliders of one value feed the same slot; the slot
// gets its layer from EditedLayer, which first records an undo step when asked, changes it and
// then tells the study. That notification brings the values back into the controls through the
// Load methods, which block signals so that loading does not count as another edit. The scan-body
// actions at the end attach, remove and import meshes, and replace only the mesh layer's data, not
// the layer itself.
constexpr int AbutmentLayer = 1;
constexpr int BodyLayer = 0;
// The same index that the context menu tests to choose between adding and removing a scan body.
constexpr int ScanBodyLayer = 11;

// A value in tenths of its unit, rounded (2.3 gives 23, where truncation would give 22).
int Tenths(double value)
{
    return static_cast<int>(std::lround(value * 10.0));
}

} // namespace

void ImplantsTabWidget::CreateAbutmentGroup(QWidget* parent)
{
    m_AbutmentGroup = new QGroupBox(tr("Abutment"), parent);
    m_AbutmentGroup->setObjectName("abutmentGroup");
    auto* grid = new QGridLayout(m_AbutmentGroup);
    m_GroupShowAbutments = new QCheckBox(tr("Show abutments"), m_AbutmentGroup);
    connect(m_GroupShowAbutments, &QCheckBox::stateChanged, this,
            &ImplantsTabWidget::ShowAbutmentsCheckBoxStateChangedSlot);
    grid->addWidget(m_GroupShowAbutments, 0, 0, 1, 3);

    // Creates one row of label, spin box and slider, and hands the two widgets back through the
    // reference parameters. The type of the spin member passed in decides whether a SpinBox or a
    // DoubleSpinBox is made. Both widgets call the same slot, so the slider's range has to be the
    // spin box's range in the slot's unit.
    const auto addRow = [&](int row, const QString& label, auto*& spin, Slider*& slider, double spinMinimum,
                            double spinMaximum, int sliderMinimum, int sliderMaximum,
                            void (ImplantsTabWidget::*slot)(int, bool)) {
        using Spin = std::remove_pointer_t<std::remove_reference_t<decltype(spin)>>;
        grid->addWidget(new QLabel(label, m_AbutmentGroup), row, 0);
        spin = new Spin(m_AbutmentGroup);
        spin->setRange(spinMinimum, spinMaximum);
        grid->addWidget(spin, row, 1);
        slider = new Slider(Qt::Horizontal, m_AbutmentGroup);
        slider->setRange(sliderMinimum, sliderMaximum);
        grid->addWidget(slider, row, 2);
        // Decimal spin boxes deliver whole units while the slots expect tenths, so their value is
        // converted on the way: 12.5 degrees arrives as 125. Integer spin boxes already speak the
        // slot's unit and connect directly. The branch must be resolved at compile time, since
        // each connect fits only one of the two widget types.
        if constexpr (std::is_same_v<Spin, DoubleSpinBox>)
            connect(spin, &DoubleSpinBox::valueChanged, this,
                    [this, slot](double value, bool addToHistory) { (this->*slot)(Tenths(value), addToHistory); });
        else
            connect(spin, &SpinBox::valueChanged, this, slot);
        connect(slider, &Slider::valueChanged, this, slot);
    };
    // The lower limit of 0.1, one slider step, keeps either segment from shrinking to zero height.
    addRow(1, tr("Gingival"), m_GingivalSpin, m_GingivalSlider, 0.1, 30.0, 1, 300,
           &ImplantsTabWidget::GingivalLengthChanged);
    addRow(2, tr("Crown"), m_CrownSpin, m_CrownSlider, 0.1, 30.0, 1, 300, &ImplantsTabWidget::CrownLengthChanged);
    addRow(3, tr("Angle"), m_AngleSpin, m_AngleSlider, -45.0, 45.0, -450, 450,
           &ImplantsTabWidget::AbutmentAngleChanged);
    addRow(4, tr("Rotation"), m_AbutmentRotationSpin, m_AbutmentRotationSlider, 0, 359, 0, 359,
           &ImplantsTabWidget::AbutmentRotationChanged);
    m_GingivalSpin->setObjectName("gingivalSpin");
    m_CrownSpin->setObjectName("crownSpin");
    m_AngleSpin->setObjectName("angleSpin");
    m_AbutmentRotationSpin->setObjectName("abutmentRotationSpin");
    m_GingivalSlider->setObjectName("gingivalSlider");
    m_CrownSlider->setObjectName("crownSlider");
    m_AngleSlider->setObjectName("angleSlider");
    m_AbutmentRotationSlider->setObjectName("abutmentRotationSlider");
}

void ImplantsTabWidget::CreateScanBodyGroup(QWidget* parent)
{
    m_ScanBodyGroup = new QGroupBox(tr("Scan body"), parent);
    m_ScanBodyGroup->setObjectName("scanBodyGroup");
    auto* grid = new QGridLayout(m_ScanBodyGroup);
    m_ShowScanBodies = new QCheckBox(tr("Show scan bodies"), m_ScanBodyGroup);
    connect(m_ShowScanBodies, &QCheckBox::stateChanged, this, &ImplantsTabWidget::ShowScanBodyCheckBoxStateChangedSlot);
    grid->addWidget(m_ShowScanBodies, 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Rotation"), m_ScanBodyGroup), 1, 0);
    m_ScanBodyRotationSpin = new SpinBox(m_ScanBodyGroup);
    m_ScanBodyRotationSpin->setObjectName("scanBodyRotationSpin");
    m_ScanBodyRotationSpin->setRange(0, 360);
    grid->addWidget(m_ScanBodyRotationSpin, 1, 1);
    m_ScanBodyRotationSlider = new Slider(Qt::Horizontal, m_ScanBodyGroup);
    m_ScanBodyRotationSlider->setObjectName("scanBodyRotationSlider");
    m_ScanBodyRotationSlider->setRange(0, 360);
    grid->addWidget(m_ScanBodyRotationSlider, 1, 2);
    connect(m_ScanBodyRotationSpin, &SpinBox::valueChanged, this, &ImplantsTabWidget::ScanBodyRotationChanged);
    connect(m_ScanBodyRotationSlider, &Slider::valueChanged, this, &ImplantsTabWidget::ScanBodyRotationChanged);
}

void ImplantsTabWidget::LoadAbutmentControls(const Implants::ImplantLayer& abutment, bool enabled)
{
    QWidget* controls[] = {m_GingivalSpin,   m_GingivalSlider,         m_CrownSpin,
                           m_CrownSlider,    m_AngleSpin,              m_AngleSlider,
                           m_AbutmentRotationSpin, m_AbutmentRotationSlider};
    // Signals stay blocked until all values are set. Otherwise each setValue would run a change
    // slot, which would write the half-loaded values into the implant and notify the study again.
    for (QWidget* control : controls)
        control->blockSignals(true);
    m_AngleSlider->setValue(Tenths(abutment.GetTopSegmentAngle()));
    m_AngleSpin->SetValueNoSignal(abutment.GetTopSegmentAngle());
    m_AbutmentRotationSlider->setValue(static_cast<int>(abutment.GetRotation()));
    m_AbutmentRotationSpin->setValue(static_cast<int>(abutment.GetRotation()));
    for (QWidget* control : controls)
        control->setEnabled(enabled);
    // The first height is the crown and the second the gingival part. The fallbacks equal those of
    // InitDefaultAbutment, so an abutment without segments already shows the values that its first
    // edit will give it.
    const std::vector<double>& heights = abutment.GetHeights();
    const double crown = heights.empty() ? 30.0 : heights[0];
    const double gingival = heights.size() > 1 ? heights[1] : 0.1;
    m_CrownSlider->setValue(Tenths(crown));
    m_CrownSpin->SetValueNoSignal(crown);
    m_GingivalSlider->setValue(Tenths(gingival));
    m_GingivalSpin->SetValueNoSignal(gingival);
    for (QWidget* control : controls)
        control->blockSignals(false);
}

void ImplantsTabWidget::LoadScanBodyControls(const Implants::ImplantLayer& scanBody, bool enabled)
{
    m_ScanBodyRotationSpin->blockSignals(true);
    m_ScanBodyRotationSlider->blockSignals(true);
    m_ScanBodyRotationSpin->setValue(static_cast<int>(scanBody.GetRotation()));
    m_ScanBodyRotationSlider->setValue(static_cast<int>(scanBody.GetRotation()));
    m_ScanBodyRotationSpin->setEnabled(enabled);
    m_ScanBodyRotationSlider->setEnabled(enabled);
    m_ScanBodyRotationSpin->blockSignals(false);
    m_ScanBodyRotationSlider->blockSignals(false);
}

// Sets the implant's own definition on it again, through a command set that holds the step. Layer
// pointers and definition references taken before this call belong to the recorded definition, so
// callers must fetch them afresh before editing.
void ImplantsTabWidget::RecordImplantSettings()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition())
        return;
    History::CommandsSet step(true);
    implant->SetParameters(*implant->GetDefinition(), &step);
}

Implants::ImplantLayer* ImplantsTabWidget::EditedLayer(int index, bool addToHistory)
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition() || !implant->GetDefinition()->GetLayer(index))
        return nullptr;
    // Without the flag the definition is edited in place and no undo step is made. With it the
    // definition is exchanged, which is why the layer is looked up again below instead of
    // returning the one checked above.
    if (addToHistory)
        RecordImplantSettings();
    return implant->GetDefinition()->GetLayer(index);
}

// Two segments need three radii, one for each end and one for the joint. The offset is set last
// because it depends on the heights: 30 + 0.1 puts the top at -30.1, so the lower end lies at 0.
void ImplantsTabWidget::InitDefaultAbutment(Implants::ImplantLayer& abutment)
{
    abutment.SetSegmentCount(2);
    abutment.SetHeights({30.0, 0.1});
    abutment.SetRadii({1.0, 1.0, 1.0});
    abutment.SetOffset(-abutment.GetHeight());
}

// The shape is generated first, so that the bounding boxes and the display are updated from the
// new mesh. The implant is not checked here, because callers arrive with a layer that EditedLayer
// found on it.
void ImplantsTabWidget::AbutmentEdited(Implants::ImplantLayer& abutment)
{
    abutment.Generate();
    CurrentImplant()->UpdateBoundingBoxes();
    m_Study->UpdateGeometry();
    m_Study->NotifyControls();
}

void ImplantsTabWidget::AbutmentAngleChanged(int newAngle, bool addToHistory)
{
    Implants::ImplantLayer* abutment = EditedLayer(AbutmentLayer, addToHistory);
    if (!abutment)
        return;
    if (abutment->GetHeights().empty())
        InitDefaultAbutment(*abutment);
    // The slot's tenths are turned back into degrees, so 125 sets 12.5. The default segments have
    // to exist by now, since the angle belongs to the top one.
    abutment->SetTopSegmentAngle(newAngle * 0.1);
    AbutmentEdited(*abutment);
}

void ImplantsTabWidget::AbutmentRotationChanged(int newAngle, bool addToHistory)
{
    Implants::ImplantLayer* abutment = EditedLayer(AbutmentLayer, addToHistory);
    if (!abutment)
        return;
    if (abutment->GetHeights().empty())
        InitDefaultAbutment(*abutment);
    abutment->SetRotation(newAngle);
    AbutmentEdited(*abutment);
}

void ImplantsTabWidget::CrownLengthChanged(int newLength, bool addToHistory)
{
    Implants::ImplantLayer* abutment = EditedLayer(AbutmentLayer, addToHistory);
    if (!abutment)
        return;
    if (abutment->GetHeights().empty())
        InitDefaultAbutment(*abutment);
    // The crown grows upwards: the top moves, the gingival part stays.
    const double crown = static_cast<float>(newLength * 0.1f);
    // The offset marks the top and decreases upwards, so it takes the opposite of the height
    // change. From the default 30 at -30.1, a new length of 250 gives 25 and an offset of -25.1,
    // and the gingival part still ends at 0. The old height is read here, so this must come before
    // SetSegmentHeight.
    abutment->SetOffset(abutment->GetOffset() - (crown - abutment->GetHeights()[0]));
    abutment->SetSegmentHeight(0, crown);
    AbutmentEdited(*abutment);
}

void ImplantsTabWidget::GingivalLengthChanged(int newLength, bool addToHistory)
{
    Implants::ImplantLayer* abutment = EditedLayer(AbutmentLayer, addToHistory);
    if (!abutment)
        return;
    if (abutment->GetHeights().empty())
        InitDefaultAbutment(*abutment);
    const double gingival = static_cast<float>(newLength * 0.1f);
    // An abutment with a single segment has only a crown, so it gains a gingival segment of the
    // requested height before the two-segment check.
    if (abutment->GetHeights().size() == 1)
        abutment->AppendSegment(static_cast<float>(gingival));
    // An abutment of more segments is shaped in the implant creator.
    if (abutment->GetHeights().size() != 2)
        return;
    // The lower end stays in place and the crown is carried along: from the default 0.1 at -30.1,
    // a new length of 20 gives 2.0 and an offset of -32.0, so the segments still end at 0. As with
    // the crown, the old height must be read before it is overwritten.
    abutment->SetOffset(abutment->GetOffset() - (gingival - abutment->GetHeights()[1]));
    abutment->SetSegmentHeight(1, gingival);
    AbutmentEdited(*abutment);
}

// Only the angle changes and the attached mesh stays as it is, so unlike an abutment edit nothing
// has to be generated.
void ImplantsTabWidget::ScanBodyRotationChanged(int newAngle, bool addToHistory)
{
    Implants::ImplantLayer* scanBody = EditedLayer(ScanBodyLayer, addToHistory);
    if (!scanBody)
        return;
    scanBody->SetRotation(newAngle);
    m_Study->UpdateGeometry();
    m_Study->NotifyControls();
}

void ImplantsTabWidget::ShowScanBodyCheckBoxStateChangedSlot(int value)
{
    // Changes made while m_Updating is set come from the tab itself and are not written to the
    // scene. The member pointer tells the shared setter which display flag to change.
    if (!m_Updating && Scene())
        Scene()->SetShowImplantPart(&Geometry::GeometryParameters::showScanBody, value == Qt::Checked);
}

void ImplantsTabWidget::AddScanBody()
{
    // The dialog is made on first use and kept, so the accepted signal is connected once and one
    // confirmation attaches one scan body.
    if (!m_ScanBodiesDialog) {
        m_ScanBodiesDialog = new ScanBodiesLibraryDialog(m_MainWindow);
        m_ScanBodiesDialog->setModal(false);
        connect(m_ScanBodiesDialog, &QDialog::accepted, this, &ImplantsTabWidget::ScanBodiesLibraryDialogAccepted);
    }
    m_ScanBodiesDialog->open();
}

void ImplantsTabWidget::ScanBodiesLibraryDialogAccepted()
{
    // The implant is looked up when the dialog is accepted, not when it was opened, so the scan
    // body goes to whichever implant is current by then.
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition() || !implant->GetDefinition()->GetLayer(ScanBodyLayer) ||
        !implant->GetDefinition()->GetLayer(BodyLayer))
        return;
    Implants::ScanBodiesLibrary& library = Implants::ScanBodiesLibrary::Instance();
    const std::vector<Implants::ScanBody> entries = library.GetScanBodies();
    const int position = m_ScanBodiesDialog->GetSelectedIndex();
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return;
    std::vector<std::uint8_t> mesh = library.GetFile(entries[static_cast<size_t>(position)].fileName);
    // The mesh is read before anything is recorded, so an unreadable or empty file leaves neither
    // an undo step nor a changed implant.
    if (mesh.empty())
        return;
    RecordImplantSettings();
    Implants::ImplantSettings& definition = *implant->GetDefinition();
    // The scan body starts at the implant body's own offset. The definition was fetched after
    // recording, so the recorded one keeps its earlier mesh.
    definition.GetLayer(ScanBodyLayer)->SetOffset(definition.GetLayer(BodyLayer)->GetOffset());
    definition.GetLayer(ScanBodyLayer)->SetMeshData(std::move(mesh));
    m_Study->UpdateGeometry();
    m_Study->NotifyControls();
}

void ImplantsTabWidget::RemoveScanBody()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition() || !implant->GetDefinition()->GetLayer(ScanBodyLayer))
        return;
    RecordImplantSettings();
    // An empty mesh is what stands for no scan body; the layer remains with its offset and
    // rotation, and the context menu offers adding again.
    implant->GetDefinition()->GetLayer(ScanBodyLayer)->SetMeshData({});
    m_Study->UpdateGeometry();
    m_Study->NotifyControls();
}

void ImplantsTabWidget::ImportScanBodies()
{
    const std::wstring folder = ApplicationSettings::Settings::Instance().GetApplicationFolder();
    std::vector<std::wstring> names;
    Utils::ListFolder(names, folder, L"*.sbl", true, false);
    if (names.empty())
        return;
    QMessageBox::information(this, tr("Scan bodies import"), tr("Found %1 scan bodies ready to import").arg(names.size()),
                             QMessageBox::Ok);
    // Cancel is the default button, so pressing Enter or closing the box imports nothing; only an
    // explicit OK goes on to the options.
    if (QMessageBox::warning(this, tr("Warning"), m_Disclaimer, QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    ImportScanBodiesDialog options(this);
    if (options.exec() != QDialog::Accepted)
        return;
    // The listed names are joined to the folder with no separator in between, so the folder has to
    // end with one.
    for (std::wstring& name : names)
        name = folder + name;
    ScanBodiesLibraryDialog::ImportFiles(this, names, options.GetImportMode(), tr("Error during importing scan bodies"),
                                         tr("Imported %1 scan bodies.\nSkipped %2 scan bodies.\nOverwritten %3 scan bodies."));
    // A library dialog that was opened before would still list the old entries; if none exists
    // yet, there is nothing to refresh.
    if (m_ScanBodiesDialog)
        m_ScanBodiesDialog->FillScanBodiesList();
}

} // namespace Tovo::Components
