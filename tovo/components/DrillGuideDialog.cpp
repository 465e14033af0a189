/*
 * Asks for the patient's texts and the implants to include in a drill guide; it prints nothing
 * itself. FillImplants splits the implants over two check lists and stores their vector index in
 * the items, and GetCheckedImplantIndices turns the ticks back into those indexes. Print stays
 * disabled until the user confirms the panoramic curve; it then closes the dialog as accepted, and
 * the texts and indexes can be read through the getters.
 */
#include "tovo/components/DrillGuideDialog.h"

#include "tovo/components/ListWidget.h"
#include "tovo/implants/Implant.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace Tovo::Components {

namespace {

constexpr int MaximumTextLength = 50;

} // namespace

DrillGuideDialog::DrillGuideDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Drill Guide"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(500, 500);

    auto* information = new QGroupBox(tr("Information"), this);
    auto* form = new QFormLayout(information);
    m_PatientName = new QLineEdit(information);
    m_PatientName->setMaxLength(MaximumTextLength);
    m_PatientInfo = new QLineEdit(information);
    m_PatientInfo->setMaxLength(MaximumTextLength);
    m_PanoramicCreated = new QCheckBox(tr("I have created panoramic curve"), information);
    form->addRow(tr("Patient name"), m_PatientName);
    form->addRow(tr("Patient info"), m_PatientInfo);
    // The empty label fills the form's label column, so the check box lines up with the two fields
    // above.
    form->addRow(new QLabel(information), m_PanoramicCreated);

    // Each implant stands in the list of its own jaw.
    const auto implantsGroup = [this](const QString& title, ListWidget*& list) {
        // list refers to the member pointer itself, so a call both builds the group and sets
        // m_MaxillaImplants or m_MandibleImplants.
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        list = new ListWidget();
        list->setParent(group);
        list->setMaximumHeight(5000);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(list, 0, 0);
        return group;
    };
    QGroupBox* maxilla = implantsGroup(tr("Maxilla implants"), m_MaxillaImplants);
    QGroupBox* mandible = implantsGroup(tr("Mandible implants"), m_MandibleImplants);

    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setFixedWidth(100);
    m_Print = new QPushButton(tr("Print"), this);
    m_Print->setFixedWidth(100);
    m_Print->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(information, 0, 0, 1, 2);
    grid->addWidget(maxilla, 1, 0, 1, 2);
    grid->addWidget(mandible, 2, 0, 1, 2);
    grid->addWidget(cancel, 3, 0, Qt::AlignHCenter);
    grid->addWidget(m_Print, 3, 1, Qt::AlignHCenter);

    connect(m_PanoramicCreated, &QCheckBox::stateChanged, this, &DrillGuideDialog::PanoramicCurveCreatedSlot);
    connect(m_Print, &QPushButton::clicked, this, &DrillGuideDialog::PrintPushButtonClickSlot);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_PatientName->setFocus();
}

void DrillGuideDialog::FillImplants(const std::vector<Implants::Implant*>& implants)
{
    // Clearing deletes the old items, so filling again adds no duplicates. The entries of implants
    // are dereferenced below and must not be null.
    m_MaxillaImplants->clear();
    m_MandibleImplants->clear();
    for (size_t i = 0; i < implants.size(); ++i) {
        const Implants::Implant& implant = *implants[i];
        const bool maxilla = implant.GetImplantParameters().mandibular == 0;
        auto* item = new QListWidgetItem(GetImplantItemText(implant, static_cast<int>(i)),
                                         maxilla ? m_MaxillaImplants : m_MandibleImplants);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(maxilla ? Qt::Checked : Qt::Unchecked);
        // Rows stop matching the vector once the jaws are split: for upper, lower, upper, the
        // maxilla rows hold 0 and 2 and the mandible row holds 1.
        item->setData(Qt::UserRole, static_cast<unsigned>(i));
    }
}

QString DrillGuideDialog::GetImplantItemText(const Implants::Implant& implant, int index)
{
    const int tooth = implant.GetImplantParameters().toothNumber;
    const QString toothText = tooth < 0 ? QStringLiteral("-") : QString::number(tooth);
    // Radii are doubled into diameters: index 0, tooth 11, name N, radii 2.05 and 1.5 and height
    // 10 give "Tooth: 11 N (1) (4.10 × 10.00 × 3.00)" in English. The name is joined with +, so a
    // percent sign in it is not taken for a placeholder.
    return tr("Tooth") + QStringLiteral(": %1 ").arg(toothText) + QString::fromStdWString(implant.GetName()) +
           QStringLiteral(" (") + QString::number(index + 1) + QLatin1Char(')') +
           QStringLiteral(" (%1 %4 %2 %4 %3)")
               .arg(QString::number(2.0 * implant.GetFirstRadius(), 'f', 2),
                    QString::number(implant.GetImplantHeight(false), 'f', 2),
                    QString::number(2.0 * implant.GetLastRadius(), 'f', 2), QString(QChar(0x00D7)));
}

void DrillGuideDialog::GetCheckedImplantIndices(std::vector<unsigned>& indices) const
{
    indices.clear();
    for (const ListWidget* list : {m_MaxillaImplants, m_MandibleImplants})
        for (int row = 0; row < list->count(); ++row)
            if (const QListWidgetItem* item = list->item(row); item->checkState() == Qt::Checked)
                indices.push_back(item->data(Qt::UserRole).toUInt());
    // The maxilla list is read first, so ticks collected as 0, 2, 1 become 0, 1, 2. The indexes
    // fit the vector last given to FillImplants, as long as its order is unchanged.
    std::sort(indices.begin(), indices.end());
}

void DrillGuideDialog::SetPatientName(const QString& name)
{
    // The line edit cuts a name longer than MaximumTextLength.
    m_PatientName->setText(name);
}

QString DrillGuideDialog::GetPatientName() const
{
    return m_PatientName->text();
}

QString DrillGuideDialog::GetPatientInfo() const
{
    return m_PatientInfo->text();
}

void DrillGuideDialog::PrintPushButtonClickSlot()
{
    accept();
}

void DrillGuideDialog::PanoramicCurveCreatedSlot(int)
{
    // Follows the box both ways, so clearing the tick disables Print again.
    m_Print->setEnabled(m_PanoramicCreated->isChecked());
}

} // namespace Tovo::Components
