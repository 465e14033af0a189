/*
 * Builds a dock tab for choosing the band of sample values in a study, adjusting it by brightness
 * and contrast, making a 3D object and managing masks. The band lives in the range widget, the two
 * number boxes and the preset list; a change in one is copied to the others and sent out by
 * EmitBand, while the sliders write to the study's volume through ApplyBand. SetHistogram and
 * SetRange load the band from outside, and SetStudy loads the masks. Two flags stop loading from
 * being taken for user input: m_Updating for the band and m_ListUpdating for the mask list and
 * brush.
 */
#include "tovo/components/tabwidgets/FilterTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/GradientWidget.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/RangeSelectWidget.h"
#include "tovo/components/Slider.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace Tovo::Components {

namespace {

/// Stored 16-bit samples are offset binary: the user sees the stored value minus this.
constexpr int SampleOffset = 32768;

/// Brush diameters in millimetres, by brush box index.
constexpr float BrushSizes[] = {0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 10.0f, 20.0f};

} // namespace

// Builds all controls at once, leaving their texts to Retranslate at the end. The threshold boxes,
// the create group and the mask group start disabled; SetHistogram opens the first and SetStudy
// the other two.
FilterTabWidget::FilterTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("Filters");
    setMinimumSize(150, 100);
    // Stored values in the order of the preset list. Entry 0 stands for a custom band and is never
    // applied, and entry 1 is replaced by the data's own range in SetHistogram. The others are
    // fixed: entry 2, 32168 to 33468, appears in the boxes as -600 to 700.
    m_Presets = {{32768, 32768}, {32768, 32768}, {32168, 33468}, {33468, 39768}, {35768, 39768}};

    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);

    m_RangeSelect = new RangeSelectWidget();
    m_RangeSelect->setParent(contents);
    m_RangeSelect->setObjectName("rangeSelect");
    connect(m_RangeSelect, &RangeSelectWidget::RangeChangedSignal, this, &FilterTabWidget::RangeChangedSlot);
    m_Gradient = new GradientWidget();
    m_Gradient->setParent(contents);

    m_ThresholdGroup = new QGroupBox(contents);
    auto* threshold = new QGridLayout(m_ThresholdGroup);
    threshold->setContentsMargins(ContentsMargins());
    threshold->setSpacing(ContentsSpacing());
    // Labels 0 to 2 belong to the threshold grid and 3 and 4 to the adjustments; the layouts give
    // them their final parents.
    for (QLabel*& label : m_Labels)
        label = new QLabel(contents);
    m_Minimum = new QSpinBox(m_ThresholdGroup);
    m_Minimum->setObjectName("minimumValue");
    m_Maximum = new QSpinBox(m_ThresholdGroup);
    m_Maximum->setObjectName("maximumValue");
    m_Predefined = new QComboBox(m_ThresholdGroup);
    m_Predefined->setObjectName("predefined");
    // Only the count matters here: five entries, matching m_Presets index by index. Retranslate
    // fills in the names.
    m_Predefined->addItems(QStringList() << QString() << QString() << QString() << QString() << QString());
    for (QWidget* control : std::initializer_list<QWidget*>{m_Minimum, m_Maximum, m_Predefined})
        control->setEnabled(false);
    threshold->addWidget(m_Labels[0], 0, 0);
    threshold->addWidget(m_Minimum, 0, 1);
    threshold->addWidget(m_Labels[1], 1, 0);
    threshold->addWidget(m_Maximum, 1, 1);
    threshold->addWidget(m_Labels[2], 2, 0);
    threshold->addWidget(m_Predefined, 2, 1);
    // Connected after the boxes and the list have been set up, so none of that setup reaches the
    // slots.
    connect(m_Minimum, qOverload<int>(&QSpinBox::valueChanged), this, &FilterTabWidget::RangeBoxValueChangedSlot);
    connect(m_Maximum, qOverload<int>(&QSpinBox::valueChanged), this, &FilterTabWidget::RangeBoxValueChangedSlot);
    connect(m_Predefined, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FilterTabWidget::PredefinedValuesIndexChangedSlot);

    m_AdjustmentsGroup = new GroupBox(contents);
    auto* adjustments = new QWidget(m_AdjustmentsGroup);
    auto* adjustmentsLayout = new QGridLayout(adjustments);
    adjustmentsLayout->setContentsMargins(ContentsMargins());
    adjustmentsLayout->setSpacing(ContentsSpacing());
    m_Brightness = new Slider(Qt::Horizontal, adjustments);
    m_Brightness->setObjectName("brightness");
    m_Contrast = new Slider(Qt::Horizontal, adjustments);
    m_Contrast->setObjectName("contrast");
    for (Slider* slider : {m_Brightness, m_Contrast}) {
        // Both sliders run in percent; the conversion to and from sample values is in SetRange and
        // the two slider slots.
        slider->setRange(0, 100);
        slider->setValue(0);
    }
    // Label 4 is brightness and label 3 is contrast, so the rows do not follow the label numbers.
    adjustmentsLayout->addWidget(m_Labels[4], 0, 0);
    adjustmentsLayout->addWidget(m_Brightness, 0, 1);
    adjustmentsLayout->addWidget(m_Labels[3], 1, 0);
    adjustmentsLayout->addWidget(m_Contrast, 1, 1);
    // The sliders sit in the group through a layout, so that the group grows when it expands.
    auto* adjustmentsGroupLayout = new QHBoxLayout(m_AdjustmentsGroup);
    adjustmentsGroupLayout->setContentsMargins(0, 0, 0, 0);
    adjustmentsGroupLayout->setSpacing(0);
    adjustmentsGroupLayout->addWidget(adjustments);
    m_AdjustmentsGroup->SetContentWidget(adjustments);
    // This setting holds true for an expanded group, as AdjustmentsColapseChanged stores
    // IsExpanded in it. Restoring happens before the signal is connected, so it does not write the
    // setting back.
    m_AdjustmentsGroup->SetExpanded(ApplicationSettings::Settings::Instance().GetFilterAdjustmentsColapse());
    connect(m_Brightness, qOverload<int, bool>(&Slider::valueChanged), this,
            &FilterTabWidget::BrightnessSliderValueChangedSlot);
    connect(m_Contrast, qOverload<int, bool>(&Slider::valueChanged), this,
            &FilterTabWidget::ContrastSliderValueChangedSlot);
    connect(m_AdjustmentsGroup, &GroupBox::ColapseChanged, this, &FilterTabWidget::AdjustmentsColapseChanged);

    m_CreateGroup = new QGroupBox(contents);
    m_CreateGroup->setObjectName("create3DObject");
    auto* create = new QGridLayout(m_CreateGroup);
    create->setContentsMargins(ContentsMargins());
    create->setSpacing(ContentsSpacing());
    // The index of a button is the quality number passed to CreateVolumeObject.
    for (int quality = 0; quality < 5; ++quality) {
        m_Quality[quality] = new QRadioButton(m_CreateGroup);
        create->addWidget(m_Quality[quality], quality, 0);
    }
    // Radio buttons with the same parent exclude each other, so one quality stays chosen from here
    // on.
    m_Quality[0]->setChecked(true);
    m_Create = new QPushButton(m_CreateGroup);
    m_Create->setObjectName("create");
    m_Create->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    create->addWidget(m_Create, 5, 0, Qt::AlignCenter);
    connect(m_Create, &QPushButton::clicked, this, &FilterTabWidget::Create3DObjectClickSlot);
    m_CreateGroup->setEnabled(false);

    // The actions must exist before CreateMaskGroup, which puts them on its buttons.
    CreateMaskActions();
    m_MaskGroup = CreateMaskGroup(contents);

    for (QWidget* part : std::initializer_list<QWidget*>{m_RangeSelect, m_Gradient, m_ThresholdGroup,
                                                         m_AdjustmentsGroup, m_CreateGroup, m_MaskGroup})
        layout->addWidget(part, 0, Qt::AlignTop);
    // An empty widget with a large stretch factor takes the spare height and keeps the groups at
    // the top.
    layout->addWidget(new QWidget(contents), 5000);
    setWidget(contents);

    connect(this, &QDockWidget::visibilityChanged, this, &FilterTabWidget::visibilityChangedSlot);
    // Needs every control and action above, so it comes last.
    Retranslate();
}

