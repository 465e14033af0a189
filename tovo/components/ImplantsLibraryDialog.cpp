#include "tovo/components/ImplantsLibraryDialog.h"

#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/utils/StringUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace Tovo::Components {

namespace {

// A read-only cell of the table.
QStandardItem* LibraryCell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A read-only cell showing a check state.
QStandardItem* LibraryCheckCell(bool checked, bool userCheckable)
{
    auto* item = LibraryCell(QString());
    item->setCheckable(userCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Whether the definition has the layer with at least one segment.
bool HasLayerSegments(const Implants::ImplantSettings& definition, int index)
{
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
    m_LibraryGroup = new QGroupBox(this);
    m_WaxUpGroup = new QGroupBox(this);
    m_View = new QTreeView(this);
    m_View->setRootIsDecorated(false);
    m_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Model = new QStandardItemModel(0, ColumnCount, this);
    m_View->setModel(m_Model);
    m_View->setColumnWidth(MarkColumn, 30);
    for (int column : {ImplantColumn, InsertColumn, AbutmentColumn})
        m_View->setColumnWidth(column, 60);
    m_UseButton = new QPushButton(this);
    m_UseButton->setEnabled(false);
    m_UseButton->setVisible(!showOk);
    m_UseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_CancelButton = new QPushButton(this);
    m_CancelButton->setVisible(!showOk);
    m_OkButton = new QPushButton(this);
    m_OkButton->setVisible(showOk);
    m_WaxUpCheckBox = new QCheckBox(m_WaxUpGroup);

    auto* layout = new QGridLayout(this);
    auto* libraryLayout = new QHBoxLayout(m_LibraryGroup);
    libraryLayout->addWidget(m_View);
    layout->addWidget(m_LibraryGroup, 0, 0, 1, 2);
    auto* waxUpLayout = new QHBoxLayout(m_WaxUpGroup);
    waxUpLayout->addWidget(m_WaxUpCheckBox);
    layout->addWidget(m_WaxUpGroup, 1, 0, 1, 2);
    m_WaxUpGroup->hide();
    layout->addWidget(m_UseButton, 2, 0, Qt::AlignRight);
    layout->addWidget(m_CancelButton, 2, 1, Qt::AlignLeft);
    layout->addWidget(m_OkButton, 3, 0, 1, 2, Qt::AlignCenter);

    connect(m_View, &QTreeView::doubleClicked, this, &ImplantsLibraryDialog::ImplantsListDoubleClicked);
    connect(m_View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImplantsLibraryDialog::ListSelectionChanged);
    connect(m_OkButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_UseButton, &QPushButton::clicked, this, &ImplantsLibraryDialog::UseImplantClickSlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    Retranslate();
    RefreshImplantsList();
    m_ManageMode = showOk;
}

// ----------------------------------------------------------------------------------------------
ImplantsLibraryDialog::~ImplantsLibraryDialog() = default;

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::Retranslate()
{
    setWindowTitle(tr("Implants library"));
    m_LibraryGroup->setTitle(tr("Implants library"));
    m_WaxUpGroup->setTitle(tr("Wax-up"));
    m_WaxUpCheckBox->setText(tr("Add wax-up"));
    m_UseButton->setText(tr("Use implant"));
    m_CancelButton->setText(tr("Cancel"));
    m_OkButton->setText(tr("Ok"));
    const char* headers[ColumnCount] = {"", "Producer", "Line", "Model", "Length", "Top", "Bottom",
                                        "Color", "Implant", "Insert", "Abutment"};
    QStringList labels;
    for (const char* header : headers)
        labels << (*header ? QCoreApplication::translate("QObject", header) : QString());
    m_Model->setHorizontalHeaderLabels(labels);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SetManageMode(bool manage)
{
    m_ManageMode = manage;
    m_OkButton->setVisible(manage);
    m_UseButton->setVisible(!manage);
    m_CancelButton->setVisible(!manage);
    RefreshImplantsList();
    m_ChosenPosition = 0;
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::SetWaxUpOptionVisible(bool visible)
{
    m_WaxUpOptionVisible = visible;
    m_WaxUpGroup->setVisible(visible);
}

// ----------------------------------------------------------------------------------------------
bool ImplantsLibraryDialog::IsAddWaxUpChecked() const
{
    return m_WaxUpCheckBox->isChecked();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::RefreshImplantsList()
{
    m_Model->removeRows(0, m_Model->rowCount());
    for (int position = 0; position < m_Library.GetCount(); ++position) {
        const Implants::ImplantSettings* definition = m_Library.GetRecord(position);
        if (!definition)
            continue;
        const Implants::ImplantLayer* body = definition->GetLayer(0);
        QList<QStandardItem*> row;
        row << LibraryCheckCell(false, true);
        QStandardItem* producer = LibraryCell(QString::fromStdWString(definition->GetProducer()));
        producer->setData(position, Qt::UserRole);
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
        row << colorCell << LibraryCheckCell(true, false) << LibraryCheckCell(HasLayerSegments(*definition, 2), false)
            << LibraryCheckCell(HasLayerSegments(*definition, 1), false);
        m_Model->appendRow(row);
    }
    m_View->clearSelection();
    m_UseButton->setEnabled(false);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::open()
{
    m_WaxUpCheckBox->setChecked(false);
    QDialog::open();
}

// ----------------------------------------------------------------------------------------------
int ImplantsLibraryDialog::exec()
{
    m_WaxUpCheckBox->setChecked(false);
    return QDialog::exec();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ListSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    m_UseButton->setEnabled(m_View->selectionModel()->selectedRows().size() == 1);
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::UseImplantClickSlot()
{
    m_ChosenPosition = 0;
    const QModelIndexList rows = m_View->selectionModel()->selectedRows(ProducerColumn);
    if (rows.size() != 1)
        return;
    m_ChosenPosition = rows.front().data(Qt::UserRole).toInt();
    accept();
}

// ----------------------------------------------------------------------------------------------
void ImplantsLibraryDialog::ImplantsListDoubleClicked(const QModelIndex&)
{
    if (!m_ManageMode)
        UseImplantClickSlot();
}

} // namespace Tovo::Components
