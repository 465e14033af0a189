// The scene's three password locks. They guard finished planning against accidental edits; the
// digests keep the program's repeated-feed MD5 so that locks stored in older studies still open.

#include "tovo/geometry/Geometry.h"

#include "tovo/math/MD5.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::CreateImplantsLock(const QByteArray& password, const QByteArray& owner)
{
    // CreateLock stores digests of both texts and counts the password as entered, so the new lock
    // does not block the user who has just made it.
    CreateLock(m_ImplantsLock, password, owner);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CreateObjectMovementsLock(const QByteArray& password, const QByteArray& owner)
{
    CreateLock(m_ObjectMovementsLock, password, owner);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CreateObjectGroupingLock(const QByteArray& password, const QByteArray& owner)
{
    CreateLock(m_ObjectGroupingLock, password, owner);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::HasImplantsLock() const
{
    // Only the stored digest decides here, so the answer stays true while the lock is opened by
    // its password or by the owner. Ask IsImplantsLocked whether it blocks anything right now.
    return !m_ImplantsLock.lockDigest.isEmpty();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::HasObjectMovementsLock() const
{
    return !m_ObjectMovementsLock.lockDigest.isEmpty();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::HasObjectGroupingLock() const
{
    return !m_ObjectGroupingLock.lockDigest.isEmpty();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsImplantsLocked() const
{
    // Can be false although HasImplantsLock is true: the right password was entered, or the master
    // password belongs to the lock's owner.
    return IsLockInForce(m_ImplantsLock);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsObjectMovementsLocked() const
{
    return IsLockInForce(m_ObjectMovementsLock);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsObjectGroupingLocked() const
{
    return IsLockInForce(m_ObjectGroupingLock);
}

// ----------------------------------------------------------------------------------------------
QByteArray Geometry::GetImplantsLockPassword() const
{
    // Hands out the digest, not the text that was typed; it is empty while there is no lock.
    return m_ImplantsLock.lockDigest;
}

// ----------------------------------------------------------------------------------------------
QByteArray Geometry::GetObjectMovementsLockPassword() const
{
    return m_ObjectMovementsLock.lockDigest;
}

// ----------------------------------------------------------------------------------------------
QByteArray Geometry::GetObjectGroupingLockPassword() const
{
    return m_ObjectGroupingLock.lockDigest;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetImplantsEnteredPassword(const QByteArray& password)
{
    // Gives no answer about the password; callers learn the result from IsImplantsLocked
    // afterwards.
    SetEnteredPassword(m_ImplantsLock, password);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetObjectMovementsEnteredPassword(const QByteArray& password)
{
    SetEnteredPassword(m_ObjectMovementsLock, password);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetObjectGroupingEnteredPassword(const QByteArray& password)
{
    SetEnteredPassword(m_ObjectGroupingLock, password);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCurrentPasswordDigest(const QByteArray& password)
{
    // No master password gives no digest at all (not the digest of an empty text): otherwise a
    // main window without one would open every lock made with an empty owner text.
    m_MasterPasswordDigest = password.isEmpty() ? QByteArray() : Math::MD5HexString(password);
}

// ----------------------------------------------------------------------------------------------
std::array<QByteArray, 6> Geometry::GetStoredLockDigests() const
{
    // The order is a contract with SetStoredLockDigests: three lock digests, then the three owner
    // digests, both as implants, movements, grouping. The movements lock therefore has its digest
    // at index 1 and its owner at index 4.
    return {m_ImplantsLock.lockDigest,  m_ObjectMovementsLock.lockDigest,  m_ObjectGroupingLock.lockDigest,
            m_ImplantsLock.ownerDigest, m_ObjectMovementsLock.ownerDigest, m_ObjectGroupingLock.ownerDigest};
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetStoredLockDigests(const std::array<QByteArray, 6>& digests)
{
    // Must list the locks in the order of GetStoredLockDigests, or a stored digest would end up on
    // another lock.
    PasswordLock* locks[3] = {&m_ImplantsLock, &m_ObjectMovementsLock, &m_ObjectGroupingLock};
    for (int i = 0; i < 3; ++i) {
        locks[i]->lockDigest = digests[i];
        // The owner digests follow the three lock digests: for i = 2 the grouping lock takes
        // entries 2 and 5.
        locks[i]->ownerDigest = digests[i + 3];
        // An entered password is not among the stored digests. Clearing it puts a loaded lock in
        // force until its password is entered, unless the master password is the owner's.
        locks[i]->enteredDigest.clear();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::CreateLock(PasswordLock& lock, const QByteArray& password, const QByteArray& owner)
{
    lock.lockDigest = Math::MD5HexString(password);
    // Equal digests are what IsLockInForce takes as an opened lock, so the lock starts open. It
    // closes once another password is entered or the digests are loaded again.
    lock.enteredDigest = lock.lockDigest;
    // The owner digest stays as the stored format has it (digest of the text, also of an empty
    // one); an empty owner is harmless because an empty master password never produces a digest.
    lock.ownerDigest = Math::MD5HexString(owner);
    StateModified();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsLockInForce(const PasswordLock& lock) const
{
    // Covers two open cases: no lock exists, or its password was entered. After a load with a
    // non-empty lock digest the entered one is empty, so the check goes on to the owner.
    if (lock.lockDigest.isEmpty() || lock.enteredDigest == lock.lockDigest)
        return false;
    // Without a master password nobody is the owner: the lock password is needed.
    if (m_MasterPasswordDigest.isEmpty())
        return true;
    // The master digest is non-empty here, so an empty stored owner digest can never match it and
    // the lock stays in force.
    return m_MasterPasswordDigest != lock.ownerDigest;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetEnteredPassword(PasswordLock& lock, const QByteArray& password)
{
    // A wrong password is stored as well: it replaces the earlier entry, so a lock that was opened
    // by its password closes again. The lock digest itself is left alone.
    lock.enteredDigest = Math::MD5HexString(password);
    // The lock may have just opened or closed, so state and view are refreshed. Nothing that
    // GetStoredLockDigests returns has changed, and StateModified is not called.
    UpdateState();
    UpdateGeometry();
}

} // namespace Tovo::Geometry