// The table pairs each member pointer with its slot, so one loop creates and connects all the
// actions. The same action objects serve the buttons and the context menu, so text and enabled
// state are set in one place.
void FilterTabWidget::CreateMaskActions()
{
    const std::pair<QAction**, void (FilterTabWidget::*)()> actions[] = {
        {&m_CreateMask, &FilterTabWidget::CreateMaskActionTriggered},
        {&m_CreateEmptyMask, &FilterTabWidget::CreatEmptyMaskActionTriggered},
        {&m_AddMaskPoint, &FilterTabWidget::AddMaskPointActionTriggered},
        {&m_RemoveMaskPoint, &FilterTabWidget::RemoveMaskPointActionTriggered},
        {&m_ChangeMaskName, &FilterTabWidget::ChangeMaskNameActionTriggered},
        {&m_ChangeMaskColor, &FilterTabWidget::ChangeMaskColorActionTriggered},
        {&m_RemoveMask, &FilterTabWidget::RemoveMaskActionTriggered}};
    for (const auto& [action, slot] : actions) {
        *action = new QAction(this);
        connect(*action, &QAction::triggered, this, slot);
    }
    // The two painting modes stay pressed while they are on. ShowMasks sets the ticks from the
    // volume's edit mode.
    m_AddMaskPoint->setCheckable(true);
    m_RemoveMaskPoint->setCheckable(true);
}

