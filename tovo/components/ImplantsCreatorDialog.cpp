/*
 * Builds the form for one implant definition and carries the controls' values into it. Segment
 * count, offset and colour are written at once by their slots, while the names wait in the line
 * edits until AddToLibraryClickSlot has checked them. After a change to the profile the render
 * area, which holds the same definition by pointer, is told to refresh. UpdateControls works the
 * other way, from the definition to the controls, with signals blocked. The bone-level setting
 * read in the constructor decides which controls exist, so some of their pointers stay null.
 */
#include "tovo/components/ImplantsCreatorDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorRenderAreaWidget.h"
#include "tovo/components/SpinBox.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// The scan-body layer sits at the body's offset.
constexpr int ScanBodyLayer = 11;

QLabel* FixedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QLineEdit* NameEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setMinimumWidth(200);
    return edit;
}

} // namespace

ImplantsCreatorDialog::ImplantsCreatorDialog(QWidget* parent, const Implants::ImplantsLibrary& library)
    : QDialog(parent), m_Library(library)
{
    setWindowTitle(tr("Implant creator"));
    setFixedSize(800, 650);

    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(5, 5, 5, 5);
    m_Producer = NameEdit(controls);
    m_Line = NameEdit(controls);
    m_Name = NameEdit(controls);
    grid->addWidget(FixedLabel(tr("Producer"), controls), 0, 0);
    grid->addWidget(m_Producer, 0, 1);
    grid->addWidget(FixedLabel(tr("Line"), controls), 1, 0);
    grid->addWidget(m_Line, 1, 1);
    grid->addWidget(FixedLabel(tr("Name"), controls), 2, 0);
    grid->addWidget(m_Name, 2, 1);

    auto* colorRow = new QWidget(controls);
    auto* colorLayout = new QHBoxLayout(colorRow);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->setAlignment(Qt::AlignLeft);
    m_ColorSwatch = new QWidget(colorRow);
    m_ColorSwatch->setFixedSize(40, 20);
    auto* pick = new QPushButton(tr("Pick"), colorRow);
    // A focused auto-default button would take Enter as a click itself, before the dialog's
    // keyPressEvent could turn the key into a Tab.
    pick->setAutoDefault(false);
    pick->setMaximumWidth(100);
    colorLayout->addWidget(m_ColorSwatch);
    colorLayout->addWidget(pick);
    grid->addWidget(FixedLabel(tr("Color"), controls), 3, 0);
    grid->addWidget(colorRow, 3, 1);
    auto* spacer = new QWidget(controls);
    spacer->setFixedHeight(10);
    grid->addWidget(spacer, 4, 0);

    // An edition with a bone level edits the body alone, against its bone-level offset.
    const bool boneLevel = ApplicationSettings::Settings::IsBoneLevelOffsetEnabled();
    if (!boneLevel) {
        m_Layer = new QComboBox(controls);
        m_Layer->addItems({tr("Implant"), tr("Abutment"), tr("Insert")});
        m_Layer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_ShowAllLayers = new QCheckBox(tr("Show all layers"), controls);
        m_ShowAllLayers->setChecked(true);
        grid->addWidget(FixedLabel(tr("Implant layer"), controls), 5, 0);
        grid->addWidget(m_Layer, 5, 1);
        grid->addWidget(m_ShowAllLayers, 5, 2);
        // The connections come after addItems and setChecked, which already emit these signals:
        // the slots use m_RenderArea, and it does not exist yet here. The order of the items is
        // also the layer index, 0 implant, 1 abutment, 2 insert.
        connect(m_Layer, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ImplantsCreatorDialog::ImplantLayerChangedSlot);
        connect(m_ShowAllLayers, &QCheckBox::stateChanged, this,
                &ImplantsCreatorDialog::ShowAllLayersStateChangedSlot);
    }

    m_Segments = new SpinBox(controls);
    m_Segments->setRange(0, 100);
    m_Segments->setValue(0);
    m_Segments->setFixedSize(70, 20);
    grid->addWidget(FixedLabel(tr("Number of segments"), controls), 6, 0);
    grid->addWidget(m_Segments, 6, 1);
    // One spin box serves either purpose. Exactly one of m_BoneLevel and m_Offset receives it and
    // the other stays null, which UpdateControls and AddToLibraryClickSlot test.
    auto* offset = new QDoubleSpinBox(controls);
    offset->setRange(-100.0, 100.0);
    offset->setDecimals(3);
    offset->setValue(0.0);
    offset->setFixedSize(70, 20);
    grid->addWidget(FixedLabel(boneLevel ? tr("Bone level offset") : tr("Layer offset"), controls), 7, 0);
    grid->addWidget(offset, 7, 1);
    (boneLevel ? m_BoneLevel : m_Offset) = offset;
    connect(offset, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            boneLevel ? &ImplantsCreatorDialog::BoneLevelOffsetValueChangedSlot
                      : &ImplantsCreatorDialog::LayerOffsetValueChangedSlot);

    auto* scroll = new QScrollArea(this);
    scroll->setContentsMargins(5, 5, 5, 5);
    m_RenderArea = new ImplantsCreatorRenderAreaWidget(scroll);
    // At the area's 20 pixels per millimetre, 2500 pixels hold about 120 mm of profile besides the
    // margins and the total row, so it has to scroll in a window 650 high.
    m_RenderArea->setFixedSize(745, 2500);
    scroll->setWidget(m_RenderArea);

    auto* save = new QPushButton(tr("Save"), this);
    // Without a focus policy Save is skipped by Tab, and clicking it leaves the focus in the field
    // being edited.
    save->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 2);
    layout->addWidget(controls, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(scroll, 5000);
    layout->addWidget(save, 0, Qt::AlignHCenter);

    connect(save, &QPushButton::clicked, this, &ImplantsCreatorDialog::AddToLibraryClickSlot);
    connect(m_Segments, qOverload<int, bool>(&SpinBox::valueChanged), this,
            &ImplantsCreatorDialog::valueChangedClickSlot);
    connect(pick, &QPushButton::clicked, this, &ImplantsCreatorDialog::PickColorPushButtonClickedSlot);
    UpdateControls();
}

