/*
 * Builds the analysis tab and keeps it in step with the current analysis of the active scene: a
 * selector, a result page for the chosen analysis, the measurement fields it reads, and pop-up
 * panels for the PAR scores. The tab holds widgets and a pointer to the study; values are read
 * from the scene through SetStudy, the single refresh path. User actions run the other way: a slot
 * changes the scene, its analysis or its symmetry object and leaves the widgets to the next
 * refresh. Because a refresh also moves selectors and tables, m_Updating is raised around those
 * changes so that the slots do not write them back to the scene. Pages and result fields are found
 * by the runtime type of the analysis, so the current analysis must not be null where that type is
 * looked up.
 */
#include "tovo/components/tabwidgets/AnalisysTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AnalysesPdf.h"
#include "tovo/components/AnalysisResults.h"
#include "tovo/components/ClickableLabel.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/PARIndexBuccalOcclusionWidget.h"
#include "tovo/components/PARIndexCenterlineWidget.h"
#include "tovo/components/PARIndexOverbiteWidget.h"
#include "tovo/components/PARIndexOverjetWidget.h"
#include "tovo/components/PARIndexSegmentSumWidget.h"
#include "tovo/components/TipDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/measurements/TeethHeightsAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>

namespace Tovo::Components {

namespace {

using namespace Measurements;

/// The pick mode of tooth-measurement picking, and the kind that means none is being measured.
constexpr int ToothMeasurementPickMode = 16;
// Compared with the scene's toothMeasurementKind in visibilityChangedSlot; it lies far above the
// field kinds, which end at 107.
constexpr int NoToothMeasurement = 99999;

/// The FDI number of tooth index 0-31 (11-18, 21-28, 31-38, 41-48).
int Fdi(int tooth)
{
    // The tens digit is the quadrant and the units digit the place within it. Index 13 gives 13 /
    // 8 + 1 = 2 and 13 % 8 + 1 = 6, so tooth 26.
    return (tooth / 8 + 1) * 10 + tooth % 8 + 1;
}

/// The caption of the measurement field of kind.
QString FieldCaption(int kind)
{
    // Kinds 32-43 in order, so kind 36 reads entry 4, "23-24". A change of the order relabels
    // fields without changing what they measure.
    static const char* const segments[] = {"15-16", "13-14", "11-12", "21-22", "23-24", "25-26",
                                           "35-36", "33-34", "31-32", "41-42", "43-44", "45-46"};
    // Kinds 44-53 in order. The strings are only marked for translation here, under the context
    // that the lambda below looks up; the two context names must stay equal or the captions remain
    // untranslated.
    static const char* const others[] = {
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Space upper right"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Space upper left"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Space lower left"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Space lower right"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper posterior width"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper anterior width"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower anterior width"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower posterior width"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Lower front length"),
        QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Upper front length")};
    // Kinds 54-75 in order. OpenPARPanel picks its contact points by these same kinds, so its
    // segment lists depend on this order.
    static const char* const contacts[] = {"15-16", "14-15", "13-14", "12-13", "11-12", "21-11", "21-22", "22-23",
                                           "23-24", "24-25", "25-26", "35-36", "34-35", "33-34", "32-33", "31-32",
                                           "41-31", "41-42", "42-43", "43-44", "44-45", "45-46"};
    // A free function has no tr() of the widget class, so the context is named explicitly. The
    // lookup happens at each call and uses the translator installed at that moment.
    const auto tr = [](const char* text) { return QCoreApplication::translate("Tovo::Components::AnalisysTabWidget", text); };
    // The tests run upwards and each relies on the ones before it: a kind reaching the second test
    // is at least 32, which keeps kind - 32 from going negative. Kinds below 0 or above 107 are
    // not caught, so callers pass field kinds only.
    if (kind < 32)
        return QString::number(Fdi(kind));
    if (kind < 44)
        return tr("Segment %1").arg(QLatin1String(segments[kind - 32]));
    if (kind < 54)
        return tr(others[kind - 44]);
    if (kind < 76)
        return tr("Segment (%1)").arg(QLatin1String(contacts[kind - 54]));
    // Kinds 76-107 repeat the tooth order of kinds 0-31: kind 76 is tooth 11, kind 107 is index 31
    // and so tooth 48.
    return tr("Height %1").arg(Fdi(kind - 76));
}

/// The groups of measurement fields: caption, first and last kind, columns.
struct FieldGroup {
    // Untranslated; CreateMeasurementPanel passes it through tr().
    const char* caption;
    int first;
    // Inclusive, so a group has last - first + 1 fields.
    int last;
    int columns;
};

// The ranges join without gap or overlap from 0 to 107, so each kind gets exactly one field. The
// second group spans two of FieldCaption's ranges, 32-43 and 44-53.
const FieldGroup FieldGroups[] = {
    {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Teeth widths"), 0, 31, 8},
    {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Segments, spaces and arch widths"), 32, 53, 2},
    {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Contact points"), 54, 75, 2},
    {QT_TRANSLATE_NOOP("Tovo::Components::AnalisysTabWidget", "Teeth heights"), 76, 107, 8},
};

/// The analyses that have a result page, as prototypes without a scene (their rows give the
/// captions and the measurements each result reads).
std::vector<std::unique_ptr<Analyse>> ResultPrototypes()
{
    // The caller owns the prototypes. The pages copy what they need from the rows while being
    // built, so the prototypes can go once the constructor's loop ends.
    std::vector<std::unique_ptr<Analyse>> prototypes;
    prototypes.emplace_back(new BoltonAnalyse(nullptr));
    prototypes.emplace_back(new TonnAnalyse(nullptr));
    prototypes.emplace_back(new AnterioAnalyse(nullptr));
    prototypes.emplace_back(new LundstromAnalyse(nullptr));
    prototypes.emplace_back(new PontAnalyse(nullptr));
    prototypes.emplace_back(new PopovithAnalyse(nullptr));
    prototypes.emplace_back(new KorkhausAnalyse(nullptr));
    return prototypes;
}

/// The state style of a measurement field (being measured: blue border; declared absent: red).
QString StateStyle(bool measuring, bool cleared)
{
    // Both states must be tested before the single ones; otherwise a cleared field that is being
    // measured would lose either its red ground or its blue border.
    if (measuring && cleared)
        return QStringLiteral("background:none;background-color: rgb(192, 0, 0);border-width: 2px;border-color: "
                              "rgb(64, 64, 255);background-image: url(none);");
    if (measuring)
        return QStringLiteral("border-width: 2px;border-color: rgb(64, 64, 255);");
    if (cleared)
        return QStringLiteral("background:none;background-color: rgb(192, 0, 0);background-image: url(none);");
    // An empty sheet hands the field back to the style it inherits, which also removes a highlight
    // set earlier.
    return QString();
}

QString Number(float value, int decimals)
{
    // A default QLocale is built at each call, so the decimal separator follows the application's
    // default locale.
    return AnalysisResults::Format(value, decimals, QLocale());
}

} // namespace

// The order matters: m_Pages needs its layout before the page builders run, because each of them
// adds its page to that layout, and m_Selector must exist before the tip is created on it. The
// visibility signal is connected last, when every widget the slot touches is there.
AnalisysTabWidget::AnalisysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("AnalisysTabWidget"));
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    m_Selector = new QComboBox(contents);
    m_Selector->setObjectName(QStringLiteral("analysisSelector"));
    layout->addWidget(m_Selector);
    connect(m_Selector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AnalisysTabWidget::AnalysisIndexChangedSlot);

    m_MeasuringLabel = new QLabel(contents);
    m_MeasuringLabel->setObjectName(QStringLiteral("measuringLabel"));
    layout->addWidget(m_MeasuringLabel);

    auto* scroll = new QScrollArea(contents);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    m_Pages = new QWidget(inner);
    m_Pages->setObjectName(QStringLiteral("analysisPages"));
    auto* pagesLayout = new QVBoxLayout(m_Pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    // typeid on the dereferenced prototype yields the concrete class, the same key SetStudy forms
    // from the scene's own analysis. The returned vector lives until the loop ends.
    for (const std::unique_ptr<Analyse>& prototype : ResultPrototypes())
        m_PagesByAnalysis[typeid(*prototype)] = CreateResultPage(*prototype);
    auto* heights = new QLabel(tr("Measure the height of each tooth in the fields below."), m_Pages);
    heights->setWordWrap(true);
    m_Pages->layout()->addWidget(heights);
    // This analysis gets just an instruction as its page: it has no entry in m_ResultFields, so
    // UpdateResults returns early for it and its values stand in the height fields, kinds 76-107.
    m_PagesByAnalysis[typeid(TeethHeightsAnalyse)] = heights;
    m_PagesByAnalysis[typeid(PARIndexAnalyse)] = CreatePARPage();
    m_PagesByAnalysis[typeid(SymetryAnalyse)] = CreateSymetryPage();
    // No page may show before an analysis is known; SetStudy then shows the matching one.
    for (const auto& [kind, page] : m_PagesByAnalysis)
        page->hide();
    innerLayout->addWidget(m_Pages);
    m_MeasurementPanel = CreateMeasurementPanel();
    m_MeasurementPanel->setParent(inner);
    innerLayout->addWidget(m_MeasurementPanel);
    innerLayout->addStretch(1);
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);

    auto* pdf = new QPushButton(tr("Compare scenes in a PDF..."), contents);
    pdf->setObjectName(QStringLiteral("juxtapositionButton"));
    connect(pdf, &QPushButton::clicked, this, &AnalisysTabWidget::CreateJuxtapositionClicked);
    layout->addWidget(pdf);
    setWidget(contents);
    // The panels are children of the contents but in no layout, so they float over the scroll area
    // and OpenPARPanel has to size, place and raise them itself.
    CreatePARPanels(contents);

    m_Tip = new TipDialog(m_Selector);
    m_Tip->hide();
    connect(this, &QDockWidget::visibilityChanged, this, &AnalisysTabWidget::visibilityChangedSlot);
}

// Builds one field for each kind and leaves visibility to SetStudy, so a change of analysis shows
// and hides fields without creating any. The panel has no parent yet; the constructor gives it
// one.
QWidget* AnalisysTabWidget::CreateMeasurementPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("measurementPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const FieldGroup& group : FieldGroups) {
        auto* box = new QGroupBox(tr(group.caption), panel);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(2);
        for (int kind = group.first; kind <= group.last; ++kind) {
            const int index = kind - group.first;
            // Caption and field share a cell so that hiding the field's parent removes both.
            // SetStudy relies on the cells being the direct children of the group box when it
            // decides whether a group is empty.
            auto* cell = new QWidget(box);
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            cellLayout->setSpacing(0);
            auto* field = new MeasurementEdit(FieldCaption(kind), kind, cell);
            field->setObjectName(QStringLiteral("measurement%1").arg(kind));
            auto* caption = new QLabel(field->GetCaption(), cell);
            cellLayout->addWidget(caption);
            cellLayout->addWidget(field);
            // Fills row by row. Kind 45 in the group starting at 32 has index 13, which with 2
            // columns is row 6, column 1; tooth index 10 with 8 columns is row 1, column 2, so
            // each row of teeth is one quadrant.
            grid->addWidget(cell, index / group.columns, index % group.columns);
            connect(field, &MeasurementEdit::FocusIn, this, &AnalisysTabWidget::MeasurementFocusInSlot);
            connect(field, &MeasurementEdit::DoubleClick, this, &AnalisysTabWidget::MeasurementDoubleClickSlot);
            m_MeasurementFields.push_back(field);
        }
        layout->addWidget(box);
        m_FieldGroups.push_back(box);
    }
    return panel;
}

// Works on a prototype, so only captions and inputs are taken here; the numbers arrive in
// UpdateResults from the scene's analysis of the same class.
QWidget* AnalisysTabWidget::CreateResultPage(Analyse& analyse)
{
    auto* page = new QWidget(m_Pages);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    // Creates the entry even when no row follows, and keeps a reference so that the fields are
    // stored in row order. UpdateResults matches them by position alone.
    std::vector<MeasurementEdit*>& fields = m_ResultFields[typeid(analyse)];
    for (const AnalysisResultRow& row : AnalysisResults::Rows(analyse)) {
        // UpdateResults must leave out the same rows, or the values would slide into neighbouring
        // fields.
        if (row.printedOnly)
            continue;
        // Kind -1 marks a field without a tooth measurement. It is not added to
        // m_MeasurementFields, and its focus and double click are not connected to the measuring
        // slots.
        auto* field = new MeasurementEdit(AnalysisResults::Caption(row), -1, page);
        field->setObjectName(QStringLiteral("result%1").arg(fields.size()));
        form->addRow(field->GetCaption(), field);
        // Kept per field so that hovering a result can highlight the measurements it is computed
        // from, after the prototype is gone.
        m_ResultInputs[field] = row.inputs;
        connect(field, &MeasurementEdit::HoverEnter, this, &AnalisysTabWidget::ResultHoverEnterInSlot);
        connect(field, &MeasurementEdit::HoverLeave, this, &AnalisysTabWidget::HoverLeaveInSlot);
        fields.push_back(field);
    }
    m_Pages->layout()->addWidget(page);
    return page;
}

// Twelve displays are made in the order of the captions. That order is shared with the values in
// UpdatePARIndex, and the first eleven positions plus one are the item numbers OpenPARPanel
// expects.
QWidget* AnalisysTabWidget::CreatePARPage()
{
    auto* page = new QWidget(m_Pages);
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    static const char* const captions[] = {
        QT_TR_NOOP("Upper right segment"),    QT_TR_NOOP("Upper anterior segment"), QT_TR_NOOP("Upper left segment"),
        QT_TR_NOOP("Lower right segment"),    QT_TR_NOOP("Lower anterior segment"), QT_TR_NOOP("Lower left segment"),
        QT_TR_NOOP("Right buccal occlusion"), QT_TR_NOOP("Overjet"),                QT_TR_NOOP("Overbite"),
        QT_TR_NOOP("Centreline"),             QT_TR_NOOP("Left buccal occlusion"),  QT_TR_NOOP("PAR score")};
    using ItemSlot = void (AnalisysTabWidget::*)();
    // One entry fewer than the captions: the last caption, the total, falls outside the array and
    // gets no click.
    static const ItemSlot itemSlots[] = {
        &AnalisysTabWidget::PARIndex1ClickedSlot,  &AnalisysTabWidget::PARIndex2ClickedSlot,
        &AnalisysTabWidget::PARIndex3ClickedSlot,  &AnalisysTabWidget::PARIndex4ClickedSlot,
        &AnalisysTabWidget::PARIndex5ClickedSlot,  &AnalisysTabWidget::PARIndex6ClickedSlot,
        &AnalisysTabWidget::PARIndex7ClickedSlot,  &AnalisysTabWidget::PARIndex8ClickedSlot,
        &AnalisysTabWidget::PARIndex9ClickedSlot,  &AnalisysTabWidget::PARIndex10ClickedSlot,
        &AnalisysTabWidget::PARIndex11ClickedSlot};
    for (const char* caption : captions) {
        auto* display = new ClickableLabel(page);
        display->setText(QStringLiteral("-"));
        // Taken before the display is stored, so it is the zero-based position: the first display
        // is item 0, is named par1 and opens item 1.
        const std::size_t item = m_PARDisplays.size();
        display->setObjectName(QStringLiteral("par%1").arg(item + 1));
        if (item < std::size(itemSlots)) {
            // A score opens its panel; the total has none.
            display->setCursor(Qt::PointingHandCursor);
            display->setToolTip(tr("Click to score"));
            connect(display, &ClickableLabel::mouseReleased, this, itemSlots[item]);
        }
        form->addRow(tr(caption), display);
        m_PARDisplays.push_back(display);
    }
    m_Pages->layout()->addWidget(page);
    m_PARAnchor = page;
    return page;
}

// Each panel is made once and reused for every scene. The segment sum panel only lists scores, so
// it has no applyChanges connection; the other four write their choice into the current PAR
// analysis.
void AnalisysTabWidget::CreatePARPanels(QWidget* parent)
{
    // Over the tab's contents, so that a panel taller than the page is not cut off.
    m_SegmentSumPanel = new PARIndexSegmentSumWidget(parent);
    m_BuccalOcclusionPanel = new PARIndexBuccalOcclusionWidget(parent);
    m_OverjetPanel = new PARIndexOverjetWidget(parent);
    m_OverbitePanel = new PARIndexOverbiteWidget(parent);
    m_CenterlinePanel = new PARIndexCenterlineWidget(parent);
    connect(m_BuccalOcclusionPanel, &PARIndexPanel::applyChanges, this,
            &AnalisysTabWidget::PARIndexBuccalOcclusionWidgetApplyChangesSlot);
    connect(m_OverjetPanel, &PARIndexPanel::applyChanges, this, &AnalisysTabWidget::PARIndexOverjetWidgetApplyChangesSlot);
    connect(m_OverbitePanel, &PARIndexPanel::applyChanges, this,
            &AnalisysTabWidget::PARIndexOverbiteWidgetApplyChangesSlot);
    connect(m_CenterlinePanel, &PARIndexPanel::applyChanges, this,
            &AnalisysTabWidget::PARIndexCenterlineWidgetApplyChangesSlot);
}

// Creates the two tables of symmetry pairs, one per inner tab, and the controls of the scene's
// symmetry object. Their contents come from UpdateSymetry.
QWidget* AnalisysTabWidget::CreateSymetryPage()
{
    auto* page = new QWidget(m_Pages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* jaws = new QHBoxLayout;
    m_SymetryMaxilla = new QRadioButton(tr("Maxilla"), page);
    m_SymetryMandible = new QRadioButton(tr("Mandible"), page);
    m_SymetryShowAll = new QCheckBox(tr("Show all pairs"), page);
    jaws->addWidget(m_SymetryMaxilla);
    jaws->addWidget(m_SymetryMandible);
    jaws->addWidget(m_SymetryShowAll);
    layout->addLayout(jaws);
    m_SymetryTabs = new QTabWidget(page);
    m_SymetryTabs->setObjectName(QStringLiteral("symetryTabs"));
    // Two-line heads keep eight columns readable in a narrow tab.
    const QString differenceToAxis = tr("Diff.\naxis"), differenceAcross = tr("Diff.\nacross");
    const QString firstToAxis = tr("1st\naxis"), firstAcross = tr("1st\nacross"), firstHeight = tr("1st\nheight");
    const QString secondToAxis = tr("2nd\naxis"), secondAcross = tr("2nd\nacross"), secondHeight = tr("2nd\nheight");
    // The column order is a contract with UpdateSymetry: two differences first, then the values of
    // the first side, then those of the second. The table with heights has one more column per
    // side, eight instead of six.
    m_SymetryTable = CreateSymetryTable(
        {differenceToAxis, differenceAcross, firstToAxis, firstAcross, secondToAxis, secondAcross}, m_SymetryTabs);
    m_SymetryTable->setObjectName(QStringLiteral("symetryTable"));
    m_SymetryHeightsTable = CreateSymetryTable({differenceToAxis, differenceAcross, firstToAxis, firstAcross,
                                                firstHeight, secondToAxis, secondAcross, secondHeight},
                                               m_SymetryTabs);
    m_SymetryHeightsTable->setObjectName(QStringLiteral("symetryHeightsTable"));
    m_SymetryTabs->addTab(m_SymetryTable, tr("Distances"));
    m_SymetryTabs->addTab(m_SymetryHeightsTable, tr("Distances and heights"));
    layout->addWidget(m_SymetryTabs);
    auto* legend = new QLabel(tr("Axis: distance from the symmetry plane; across: distance from the cross line through "
                                 "the third axis point; height: above the occlusal plane."),
                              page);
    legend->setWordWrap(true);
    layout->addWidget(legend);
    auto* buttons = new QHBoxLayout;
    auto* fromGrid = new QPushButton(tr("Axis from grid"), page);
    fromGrid->setObjectName(QStringLiteral("axisFromGrid"));
    auto* newAxis = new QPushButton(tr("New axis"), page);
    newAxis->setObjectName(QStringLiteral("newAxis"));
    buttons->addWidget(fromGrid);
    buttons->addWidget(newAxis);
    layout->addLayout(buttons);
    // The clicked signal comes from the user and not from setChecked, so a refresh that sets the
    // jaw does not trigger it. The check box, tabs and tables below use change signals, which do
    // fire on a refresh, hence the m_Updating test in their slots.
    connect(m_SymetryMaxilla, &QRadioButton::clicked, this, &AnalisysTabWidget::SymetryMaxillaMandibleClickedSlot);
    connect(m_SymetryMandible, &QRadioButton::clicked, this, &AnalisysTabWidget::SymetryMaxillaMandibleClickedSlot);
    connect(m_SymetryShowAll, &QCheckBox::stateChanged, this, &AnalisysTabWidget::SymetryShowAllStateChangedSlot);
    connect(m_SymetryTabs, &QTabWidget::currentChanged, this, &AnalisysTabWidget::SymetryTabCurrentChangedSlot);
    for (QTableWidget* table : {m_SymetryTable, m_SymetryHeightsTable})
        connect(table, &QTableWidget::currentCellChanged, this, &AnalisysTabWidget::SymetryTableCurrentCellChangedSlot);
    connect(fromGrid, &QPushButton::clicked, this, &AnalisysTabWidget::SymetryAxisFromGridClickedSlot);
    connect(newAxis, &QPushButton::clicked, this, &AnalisysTabWidget::SymetryNewAxisClickedSlot);
    m_Pages->layout()->addWidget(page);
    return page;
}

QTableWidget* AnalisysTabWidget::CreateSymetryTable(const QStringList& heads, QWidget* parent)
{
    auto* table = new QTableWidget(0, heads.size(), parent);
    table->setHorizontalHeaderLabels(heads);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The figures are derived from the axis and the points, so the cells are read-only.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row stands for one pair; the slot of the current cell uses the row and ignores the column.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setMinimumHeight(160);
    // A header does not make a section smaller than its minimum, so this lets the 24 pixel rows
    // set by UpdateSymetry take effect under styles with a larger minimum.
    table->verticalHeader()->setMinimumSectionSize(24);
    return table;
}

Geometry::Geometry* AnalisysTabWidget::ActiveScene() const
{
    // Null without a study; callers also handle a study whose active scene is null.
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

MeasurementEdit* AnalisysTabWidget::GetMeasurementField(int kind) const
{
    // A search by the kind stored in the field, so it does not depend on the order in which the
    // fields were made. A kind without a field, such as -1, gives null.
    const auto found = std::find_if(m_MeasurementFields.begin(), m_MeasurementFields.end(),
                                    [kind](const MeasurementEdit* field) { return field->GetKind() == kind; });
    return found == m_MeasurementFields.end() ? nullptr : *found;
}

QString AnalisysTabWidget::FormatScore(int value)
{
    // A negative score means not scored yet and shows as a dash, while 0 is a real score and shows
    // as "0".
    return value < 0 ? QStringLiteral("-") : QStringLiteral("%1").arg(value);
}

QString AnalisysTabWidget::HighlightStyle()
{
    // Read at each call, so a change of the layout setting takes effect at the next hover.
    return ApplicationSettings::Settings::Instance().Layout == 0
               ? QStringLiteral("background:none;background-color: rgb(204, 51, 130);background-image: url(none);")
               : QStringLiteral("background:none;background-color: rgb(255, 125, 12);background-image: url(none);");
}

// Refreshes the tab and may be called again with the same study whenever the scene changes. With
// onlyMeasurementFields the results, PAR scores and symmetry tables keep their contents, which is
// enough after a hover that changed nothing but styles.
void AnalisysTabWidget::SetStudy(Studies::Study* study, bool onlyMeasurementFields)
{
    m_Study = study;
    Geometry::Geometry* scene = ActiveScene();
    Analyse* current = scene ? scene->GetParameters().currentAnalysis : nullptr;
    // Without a current analysis the lookups by type below would have nothing to work on, so the
    // refresh ends here after settling the tables and the open panels.
    if (!current) {
        if (!m_Study) {
            m_SymetryTable->setRowCount(0);
            m_SymetryHeightsTable->setRowCount(0);
        }
        if (scene) {
            // With no current analysis this only rebinds the open overjet and overbite panels: the
            // cast of a null analysis gives null and the function stops there.
            UpdatePARIndex(*scene);
        } else {
            // The scene an open measurement panel was bound to goes with its study.
            m_OverjetPanel->SetGeometry(nullptr);
            m_OverbitePanel->SetGeometry(nullptr);
        }
        return;
    }
    // Clearing, filling and setting the selector all emit index changes. Adding the first item
    // alone makes index 0 current, which would switch the scene to its first analysis.
    m_Updating = true;
    const std::vector<Analyse*>& analyses = scene->GetAnalyses();
    if (m_Selector->count() != static_cast<int>(analyses.size())) {
        m_Selector->clear();
        for (const Analyse* analyse : analyses)
            m_Selector->addItem(QString::fromStdWString(analyse->GetName()));
    }
    // The selector's index is the position in the scene's list, the same number
    // AnalysisIndexChangedSlot hands back to the scene.
    const auto position = std::find(analyses.begin(), analyses.end(), current);
    if (position != analyses.end())
        m_Selector->setCurrentIndex(static_cast<int>(position - analyses.begin()));
    const auto page = m_PagesByAnalysis.find(typeid(*current));
    if (page != m_PagesByAnalysis.end()) {
        // Only the page shown takes room in the tab.
        for (const auto& [kind, widget] : m_PagesByAnalysis)
            widget->setVisible(widget == page->second);
    }
    // The symmetry analysis shows its own tables instead of the tooth measurement fields.
    m_MeasurementPanel->setVisible(!dynamic_cast<SymetryAnalyse*>(current));
    // Lowered before the fields are filled; UpdateSymetry raises it again around its own widgets.
    m_Updating = false;
    for (MeasurementEdit* field : m_MeasurementFields)
        UpdateMeasurementField(*scene, *field);
    // A group whose fields the analysis does not read is left out.
    for (QGroupBox* group : m_FieldGroups) {
        // isHidden tells whether the cell itself was hidden. isVisible would not do: it is false
        // for every cell while the group or the tab is not showing, so a group once hidden could
        // never return.
        const QList<QWidget*> cells = group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        group->setVisible(std::any_of(cells.begin(), cells.end(), [](const QWidget* cell) { return !cell->isHidden(); }));
    }
    if (onlyMeasurementFields)
        return;
    UpdateResults(*scene);
    UpdatePARIndex(*scene);
    UpdateSymetry(*scene);
}

// Shows or hides one field with its caption and, when it is used, brings its text and style up to
// date. The group boxes are judged afterwards from the cells hidden here.
void AnalisysTabWidget::UpdateMeasurementField(Geometry::Geometry& scene, MeasurementEdit& field)
{
    const Analyse* current = scene.GetParameters().currentAnalysis;
    const bool used = current && current->UsesMeasurement(field.GetKind());
    field.parentWidget()->setVisible(used);
    if (!used)
        return;
    const Measurement* measurement = scene.GetToothMeasurement(field.GetKind());
    // A measurement the scene does not have reads as 0 with one decimal.
    field.setText(Number(measurement ? measurement->GetValue() : 0.0f, 1));
    const Geometry::GeometryParameters& parameters = scene.GetParameters();
    // Both conditions are needed: the scene can hold the kind of a tooth while another pick mode
    // is active, and then no field counts as being measured.
    const bool measuring =
        parameters.pickMode == ToothMeasurementPickMode && parameters.toothMeasurementKind == field.GetKind();
    // Replaces the whole sheet, so it also wipes a highlight left by ResultHoverEnterInSlot.
    field.setStyleSheet(measurement ? StateStyle(measuring, measurement->IsCleared()) : QString());
    if (measuring)
        m_MeasuringLabel->setText(field.GetCaption());
}

// Needs a current analysis, as typeid on a dereferenced null pointer throws; SetStudy calls it
// only after that check.
void AnalisysTabWidget::UpdateResults(Geometry::Geometry& scene)
{
    Analyse* current = scene.GetParameters().currentAnalysis;
    const auto fields = m_ResultFields.find(typeid(*current));
    if (fields == m_ResultFields.end())
        return;
    const int decimals = AnalysisResults::Decimals(*current);
    // Counts shown rows only. With rows A, B and C where B is printed only, A goes to field 0 and
    // C to field 1, as CreateResultPage laid them out.
    std::size_t i = 0;
    for (const AnalysisResultRow& row : AnalysisResults::Rows(*current)) {
        if (!row.printedOnly && i < fields->second.size())
            fields->second[i++]->setText(Number(row.value, decimals));
    }
}

void AnalisysTabWidget::UpdatePARIndex(Geometry::Geometry& scene)
{
    // An open measurement panel follows the scene's measurements whatever the analysis.
    if (m_OverjetPanel->isVisible())
        m_OverjetPanel->SetGeometry(&scene);
    if (m_OverbitePanel->isVisible())
        m_OverbitePanel->SetGeometry(&scene);
    // Null for another analysis or for none, in which case the score displays keep their text.
    auto* par = dynamic_cast<PARIndexAnalyse*>(scene.GetParameters().currentAnalysis);
    if (!par)
        return;
    // Must come before the result and the total are read, so that they reflect the present
    // measurements and entries.
    par->Calculate();
    const PARIndexAnalyse::Result& r = par->GetResult();
    // In the order of the captions in CreatePARPage: six segment sums, then right buccal
    // occlusion, overjet, overbite, centreline and left buccal occlusion, then the total. The loop
    // is bounded by the displays, so both lists must keep twelve entries.
    const int values[] = {r.upperRight,    r.upperAnterior,  r.upperLeft,      r.lowerRight,
                          r.lowerAnterior, r.lowerLeft,      r.components[0],  r.components[1],
                          r.components[2], r.components[3],  r.components[4],  par->GetTotal()};
    for (std::size_t i = 0; i < m_PARDisplays.size(); ++i)
        m_PARDisplays[i]->setText(FormatScore(values[i]));
}

// Copies the settings of the scene's symmetry object to the controls and rebuilds the table of the
// chosen tab. Returns without touching anything when another analysis is current or the scene has
// no symmetry object.
void AnalisysTabWidget::UpdateSymetry(Geometry::Geometry& scene)
{
    Symetry* symetry = scene.GetSymetry();
    if (!dynamic_cast<SymetryAnalyse*>(scene.GetParameters().currentAnalysis) || !symetry)
        return;
    // The check box, the tabs and the current cell emit changes below; without the flag each would
    // be sent back to the symmetry object in the middle of the refresh.
    m_Updating = true;
    const SymetrySettings& settings = symetry->GetSettings();
    const bool mandible = symetry->IsMandible();
    m_SymetryMaxilla->setChecked(!mandible);
    m_SymetryMandible->setChecked(mandible);
    m_SymetryShowAll->setChecked(settings.showAll);
    m_SymetryTabs->setCurrentIndex(settings.firstTable ? 0 : 1);
    std::vector<SymetryDistance> first, second;
    symetry->GetDistances(first, second);
    const auto colour = [](int index) {
        // The components are fractions of 1 and are cut, not rounded, to 0-255: 0.5 becomes 127.
        const Math::Color c = ApplicationSettings::Settings::Instance().GetColor(index);
        return QColor(int(c.r * 255.0f), int(c.g * 255.0f), int(c.b * 255.0f));
    };
    // Each jaw has its own pair of colours, one for each side of the arch pair, so the sides can
    // be told apart in the table.
    const QColor colourA = colour(mandible ? 11 : 9), colourB = colour(mandible ? 12 : 10);
    // The differences stand on a neutral ground so that their white figures read on every skin.
    const QColor neutral(106, 115, 145);
    // Only the table of the chosen tab is filled; the other keeps its earlier contents until a
    // refresh finds its tab chosen.
    QTableWidget* table = settings.firstTable ? m_SymetryTable : m_SymetryHeightsTable;
    const bool heights = !settings.firstTable;
    // The lists can differ in length. With 7 and 5 entries there are 7 rows, and the last two have
    // blank cells on the second side.
    const int rows = static_cast<int>(std::max(first.size(), second.size()));
    table->clearContents();
    table->setRowCount(rows);
    // The table takes ownership of the item and deletes the one it replaces. An invalid colour
    // leaves the table's own background, which is how blank difference cells stay unmarked.
    const auto put = [table](int row, int column, const QString& text, const QColor& background) {
        auto* item = new QTableWidgetItem(text);
        if (background.isValid())
            item->setBackground(background);
        item->setForeground(Qt::white);
        table->setItem(row, column, item);
    };
    for (int row = 0; row < rows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const SymetryDistance* a = i < first.size() ? &first[i] : nullptr;
        const SymetryDistance* b = i < second.size() ? &second[i] : nullptr;
        // Returns the same number of texts with or without an entry, so a missing side still fills
        // its columns and the other side keeps its place. Without heights the last text is
        // dropped, leaving two.
        const auto values = [heights](const SymetryDistance* entry) {
            QStringList texts;
            for (float value : {entry ? entry->distance : 0.0f, entry ? entry->across : 0.0f, entry ? entry->height : 0.0f})
                texts << (entry ? Number(value, 1) : QString());
            if (!heights)
                texts.removeLast();
            return texts;
        };
        const QStringList textsA = values(a), textsB = values(b);
        // Columns 0 and 1 are kept for the differences. The first side then takes 2-3 and the
        // second 4-5, or 2-4 and 5-7 with heights.
        int column = 2;
        for (const QString& text : textsA)
            put(row, column++, text, colourA);
        for (const QString& text : textsB)
            put(row, column++, text, colourB);
        // Signed, first side minus second: 12.5 against 13.0 gives -0.5. It is taken from the
        // unrounded distances, so its last digit can differ from a subtraction of the figures
        // shown. A pair with one side missing has no difference.
        put(row, 0, a && b ? Number(a->distance - b->distance, 1) : QString(), a && b ? neutral : QColor());
        put(row, 1, a && b ? Number(a->across - b->across, 1) : QString(), a && b ? neutral : QColor());
        table->setRowHeight(row, 24);
    }
    // Setting the cell emits a cell change, so it has to happen before the flag is lowered.
    table->setCurrentCell(settings.currentPair, 0);
    m_Updating = false;
}

// The hover wiped the styles of all measurement fields, the blue and red states included. The
// short refresh sets them again from the scene and leaves the result values alone.
void AnalisysTabWidget::HoverLeaveInSlot(MeasurementEdit* field)
{
    if (field)
        field->setStyleSheet(QString());
    SetStudy(m_Study, true);
}

// Clears first, so that the inputs of a result left a moment ago do not stay lit when the pointer
// moves straight to the next one. The state colours disappear with it until HoverLeaveInSlot
// restores them.
void AnalisysTabWidget::ResultHoverEnterInSlot(MeasurementEdit* field)
{
    ClearAllMeasurementsEditsBackgroundColor();
    const auto inputs = m_ResultInputs.find(field);
    if (inputs != m_ResultInputs.end())
        for (int kind : inputs->second)
            SetBackgroundColor(kind);
    if (field)
        field->setStyleSheet(HighlightStyle());
}

void AnalisysTabWidget::SetBackgroundColor(int kind)
{
    // An input kind without a field is passed over.
    if (MeasurementEdit* field = GetMeasurementField(kind))
        field->setStyleSheet(HighlightStyle());
}

void AnalisysTabWidget::ClearAllMeasurementsEditsBackgroundColor()
{
    for (MeasurementEdit* field : m_MeasurementFields)
        field->setStyleSheet(QString());
}

// Giving a field the focus starts measuring its kind in the scene. The blue border is not set
// here; it appears when a refresh finds the scene's pick mode and kind matching the field.
void AnalisysTabWidget::MeasurementFocusInSlot(MeasurementEdit* field)
{
    if (!field)
        return;
    m_Tip->hide();
    if (Geometry::Geometry* scene = ActiveScene())
        scene->StartToothMeasurement(field->GetKind(), nullptr);
}

void AnalisysTabWidget::MeasurementDoubleClickSlot(MeasurementEdit* field)
{
    Geometry::Geometry* scene = ActiveScene();
    if (!field || !scene)
        return;
    // Acts on the scene's measurement and not on the field's text; UpdateMeasurementField reads
    // the new state at the next refresh. A kind the scene has no measurement for is ignored.
    if (Measurement* measurement = scene->GetToothMeasurement(field->GetKind()))
        measurement->Clear();
}

// Reports the tab's visibility to the study, resumes symmetry picking and decides about the tip,
// in that order, since the tip depends on the pick mode the scene has by then.
void AnalisysTabWidget::visibilityChangedSlot(bool visible)
{
    // Stored before the study is tested, so the state is right when a study arrives later.
    m_TabVisible = visible;
    if (!m_Study)
        return;
    const bool comparison = m_Study->IsComparison();
    if (!comparison) {
        m_Study->SetAnalysisTabActive(visible);
        // Also covers a study without an active scene, for which the function returns before the
        // second place that hides the tip.
        if (!visible && !m_TipSuppressed)
            m_Tip->hide();
    }
    Geometry::Geometry* scene = ActiveScene();
    if (visible && scene && dynamic_cast<SymetryAnalyse*>(scene->GetParameters().currentAnalysis)) {
        // Entering symmetry picking again on showing the tab is no undo step, a comparison
        // study's scene included.
        scene->StartSymmetryPicking(nullptr, false);
    }
    // A comparison study gets no tip, and without a scene there is nothing to measure.
    if (m_TipSuppressed || comparison || !scene)
        return;
    if (!visible) {
        m_Tip->hide();
        return;
    }
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    // The tip asks for a tooth, so it stays away while one is being measured. The kind alone does
    // not show that, as it may be set while another pick mode is active.
    const bool measuring =
        parameters.toothMeasurementKind != NoToothMeasurement && parameters.pickMode == ToothMeasurementPickMode;
    if (!measuring)
        ShowTip(tr("To start analysing please select tooth on a analysis tab."), m_Selector);
}

void AnalisysTabWidget::ShowTip(const QString& text, QWidget* anchor)
{
    // The user's setting rules over all tips of this tab.
    if (!anchor || !ApplicationSettings::Settings::Instance().ShowTips)
        return;
    // The tip is shown only while the setting is on, so its box starts ticked. The text is set
    // before the placing, so that a tip placed by its size is measured with the new text.
    m_Tip->SetShowTipsChecked(true);
    m_Tip->SetText(text);
    m_Tip->PlaceNearWidget(anchor);
    m_Tip->show();
}

void AnalisysTabWidget::AnalysisIndexChangedSlot(int index)
{
    // Lets through only a choice made outside SetStudy's refresh, including the index -1 that
    // clearing the selector can emit.
    if (m_Updating)
        return;
    if (Geometry::Geometry* scene = ActiveScene())
        scene->SetCurrentAnalysis(index);
}

void AnalisysTabWidget::SymetryMaxillaMandibleClickedSlot(bool)
{
    Geometry::Geometry* scene = ActiveScene();
    // Both radio buttons arrive here, and the signal's argument belongs to the one clicked.
    // Reading the maxilla button gives the jaw whichever it was.
    if (!m_Updating && scene && scene->GetSymetry())
        scene->GetSymetry()->SetMaxilla(m_SymetryMaxilla->isChecked());
}

void AnalisysTabWidget::SymetryTabCurrentChangedSlot(int)
{
    Geometry::Geometry* scene = ActiveScene();
    // Tab 0 holds the table without heights. UpdateSymetry reads this setting both to select the
    // tab and to choose which table to fill.
    if (!m_Updating && scene && scene->GetSymetry())
        scene->GetSymetry()->SetFirstTable(m_SymetryTabs->currentIndex() == 0);
}

void AnalisysTabWidget::SymetryShowAllStateChangedSlot(int)
{
    Geometry::Geometry* scene = ActiveScene();
    // Any state other than unchecked counts as showing all pairs.
    if (!m_Updating && scene && scene->GetSymetry())
        scene->GetSymetry()->SetShowAll(m_SymetryShowAll->isChecked());
}

void AnalisysTabWidget::SymetryTableCurrentCellChangedSlot(int currentRow, int, int, int)
{
    Geometry::Geometry* scene = ActiveScene();
    // The row is -1 when a table loses its current cell, as when its rows are removed; that must
    // not become the current pair.
    if (!m_Updating && scene && scene->GetSymetry() && currentRow >= 0)
        scene->GetSymetry()->SetCurrentPair(currentRow);
}

void AnalisysTabWidget::SymetryAxisFromGridClickedSlot()
{
    Geometry::Geometry* scene = ActiveScene();
    // No m_Updating test here or for the new axis: these buttons send a signal only when clicked,
    // never during a refresh.
    if (scene && scene->GetSymetry())
        scene->GetSymetry()->AxisFromGrid();
}

void AnalisysTabWidget::SymetryNewAxisClickedSlot()
{
    Geometry::Geometry* scene = ActiveScene();
    if (scene && scene->GetSymetry())
        scene->GetSymetry()->NewAxis();
}

PARIndexAnalyse* AnalisysTabWidget::CurrentPARIndex() const
{
    Geometry::Geometry* scene = ActiveScene();
    // Null without a scene, without a current analysis or when another analysis is current. It is
    // looked up at each use and not kept, so a change of scene cannot leave an old pointer behind.
    return scene ? dynamic_cast<PARIndexAnalyse*>(scene->GetParameters().currentAnalysis) : nullptr;
}

// The item counts from 1 in the order of the page: 1-6 the segments, 7 and 11 the right and left
// buccal occlusion, 8 the overjet, 9 the overbite, and 10 the centreline. The chosen panel is
// loaded with the current entries before it is shown.
void AnalisysTabWidget::OpenPARPanel(int item)
{
    PARIndexAnalyse* par = CurrentPARIndex();
    if (!par)
        return;
    // A PAR analysis was found through the active scene, so the scene is not null here.
    Geometry::Geometry& scene = *ActiveScene();
    QWidget* panels[] = {m_SegmentSumPanel, m_BuccalOcclusionPanel, m_OverjetPanel, m_OverbitePanel, m_CenterlinePanel};
    QWidget* panel = item <= 6                  ? static_cast<QWidget*>(m_SegmentSumPanel)
                     : item == 7 || item == 11 ? static_cast<QWidget*>(m_BuccalOcclusionPanel)
                     : item == 8               ? static_cast<QWidget*>(m_OverjetPanel)
                     : item == 9               ? static_cast<QWidget*>(m_OverbitePanel)
                                               : static_cast<QWidget*>(m_CenterlinePanel);
    // One panel at a time, as they share the same place; this also hides the requested one until
    // it has been refilled.
    for (QWidget* each : panels)
        each->hide();
    // The right side, the front and the left side are scored on a turned view.
    scene.SetOverviewCamera(item);
    // Takes the keyboard focus from whatever had it, a measurement field included.
    m_Selector->setFocus(Qt::OtherFocusReason);
    par->Calculate();
    // The entries lie in the order of the panels: 0-2 right buccal occlusion, 3-5 overjet, 6-8
    // overbite, 9 centreline, 10-12 left buccal occlusion.
    const PARIndexAnalyse::Entries& e = par->GetEntries();
    if (item <= 6) {
        // The contact kinds of items 1-6. The lower jaw runs against the numbering because the
        // page lists lower right before lower left, while kinds 65-67 are the left side ("35-36"
        // to "33-34") and 73-75 the right.
        static const std::vector<int> segments[] = {{54, 55, 56}, {57, 58, 59, 60, 61}, {62, 63, 64},
                                                    {73, 74, 75}, {68, 69, 70, 71, 72}, {65, 66, 67}};
        const PARIndexAnalyse::Result& r = par->GetResult();
        // Must follow the same item order as the segments above, since both are read with item -
        // 1.
        const int sums[] = {r.upperRight, r.upperAnterior, r.upperLeft, r.lowerRight, r.lowerAnterior, r.lowerLeft};
        // The panel is shared by six items, so the rows of the last one go first. Item 5 then
        // lists kinds 68-72, which are contact scores 14-18, and closes with lowerAnterior as the
        // sum.
        m_SegmentSumPanel->Clear();
        for (int kind : segments[item - 1])
            m_SegmentSumPanel->AddRow(FieldCaption(kind),
                                      FormatScore(par->GetContactScores()[static_cast<std::size_t>(kind - 54)]));
        m_SegmentSumPanel->AddRow(tr("Sum"), FormatScore(sums[item - 1]));
    } else if (item == 7 || item == 11) {
        // Both sides use one panel; the apply slot has only this flag to know which side the
        // choice belongs to.
        m_BuccalRight = item == 7;
        const std::size_t first = m_BuccalRight ? 0 : 10;
        m_BuccalOcclusionPanel->SetAnteroPosterior(e[first]);
        m_BuccalOcclusionPanel->SetVertical(e[first + 1]);
        m_BuccalOcclusionPanel->SetTransverse(e[first + 2]);
    } else if (item == 8) {
        m_OverjetPanel->SetOverjet(e[3]);
        m_OverjetPanel->SetCrossbite(e[4]);
        m_OverjetPanel->SetMeasuredScore(e[5]);
        // Binds the panel to the scene; while it stays open, UpdatePARIndex renews this at each
        // refresh.
        m_OverjetPanel->SetGeometry(&scene);
    } else if (item == 9) {
        m_OverbitePanel->SetChoice(e[6], e[7]);
        m_OverbitePanel->SetMeasuredScore(e[8]);
        m_OverbitePanel->SetGeometry(&scene);
    } else {
        m_CenterlinePanel->SetCenterline(e[9]);
    }
    // Sized once shown, when its layout is in force; never wider than the tab it lies over.
    panel->show();
    panel->adjustSize();
    // The width is limited to the parent's, but the minimum hint wins over that. A panel 420 wide
    // in a parent 300 wide becomes 300, or 340 if its minimum hint is 340.
    panel->resize(std::max(panel->minimumSizeHint().width(), std::min(panel->width(), panel->parentWidget()->width())),
                  panel->height());
    if (m_PARAnchor) {
        // The upper right corner of the PAR page in the coordinates the panel is moved in. With
        // the corner at x 300, a panel 200 wide goes to 80; one 290 wide would start at -10 and is
        // held at 0, so its left edge stays reachable.
        const QPoint corner = m_PARAnchor->mapTo(panel->parentWidget(), QPoint(m_PARAnchor->width(), 0));
        panel->move(std::max(0, corner.x() - panel->width() - 20), corner.y() + 50);
    }
    // The panel overlaps siblings in no shared layout, so it must be brought to the front to be
    // seen.
    panel->raise();
}

// Applies to the PAR analysis current at this moment; if the analysis was changed while the panel
// stood open, nothing is written.
void AnalisysTabWidget::PARIndexBuccalOcclusionWidgetApplyChangesSlot()
{
    PARIndexAnalyse* par = CurrentPARIndex();
    if (!par)
        return;
    const int values[] = {m_BuccalOcclusionPanel->GetAnteroPosterior(), m_BuccalOcclusionPanel->GetVertical(),
                          m_BuccalOcclusionPanel->GetTransverse()};
    // Writes back the three entries OpenPARPanel loaded, 0-2 or 10-12, according to the side it
    // remembered.
    if (m_BuccalRight)
        par->SetRightBuccalOcclusion(values[0], values[1], values[2]);
    else
        par->SetLeftBuccalOcclusion(values[0], values[1], values[2]);
}

void AnalisysTabWidget::PARIndexCenterlineWidgetApplyChangesSlot()
{
    if (PARIndexAnalyse* par = CurrentPARIndex())
        par->SetCenterline(m_CenterlinePanel->GetCenterline());
}

void AnalisysTabWidget::PARIndexOverjetWidgetApplyChangesSlot()
{
    // The three values go together, in the order of entries 3, 4 and 5, so one call replaces the
    // whole overjet part.
    if (PARIndexAnalyse* par = CurrentPARIndex())
        par->SetOverjet(m_OverjetPanel->GetOverjet(), m_OverjetPanel->GetCrossbite(), m_OverjetPanel->GetMeasuredScore());
}

void AnalisysTabWidget::PARIndexOverbiteWidgetApplyChangesSlot()
{
    // Same order as entries 6, 7 and 8, the first two of which the panel received through one
    // SetChoice call.
    if (PARIndexAnalyse* par = CurrentPARIndex())
        par->SetOverbite(m_OverbitePanel->GetOpenBite(), m_OverbitePanel->GetOverbite(),
                         m_OverbitePanel->GetMeasuredScore());
}

// Writes without asking for a name and returns whether the file was written. A failed write is
// reported to the user here, so the caller must not report it again; without a study it returns
// false and shows no message.
bool AnalisysTabWidget::ExportJuxtaposition(const QString& fileName)
{
    if (!m_Study)
        return false;
    QString error;
    if (AnalysesPdf::Write(*m_Study, fileName, error))
        return true;
    QMessageBox::warning(this, tr("Saving error"),
                         tr("The analyses PDF could not be written to %1:\n%2").arg(fileName, error));
    return false;
}

void AnalisysTabWidget::CreateJuxtapositionClicked()
{
    if (!m_Study)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // The proposal takes the study's file name with its extension replaced, so a study "case.abc"
    // is proposed as "case.pdf". A study without a path falls back to the translated word.
    std::wstring name = Utils::GetFileName(m_Study->GetStudyPath());
    if (name.empty())
        name = tr("analyses").toStdWString();
    const QString proposed =
        QString::fromStdWString(Utils::WithTrailingSeparator(settings.GetOpenPath()) + Utils::ChangeFileExtension(name, L".pdf"));
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Save analyse PDF as"), proposed,
                                                        tr("PDF files (*.pdf)"), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    // Empty when the dialog was cancelled; the remembered folder then stays as it was.
    if (chosen.isEmpty())
        return;
    // Remembered before the export, so the next dialog opens in this folder even when the writing
    // fails.
    settings.SetOpenPath(Utils::GetFolder(chosen.toStdWString()));
    // The system's viewer is started only for a file that was written.
    if (ExportJuxtaposition(chosen))
        QDesktopServices::openUrl(QUrl::fromLocalFile(chosen));
}

} // namespace Tovo::Components
