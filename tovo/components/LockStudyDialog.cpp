/*
 * Shows and changes the locks of a scene through one table of member pointers, so that the three
 * kinds share the same code. The button slots only pass their kind to LockButtonClicked(), which
 * asks for a password, hands it to the scene and calls UpdateLockStates(). The dialog keeps no
 * lock state of its own: boxes and buttons are read afresh from the scene each time. SetGeometry()
 * has to come first, as the lock buttons do nothing without a scene.
 */
#include "tovo/components/LockStudyDialog.h"

#include "tovo/components/CheckBox.h"
#include "tovo/components/PasswordDialog.h"
#include "tovo/geometry/Geometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Tovo::Components {

namespace {

/// The scene's operations on one kind of lock.
struct LockOperations
{
    // Pointers to members carry no object; each call supplies the scene, as in
    // (scene->*lock.hasLock)().
    bool (Geometry::Geometry::*hasLock)() const;
    bool (Geometry::Geometry::*inForce)() const;
    QByteArray (Geometry::Geometry::*digest)() const;
    void (Geometry::Geometry::*create)(const QByteArray& password, const QByteArray& owner);
    void (Geometry::Geometry::*enter)(const QByteArray& password);
};

// Indexed by LockKind, so the rows must stay in the order of that enum: implants, object
// movements, object grouping. A new kind needs a row here and one in each of the constructor's
// three arrays.
const LockOperations lockOperations[] = {
    {&Geometry::Geometry::HasImplantsLock, &Geometry::Geometry::IsImplantsLocked,
     &Geometry::Geometry::GetImplantsLockPassword, &Geometry::Geometry::CreateImplantsLock,
     &Geometry::Geometry::SetImplantsEnteredPassword},
    {&Geometry::Geometry::HasObjectMovementsLock, &Geometry::Geometry::IsObjectMovementsLocked,
     &Geometry::Geometry::GetObjectMovementsLockPassword, &Geometry::Geometry::CreateObjectMovementsLock,
     &Geometry::Geometry::SetObjectMovementsEnteredPassword},
    {&Geometry::Geometry::HasObjectGroupingLock, &Geometry::Geometry::IsObjectGroupingLocked,
     &Geometry::Geometry::GetObjectGroupingLockPassword, &Geometry::Geometry::CreateObjectGroupingLock,
     &Geometry::Geometry::SetObjectGroupingEnteredPassword},
};

} // namespace

LockStudyDialog::LockStudyDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Lock study information"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Locked by password"), this), 0, 1);
    layout->addWidget(new QLabel(tr("Current session lock"), this), 0, 2);
    const QString rowTitles[] = {tr("Implants movements"), tr("Object movements"), tr("Object grouping")};
    const char* rowNames[] = {"implants", "objectMovements", "objectGrouping"};
    void (LockStudyDialog::*rowSlots[])() = {&LockStudyDialog::ImplantsButtonClickSlot,
                                             &LockStudyDialog::ObjectMovementsButtonClickSlot,
                                             &LockStudyDialog::ObjectGroupingButtonClickSlot};
    for (int kind = 0; kind < LockKindCount; ++kind) {
        // Row 0 holds the column headings, so kind 0 stands in row 1 and kind 2 in row 3.
        const int row = kind + 1;
        layout->addWidget(new QLabel(rowTitles[kind], this), row, 0);
        hasLockBoxes[kind] = new CheckBox(this);
        hasLockBoxes[kind]->setObjectName(QString(rowNames[kind]) + "HasLockBox");
        // The boxes only report; a lock changes through its button.
        hasLockBoxes[kind]->SetReadOnly(true);
        inForceBoxes[kind] = new CheckBox(this);
        inForceBoxes[kind]->setObjectName(QString(rowNames[kind]) + "InForceBox");
        inForceBoxes[kind]->SetReadOnly(true);
        lockButtons[kind] = new QPushButton(this);
        lockButtons[kind]->setObjectName(QString(rowNames[kind]) + "Button");
        layout->addWidget(hasLockBoxes[kind], row, 1, Qt::AlignCenter);
        layout->addWidget(inForceBoxes[kind], row, 2, Qt::AlignCenter);
        layout->addWidget(lockButtons[kind], row, 3);
        connect(lockButtons[kind], &QPushButton::clicked, this, rowSlots[kind]);
    }
    // An empty widget in row 4 keeps a gap of 10 pixels between the last lock and the Ok button.
    auto* spacer = new QWidget(this);
    spacer->setFixedSize(100, 10);
    layout->addWidget(spacer, 4, 0);
    okButton = new QPushButton(' ' + tr("Ok") + ' ', this);
    okButton->setObjectName("okButton");
    layout->addWidget(okButton, 5, 1, 1, 2, Qt::AlignCenter);
    connect(okButton, &QPushButton::clicked, this, &LockStudyDialog::OkClickSlot);
    // 500 x 200, or what the texts need in the desktop's font and the chosen language.
    setFixedSize(sizeHint().expandedTo(QSize(500, 200)));
}