// With null the texts and the swatch keep their last contents. Only the pointer is stored, so the
// definition has to stay alive until the editing ends or another pointer is set.
void ImplantsCreatorDialog::SetParameters(Implants::ImplantSettings* parameters)
{
    m_Parameters = parameters;
    if (m_Parameters) {
        m_Producer->setText(QString::fromStdWString(m_Parameters->GetProducer()));
        m_Line->setText(QString::fromStdWString(m_Parameters->GetLine()));
        m_Name->setText(QString::fromStdWString(m_Parameters->GetName()));
        const Math::Color& color = m_Parameters->GetColor();
        ShowColor(QColor::fromRgbF(color.r, color.g, color.b));
    }
    m_RenderArea->SetParameters(m_Parameters);
    UpdateControls();
}

bool ImplantsCreatorDialog::StringsDiffer(const std::wstring& a, const std::wstring& b)
{
    return a != b;
}

void ImplantsCreatorDialog::ShowColor(const QColor& color)
{
    m_ColorSwatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);background-image: url(none);")
                                     .arg(color.red())
                                     .arg(color.green())
                                     .arg(color.blue()));
}

void ImplantsCreatorDialog::Warn(const QString& title, const QString& text, bool critical)
{
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.exec();
}

void ImplantsCreatorDialog::AddToLibraryClickSlot()
{
    if (!m_Parameters)
        return;
    const std::wstring producer = m_Producer->text().toStdWString();
    const std::wstring line = m_Line->text().toStdWString();
    const std::wstring name = m_Name->text().toStdWString();
    if (producer.empty()) {
        Warn(tr("Warning"), tr("Please enter the name of the producer.\n"), false);
        return;
    }
    if (line.empty()) {
        Warn(tr("Warning"), tr("Please enter the name of the line.\n"), false);
        return;
    }
    if (name.empty()) {
        Warn(tr("Warning"), tr("Please enter the name of the implant.\n"), false);
        return;
    }
    // The library is asked only after a change of name, as an unchanged definition that is already
    // in it would find itself. Saving A, B, C as loaded skips the question; changing C to D asks
    // for A, B, D.
    const bool renamed = StringsDiffer(producer, m_Parameters->GetProducer()) ||
                         StringsDiffer(line, m_Parameters->GetLine()) || StringsDiffer(name, m_Parameters->GetName());
    if (renamed && m_Library.ContainsImplant(producer, line, name)) {
        Warn(tr("Error"),
             tr("Implant '%1 - %2 - %3' is already in the Implants Library!\nPlease change the name of the implant.")
                 .arg(m_Producer->text(), m_Line->text(), m_Name->text()),
             true);
        return;
    }
    // The names are stored before the segments are counted, so they stay in the definition when
    // the segment warning keeps the dialog open.
    m_Parameters->SetName(name);
    m_Parameters->SetLine(line);
    m_Parameters->SetProducer(producer);
    if (m_BoneLevel)
        m_Parameters->SetBoneLevelOffset(m_BoneLevel->value());

    // The sum over body, abutment and insert decides, not each layer: 0 + 3 + 0 segments are
    // accepted, 0 + 0 + 0 are not. An absent layer adds nothing.
    int segments = 0;
    for (int index = 0; index <= 2; ++index)
        if (const Implants::ImplantLayer* layer = m_Parameters->GetLayer(index))
            segments += layer->GetSegmentCount();
    if (segments > 0)
        accept();
    else
        Warn(tr("Warning"), tr("Implant must have at least one segment.\n"), false);
}