QGroupBox* FilterTabWidget::CreateMaskGroup(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName("masks");
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(ContentsMargins());
    grid->setSpacing(ContentsSpacing());
    m_MaskList = new QListWidget(group);
    m_MaskList->setObjectName("maskList");
    m_MaskList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_MaskList->setMinimumHeight(80);
    grid->addWidget(m_MaskList, 0, 0, 1, 2);
    // The order here is the order of the buttons, filled row by row in two columns.
    const QAction* actions[] = {m_CreateMask,     m_CreateEmptyMask, m_AddMaskPoint, m_RemoveMaskPoint,
                                m_ChangeMaskName, m_ChangeMaskColor, m_RemoveMask};
    int cell = 0;
    for (const QAction* action : actions) {
        auto* button = new QToolButton(group);
        // The button takes text, tick and enabled state from its action; setDefaultAction wants a
        // non-const pointer, hence the cast.
        button->setDefaultAction(const_cast<QAction*>(action));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Row 0 holds the list. Seven buttons take cells 0 to 6, so the last lands in row 1 + 6 /
        // 2 = 4, and the brush controls follow in row 5. Another pair of buttons would need that
        // row moved.
        grid->addWidget(button, 1 + cell / 2, cell % 2);
        ++cell;
    }
    m_BrushLabel = new QLabel(group);
    m_BrushSize = new QComboBox(group);
    m_BrushSize->setObjectName("brushSize");
    // Filled from the table before the signal is connected, so item index and table index agree
    // and nothing is applied yet.
    for (float size : BrushSizes)
        m_BrushSize->addItem(QString::number(static_cast<double>(size)));
    grid->addWidget(m_BrushLabel, 5, 0);
    grid->addWidget(m_BrushSize, 5, 1);
    connect(m_MaskList, &QListWidget::currentRowChanged, this, &FilterTabWidget::currentRowChanged);
    connect(m_MaskList, &QWidget::customContextMenuRequested, this,
            &FilterTabWidget::listCustomContextMenuRequestedSlot);
    connect(m_BrushSize, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &FilterTabWidget::BrushSizeComboBoxChangedSlot);
    group->setEnabled(false);
    return group;
}

