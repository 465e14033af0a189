/*
 * Collects the choices for a guide: patient texts, one of three plan types, and three lists in
 * which scene objects are ticked as lower jaw, before treatment or after treatment. The lists are
 * empty until FillObjectLists copies names, ids and current flags out of a scene; from then on the
 * ticks live in the list items alone. The id getters read those ticks, and StoreFlags writes them
 * back to a scene as one undo step. Accepting the dialog stores nothing by itself, so StoreFlags
 * is a separate call.
 */
#include "tovo/components/SurgicalGuideDialog.h"

#include "tovo/components/ListWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace Tovo::Components {

SurgicalGuideDialog::SurgicalGuideDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(700, 500);
    setWindowTitle(tr("Wafer Guide"));
    auto* grid = new QGridLayout(this);

    auto* information = new QGroupBox(tr("Information"), this);
    auto* form = new QFormLayout(information);
    m_Name = new QLineEdit(information);
    m_Name->setObjectName("patientName");
    m_Name->setMaxLength(50);
    m_Info = new QLineEdit(information);
    m_Info->setObjectName("patientInfo");
    m_Info->setMaxLength(30);
    form->addRow(tr("Patient name"), m_Name);
    form->addRow(tr("Patient info"), m_Info);
    grid->addWidget(information, 0, 0, 1, 3);

    auto* plan = new QGroupBox(tr("Virtual surgery plan type"), this);
    auto* planLayout = new QHBoxLayout(plan);
    m_Maxilla = new QRadioButton(tr("Maxilla"), plan);
    m_Mandible = new QRadioButton(tr("Mandible"), plan);
    m_Both = new QRadioButton(tr("Both"), plan);
    // Radio buttons under one parent exclude each other, so with this initial check exactly one
    // plan type is selected at any time.
    m_Maxilla->setChecked(true);
    for (QRadioButton* button : {m_Maxilla, m_Mandible, m_Both})
        planLayout->addWidget(button);
    grid->addWidget(plan, 1, 0, 1, 3);

    const QString titles[3] = {tr("Lower jaw objects"), tr("Before treatment objects"), tr("After treatment objects")};
    const char* const names[3] = {"lowerJaw", "beforeTreatment", "afterTreatment"};
    // The index fixes the meaning of a list: 0 lower jaw, 1 before treatment, 2 after treatment.
    // The flags in FillObjectLists, the getters and StoreFlags rely on this order, so change them
    // together.
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(titles[i], this);
        auto* boxLayout = new QVBoxLayout(box);
        m_Lists[i] = new ListWidget();
        m_Lists[i]->setParent(box);
        m_Lists[i]->setObjectName(names[i]);
        m_Lists[i]->setMaximumHeight(5000);
        m_Lists[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        boxLayout->addWidget(m_Lists[i]);
        grid->addWidget(box, 2, i);
    }

    auto* buttons = new QHBoxLayout();
    m_Cancel = new QPushButton(tr("Cancel"), this);
    m_Print = new QPushButton(tr("Print"), this);
    for (QPushButton* button : {m_Cancel, m_Print}) {
        button->setFixedWidth(100);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 3, 0, 1, 3, Qt::AlignHCenter);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Print, &QPushButton::clicked, this, &SurgicalGuideDialog::PrintPushButtonClickSlot);
    m_Name->setFocus();
}