int ImplantsCreatorDialog::CurrentLayerIndex() const
{
    return m_Layer ? m_Layer->currentIndex() : 0;
}

void ImplantsCreatorDialog::valueChangedClickSlot(int count, bool)
{
    Implants::ImplantLayer* layer = m_Parameters ? m_Parameters->GetLayer(CurrentLayerIndex()) : nullptr;
    if (!layer)
        return;
    // The count must be in the layer before Refresh, which creates or deletes rows of boxes to
    // match it.
    layer->SetSegmentCount(count);
    m_RenderArea->Refresh();
}

void ImplantsCreatorDialog::ImplantLayerChangedSlot(int index)
{
    // The combo box has already changed when it signals, so CurrentLayerIndex gives the new index
    // and UpdateControls loads the new layer's count and offset.
    m_RenderArea->SetCurrentLayer(index);
    UpdateControls();
}

void ImplantsCreatorDialog::LayerOffsetValueChangedSlot(double value)
{
    const int index = CurrentLayerIndex();
    Implants::ImplantLayer* layer = m_Parameters ? m_Parameters->GetLayer(index) : nullptr;
    if (!layer)
        return;
    layer->SetOffset(value);
    // Layer 11 follows only the body: an offset of 0.5 entered for layer 0 goes to both, one for
    // the abutment or the insert to that layer alone.
    if (index == 0)
        if (Implants::ImplantLayer* scanBody = m_Parameters->GetLayer(ScanBodyLayer))
            scanBody->SetOffset(value);
    m_RenderArea->Refresh();
}

void ImplantsCreatorDialog::BoneLevelOffsetValueChangedSlot(double value)
{
    if (!m_Parameters)
        return;
    m_Parameters->SetBoneLevelOffset(value);
    m_RenderArea->Refresh();
}

void ImplantsCreatorDialog::ShowAllLayersStateChangedSlot(int state)
{
    m_RenderArea->SetShowAllLayers(state == Qt::Checked);
}

void ImplantsCreatorDialog::PickColorPushButtonClickedSlot()
{
    const QColor chosen = QColorDialog::getColor(Qt::white, this);
    if (!chosen.isValid())
        return;
    ShowColor(chosen);
    // QColor's 0 to 255 becomes the definition's 0 to 1, so 51 is stored as 0.2; SetParameters
    // takes the reverse step.
    if (m_Parameters)
        m_Parameters->SetColor(
            Math::Color(chosen.red() / 255.0f, chosen.green() / 255.0f, chosen.blue() / 255.0f, 1.0f));
}

void ImplantsCreatorDialog::UpdateControls()
{
    const Implants::ImplantLayer* layer = m_Parameters ? m_Parameters->GetLayer(CurrentLayerIndex()) : nullptr;
    QDoubleSpinBox* offset = m_Offset ? m_Offset : m_BoneLevel;
    if (layer) {
        // Unblocked, filling the controls would run the slots that write to the definition. An
        // offset of 0.12345, for example, would be rounded to the box's three decimals and stored
        // as 0.123 merely by being shown.
        const QSignalBlocker blockOffset(offset);
        m_Segments->blockSignals(true);
        m_Segments->setValue(layer->GetSegmentCount());
        m_Segments->blockSignals(false);
        offset->setValue(m_Offset ? layer->GetOffset() : m_Parameters->GetBoneLevelOffset());
    }
    // A body defined by a mesh file has no profile to edit.
    const bool editable = !(layer && CurrentLayerIndex() == 0 && !layer->GetMeshData().empty());
    // Disabling the area also disables the boxes inside it. Only layer 0 is tested for a mesh, so
    // choosing the abutment or the insert enables the controls again.
    m_RenderArea->setEnabled(editable);
    m_Segments->setEnabled(editable);
    offset->setEnabled(editable);
}

void ImplantsCreatorDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->accept();
        // The key becomes a Tab for the focused widget, or for the dialog itself when the focus is
        // elsewhere. postEvent takes ownership of the event and delivers it after this handler has
        // returned, hence a new without a delete.
        QWidget* focused = QApplication::focusWidget();
        QApplication::postEvent(focused && isAncestorOf(focused) ? focused : this,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Tovo::Components
