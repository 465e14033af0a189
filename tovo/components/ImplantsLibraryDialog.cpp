/*
 * Fills a flat table from the implants library and turns the row the user picks back into a
 * library position. RefreshImplantsList is the centre: the constructor, the mode switch and both
 * combo box slots end in it, and it derives rows and combo entries from the library and from
 * m_Filter. That filter record is owned here and lent to the proxy as a raw pointer, so replacing
 * it must be followed by handing over the new one. Each row keeps its library position in its
 * producer cell, which stays valid only until the library's order or count changes; then the table
 * must be rebuilt.
 */
#include "tovo/components/ImplantsLibraryDialog.h"

#include "tovo/applicationsettings/ImplantsLibraryActionsGenerator.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImplantsLibrarySortFilterProxyModel.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/utils/StringUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>

#include <set>

namespace Tovo::Components {

namespace {

// A read-only cell of the table.
QStandardItem* LibraryCell(const QString& text)
{
    // The caller owns the returned item until it is inserted into the model, which then deletes it
    // with its row.
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A read-only cell showing a check state.
QStandardItem* LibraryCheckCell(bool checked, bool userCheckable)
{
    auto* item = LibraryCell(QString());
    // Setting a check state makes the view draw a box even when the cell is not checkable, so the
    // layer columns show a state the user cannot toggle. A checkable cell can be toggled although
    // it is not editable and the view has no edit triggers.
    item->setCheckable(userCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Whether the definition has the layer with at least one segment.
bool HasLayerSegments(const Implants::ImplantSettings& definition, int index)
{
    // A layer that does not exist and a layer without segments both count as absent.
    const Implants::ImplantLayer* layer = definition.GetLayer(index);
    return layer && layer->GetSegmentCount() > 0;
}

QString SizeText(double value)
{
    return QString::fromStdString(Utils::StringUtils::FloatToString(value, 2));
}

} // namespace

// ----------------------------------------------------------------------------------------------
ImplantsLibraryDialog::ImplantsLibraryDialog(QWidget* parent, bool showOk)
    : ImplantsLibraryDialog(parent, showOk, Implants::ImplantsLibrary::Instance())
{
}

// ----------------------------------------------------------------------------------------------
ImplantsLibraryDialog::ImplantsLibraryDialog(QWidget* parent, bool showOk, Implants::ImplantsLibrary& library)
    : QDialog(parent)
    , m_Library(library)
{
    // This holds for a plain show(); open() and exec() set their own modality.
    setWindowModality(Qt::NonModal);
    setMinimumSize(950, 600);
    setMaximumSize(1100, 700);
    m_SearchGroup = new QGroupBox(this);
    m_LibraryGroup = new QGroupBox(this);
    m_WaxUpGroup = new QGroupBox(this);
    // The columns exist from the start, so the widths set below have sections to apply to. Later
    // refreshes only change the row count.
    m_Model = new QStandardItemModel(0, ColumnCount, this);
    m_Proxy = new ImplantsLibrarySortFilterProxyModel(this);
    m_Proxy->setDynamicSortFilter(true);
    m_Proxy->setSourceModel(m_Model);
    // Key column -1 makes the search expression look at every column instead of a single one.
    m_Proxy->setFilterKeyColumn(-1);
    m_View = new QTreeView(this);
    m_View->setRootIsDecorated(false);
    m_View->setModel(m_Proxy);
    m_View->setSortingEnabled(true);
    // Sets the initial order; afterwards a click on a header section changes it.
    m_View->sortByColumn(ModelColumn, Qt::AscendingOrder);
    m_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_View->setColumnWidth(MarkColumn, 30);
    for (int column : {ImplantColumn, InsertColumn, AbutmentColumn})
        m_View->setColumnWidth(column, 60);

    m_Actions = std::make_unique<ApplicationSettings::ImplantsLibraryActionsGeneratorImpl>(this);
    // An action may be null here, so each later use goes through EnableAction or tests the pointer
    // first.
    m_CreateAction = m_Actions->GetAction("Create new implant");
    m_EditAction = m_Actions->GetAction("Edit implant");
    m_RemoveAction = m_Actions->GetAction("Remove implant");
    m_ImportAction = m_Actions->GetAction("Import library");
    m_ExportAction = m_Actions->GetAction("Export library");
    EnableAction(m_EditAction, false);
    EnableAction(m_RemoveAction, false);
    m_ToolBar = new QToolBar(this);
    m_ToolBar->setIconSize(QSize(32, 32));
    bool editing = false;
    for (QAction* action : {m_CreateAction, m_EditAction, m_RemoveAction}) {
        if (action) {
            m_ToolBar->addAction(action);
            editing = true;
        }
    }
    // The separator appears only between two groups that both have something in them, so a tool
    // bar with one group has no stray line.
    if (editing && (m_ImportAction || m_ExportAction))
        m_ToolBar->addSeparator();
    for (QAction* action : {m_ImportAction, m_ExportAction}) {
        if (action)
            m_ToolBar->addAction(action);
    }

    m_OkButton = new QPushButton(this);
    // "Ok" excludes "Use implant" and "Cancel": either the first is visible or the other two are.
    // SetManageMode keeps the same rule.
    m_OkButton->setVisible(showOk);
    m_UseButton = new QPushButton(this);
    m_UseButton->setEnabled(false);
    m_UseButton->setVisible(!showOk);
    m_UseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_CancelButton = new QPushButton(this);
    m_CancelButton->setVisible(!showOk);
    m_SearchEdit = new QLineEdit(m_SearchGroup);
    m_ProducerCombo = new QComboBox(m_SearchGroup);
    m_LineCombo = new QComboBox(m_SearchGroup);
    // Lines are listed only for a chosen producer, so this box stays disabled until
    // RefreshImplantsList finds a producer in the filter.
    m_LineCombo->setEnabled(false);
    m_WaxUpCheckBox = new QCheckBox(m_WaxUpGroup);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_ToolBar, 0, 0, 1, 2);
    auto* searchLayout = new QGridLayout(m_SearchGroup);
    searchLayout->addWidget(m_SearchEdit, 0, 0, 1, 2);
    searchLayout->addWidget(m_ProducerCombo, 1, 0);
    searchLayout->addWidget(m_LineCombo, 1, 1);
    layout->addWidget(m_SearchGroup, 1, 0, 1, 2);
    auto* libraryLayout = new QHBoxLayout(m_LibraryGroup);
    libraryLayout->addWidget(m_View);
    layout->addWidget(m_LibraryGroup, 2, 0, 1, 2);
    auto* waxUpLayout = new QHBoxLayout(m_WaxUpGroup);
    waxUpLayout->addWidget(m_WaxUpCheckBox);
    layout->addWidget(m_WaxUpGroup, 3, 0, 1, 2);
    // Matches the false default of m_WaxUpOptionVisible; SetWaxUpOptionVisible changes both
    // together.
    m_WaxUpGroup->hide();
    layout->addWidget(m_UseButton, 4, 0, Qt::AlignRight);
    layout->addWidget(m_CancelButton, 4, 1, Qt::AlignLeft);
    layout->addWidget(m_OkButton, 5, 0, 1, 2, Qt::AlignCenter);

    connect(m_SearchEdit, &QLineEdit::textChanged, this, &ImplantsLibraryDialog::SearchLineEditChanged);
    connect(m_ProducerCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ImplantsLibraryDialog::ProducerFilterChanged);
    connect(m_LineCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ImplantsLibraryDialog::LineFilterChanged);
    // The selection model is created by setModel, so this connection has to come after it. Giving
    // the view another model later would replace the selection model and leave this slot
    // unconnected.
    connect(m_View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImplantsLibraryDialog::ListSelectionChanged);
    connect(m_View, &QTreeView::doubleClicked, this, &ImplantsLibraryDialog::ImplantsListDoubleClicked);
    // "Ok" rejects just like "Cancel", because it chooses no implant; UseImplantClickSlot is what
    // accepts.
    connect(m_OkButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_UseButton, &QPushButton::clicked, this, &ImplantsLibraryDialog::UseImplantClickSlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    Retranslate();
    // The combo boxes are already connected at this point, but the refresh blocks their signals,
    // so the first fill does not run the filter slots.
    RefreshImplantsList();
    m_ChosenPosition = 0;
    m_SearchEdit->setFocus(Qt::OtherFocusReason);
    ImportDroppedImplants();
    m_ManageMode = showOk;
}

// ----------------------------------------------------------------------------------------------
ImplantsLibraryDialog::~ImplantsLibraryDialog() = default;

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::Retranslate()
{
    setWindowTitle(tr("Implants library"));
    m_SearchGroup->setTitle(tr("Search"));
    m_LibraryGroup->setTitle(tr("Implants library"));
    m_WaxUpGroup->setTitle(tr("Wax-up"));
    m_WaxUpCheckBox->setText(tr("Add wax-up"));
    m_UseButton->setText(tr("Use implant"));
    m_CancelButton->setText(tr("Cancel"));
    m_OkButton->setText(tr("Ok"));
    // One entry per value of Column, in the same order; a new column needs its header at the
    // matching place.
    const char* headers[ColumnCount] = {"", "Producer", "Line", "Model", "Length", "Top", "Bottom",
                                        "Color", "Implant", "Insert", "Abutment"};
    QStringList labels;
    for (const char* header : headers)
        labels << (*header ? QCoreApplication::translate("QObject", header) : QString());
    m_Model->setHorizontalHeaderLabels(labels);
    const std::pair<QAction*, const char*> actions[] = {{m_CreateAction, "Create new implant"},
                                                        {m_EditAction, "Edit implant"},
                                                        {m_RemoveAction, "Remove implant"},
                                                        {m_ImportAction, "Import library"},
                                                        {m_ExportAction, "Export library"}};
    for (const auto& [action, text] : actions) {
        // The texts are looked up in the generator's translation context, not in the dialog's, so
        // tr() would not find the same entries.
        if (action)
            action->setText(QCoreApplication::translate("ImplantsLibraryActionsGenerator", text));
    }
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::EnableAction(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SetManageMode(bool manage)
{
    m_ManageMode = manage;
    m_OkButton->setVisible(manage);
    m_UseButton->setVisible(!manage);
    m_CancelButton->setVisible(!manage);
    RefreshImplantsList();
    // A choice made before the switch is dropped, so GetSelectedIndex does not report it in the
    // new mode.
    m_ChosenPosition = 0;
    m_SearchEdit->setFocus(Qt::OtherFocusReason);
    ImportDroppedImplants();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SetWaxUpOptionVisible(bool visible)
{
    // The flag is stored separately because a child widget's isVisible() is false while the dialog
    // itself is hidden.
    m_WaxUpOptionVisible = visible;
    m_WaxUpGroup->setVisible(visible);
}

// ----------------------------------------------------------------------------------------------
bool ImplantsLibraryDialog::IsAddWaxUpChecked() const
{
    return m_WaxUpCheckBox->isChecked();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SetFilter(Implants::ImplantSettings* reference, float targetDiameter, float targetLength)
{
    // Takes ownership, so the reference must be allocated with new, must not be owned elsewhere
    // and must not be the record already held, which reset would delete. The old record is gone
    // after this line, hence the proxy gets the new pointer at once.
    m_Filter.reset(reference);
    m_Proxy->SetFilterParameters(m_Filter.get());
    m_TargetDiameter = targetDiameter;
    m_TargetLength = targetLength;
    m_ReferenceSort = true;
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::RefreshImplantsList()
{
    m_Proxy->SetFilterParameters(m_Filter.get());
    m_Proxy->SetReferenceSort(m_ReferenceSort, m_TargetDiameter, m_TargetLength);
    // With the signals blocked, the proxy does not learn that rows vanish and appear. Until
    // invalidate() below, its mapping describes the old rows, so nothing in between may read
    // through the proxy or the view.
    m_Model->blockSignals(true);
    m_Model->setRowCount(0);
    std::set<QString> producers;
    std::set<QString> lines;
    const QString filterProducer = m_Filter ? QString::fromStdWString(m_Filter->GetProducer()) : QString();
    for (int position = 0; position < m_Library.GetCount(); ++position) {
        const Implants::ImplantSettings* definition = m_Library.GetRecord(position);
        // A skipped record still uses up its number. With three records of which number 1 is null,
        // the rows carry positions 0 and 2, not 0 and 1.
        if (!definition)
            continue;
        const Implants::ImplantLayer* body = definition->GetLayer(0);
        QList<QStandardItem*> row;
        // The mark starts unchecked on every rebuild, so marks set by the user do not survive a
        // refresh.
        row << LibraryCheckCell(false, true);
        const QString producerText = QString::fromStdWString(definition->GetProducer());
        QStandardItem* producer = LibraryCell(producerText);
        // Stored under Qt::UserRole of the producer cell, where SelectedPosition reads it. The row
        // number cannot serve, as sorting and filtering move the rows.
        producer->setData(position, Qt::UserRole);
        // Cells must be appended in the order of Column. Sizes come from layer 0: its height, then
        // the radii doubled to diameters, so a top radius of 2.05 is shown as a diameter of 4.1.
        // Without that layer all three are zero.
        row << producer << LibraryCell(QString::fromStdWString(definition->GetLine()))
            << LibraryCell(QString::fromStdWString(definition->GetName()))
            << LibraryCell(SizeText(body ? body->GetHeight() : 0.0))
            << LibraryCell(SizeText(body ? 2.0 * body->GetTopRadius() : 0.0))
            << LibraryCell(SizeText(body ? 2.0 * body->GetBottomRadius() : 0.0));
        QPixmap swatch(16, 16);
        const Math::Color& color = definition->GetColor();
        swatch.fill(QColor(color.Red255(), color.Green255(), color.Blue255(), 255));
        QStandardItem* colorCell = LibraryCell(QString());
        colorCell->setData(swatch, Qt::DecorationRole);
        // The implant box is checked for every definition. Insert comes before abutment in the
        // table but is layer 2, while abutment is layer 1, so the indices run backwards here.
        row << colorCell << LibraryCheckCell(true, false) << LibraryCheckCell(HasLayerSegments(*definition, 2), false)
            << LibraryCheckCell(HasLayerSegments(*definition, 1), false);
        // Inserting at row 0 reverses the library order in the source model; what the user sees is
        // ordered by the proxy.
        m_Model->insertRow(0, row);
        // The set drops duplicates and sorts. It collects from the whole library rather than from
        // the filtered rows, so another producer can still be picked while one is active.
        producers.insert(producerText);
        // Lines are collected only for the producer in the filter. If that is A with lines X and
        // Y, the box offers "All lines", X and Y; without a producer it offers only "All lines".
        if (!filterProducer.isEmpty() && filterProducer == producerText)
            lines.insert(QString::fromStdWString(definition->GetLine()));
    }
    m_Model->blockSignals(false);
    // The proxy and the view rebuild once, from the filled model; the columns stay, and so do
    // their widths.
    m_Proxy->invalidate();
    m_View->clearSelection();

    // Set directly rather than left to ListSelectionChanged, which does not run when there was no
    // selection to clear.
    m_UseButton->setEnabled(false);
    EnableAction(m_EditAction, false);
    EnableAction(m_RemoveAction, false);
    EnableAction(m_CreateAction, true);
    EnableAction(m_ImportAction, true);
    EnableAction(m_ExportAction, true);

    // Clearing, filling and selecting below would otherwise emit currentIndexChanged, whose slots
    // call this method again and would recurse.
    m_ProducerCombo->blockSignals(true);
    m_LineCombo->blockSignals(true);
    m_ProducerCombo->clear();
    m_ProducerCombo->addItem(tr("All producers"));
    for (const QString& producer : producers)
        m_ProducerCombo->addItem(producer);
    m_LineCombo->clear();
    m_LineCombo->addItem(tr("All lines"));
    for (const QString& line : lines)
        m_LineCombo->addItem(line);
    if (m_Filter) {
        if (!filterProducer.isEmpty()) {
            // The fill left entry 0 current, so the box is moved back to the producer in the
            // filter; otherwise it would jump to "All producers" after every choice.
            if (const int found = m_ProducerCombo->findText(filterProducer); found >= 0)
                m_ProducerCombo->setCurrentIndex(found);
            m_LineCombo->setEnabled(true);
            const QString line = QString::fromStdWString(m_Filter->GetLine());
            // An empty line in the filter means no restriction, which entry 0 already shows.
            if (const int found = m_LineCombo->findText(line); !line.isEmpty() && found >= 0)
                m_LineCombo->setCurrentIndex(found);
        } else {
            m_LineCombo->setEnabled(false);
            m_LineCombo->setCurrentIndex(0);
        }
    }
    m_ProducerCombo->blockSignals(false);
    m_LineCombo->blockSignals(false);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::open()
{
    // Both resets come before the dialog is shown, so it opens without an old search. Clearing a
    // non-empty text also runs SearchLineEditChanged, which lifts the expression from the proxy.
    // The producer and line in m_Filter are kept.
    m_WaxUpCheckBox->setChecked(false);
    m_SearchEdit->clear();
    QDialog::open();
}

// ----------------------------------------------------------------------------------------------
int ImplantsLibraryDialog::exec()
{
    // QDialog::exec does not go through open(), so the same resets are needed here.
    m_WaxUpCheckBox->setChecked(false);
    m_SearchEdit->clear();
    return QDialog::exec();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ListSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const bool one = m_View->selectionModel()->selectedRows().size() == 1;
    m_UseButton->setEnabled(one);
    EnableAction(m_EditAction, one);
    EnableAction(m_RemoveAction, one);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SearchLineEditChanged(const QString& text)
{
    // The text is a regular expression, not a literal: the dot in "4.1" stands for any character,
    // so "4-1" matches too. An empty text matches every row.
    m_Proxy->setFilterRegExp(QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp));
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ProducerFilterChanged(int index)
{
    // The first choice creates the record when SetFilter has given none. Its layer 0 gets one
    // segment, so the record does not go to the proxy with an empty body.
    if (!m_Filter) {
        m_Filter = std::make_unique<Implants::ImplantSettings>();
        if (Implants::ImplantLayer* body = m_Filter->GetLayer(0))
            body->AppendSegment(1.0f);
    }
    // Entry 0 is "All producers" and becomes an empty name. The text must be read before
    // RefreshImplantsList, which clears the combo box.
    m_Filter->SetProducer(index > 0 ? m_ProducerCombo->itemText(index).toStdWString() : std::wstring());
    // Line and name belong to the previous producer; kept, they could exclude every row of the new
    // one.
    m_Filter->SetLine(std::wstring());
    m_Filter->SetName(std::wstring());
    m_Proxy->SetFilterParameters(m_Filter.get());
    RefreshImplantsList();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::LineFilterChanged(int index)
{
    // Without a filter record there is no producer, and so no line to narrow by.
    if (!m_Filter)
        return;
    m_Filter->SetLine(index > 0 ? m_LineCombo->itemText(index).toStdWString() : std::wstring());
    m_Proxy->SetFilterParameters(m_Filter.get());
    RefreshImplantsList();
}

// ----------------------------------------------------------------------------------------------
int ImplantsLibraryDialog::SelectedPosition() const
{
    // The indices belong to the proxy, but data() is passed through to the source cell, so the
    // stored position comes back without mapping the index. No selection and several selected rows
    // both give -1.
    const QModelIndexList rows = m_View->selectionModel()->selectedRows(ProducerColumn);
    return rows.size() == 1 ? rows.front().data(Qt::UserRole).toInt() : -1;
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::UseImplantClickSlot()
{
    // Cleared first, so that a call without a single selected row does not leave an earlier choice
    // standing.
    m_ChosenPosition = 0;
    const int position = SelectedPosition();
    if (position < 0)
        return;
    m_ChosenPosition = position;
    accept();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ImplantsListDoubleClicked(const QModelIndex&)
{
    // The clicked index is ignored: the choice is taken from the selection, which the first click
    // of the double-click has already set.
    if (m_ManageMode)
        EditImplantActionTriggered();
    else
        UseImplantClickSlot();
}

} // namespace Tovo::Components