// Puts one row per group and per ungrouped object into all three lists, groups first; the lists
// differ only in their ticks. A second call starts from the scene again and drops ticks not yet
// stored.
void SurgicalGuideDialog::FillObjectLists(const Geometry::Geometry& scene)
{
    for (ListWidget* list : m_Lists)
        list->clear();
    const auto add = [this](const std::wstring& name, int id, bool group, bool lower, bool before, bool after) {
        const bool flags[3] = {lower, before, after};
        for (int i = 0; i < 3; ++i) {
            // Passing the list to the constructor appends the item and gives the list ownership,
            // so clear() also deletes it.
            auto* item = new QListWidgetItem(QString::fromStdWString(name), m_Lists[i]);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(flags[i] ? Qt::Checked : Qt::Unchecked);
            item->setData(IdRole, static_cast<unsigned>(id));
            // Groups and objects are looked up by different scene calls, so the id alone would not
            // tell StoreFlags which one to use.
            item->setData(GroupRole, group);
        }
    };
    for (const Geometry::GeometryGroup* group : scene.GetGroups())
        add(group->GetName(), group->GetId(), true, group->IsMovingWithArticulator(), group->IsBeforeTreatment(),
            group->IsAfterTreatment());
    for (const Geometry::GeometryObject* object : scene.GetObjects()) {
        // An object inside a group gets no row of its own; its group's row stands for it. -1 marks
        // an object without a group.
        if (object->GetGroupId() != -1)
            continue;
        const Geometry::GeometryObjectParameters* p = object->GetParameters();
        add(object->GetName(), object->GetObjectId(), false, p->movesWithArticulator, p->beforeTreatment,
            p->afterTreatment);
    }
}

// Replaces the contents of ids with the ticked rows' ids in row order: rows 4 (ticked), 7
// (unticked) and 9 (ticked) give {4, 9}. A ticked group yields its own id, not those of its
// members.
void SurgicalGuideDialog::CheckedIds(const QListWidget* list, std::vector<unsigned>& ids)
{
    ids.clear();
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->checkState() == Qt::Checked)
            ids.push_back(item->data(IdRole).toUInt());
    }
}

void SurgicalGuideDialog::GetLowerJawObjects(std::vector<unsigned>& ids) const
{
    CheckedIds(m_Lists[0], ids);
}

void SurgicalGuideDialog::GetBeforeTreatmentObjects(std::vector<unsigned>& ids) const
{
    CheckedIds(m_Lists[1], ids);
}

void SurgicalGuideDialog::GetAfterTreatmentObjects(std::vector<unsigned>& ids) const
{
    CheckedIds(m_Lists[2], ids);
}

QString SurgicalGuideDialog::GetPatientName() const
{
    return m_Name->text();
}

QString SurgicalGuideDialog::GetPatientInfo() const
{
    return m_Info ? m_Info->text() : QString();
}

bool SurgicalGuideDialog::IsMaxillaSelected() const
{
    return m_Maxilla->isChecked();
}

bool SurgicalGuideDialog::IsMandibleSelected() const
{
    return m_Mandible->isChecked();
}

bool SurgicalGuideDialog::IsBothSelected() const
{
    return m_Both->isChecked();
}

// Finds each target again by its stored id rather than by a kept pointer, so a row whose group or
// object is no longer in the scene is skipped.
void SurgicalGuideDialog::StoreFlags(Geometry::Geometry& scene) const
{
    auto set = std::make_unique<History::HistorySet>();
    // Each list holds the same rows; every setter records only a flag that changes.
    for (int list = 0; list < 3; ++list) {
        for (int row = 0; row < m_Lists[list]->count(); ++row) {
            const QListWidgetItem* item = m_Lists[list]->item(row);
            const int id = static_cast<int>(item->data(IdRole).toUInt());
            const bool on = item->checkState() == Qt::Checked;
            if (item->data(GroupRole).toBool()) {
                Geometry::GeometryGroup* group = scene.GetGroup(id);
                if (!group)
                    continue;
                if (list == 0)
                    group->SetMovesWithArticulator(on, set.get());
                else if (list == 1)
                    group->SetBeforeTreatment(on, set.get());
                else
                    group->SetAfterTreatment(on, set.get());
            } else if (Geometry::GeometryObject* object = scene.GetGeometryObject(id)) {
                if (list == 0)
                    object->SetMovesWithArticulator(on, set.get());
                else if (list == 1)
                    object->SetBeforeTreatment(on, set.get());
                else
                    object->SetAfterTreatment(on, set.get());
            }
        }
    }
    // With no flag changed, nothing is pushed and the unique_ptr deletes the empty set, which
    // avoids an undo step without effect. Otherwise release() gives up ownership, since the set
    // must outlive this function in the history.
    if (set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
}

void SurgicalGuideDialog::PrintPushButtonClickSlot()
{
    accept();
}

} // namespace Tovo::Components