// Sets the texts at construction and again on a change of language. Only texts are replaced, so
// the chosen preset, quality and mask stay as they are. Mask names come from the study and are not
// translated.
void FilterTabWidget::Retranslate()
{
    m_Labels[0]->setText(tr("Minimum value"));
    m_Labels[1]->setText(tr("Maximum value"));
    m_Labels[2]->setText(tr("Predefined"));
    m_Labels[3]->setText(tr("Contrast"));
    m_Labels[4]->setText(tr("Brightness"));
    m_ThresholdGroup->setTitle(tr("Threshold values"));
    m_AdjustmentsGroup->setTitle(tr("Adjustments"));
    m_CreateGroup->setTitle(tr("Create 3D object"));
    const QString qualities[5] = {tr("Low"), tr("Normal"), tr("High"), tr("Very high"),
                                  tr("Very high (3D printer only)")};
    for (int quality = 0; quality < 5; ++quality)
        m_Quality[quality]->setText(qualities[quality]);
    m_Create->setText(tr("Create"));
    const QString presets[5] = {tr("Custom"), tr("All"), tr("Soft tissue"), tr("Bones"), tr("Teeth")};
    for (int index = 0; index < 5; ++index)
        m_Predefined->setItemText(index, presets[index]);
    m_MaskGroup->setTitle(tr("Masks"));
    m_BrushLabel->setText(tr("Brush size (mm)"));
    m_CreateMask->setText(tr("Create mask"));
    m_CreateEmptyMask->setText(tr("Create empty mask"));
    m_AddMaskPoint->setText(tr("Add mask point"));
    m_RemoveMaskPoint->setText(tr("Remove mask point"));
    m_ChangeMaskName->setText(tr("Change mask name"));
    m_ChangeMaskColor->setText(tr("Change mask color"));
    m_RemoveMask->setText(tr("Remove mask"));
    // Row 0 is the translated entry for no mask; the list is empty until a study has been set.
    if (m_MaskList->count() > 0)
        m_MaskList->item(0)->setText(tr("No mask"));
}

void FilterTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void FilterTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
}

// The flag covers the whole refill: clearing the list and selecting a row emit currentRowChanged,
// which would otherwise change the active mask of the study just set. The image mode also decides
// which band the other methods read and write.
void FilterTabWidget::SetStudy(Studies::Study* study, bool imageMode)
{
    m_ListUpdating = true;
    m_Study = study;
    m_ImageMode = imageMode;
    m_CreateGroup->setEnabled(!imageMode);
    ShowMasks();
    m_ListUpdating = false;
}

// Rebuilds the mask part from the volume: list, selection, brush, painting mode and enabled
// actions. It expects m_ListUpdating to be set by the caller, as SetStudy does.
void FilterTabWidget::ShowMasks()
{
    m_MaskGroup->setEnabled(m_Study != nullptr);
    m_MaskList->clear();
    if (!m_Study) {
        // With no study no painting mode can be on, so the ticks left from the last one are
        // removed.
        m_AddMaskPoint->setChecked(false);
        m_RemoveMaskPoint->setChecked(false);
        return;
    }
    const Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    m_MaskList->addItem(tr("No mask"));
    for (const Layers::LayerMaskContainer* mask : volume.GetMaskSets()) {
        // Giving the list as parent appends the item, so row n + 1 shows mask n.
        auto* item = new QListWidgetItem(QString::fromStdWString(mask->GetName()), m_MaskList);
        const Math::Color& colour = mask->GetColor();
        QPixmap swatch(12, 12);
        swatch.fill(QColor::fromRgbF(colour.r, colour.g, colour.b));
        item->setIcon(QIcon(swatch));
    }
    const int active = volume.GetParameters().m_nActiveMask;
    // The count includes the entry for no mask. With three masks it is 4, so active mask 2 selects
    // row 3, while -1 or 3 falls back to row 0.
    m_MaskList->setCurrentRow(active >= 0 && active < m_MaskList->count() - 1 ? active + 1 : 0);
    const float brush = volume.GetParameters().m_fMaskBrushSize;
    // An exact comparison is enough, because all the sizes in the table can be held exactly by a
    // float. A size that is not in the table shows the first entry; the volume keeps its own
    // value, since the slot is blocked now.
    const auto* found = std::find(std::begin(BrushSizes), std::end(BrushSizes), brush);
    m_BrushSize->setCurrentIndex(found == std::end(BrushSizes) ? 0 : static_cast<int>(found - std::begin(BrushSizes)));
    // Edit mode 1 adds to the mask, 2 removes from it and 0 is off, so at most one of the two is
    // ticked.
    m_AddMaskPoint->setChecked(volume.GetMaskEditMode() == 1);
    m_RemoveMaskPoint->setChecked(volume.GetMaskEditMode() == 2);
    const bool hasActive = volume.GetActiveMask() != nullptr;
    // Name, colour and removal act on the active mask and are pointless without one.
    for (QAction* action : {m_ChangeMaskName, m_ChangeMaskColor, m_RemoveMask})
        action->setEnabled(hasActive);
    // A painting mode that is on can always be switched off.
    for (QAction* action : {m_AddMaskPoint, m_RemoveMaskPoint})
        action->setEnabled(hasActive || action->isChecked());
}