void LockStudyDialog::SetGeometry(Geometry::Geometry* shown, const QByteArray& identityText)
{
    // Only the pointer is kept, so the scene must outlive its use here, or be replaced by another
    // call.
    scene = shown;
    identity = identityText;
    UpdateLockStates();
}

void LockStudyDialog::OkClickSlot() { accept(); }
void LockStudyDialog::ImplantsButtonClickSlot() { LockButtonClicked(ImplantsLock); }
void LockStudyDialog::ObjectMovementsButtonClickSlot() { LockButtonClicked(ObjectMovementsLock); }
void LockStudyDialog::ObjectGroupingButtonClickSlot() { LockButtonClicked(ObjectGroupingLock); }

void LockStudyDialog::UpdateLockStates()
{
    // Without a scene the boxes and buttons stay as they were.
    if (!scene)
        return;
    for (int kind = 0; kind < LockKindCount; ++kind) {
        const LockOperations& lock = lockOperations[kind];
        const bool hasLock = (scene->*lock.hasLock)();
        const bool inForce = (scene->*lock.inForce)();
        hasLockBoxes[kind]->setChecked(hasLock);
        inForceBoxes[kind]->setChecked(inForce);
        // Three cases: in force gives an enabled Unlock, no lock gives an enabled Lock, and a lock
        // that exists but is not in force leaves the button disabled and without text, as there is
        // nothing left to do in this session.
        lockButtons[kind]->setEnabled(inForce || !hasLock);
        lockButtons[kind]->setText(inForce ? tr("Unlock") : hasLock ? QString() : tr("Lock"));
    }
}

void LockStudyDialog::LockButtonClicked(LockKind kind)
{
    if (!scene)
        return;
    const LockOperations& lock = lockOperations[kind];
    // The state is asked again at the click and not taken from the boxes, which are only as fresh
    // as the last update.
    const bool hasLock = (scene->*lock.hasLock)();
    const bool inForce = (scene->*lock.inForce)();
    if (!hasLock && !inForce) {
        // True is passed when a new password is chosen, false below when an existing one is asked
        // for.
        PasswordDialog dialog(true, this);
        if (dialog.exec() == QDialog::Accepted)
            (scene->*lock.create)(QByteArray::fromStdString(dialog.GetTextPassword()), identity);
    } else if (inForce) {
        PasswordDialog dialog(false, this);
        // The dialog must have the scene's stored lock value before exec(), which returns only
        // when the user has finished.
        dialog.Init((scene->*lock.digest)());
        if (dialog.exec() == QDialog::Accepted)
            (scene->*lock.enter)(QByteArray::fromStdString(dialog.GetTextPassword()));
    }
    // Runs after a cancelled dialog too, where it finds the same state and changes nothing.
    UpdateLockStates();
}

} // namespace Tovo::Components