void FilterTabWidget::CreateMaskActionTriggered()
{
    if (m_Study)
        m_Study->GetLayerContainer().CreateNewMaskFromFilter();
}

void FilterTabWidget::CreatEmptyMaskActionTriggered()
{
    if (m_Study)
        m_Study->GetLayerContainer().CreateNewemptyMask(nullptr);
}

// Asking for the mode that is already on switches it off: from 1, a request for 1 gives 0 and a
// request for 2 gives 2. The present mode is read from the volume and not from the action's tick,
// which Qt has already flipped by the time the slot runs.
void FilterTabWidget::ToggleMaskEditMode(int to)
{
    if (!m_Study)
        return;
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    volume.SetMaskEditMode(volume.GetMaskEditMode() == to ? 0 : to);
    volume.NotifyControls();
}

void FilterTabWidget::AddMaskPointActionTriggered()
{
    ToggleMaskEditMode(1);
}

void FilterTabWidget::RemoveMaskPointActionTriggered()
{
    ToggleMaskEditMode(2);
}

// Acts on the volume's active mask, not on the list's row. The dialog starts with the present
// name, and cancelling leaves it alone.
void FilterTabWidget::ChangeMaskNameActionTriggered()
{
    Layers::LayerMaskContainer* mask = m_Study ? m_Study->GetLayerContainer().GetActiveMask() : nullptr;
    if (!mask)
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Change mask name"), tr("New name:"), QLineEdit::Normal,
                                               QString::fromStdWString(mask->GetName()), &accepted);
    if (accepted)
        mask->SetName(name.toStdWString(), nullptr);
}

void FilterTabWidget::ChangeMaskColorActionTriggered()
{
    Layers::LayerMaskContainer* mask = m_Study ? m_Study->GetLayerContainer().GetActiveMask() : nullptr;
    if (!mask)
        return;
    const Math::Color& colour = mask->GetColor();
    // QColor takes whole numbers from 0 to 255, while the mask keeps fractions: 0.5 becomes 127.
    const QColor start(static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255),
                       static_cast<int>(colour.b * 255));
    const QColor chosen = QColorDialog::getColor(start, this, QString());
    // A cancelled dialog returns an invalid colour. The mask colour is passed on as fully opaque,
    // whatever was chosen.
    if (chosen.isValid())
        mask->SetColor(Math::Color(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                                   static_cast<float>(chosen.blueF()), 1.0f),
                       nullptr);
}

void FilterTabWidget::RemoveMaskActionTriggered()
{
    if (m_Study)
        m_Study->GetLayerContainer().RemoveActiveMask(nullptr);
}

// Row 0 means no mask, so row 1 is mask 0 and choosing row 0 passes -1. Qt reports row -1 when the
// list is cleared, and that is ignored.
void FilterTabWidget::currentRowChanged(int currentRow)
{
    if (m_ListUpdating || !m_Study || currentRow < 0)
        return;
    m_Study->GetLayerContainer().SetActiveMask(currentRow - 1, nullptr);
}

void FilterTabWidget::BrushSizeComboBoxChangedSlot(int)
{
    if (!m_ListUpdating)
        ApplyBrushSize();
}

void FilterTabWidget::ApplyBrushSize()
{
    if (!m_Study)
        return;
    const int index = m_BrushSize->currentIndex();
    const int count = static_cast<int>(std::size(BrushSizes));
    // A missing selection, reported as -1, falls back to the smallest brush instead of reading
    // outside the table.
    m_Study->GetLayerContainer().SetMaskBrushSize(BrushSizes[index > 0 && index < count ? index : 0]);
}

// Opens only if the study has masks. Which entries can be used was already decided in ShowMasks,
// because the menu shows the shared actions.
void FilterTabWidget::listCustomContextMenuRequestedSlot(const QPoint& position)
{
    if (!m_Study || m_Study->GetLayerContainer().GetMaskSets().empty())
        return;
    QMenu menu(this);
    menu.addAction(m_ChangeMaskName);
    menu.addAction(m_ChangeMaskColor);
    menu.addSeparator();
    menu.addAction(m_RemoveMask);
    // The position arrives in the list's coordinates, but the menu needs screen coordinates.
    menu.exec(m_MaskList->mapToGlobal(position));
}

// Loads a new distribution together with its band, lo to hi, and the data range, min to max, all
// as stored values. SetRange does the rest for the boxes and sliders.
void FilterTabWidget::SetHistogram(const std::vector<int>& histogram, std::uint16_t lo, std::uint16_t hi,
                                   std::uint16_t min, std::uint16_t max)
{
    m_Updating = true;
    // Must precede SetRange, which looks up the preset: a band equal to the data range is then
    // shown as the second entry.
    m_Presets[1] = {min, max};
    std::vector<std::uint32_t> bins(histogram.size());
    // Negative counts become 0; converted directly to unsigned, -1 would turn into 4294967295 and
    // dwarf every real bin.
    std::transform(histogram.begin(), histogram.end(), bins.begin(),
                   [](int count) { return static_cast<std::uint32_t>(std::max(count, 0)); });
    m_RangeSelect->SetHistogram(bins, lo, hi, min, max);
    m_Updating = false;
    SetRange(lo, hi, min, max);
    // Without a histogram there is nothing to choose from, so the boxes and the preset list are
    // locked.
    m_Minimum->setEnabled(!histogram.empty());
    m_Maximum->setEnabled(!histogram.empty());
    m_Predefined->setEnabled(!histogram.empty());
}

void FilterTabWidget::SetGradient(const std::vector<GradientStop>& stops)
{
    m_Gradient->SetStops(stops);
}

// Loads a band into all the controls without sending it out again. It expects lo not above hi,
// because each box is limited by the other end of the band.
void FilterTabWidget::SetRange(std::uint16_t lo, std::uint16_t hi, std::uint16_t min, std::uint16_t max)
{
    m_Updating = true;
    m_RangeSelect->SetRange(lo, hi);
    // The limits are set before the values, since a spin box clips a value to the limits it has at
    // that moment. The full span in user values is -32768 to 32767.
    m_Minimum->setRange(-SampleOffset, hi - SampleOffset);
    m_Minimum->setValue(lo - SampleOffset);
    m_Maximum->setRange(lo - SampleOffset, SampleOffset - 1);
    m_Maximum->setValue(hi - SampleOffset);
    m_Predefined->setCurrentIndex(PresetIndex());
    const int low = lo;
    const int high = hi;
    const int minimum = min;
    const int maximum = max;
    // Contrast is the share of the data range that the band leaves out. With data from 32000 to
    // 36000 and a band 2000 wide, it is 100 - 2000 * 100 / 4000 = 50; the full width gives 0. Data
    // with a single value would divide by zero and gives 0 instead.
    m_Contrast->setValue(maximum == minimum ? 0 : 100 + (low - high) * 100 / (maximum - minimum));
    // The lower end of the band is measured from one data width below the minimum up to the
    // maximum. For data from 32000 to 36000, m is 28000, so low = 32000 gives 100 - 4000 * 100 /
    // 8000 = 50. A low end under m counts as 100. This must stay the inverse of
    // BrightnessSliderValueChangedSlot.
    const int m = 2 * minimum - maximum;
    m_Brightness->setValue(maximum == m ? 0 : 100 - std::max(low - m, 0) * 100 / (maximum - m));
    m_Updating = false;
}

// Compares the boxes with the presets in stored values and returns 0, the custom entry, if none
// fits. The search starts at 1 because entry 0 is no real band, and the first match wins if the
// data range equals a fixed preset.
int FilterTabWidget::PresetIndex() const
{
    const auto low = static_cast<std::uint16_t>(m_Minimum->value() + SampleOffset);
    const auto high = static_cast<std::uint16_t>(m_Maximum->value() + SampleOffset);
    for (int index = 1; index < static_cast<int>(m_Presets.size()); ++index) {
        if (m_Presets[index].low == low && m_Presets[index].high == high)
            return index;
    }
    return 0;
}

// Sends the band as stored values, so a box showing -600 sends 32168. Image mode selects the
// signal, which keeps the image band and the volume band apart.
void FilterTabWidget::EmitBand()
{
    const auto low = static_cast<unsigned short>(m_Minimum->value() + SampleOffset);
    const auto high = static_cast<unsigned short>(m_Maximum->value() + SampleOffset);
    if (m_ImageMode)
        emit ImageRangeChangedSignal(low, high);
    else
        emit VolumeRangeChangedSignal(low, high);
}

// Takes a band dragged in the range widget over into the boxes and the preset list. The flag stays
// up through EmitBand, so neither the boxes' own signals nor a reply from the widget starts a
// second round.
void FilterTabWidget::RangeChangedSlot(ushort start, ushort stop)
{
    if (m_Updating)
        return;
    m_Updating = true;
    // Each limit moves before its value. Going from -600..700 to 3000..7000, the minimum box would
    // otherwise clip 3000 to its old limit of 700.
    m_Minimum->setMaximum(stop - SampleOffset);
    m_Minimum->setValue(start - SampleOffset);
    m_Maximum->setMinimum(start - SampleOffset);
    m_Maximum->setValue(stop - SampleOffset);
    m_Predefined->setCurrentIndex(PresetIndex());
    EmitBand();
    m_Updating = false;
}

// Serves both boxes: whichever changed, the whole band is read from the two and passed on, so the
// argument is not needed.
void FilterTabWidget::RangeBoxValueChangedSlot(int)
{
    if (m_Updating)
        return;
    m_Updating = true;
    m_RangeSelect->SetRange(static_cast<unsigned short>(m_Minimum->value() + SampleOffset),
                            static_cast<unsigned short>(m_Maximum->value() + SampleOffset));
    m_Predefined->setCurrentIndex(PresetIndex());
    EmitBand();
    m_Updating = false;
}

void FilterTabWidget::PredefinedValuesIndexChangedSlot(int index)
{
    if (m_Updating)
        return;
    m_Updating = true;
    // The custom entry changes nothing: it describes the present band instead of giving one.
    if (index > 0 && index < static_cast<int>(m_Presets.size())) {
        const PresetRange preset = m_Presets[index];
        m_RangeSelect->SetRange(preset.low, preset.high);
        // Both limits are opened for the new band before either value is set, so neither value is
        // clipped by the previous preset.
        m_Minimum->setMaximum(preset.high - SampleOffset);
        m_Maximum->setMinimum(preset.low - SampleOffset);
        m_Minimum->setValue(preset.low - SampleOffset);
        m_Maximum->setValue(preset.high - SampleOffset);
        EmitBand();
    }
    m_Updating = false;
}

// Reads the band from the volume and not from the boxes. The study must be set; both slider slots
// test it first.
void FilterTabWidget::CurrentBand(int& low, int& high) const
{
    const Layers::LayerContainerParameters& parameters = m_Study->GetLayerContainer().GetParameters();
    low = m_ImageMode ? parameters.m_nImageRangeLow : parameters.m_nVolumeRangeLow;
    high = m_ImageMode ? parameters.m_nImageRangeHigh : parameters.m_nVolumeRangeHigh;
}

// Writes to the volume that CurrentBand reads from, under the same image mode. Each end is clamped
// by itself, so a band pushed over the edge is passed on narrower: -500 to 500 goes as 0 to 500.
void FilterTabWidget::ApplyBand(int low, int high)
{
    Layers::LayerContainer& volume = m_Study->GetLayerContainer();
    // Ends beyond the 16-bit range are kept at its edge rather than wrapped round.
    const auto clamp = [](int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 65535)); };
    if (m_ImageMode)
        volume.SetImageRange(clamp(low), clamp(high));
    else
        volume.SetVolumeRange(clamp(low), clamp(high));
}

// Moves the band without changing its width, so contrast is kept. The flag stops the slider
// updates that may follow from coming back in as user input.
void FilterTabWidget::BrightnessSliderValueChangedSlot(int value, bool)
{
    if (m_Updating || !m_Study)
        return;
    m_Updating = true;
    int low = 0;
    int high = 0;
    CurrentBand(low, high);
    const int minimum = m_Study->GetLayerContainer().GetMinValue();
    const int maximum = m_Study->GetLayerContainer().GetMaxValue();
    // Reverses the formula in SetRange. With data from 32000 to 36000, value 50 gives 28000 + 8000
    // * 50 / 100 = 32000; value 0 puts the low end at the maximum, and 100 puts it one data width
    // below the minimum.
    const int newLow = 2 * minimum - maximum + (2 * (maximum - minimum) * (100 - value)) / 100;
    ApplyBand(newLow, newLow + (high - low));
    m_Updating = false;
}

// Keeps the low end and sets a new width, so a higher contrast pulls the upper end down.
void FilterTabWidget::ContrastSliderValueChangedSlot(int value, bool)
{
    if (m_Updating || !m_Study)
        return;
    m_Updating = true;
    int low = 0;
    int high = 0;
    CurrentBand(low, high);
    const int minimum = m_Study->GetLayerContainer().GetMinValue();
    const int maximum = m_Study->GetLayerContainer().GetMaxValue();
    // For a data width of 4000, value 50 gives a band 2000 wide, value 0 the full 4000, and value
    // 100 an empty band with both ends equal.
    ApplyBand(low, low + ((maximum - minimum) * (100 - value)) / 100);
    m_Updating = false;
}

void FilterTabWidget::AdjustmentsColapseChanged()
{
    ApplicationSettings::Settings::Instance().SetFilterAdjustmentsColapse(m_AdjustmentsGroup->IsExpanded());
}

// Tries to build the object and treats any failure as a lack of memory. If there is undo history,
// the user may give it up for a second attempt; otherwise, or if that attempt fails too, the
// advice is to lower the quality.
void FilterTabWidget::Create3DObjectClickSlot()
{
    if (!m_Study)
        return;
    // Finds the checked button; should none be checked, the search ends at 5 and the lowest
    // quality is used.
    int quality = 0;
    while (quality < 5 && !m_Quality[quality]->isChecked())
        ++quality;
    quality = quality == 5 ? 0 : quality;
    const std::wstring name = tr("Volume range ").toStdWString();
    if (m_Study->CreateVolumeObject(name, quality))
        return;
    const QString title = tr("Creating 3D object error");
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    if (history->CanUndo() || history->CanRedo()) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, title, tr("Not enough memory. Do you want to clear undo history and try again ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return;
        // The history is gone from here on, even if the second attempt fails. The controls are
        // notified before that attempt, so they hear of the change in either case.
        history->ClearHistory();
        m_Study->NotifyControls();
        if (m_Study->CreateVolumeObject(name, quality))
            return;
    }
    QMessageBox::critical(this, title, tr("Not enough memory. Try to use lower quality settings."), QMessageBox::Ok);
}

} // namespace Tovo::Components
